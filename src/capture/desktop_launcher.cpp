#include "capture/desktop_launcher.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/catalog.h"
#include "platform/files.h"

namespace zg {

namespace fs = std::filesystem;

namespace {

constexpr int kMostLaunchers = 1000;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The value of the XDG_DESKTOP_DIR line of a user-dirs file: "$HOME/..." or an absolute path
// in double quotes, with backslash escapes. Empty when the file has no such line.
fs::path DesktopFromUserDirs(const fs::path& file, const fs::path& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
        value = value.substr(1, value.size() - 2);
        std::string path;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            path.push_back(value[i]);
        }
        const std::string homeVar = "$HOME";
        if (path.compare(0, homeVar.size(), homeVar) == 0) {
            const std::string rest = path.substr(homeVar.size());
            if (!rest.empty() && rest[0] != '/') return {};
            return home.empty() ? fs::path{} : fs::path(home.string() + rest);
        }
        if (!path.empty() && path[0] == '/') return path;
        return {};
    }
    return {};
}

}  // namespace

fs::path DesktopFolder() {
    const std::string fromEnv = Env("XDG_DESKTOP_DIR");
    if (!fromEnv.empty() && fromEnv[0] == '/') return fromEnv;
    const fs::path home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home.empty() ? "" : (home / ".config").string();
    if (!config.empty()) {
        const fs::path fromFile = DesktopFromUserDirs(fs::path(config) / "user-dirs.dirs", home);
        if (!fromFile.empty()) return fromFile;
    }
    if (home.empty()) return {};
    return home / "Desktop";
}

fs::path LauncherPath(const fs::path& folder, int k) {
    return folder / ("ThoughtExperiment" + std::to_string(k) + ".desktop");
}

int NextLauncherNumber(const fs::path& folder) {
    for (int k = 1; k <= kMostLaunchers; ++k) {
        std::error_code ec;
        // A dangling link still takes its name.
        if (!fs::exists(fs::symlink_status(LauncherPath(folder, k), ec))) return k;
    }
    return 1;
}

// Two layers, read back in this order by the desktop: the escapes of a string value (a
// backslash is written twice; newline, tab and return by their escapes), then the quoting of
// one Exec argument (double quote, backquote, dollar and backslash take a backslash inside
// double quotes). A percent sign would begin a field code and is doubled.
std::string QuoteExecArgument(const std::string& arg) {
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    std::string value;
    for (char c : quoted) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            case '%':
                value += "%%";
                break;
            default:
                value.push_back(c);
        }
    }
    return value;
}

std::string LauncherText(const fs::path& program, const fs::path& movie) {
    return std::string("[Desktop Entry]\n") + "Type=Application\n" + "Version=1.0\n" +
           "Name=" + Tr(kThoughtExperimentTitle) + "\n" +
           "Comment=" + Tr("Plays a thought experiment recorded in Zindle's Genius") + "\n" +
           "Exec=" + QuoteExecArgument(program.string()) + " --play-movie " +
           QuoteExecArgument(movie.string()) + "\n" + "Terminal=false\n" + "Categories=Game;KidsGame;\n";
}

bool WriteLauncher(const fs::path& file, const fs::path& program, const fs::path& movie) {
    if (!WriteFileWhole(file, LauncherText(program, movie))) return false;
    // Desktops run only launchers that their owner may execute.
    std::error_code ec;
    fs::permissions(file,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    return !ec;
}

}  // namespace zg
