// The "screensaver program" of a thought experiment: a launcher on the user's desktop that
// plays the movie full screen with this program.
#pragma once
#include <filesystem>
#include <string>

#include "platform/catalog.h"

namespace zg {

// English; shown through Tr.
inline constexpr const char* kThoughtExperimentTitle = N_("About Zindle's Genius Thought Experiment");

// The user's desktop folder: XDG_DESKTOP_DIR when set to an absolute path, else the
// XDG_DESKTOP_DIR line of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, by default
// ~/.config/user-dirs.dirs), else ~/Desktop. Empty when there is no home folder either.
std::filesystem::path DesktopFolder();

// The smallest k from 1 to 1000 for which "ThoughtExperiment" + k + ".desktop" does not exist
// in `folder`; when every one exists, 1 (that launcher is replaced).
int NextLauncherNumber(const std::filesystem::path& folder);
// "ThoughtExperiment" + k + ".desktop" in `folder`.
std::filesystem::path LauncherPath(const std::filesystem::path& folder, int k);

// One argument of an Exec line, quoted so that the desktop reads it back as exactly `arg`:
// spaces, quotes, dollars, backslashes and percent signs can neither split it nor be expanded.
std::string QuoteExecArgument(const std::string& arg);

// The text of a launcher named "About Zindle's Genius Thought Experiment" that runs
// `program` --play-movie `movie`.
std::string LauncherText(const std::filesystem::path& program, const std::filesystem::path& movie);

// Writes the launcher `file` (its folder made when missing) and makes it executable. False when
// it could not be written.
bool WriteLauncher(const std::filesystem::path& file, const std::filesystem::path& program,
                   const std::filesystem::path& movie);

}  // namespace zg
