// The file-system service. Every data path of the game is AppPath followed by a path written
// with backslashes ("\Info\screens.txt"); the resolver maps it onto the real file system,
// matching each component without regard to ASCII letter case.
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

    // Maps a game path onto a real one. `gamePath` may be absolute-in-game ("\Info\a.txt",
    // resolved below the root), or a full path that starts with the root's text (as built by
    // AppPath + "\..."). Backslashes and slashes both separate components; "." and empty
    // components are dropped, ".." climbs but never above the root. Each existing component
    // is matched ignoring case (the first exact match wins, then the first case-insensitive
    // one in name order); components that do not exist are kept as written, so the result
    // also serves for files about to be created.
    std::filesystem::path Resolve(const std::string& gamePath) const;

    bool Exists(const std::string& gamePath) const;

    // Directory listings are cached; call this after creating or removing files.
    void Invalidate() const { m_listings.clear(); }

  private:
    const std::vector<std::string>& Listing(const std::filesystem::path& dir) const;

    std::filesystem::path m_root;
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

// Replaces a file whole: writes a temporary file beside it, then renames it over the old one,
// so a crash never leaves a truncated file. Returns false on failure (the old file stays).
bool WriteFileWhole(const std::filesystem::path& path, const std::string& content);
// Writes lines joined by CRLF, each line terminated (the game's own text files).
bool WriteLinesWhole(const std::filesystem::path& path, const std::vector<std::string>& lines);
bool AppendLine(const std::filesystem::path& path, const std::string& line);
bool DeleteFileIfExists(const std::filesystem::path& path);
// Deletes a folder and everything in it. Symbolic links are removed as links: never followed.
bool DeleteFolderRecursive(const std::filesystem::path& path);
// Copies a folder tree; symbolic links are copied as links.
bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zg
