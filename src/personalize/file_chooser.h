// Choosing the photo: the desktop's own file chooser where one can be had (the XDG desktop
// portal through the `gdbus` tool, else `zenity` or `kdialog`), otherwise the game's own chooser
// in the dialog look (own_file_chooser.h). Outside programs are run with an argument vector,
// never through a shell, and what they print is taken only as a path of an existing file.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zg {

struct FileFilter {
    std::string name;                   // "JPEG Files (*.jpg, *.jpeg)"
    std::vector<std::string> patterns;  // "*.jp*g"
};

struct ChooserRequest {
    // "Personalize " followed by the product name; also the suggested file title.
    std::string title = "Personalize Zindle's Genius";
    // The first is selected at first.
    std::vector<FileFilter> filters;
    // The longest path taken (the chooser's path buffer).
    size_t maxPath = 1024;
};

// The photo wizard's request: its title and the four filters in their order, then PNG.
ChooserRequest PictureChooserRequest();

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // Asks for a file; `chosen` is called with its path on OK (perhaps later, perhaps at once)
    // and not at all on cancel.
    virtual void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) = 0;
};

// Whether `name` matches a pattern of `filter` ("*" any run, "?" one character), ignoring case.
bool MatchesFilter(const FileFilter& filter, const std::string& name);
// What a chooser answered, taken as a file: a path (or a "file://" URI, percent escapes
// decoded) of an existing regular file no longer than the request allows; else nothing.
std::optional<std::string> AcceptChosenPath(const std::string& answer, const ChooserRequest& request);

// The argument vectors of the desktop's choosers.
std::vector<std::string> ZenityArguments(const ChooserRequest& request);
std::vector<std::string> KdialogArguments(const ChooserRequest& request);
std::vector<std::string> PortalCallArguments(const ChooserRequest& request, const std::string& token);
// The chosen file's URI from a portal Response signal as `gdbus monitor` prints it, when the
// signal belongs to the request ending in `token` and its response code is 0.
std::optional<std::string> PortalResponseUri(const std::string& line, const std::string& token);

// The desktop's chooser on this machine: the portal, zenity or kdialog; null where none is.
std::unique_ptr<FileChooser> DesktopFileChooser();

// Runs `argv` (no shell), its standard output read whole. The exit status, or -1 when it could
// not be started.
int RunCapture(const std::vector<std::string>& argv, std::string& output);
// Finds a program on PATH; empty when it is not installed.
std::string FindProgram(const std::string& name);

}  // namespace zg
