/*
 * Asks the desktop for a picture file by running helper programs and reading what they print.
 * DesktopFileChooser picks the portal or a dialog program; each chooser builds an argument vector
 * from the same request, runs it as a Child, and passes the answer through AcceptChosenPath before
 * calling back. A dialog program answers on its own output, whereas the portal answers later by a
 * signal, so a second process must already be listening when the call is made. Choose blocks until
 * the answer is in, and cancelling or failing ends without a callback.
 */
#include "personalize/file_chooser.h"
#include "platform/catalog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>

// Handed to posix_spawnp, so that helpers inherit the display and session settings of the game.
extern char** environ;

namespace zg {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPortalDest = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// Compares character by character and, at a star, tries the rest of the pattern against every
// remaining tail of the name, the empty one included. With "*.jp*g" and "a.JPEG" the first star
// takes "a" and the second "E".
bool GlobMatch(const char* pattern, const char* name) {
    for (; *pattern != '\0'; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (GlobMatch(pattern + 1, rest)) return true;
                if (*rest == '\0') return false;
            }
        }
        // The name has run out while the pattern still wants a character; this also keeps "?" from
        // matching the end.
        if (*name == '\0') return false;
        // The casts matter for bytes above 127, since tolower is undefined for negative values
        // other than EOF.
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                                   std::tolower(static_cast<unsigned char>(*name))) {
            return false;
        }
    }
    return *name == '\0';
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The patterns as given and in capitals: the desktop choosers match letter case exactly.
std::vector<std::string> BothCases(const FileFilter& filter) {
    std::vector<std::string> out = filter.patterns;
    for (const auto& p : filter.patterns) out.push_back(Upper(p));
    return out;
}

// A GVariant text string literal.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Quotes and backslashes get a backslash in front, otherwise a quote in a title or filter
        // name would end the literal early.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Turns "%20" into 2 * 16 + 0 = 32, a space. An escape that is cut short or has a non-hex digit is
// copied as it stands.
std::string PercentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() + 0 && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A child process with its standard output on a pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;

    bool Start(const std::vector<std::string>& argv) {
        int fds[2];
        // Close-on-exec keeps both pipe ends out of the started program; the copy that adddup2
        // puts on its standard output does not carry the flag and stays open.
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<char*> args;
        // The pointers borrow the strings of argv, which outlive the spawn call; the list must end
        // with a null pointer.
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent's write end is closed by now. Left open, it would keep reads on the pipe from
        // ever seeing the end of the output.
        if (rc != 0) {
            ::close(fds[0]);
            pid = -1;
            return false;
        }
        out = fds[0];
        return true;
    }
    // One line of its output without the newline; false at its end.
    bool ReadLine(std::string& line) {
        line.clear();
        char c;
        for (;;) {
            // One byte at a time, so nothing beyond the newline is taken from the pipe and lost to
            // the next call.
            const ssize_t n = ::read(out, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            // A last line without a newline is still delivered; the call after it finds nothing
            // and returns false.
            if (n <= 0) return !line.empty();
            if (c == '\n') return true;
            line += c;
        }
    }
    int Wait() {
        // Closed before waiting, so a child that is still writing gets an error instead of
        // blocking on a full pipe while the parent waits for it.
        if (out >= 0) ::close(out);
        out = -1;
        int status = 0;
        while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        // A child ended by a signal has no exit status and gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // For a child that would run on by itself, such as the monitor. Waiting after the signal also
    // reaps it, so no zombie process remains.
    void Stop() {
        if (pid > 0) ::kill(pid, SIGTERM);
        Wait();
    }
};

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Runs a chooser program that prints the chosen path on OK and exits with 0.
class ProgramChooser final : public FileChooser {
  public:
    explicit ProgramChooser(bool zenity) : m_zenity(zenity) {}
    void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) override {
        std::string output;
        const auto argv = m_zenity ? ZenityArguments(request) : KdialogArguments(request);
        // Cancelling makes these programs exit with a nonzero status, so it ends here without a
        // callback.
        if (RunCapture(argv, output) != 0) return;
        if (auto path = AcceptChosenPath(output, request)) chosen(*path);
    }

  private:
    bool m_zenity;
};

