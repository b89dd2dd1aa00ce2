// Where the game's own files go. This is the one place that decides it: the installed game
// folder is only read, and everything the game writes lives in the user's data folder
// ($XDG_DATA_HOME/zindles-genius), its own settings in $XDG_CONFIG_HOME/zindles-genius. A
// portable game folder (--portable, or a file "portable.txt" in it) and a folder named with
// --data keep every file in the game folder itself, as content authors and tests expect.
//
// Code never builds a path for writing from these folders: it writes game paths through the
// file service (platform/files.h), which the program points at the user data folder.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace zg {

// Reads an environment variable: null when unset. Tests pass their own.
using EnvironmentLookup = std::function<const char*(const char* name)>;
EnvironmentLookup ProcessEnvironment();

struct UserPaths {
    std::filesystem::path gameFolder;    // AppPath: the installation, read only
    std::filesystem::path dataFolder;    // takes every write of a game file; == gameFolder when portable
    std::filesystem::path configFolder;  // the settings file's folder; == gameFolder when portable
    bool portable = false;

    bool SeparateUserFolder() const { return !portable; }
    std::filesystem::path SettingsFile() const { return configFolder / "settings.txt"; }
};

struct UserPathChoice {
    std::filesystem::path gameFolder;
    bool dataGiven = false;     // --data DIR was on the command line
    bool portableFlag = false;  // --portable
};

// The folders of one run. Without a home folder to put them in, the game folder is used.
UserPaths DecideUserPaths(const UserPathChoice& choice, const EnvironmentLookup& env);

// The game folder of an installation: the program's own folder when it holds "Info" (a build or
// portable folder), else ../share/zindles-genius beside the program's bin folder.
std::filesystem::path FindGameFolder(const std::filesystem::path& programFolder);

// The user's pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/Pictures. Empty when there is no home folder.
std::filesystem::path PicturesFolder(const EnvironmentLookup& env);

}  // namespace zg
