#include "platform/gif_blocks.h"

#include <cstring>

namespace zg {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kColourTableFlag = 0x80;

// Reads forward through the file; every step names the offset where it failed.
class GifWalk {
  public:
    GifWalk(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Offset() const { return m_at; }
    bool AtEnd() const { return m_at >= m_size; }
    uint8_t Byte(size_t ahead = 0) const { return m_data[m_at + ahead]; }
    bool Has(size_t count) const { return m_size - m_at >= count; }
    void Skip(size_t count) { m_at += count; }

    // A colour table of 3 * 2^(n+1) bytes when the flag is set in the packed byte.
    bool SkipColourTable(uint8_t packed) {
        if ((packed & kColourTableFlag) == 0) return true;
        const size_t bytes = 3u * (2u << (packed & 0x07));
        if (!Has(bytes)) return false;
        Skip(bytes);
        return true;
    }

    // Sub-blocks: a length byte and that many bytes, until a length of 0.
    bool SkipSubBlocks() {
        while (Has(1)) {
            const size_t length = Byte();
            Skip(1);
            if (length == 0) return true;
            if (!Has(length)) return false;
            Skip(length);
        }
        return false;
    }

  private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

std::string At(const char* what, size_t offset) {
    return std::string(what) + " at byte " + std::to_string(offset);
}

// The image descriptor after its separator: position, size, packed byte, optional local colour
// table, the LZW code size and the data.
std::string CheckImage(GifWalk& walk) {
    const size_t start = walk.Offset();
    if (!walk.Has(9)) return At("image descriptor cut short", start);
    const uint8_t packed = walk.Byte(8);
    walk.Skip(9);
    if (!walk.SkipColourTable(packed)) return At("local colour table cut short", start);
    if (!walk.Has(1)) return At("image data missing", walk.Offset());
    const uint8_t codeSize = walk.Byte();
    if (codeSize < 1 || codeSize > 8) return At("LZW code size out of range", walk.Offset());
    walk.Skip(1);
    const size_t data = walk.Offset();
    if (!walk.SkipSubBlocks()) return At("image data cut short", data);
    return {};
}

}  // namespace

std::string CheckGifBlocks(const uint8_t* data, size_t size) {
    GifWalk walk(data, size);
    if (!walk.Has(13)) return "shorter than a GIF header";
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0) {
        return "not a GIF87a or GIF89a header";
    }
    const uint8_t packed = data[10];
    walk.Skip(13);
    if (!walk.SkipColourTable(packed)) return At("global colour table cut short", 13);
    int images = 0;
    while (!walk.AtEnd()) {
        const size_t block = walk.Offset();
        const uint8_t introducer = walk.Byte();
        walk.Skip(1);
        if (introducer == kTrailer) {
            if (images == 0) return At("trailer before any image", block);
            return {};
        }
        if (introducer == kExtensionIntroducer) {
            // The label byte, then the extension's sub-blocks.
            if (!walk.Has(1)) return At("extension cut short", block);
            walk.Skip(1);
            if (!walk.SkipSubBlocks()) return At("extension cut short", block);
        } else if (introducer == kImageSeparator) {
            std::string fault = CheckImage(walk);
            if (!fault.empty()) return fault;
            ++images;
        } else {
            return At("unknown block", block);
        }
    }
    return At("no trailer", walk.Offset());
}

}  // namespace zg