// The portal's OpenFile: the answer comes as a Response signal on the request's object, which
// a `gdbus monitor` started before the call catches.
class PortalChooser final : public FileChooser {
  public:
    void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) override {
        std::random_device seed;
        // The token becomes the last part of the request's object path, by which the signal is
        // recognised; process id and random number keep it apart from other requests.
        const std::string token = "zg" + std::to_string(::getpid()) + "_" + std::to_string(seed() % 1000000);
        Child monitor;
        // The monitor has to listen before the call goes out, or a quick answer could pass unseen.
        if (!monitor.Start({"gdbus", "monitor", "--session", "--dest", kPortalDest})) return;
        std::string line;
        // Its first line says it is listening.
        if (!monitor.ReadLine(line)) {
            monitor.Stop();
            return;
        }
        std::string output;
        // The call returns once the request is made, not when a file is picked; the choice arrives
        // through the monitor.
        if (RunCapture(PortalCallArguments(request, token), output) != 0) {
            monitor.Stop();
            return;
        }
        std::optional<std::string> uri;
        // Blocks until the user answers. If the monitor ends first, the loop stops with no URI.
        while (monitor.ReadLine(line)) {
            if (line.find("/" + token + ":") == std::string::npos ||
                line.find("Request.Response") == std::string::npos) {
                continue;
            }
            // A cancelled request also gets this far, but its response code is not 0, so the URI
            // stays empty and the break ends the waiting.
            uri = PortalResponseUri(line, token);
            break;
        }
        monitor.Stop();
        if (!uri) return;
        if (auto path = AcceptChosenPath(*uri, request)) chosen(*path);
    }
};

// Reading the version property shows that a file chooser portal really answers; gdbus prints the
// number with its type, hence the search for "uint32". The timeout of 3 seconds limits the wait on
// a silent service.
bool PortalAvailable() {
    if (FindProgram("gdbus").empty()) return false;
    std::string output;
    const int rc = RunCapture(
        {"gdbus", "call", "--session", "--timeout", "3", "--dest", kPortalDest, "--object-path", kPortalPath,
         "--method", "org.freedesktop.DBus.Properties.Get", "org.freedesktop.portal.FileChooser", "version"},
        output);
    return rc == 0 && output.find("uint32") != std::string::npos;
}

}  // namespace

ChooserRequest PictureChooserRequest() {
    ChooserRequest r;
    r.title = Tr("Personalize Zindle's Genius");
    r.filters = {
        {Tr("All Image Files (*.jpg, *.jpeg, *.bmp, *.gif, *.png)"),
         {"*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.png"}},
        {Tr("JPEG Files (*.jpg, *.jpeg)"), {"*.jp*g"}},
        {Tr("Bitmap Files (*.bmp)"), {"*.bmp"}},
        {Tr("GIF Files (*.gif)"), {"*.gif"}},
        {Tr("PNG Files (*.png)"), {"*.png"}},
    };
    return r;
}

bool MatchesFilter(const FileFilter& filter, const std::string& name) {
    for (const auto& p : filter.patterns) {
        if (GlobMatch(p.c_str(), name.c_str())) return true;
    }
    return false;
}

std::optional<std::string> AcceptChosenPath(const std::string& answer, const ChooserRequest& request) {
    std::string path = answer;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    if (path.rfind("file://", 0) == 0) path = PercentDecoded(path.substr(7));
    // Only absolute paths pass, so a URI with a host name before the path is refused; a length of
    // exactly maxPath is still taken.
    if (path.empty() || path[0] != '/' || path.size() > request.maxPath) return std::nullopt;
    // Checked after decoding, so it catches both an answer of several lines and an escaped
    // newline.
    if (path.find('\n') != std::string::npos) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return path;
}

