#include "platform/picture.h"

namespace zg {

Picture ApplyColourKey(const Picture& src, uint32_t keyRgb) {
    Picture out = src;
    const uint32_t key = 0xFF000000u | (keyRgb & 0xFFFFFFu);
    for (auto& p : out.pixels) {
        if (p == key) p = 0;
    }
    return out;
}

std::shared_ptr<const Picture> PictureCache::Get(const std::filesystem::path& file) {
    const auto key = file.string();
    auto it = m_cache.find(key);
    if (it != m_cache.end()) return it->second;
    std::shared_ptr<const Picture> pic = m_decoder.Decode(file);
    m_cache.emplace(key, pic);
    return pic;
}

std::vector<std::string> PictureCache::Files() const {
    std::vector<std::string> files;
    for (const auto& [file, picture] : m_cache) files.push_back(file);
    return files;
}

size_t PictureCache::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [file, picture] : m_cache) {
        if (picture) bytes += picture->pixels.size() * sizeof(uint32_t);
    }
    return bytes;
}

}  // namespace zg
