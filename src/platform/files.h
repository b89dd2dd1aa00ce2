// The file-system service. Every data path of the game is AppPath followed by a path written
// with backslashes ("\Info\screens.txt"); the resolver maps it onto the real file system,
// matching each component without regard to ASCII letter case.
//
// User folder: an installed game folder is only read. When the installed resolver
// (Services().files) has a user root, a game path is looked up in the user root first and then
// in the game folder, and every write below goes into the user root: the write functions of this
// file take the path Resolve gave and move a path inside the game folder to the same place in the
// user root (copying an installed file first when it is appended to). So code writes a game file
// as `WriteLinesWhole(files->Resolve(AppPath + "\\x.txt"), lines)` and never builds a real path
// of its own; streams it keeps open come from OpenForWriting.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zg {

class PathResolver {
  public:
    PathResolver() = default;
    explicit PathResolver(std::filesystem::path root) : m_root(std::move(root)) {}

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return m_root; }
    // The folder that takes every write and is read first; empty (the default): the game folder
    // itself takes the writes, as a portable or a development game folder does.
    void SetUserRoot(std::filesystem::path userRoot);
    const std::filesystem::path& UserRoot() const { return m_userRoot; }

    // Maps a game path onto a real one. `gamePath` may be absolute-in-game ("\Info\a.txt",
    // resolved below the root), or a full path that starts with the root's text (as built by
    // AppPath + "\..."). Backslashes and slashes both separate components; "." and empty
    // components are dropped, ".." climbs but never above the root. Each existing component
    // is matched ignoring case (the first exact match wins, then the first case-insensitive
    // one in name order); components that do not exist are kept as written, so the result
    // also serves for files about to be created. With a user root, a path that exists there
    // wins; otherwise the game folder's path is given (the write functions move it).
    std::filesystem::path Resolve(const std::string& gamePath) const;

    bool Exists(const std::string& gamePath) const;
    // True when the user root (or, without one, the game folder) holds the path itself.
    bool ExistsInUserRoot(const std::string& gamePath) const;

    // Where a write of this real path goes: a path inside the game folder is moved to the same
    // place in the user root (matched there without regard to case); any other path stays.
    std::filesystem::path WriteTarget(const std::filesystem::path& realPath) const;

    // Directory listings are cached; call this after creating or removing files.
    void Invalidate() const { m_listings.clear(); }

  private:
    const std::vector<std::string>& Listing(const std::filesystem::path& dir) const;
    // The path below `base` of a game path whose root text is already taken off; `found` tells
    // whether every component exists.
    std::filesystem::path ResolveBelow(const std::filesystem::path& base, const std::string& rel,
                                       bool* found) const;
    std::string Relative(const std::string& gamePath) const;

    std::filesystem::path m_root;
    std::filesystem::path m_userRoot;
    mutable std::unordered_map<std::string, std::vector<std::string>> m_listings;
};

// Reads a text file line by line; a line ends at CRLF, LF or CR. Bytes are passed through.
class TextReader {
  public:
    explicit TextReader(std::string content) : m_content(std::move(content)) {}
    static std::optional<TextReader> FromFile(const std::filesystem::path& path);
    // Called with every file FromFile reads (benchmarks list what a start-up reads). Unset: none.
    static void SetReadObserver(std::function<void(const std::filesystem::path&)> observer);

    // Reads the next line without its terminator; false at the end of the file. A final line
    // without a terminator is still a line; an empty file has no lines.
    bool ReadLine(std::string& line);
    // The next line, or the empty string past the end (the game's "Line Input" at EOF).
    std::string NextLine();
    bool AtEnd() const { return m_pos >= m_content.size(); }
    // 1-based number of the line last read (for error messages).
    int LineNumber() const { return m_line; }

  private:
    std::string m_content;
    size_t m_pos = 0;
    int m_line = 0;
};

// Where a write of `realPath` goes: Services().files->WriteTarget, or the path itself when no
// file service is installed.
std::filesystem::path WriteTarget(const std::filesystem::path& realPath);

// The write functions below move their target with WriteTarget and drop the installed
// resolver's cached listings, so that later lookups see what they made.

// Replaces a file whole: writes a temporary file beside it ("NAME.tmp" and the process number),
// syncs it, then renames it over the old one, so a crash never leaves a truncated file; a
// temporary that an earlier, killed run left is removed first. Returns false on failure (the old
// file stays). Failures are told to the reporter of file_calls.h (the event log).
bool WriteFileWhole(const std::filesystem::path& path, const std::string& content);
// Writes lines joined by CRLF, each line terminated (the game's own text files).
bool WriteLinesWhole(const std::filesystem::path& path, const std::vector<std::string>& lines);
// Adds `text` at the end of the file in one go: when the system refuses part of it, the part
// that went in is cut off again, so the file never ends in half a record.
bool AppendWhole(const std::filesystem::path& path, const std::string& text);
// AppendWhole of the line with CRLF.
bool AppendLine(const std::filesystem::path& path, const std::string& line);
// Appending to a file of the game folder (`from`) appends to the user's own copy of it (`to`):
// copied first unless it is there already.
void CopyBeforeAppend(const std::filesystem::path& from, const std::filesystem::path& to);
bool DeleteFileIfExists(const std::filesystem::path& path);
// Deletes a folder and everything in it. Symbolic links are removed as links: never followed.
bool DeleteFolderRecursive(const std::filesystem::path& path);
// Copies a folder tree; symbolic links are copied as links. `from` is read where it is.
bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file or folder (both moved with WriteTarget), replacing an empty target folder.
bool RenamePath(const std::filesystem::path& from, const std::filesystem::path& to);
// Opens a stream for writing (`mode` as std::ofstream's, out is implied); the folder is made
// when missing, and an installed file opened to append to is copied into the user root first.
std::ofstream OpenForWriting(const std::filesystem::path& path, std::ios::openmode mode);

}  // namespace zg
