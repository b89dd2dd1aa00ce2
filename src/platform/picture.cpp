/*
 * Blanks key-coloured pixels, packs pixel opacity into bits, and keeps one cache entry per path
 * string. GetMask goes through Get when it has no mask yet, so both share the decoder and the
 * remembered failures. An entry holds its picture weakly but its mask strongly, so a mask outlives
 * the pixels it was built from.
 */
#include "platform/picture.h"

namespace zg {

Picture ApplyColourKey(const Picture& src, uint32_t keyRgb) {
    Picture out = src;
    // The key gets full alpha, so a half-transparent 0x80C8C8C8 doesn't match key 0xC8C8C8 and
    // stays.
    const uint32_t key = 0xFF000000u | (keyRgb & 0xFFFFFFu);
    for (auto& p : out.pixels) {
        if (p == key) p = 0;
    }
    return out;
}

// The word count rounds up: 100 x 3 pixels need (300 + 63) / 64 = 5 words.
OpacityMask::OpacityMask(const Picture& picture)
    : m_width(picture.width),
      m_height(picture.height),
      m_bits((static_cast<size_t>(picture.width) * picture.height + 63) / 64) {
    size_t i = 0;
    for (const uint32_t pixel : picture.pixels) {
        const bool keyed = (pixel & 0xFFFFFFu) == kTransparentColour;
        // The alpha byte counts only when hasAlpha is set.
        const bool clear = picture.hasAlpha && (pixel >> 24) == 0;
        if (!keyed && !clear) m_bits[i / 64] |= uint64_t{1} << (i % 64);
        ++i;
    }
}

bool OpacityMask::Opaque(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    // In a picture 100 wide, (3, 2) is pixel 203: word 3, bit 11.
    const size_t i = static_cast<size_t>(y) * m_width + static_cast<size_t>(x);
    return (m_bits[i / 64] >> (i % 64)) & 1u;
}

std::shared_ptr<const Picture> PictureCache::Get(const std::filesystem::path& file) {
    // This creates the entry even if decoding then fails, so Files lists failures too.
    Entry& entry = m_cache[file.string()];
    if (entry.failed) return nullptr;
    if (auto alive = entry.picture.lock()) return alive;
    ++m_decodes;
    std::shared_ptr<const Picture> pic = m_decoder.Decode(file);
    if (!pic) {
        entry.failed = true;
        return nullptr;
    }
    entry.picture = pic;
    entry.bytes = pic->pixels.size() * sizeof(uint32_t);
    return pic;
}

std::shared_ptr<const OpacityMask> PictureCache::GetMask(const std::filesystem::path& file) {
    auto it = m_cache.find(file.string());
    if (it != m_cache.end() && it->second.mask) return it->second.mask;
    std::shared_ptr<const Picture> pic = Get(file);
    if (!pic) return nullptr;
    // Looked up afresh, since Get may have inserted the entry and invalidated `it`.
    Entry& entry = m_cache[file.string()];
    entry.mask = std::make_shared<const OpacityMask>(*pic);
    return entry.mask;
}

std::shared_ptr<const OpacityMask> PictureCache::FindMask(const std::filesystem::path& file) const {
    auto it = m_cache.find(file.string());
    return it != m_cache.end() ? it->second.mask : nullptr;
}

// Forgets failures too, so a broken file is tried again; the decode count stays.
void PictureCache::Clear() {
    m_cache.clear();
}

std::vector<std::string> PictureCache::Files() const {
    std::vector<std::string> files;
    for (const auto& [file, entry] : m_cache) files.push_back(file);
    return files;
}

size_t PictureCache::DecodedBytes() const {
    size_t bytes = 0;
    for (const auto& [file, entry] : m_cache) bytes += entry.bytes;
    return bytes;
}

}  // namespace zg
