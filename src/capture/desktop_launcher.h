// The "screensaver program" of a thought experiment: a launcher on the user's desktop that
// plays the movie full screen with this program.
#pragma once
#include <filesystem>
#include <string>

namespace zg {

inline constexpr const char* kThoughtExperimentTitle = "About Zindle's Genius Thought Experiment";

// The user's desktop folder: XDG_DESKTOP_DIR when set to an absolute path, else the
// XDG_DESKTOP_DIR line of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, by default
// ~/.config/user-dirs.dirs), else ~/Desktop. Empty when there is no home folder either.
std::filesystem::path DesktopFolder();

// "ThoughtExperiment" + k + ".desktop" in `folder` for the smallest k from 1 to 1000 whose file
// does not exist; when every one exists, k = 1 (that launcher is replaced).
std::filesystem::path NextLauncherPath(const std::filesystem::path& folder);

// One argument of an Exec line, quoted so that the desktop reads it back as exactly `arg`:
// spaces, quotes, dollars, backslashes and percent signs can neither split it nor be expanded.
std::string QuoteExecArgument(const std::string& arg);

// The text of a launcher named "About Zindle's Genius Thought Experiment" that runs
// `program` --play-movie `movie`.
std::string LauncherText(const std::filesystem::path& program, const std::filesystem::path& movie);

// Writes the next launcher into the desktop folder (made when missing) and makes it
// executable. Returns its path, or empty when it could not be written.
std::filesystem::path WriteLauncher(const std::filesystem::path& desktop, const std::filesystem::path& program,
                                    const std::filesystem::path& movie);

}  // namespace zg
