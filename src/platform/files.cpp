/*
 * Maps game paths, written with either slash and in any letter case, to real files, and reads,
 * writes, copies and deletes them. Reading looks in the user root, then the language folder, then
 * the game root. The changing functions first pass their target through WriteTarget, which moves a
 * path under the game root to the same place under the user root. Folder listings are cached, so
 * those functions drop the cache once they are done.
 */
#include "platform/files.h"

#include "platform/language.h"
#include "platform/platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <system_error>

namespace zg {

namespace fs = std::filesystem;

namespace {

// Folds A to Z only, whatever the locale; bytes of accented letters must match exactly.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsFold(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

bool StartsWithFold(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualsFold(text.substr(0, prefix.size()), prefix);
}

// Splits at both slashes and settles "." and ".." on the text alone: "Data\..\..\Info/./a.txt"
// gives "Info", "a.txt", because the second ".." finds nothing left to remove.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    std::vector<std::string> kept;
    for (auto& p : parts) {
        if (p.empty() || p == ".") continue;
        if (p == "..") {
            if (!kept.empty()) kept.pop_back();  // never above the root
            continue;
        }
        kept.push_back(p);
    }
    return kept;
}

}  // namespace

void PathResolver::SetRoot(fs::path root) {
    m_root = std::move(root);
    Invalidate();
}

void PathResolver::SetUserRoot(fs::path userRoot) {
    m_userRoot = std::move(userRoot);
    Invalidate();
}

// Reads a folder once and answers from the cache after that. A missing folder gives an empty list,
// which is cached as well, so files made behind the resolver's back stay unseen until Invalidate.
const std::vector<std::string>& PathResolver::Listing(const fs::path& dir) const {
    auto key = dir.string();
    auto it = m_listings.find(key);
    if (it != m_listings.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        names.push_back(d->path().filename().string());
    }
    // ResolveBelow searches this list with binary_search, which needs it sorted; the order also
    // settles which of several case variants is met first.
    std::sort(names.begin(), names.end());
    return m_listings.emplace(key, std::move(names)).first->second;
}

std::string PathResolver::Relative(const std::string& gamePath) const {
    // AppPath + "\..." arrives with the root's own text in front: take it off. A path the user
    // root already gave (a second Resolve of a result) is taken the same way.
    for (const fs::path* root : {&m_userRoot, &m_root}) {
        const std::string rootText = root->string();
        if (rootText.empty() || !StartsWithFold(gamePath, rootText)) continue;
        const std::string rest = gamePath.substr(rootText.size());
        // The root must end at a separator: with root "/game", "/games/a" leaves "s/a", which is
        // not below it, so the path is not cut.
        if (rest.empty() || rest[0] == '\\' || rest[0] == '/') return rest;
    }
    return gamePath;
}

// Follows `rel` one component at a time, taking each name as the disk spells it. From the first
// missing component on, the rest is added as given, so the result can also name a file still to be
// created. An empty `rel` gives `base` and counts as found without a look at the disk.
fs::path PathResolver::ResolveBelow(const fs::path& base, const std::string& rel, bool* found) const {
    fs::path result = base;
    bool exists = true;
    for (const auto& comp : SplitComponents(rel)) {
        if (exists) {
            const auto& names = Listing(result);
            const std::string* match = nullptr;
            // The exact spelling wins, so "A.txt" and "a.txt" in one folder can both be reached;
            // only without it does the first case variant serve.
            if (std::binary_search(names.begin(), names.end(), comp)) {
                match = &comp;
            } else {
                for (const auto& n : names) {
                    if (EqualsFold(n, comp)) {
                        match = &n;
                        break;
                    }
                }
            }
            if (match) {
                result /= *match;
                continue;
            }
            exists = false;
        }
        result /= comp;
    }
    if (found) *found = exists;
    return result;
}

// The user's own copy hides both the translated and the English file. When nothing is found, the
// answer is still a path, below the game root.
fs::path PathResolver::Resolve(const std::string& gamePath) const {
    const std::string rel = Relative(gamePath);
    if (!m_userRoot.empty()) {
        bool found = false;
        fs::path mine = ResolveBelow(m_userRoot, rel, &found);
        if (found) return mine;
    }
    // The chosen language's own file (a spoken line, a picture with words) stands in for the
    // English one.
    if (const std::string& language = LanguageFolder(); !language.empty()) {
        bool found = false;
        fs::path translated = ResolveBelow(m_root, language + "/" + rel, &found);
        if (found) return translated;
    }
    return ResolveBelow(m_root, rel, nullptr);
}

bool PathResolver::Exists(const std::string& gamePath) const {
    std::error_code ec;
    // Resolve returns a path for missing files too, so the disk is asked.
    return fs::exists(Resolve(gamePath), ec);
}

// Leaves out the language folder, and the game root as well unless no user root is set.
bool PathResolver::ExistsInUserRoot(const std::string& gamePath) const {
    bool found = false;
    ResolveBelow(m_userRoot.empty() ? m_root : m_userRoot, Relative(gamePath), &found);
    return found;
}

namespace {

// The part of `path` below `root`, or nothing when it is not inside it (compared component by
// component, after taking out "." and "..").
std::optional<fs::path> Below(const fs::path& root, const fs::path& path) {
    if (root.empty()) return std::nullopt;
    // Works on the text only, without following links: "/game/../x" becomes "/x" and so is not
    // inside "/game".
    const fs::path r = root.lexically_normal();
    const fs::path p = path.lexically_normal();
    auto ri = r.begin();
    auto pi = p.begin();
    for (; ri != r.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // the trailing "" of a root written with a final slash
        if (pi == p.end() || *ri != *pi) return std::nullopt;
    }
    fs::path rest;
    for (; pi != p.end(); ++pi) rest /= *pi;
    return rest;
}

}  // namespace

