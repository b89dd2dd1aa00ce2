/*
 * Works out which folders a run uses from the environment, the password database and the disk.
 * DecideUserPaths settles first whether the run is portable and only otherwise asks BaseFolder for
 * the data and config locations, which needs HomeFolder when a variable holds no absolute path.
 * FindGameFolder and PicturesFolder answer separate questions with the same helpers. No folder is
 * created here.
 */
#include "platform/user_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace zg {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "zindles-genius";

// Compares byte by byte through tolower, so "Portable.TXT" matches "portable.txt". A folder that
// is missing or can't be opened sets ec, which ends the loop and yields false instead of an
// exception.
bool HasFoldName(const fs::path& dir, const std::string& wanted) {
    std::error_code ec;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        const std::string name = d->path().filename().string();
        if (name.size() != wanted.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(wanted[i]));
        }
        if (same) return true;
    }
    return false;
}

// An unset, empty or relative HOME falls through to the user's password entry, which must start
// with a slash too; failing both, the path is empty.
fs::path HomeFolder(const EnvironmentLookup& env) {
    const char* home = env("HOME");
    if (home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return {};
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the default below the home folder.
fs::path BaseFolder(const EnvironmentLookup& env, const char* variable, const char* fallback) {
    if (const char* v = env(variable); v && *v == '/') return v;
    const fs::path home = HomeFolder(env);
    return home.empty() ? fs::path() : home / fallback;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

UserPaths DecideUserPaths(const UserPathChoice& choice, const EnvironmentLookup& env) {
    UserPaths paths;
    paths.gameFolder = choice.gameFolder;
    paths.portable =
        choice.portableFlag || choice.dataGiven || HasFoldName(choice.gameFolder, "portable.txt");
    if (!paths.portable) {
        const fs::path data = BaseFolder(env, "XDG_DATA_HOME", ".local/share");
        const fs::path config = BaseFolder(env, "XDG_CONFIG_HOME", ".config");
        // One missing base is enough to go portable, so data and settings are not split between
        // the game folder and a user folder.
        if (data.empty() || config.empty()) {
            paths.portable = true;
        } else {
            paths.dataFolder = data / kFolderName;
            paths.configFolder = config / kFolderName;
        }
    }
    if (paths.portable) {
        paths.dataFolder = paths.gameFolder;
        paths.configFolder = paths.gameFolder;
    }
    return paths;
}

fs::path FindGameFolder(const fs::path& programFolder) {
    if (HasFoldName(programFolder, "Info")) return programFolder;
    // From /usr/bin this gives /usr/share/zindles-genius; if that is no folder, the program's own
    // is returned even without "Info".
    const fs::path shared = (programFolder.parent_path() / "share" / kFolderName).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(shared, ec)) return shared;
    return programFolder;
}

fs::path PicturesFolder(const EnvironmentLookup& env) {
    const fs::path home = HomeFolder(env);
    if (home.empty()) return {};
    // user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Bilder"; only $HOME is expanded.
    const fs::path config = BaseFolder(env, "XDG_CONFIG_HOME", ".config");
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // Only a line that starts with the key counts, so commented-out entries are passed over; a
        // missing file skips the loop and gives the default.
        if (line.rfind(key, 0) != 0) continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos) break;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) {
            // Drops the five characters of $HOME: with home /home/a, "$HOME/Bilder" becomes
            // /home/a/Bilder.
            value = home.string() + value.substr(5);
        }
        // A pictures folder set to the home folder itself means "none": keep to the default.
        if (!value.empty() && value[0] == '/' &&
            fs::path(value).lexically_normal() != home.lexically_normal()) {
            return value;
        }
        break;
    }
    return home / "Pictures";
}

}  // namespace zg