std::vector<std::string> ZenityArguments(const ChooserRequest& request) {
    std::vector<std::string> argv{"zenity", "--file-selection", "--title=" + request.title};
    for (const FileFilter& f : request.filters) {
        // Each filter is one argument, the name before the bar and the patterns after it, as in
        // "GIF | *.gif *.GIF".
        std::string arg = "--file-filter=" + f.name + " |";
        for (const auto& p : BothCases(f)) arg += " " + p;
        argv.push_back(arg);
    }
    return argv;
}

std::vector<std::string> KdialogArguments(const ChooserRequest& request) {
    std::string filters;
    for (const FileFilter& f : request.filters) {
        if (!filters.empty()) filters += "\n";
        std::string patterns;
        for (const auto& p : BothCases(f)) patterns += (patterns.empty() ? "" : " ") + p;
        filters += patterns + "|" + f.name;
    }
    const char* home = std::getenv("HOME");
    return {"kdialog", "--title", request.title, "--getopenfilename", home != nullptr ? home : "/", filters};
}

// Writes the options as GVariant text, which gdbus parses. A filter named GIF becomes ("GIF",
// [(uint32 0, "*.gif"), (uint32 0, "*.GIF")]).
std::vector<std::string> PortalCallArguments(const ChooserRequest& request, const std::string& token) {
    std::string filters;
    for (const FileFilter& f : request.filters) {
        std::string patterns;
        for (const auto& p : BothCases(f))
            patterns += (patterns.empty() ? "" : ", ") + ("(uint32 0, " + Quoted(p) + ")");
        const std::string one = "(" + Quoted(f.name) + ", [" + patterns + "])";
        filters += (filters.empty() ? "" : ", ") + one;
    }
    // The handle token must be the one PortalChooser looks for in the monitor's lines, or the
    // answer would never be recognised.
    std::string options =
        "{'handle_token': <" + Quoted(token) + ">, 'modal': <true>, 'filters': <[" + filters + "]>}";
    return {"gdbus",
            "call",
            "--session",
            "--timeout",
            "600",
            "--dest",
            kPortalDest,
            "--object-path",
            kPortalPath,
            "--method",
            "org.freedesktop.portal.FileChooser.OpenFile",
            "",
            Quoted(request.title),
            options};
}

std::optional<std::string> PortalResponseUri(const std::string& line, const std::string& token) {
    // The slash and colon pin down the whole last path part, so token "zg7_1" does not match a
    // request ending in "zg7_12".
    if (line.find("/" + token + ":") == std::string::npos) return std::nullopt;
    if (line.find("Request.Response (uint32 0,") == std::string::npos) return std::nullopt;
    const std::string key = "'uris': <['";
    const size_t at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    const size_t start = at + key.size();
    // Takes the text up to the next single quote, so only the first URI of a list is used.
    const size_t end = line.find('\'', start);
    if (end == std::string::npos) return std::nullopt;
    return line.substr(start, end - start);
}

// The portal comes first and needs no display variable here; the dialog programs are tried only
// when one is set, zenity before kdialog.
std::unique_ptr<FileChooser> DesktopFileChooser() {
    if (PortalAvailable()) return std::make_unique<PortalChooser>();
    if (!HasDisplay()) return nullptr;
    if (!FindProgram("zenity").empty()) return std::make_unique<ProgramChooser>(true);
    if (!FindProgram("kdialog").empty()) return std::make_unique<ProgramChooser>(false);
    return nullptr;
}

int RunCapture(const std::vector<std::string>& argv, std::string& output) {
    output.clear();
    // An absent program is found out here, before a pipe or process is made.
    if (argv.empty() || FindProgram(argv[0]).empty()) return -1;
    Child child;
    if (!child.Start(argv)) return -1;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(child.out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    // Waiting comes after reading to the end; the other way round, a child with more output than
    // the pipe holds would never finish.
    return child.Wait();
}

std::string FindProgram(const std::string& name) {
    // Only bare names are looked up; one with a slash is refused, not tried as a path.
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        // The last entry has no colon after it, so the end is clamped to the size; start then
        // becomes size + 1 and the loop stops.
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry would mean the current directory and is skipped.
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace zg
