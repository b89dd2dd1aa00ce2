#include "platform/files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <system_error>

namespace zg {

namespace fs = std::filesystem;

namespace {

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

const std::vector<std::string>& PathResolver::Listing(const fs::path& dir) const {
    auto key = dir.string();
    auto it = m_listings.find(key);
    if (it != m_listings.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        names.push_back(d->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return m_listings.emplace(key, std::move(names)).first->second;
}

fs::path PathResolver::Resolve(const std::string& gamePath) const {
    std::string rel = gamePath;
    const std::string rootText = m_root.string();
    // AppPath + "\..." arrives with the root's own text in front: take it off.
    if (!rootText.empty() && StartsWithFold(rel, rootText)) rel = rel.substr(rootText.size());
    fs::path result = m_root;
    bool exists = true;
    for (const auto& comp : SplitComponents(rel)) {
        if (exists) {
            const auto& names = Listing(result);
            const std::string* match = nullptr;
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
    return result;
}

bool PathResolver::Exists(const std::string& gamePath) const {
    std::error_code ec;
    return fs::exists(Resolve(gamePath), ec);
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
    if (ReadObserver()) ReadObserver()(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    return TextReader(buf.str());
}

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

std::string TextReader::NextLine() {
    std::string line;
    ReadLine(line);
    return line;
}

bool WriteFileWhole(const fs::path& path, const std::string& content) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool WriteLinesWhole(const fs::path& path, const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& l : lines) {
        content += l;
        content += "\r\n";
    }
    return WriteFileWhole(path, content);
}

bool AppendLine(const fs::path& path, const std::string& line) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out << line << "\r\n";
    return static_cast<bool>(out);
}

bool DeleteFileIfExists(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

bool DeleteFolderRecursive(const fs::path& path) {
    std::error_code ec;
    // remove_all removes symbolic links themselves and does not descend through them.
    if (fs::is_symlink(fs::symlink_status(path, ec))) return fs::remove(path, ec);
    fs::remove_all(path, ec);
    return !ec;
}

bool CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy(
        from, to,
        fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing,
        ec);
    return !ec;
}

}  // namespace zg