// With roots "/game" and "/user", "/game/Info/a" becomes "/user/Info/a". Paths outside both roots
// stay as they are. The user root is tested first, so a path already redirected is not moved
// again, even when that root lies inside the game root.
fs::path PathResolver::WriteTarget(const fs::path& realPath) const {
    if (m_userRoot.empty() || Below(m_userRoot, realPath)) return realPath;
    const auto rest = Below(m_root, realPath);
    if (!rest) return realPath;
    // Looked up without regard to case, so an existing file is written over rather than joined by
    // a second one in another spelling.
    return ResolveBelow(m_userRoot, rest->generic_string(), nullptr);
}

fs::path WriteTarget(const fs::path& realPath) {
    const PathResolver* files = Services().files;
    return files ? files->WriteTarget(realPath) : realPath;
}

namespace {

void ForgetListings() {
    if (const PathResolver* files = Services().files) files->Invalidate();
}

}  // namespace

// Gives the user's copy the installed file's content before an append, which would otherwise start
// from an empty file. An existing `to` is left alone.
void CopyBeforeAppend(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (from == to || fs::exists(to, ec) || !fs::is_regular_file(from, ec)) return;
    fs::create_directories(to.parent_path(), ec);
    fs::copy_file(from, to, ec);
    // The copy takes over the source's permission bits; without this, one from a read-only file
    // could not be opened for the append.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

namespace {
std::function<void(const fs::path&)>& ReadObserver() {
    static std::function<void(const fs::path&)> observer;
    return observer;
}
}  // namespace

void TextReader::SetReadObserver(std::function<void(const fs::path&)> observer) {
    ReadObserver() = std::move(observer);
}

std::optional<TextReader> TextReader::FromFile(const fs::path& path) {
    // Told before the checks, so paths that turn out to be missing are reported too.
    if (ReadObserver()) ReadObserver()(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    return TextReader(buf.str());
}

// CR, LF and CR LF each end one line: for "a\r\nb" the first call gives "a" and moves m_pos to 3,
// the next gives "b". A last line needs no line end.
bool TextReader::ReadLine(std::string& line) {
    if (AtEnd()) return false;
    size_t end = m_content.find_first_of("\r\n", m_pos);
    if (end == std::string::npos) {
        line.assign(m_content, m_pos, std::string::npos);
        m_pos = m_content.size();
    } else {
        line.assign(m_content, m_pos, end - m_pos);
        m_pos = end + 1;
        if (m_content[end] == '\r' && m_pos < m_content.size() && m_content[m_pos] == '\n') ++m_pos;
    }
    ++m_line;
    return true;
}

// Gives an empty string at the end of the text, just as for a blank line; ReadLine's result tells
// the two apart.
std::string TextReader::NextLine() {
    std::string line;
    ReadLine(line);
    return line;
}

// A file that is not there is no error, so this returns true for it.
bool DeleteFileIfExists(const fs::path& target) {
    const fs::path path = WriteTarget(target);
    std::error_code ec;
    fs::remove(path, ec);
    ForgetListings();
    return !ec;
}

bool DeleteFolderRecursive(const fs::path& target) {
    const fs::path path = WriteTarget(target);
    std::error_code ec;
    bool ok = true;
    // remove_all removes symbolic links themselves and does not descend through them.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        ok = fs::remove(path, ec);
    } else {
        // A missing folder is no error here either.
        fs::remove_all(path, ec);
        ok = !ec;
    }
    ForgetListings();
    return ok;
}

// Merges into an existing target: files of the same name are overwritten, others stay. The first
// failure stops the copy and leaves what was already copied.
bool CopyFolder(const fs::path& from, const fs::path& target) {
    const fs::path to = WriteTarget(target);
    std::error_code ec;
    fs::create_directories(to, ec);
    bool ok = !ec && fs::is_directory(from, ec);
    // Copied entry by entry rather than with fs::copy, which keeps the permission bits: a copy
    // out of a read-only installation must be the user's to change.
    const auto options = fs::directory_options::none;  // links are not followed
    for (fs::recursive_directory_iterator it(from, options, ec), end; ok && !ec && it != end;
         it.increment(ec)) {
        const fs::path dest = to / fs::relative(it->path(), from);
        const fs::file_status st = it->symlink_status(ec);
        if (fs::is_symlink(st)) {
            fs::remove(dest, ec);
            fs::copy_symlink(it->path(), dest, ec);
        } else if (fs::is_directory(st)) {
            // The iterator gives a folder before its contents, so the files that follow find their
            // parent in place.
            fs::create_directories(dest, ec);
        } else if (fs::is_regular_file(st)) {
            fs::copy_file(it->path(), dest, fs::copy_options::overwrite_existing, ec);
            // A successful permissions call clears `ec` and would hide a failed copy.
            if (!ec)
                fs::permissions(dest, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                                ec);
        }
        // Saved now, because the loop's increment reuses `ec`.
        ok = !ec;
    }
    ForgetListings();
    return ok && !ec;
}

bool RenamePath(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(WriteTarget(from), WriteTarget(to), ec);
    ForgetListings();
    return !ec;
}

// Failure shows only in the returned stream, which the caller must test.
std::ofstream OpenForWriting(const fs::path& target, std::ios::openmode mode) {
    const fs::path path = WriteTarget(target);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Must come before the open, which would create the file and leave CopyBeforeAppend nothing to
    // do.
    if (mode & std::ios::app) CopyBeforeAppend(target, path);
    std::ofstream out(path, mode | std::ios::out);
    // Comes after the open, which may have created a file that cached listings lack.
    ForgetListings();
    return out;
}

}  // namespace zg
