#include "platform/picture_header.h"

#include <algorithm>
#include <cstring>

namespace zg {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kColourTableFlag = 0x80;

std::string At(const char* what, size_t offset) {
    return std::string(what) + " at byte " + std::to_string(offset);
}

uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}
uint32_t Be16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] << 8 | p[1]);
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}
uint32_t Be32(const uint8_t* p) {
    return Be16(p) << 16 | Be16(p + 2);
}

// Reads forward through a GIF; every step names the offset where it failed.
class GifWalk {
  public:
    GifWalk(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Offset() const { return m_at; }
    bool AtEnd() const { return m_at >= m_size; }
    const uint8_t* Here() const { return m_data + m_at; }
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
            const size_t length = *Here();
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

// The image descriptor after its separator: position, size, packed byte, optional local colour
// table, the LZW code size and the data.
std::string CheckGifImage(GifWalk& walk, int64_t& widest, int64_t& tallest) {
    const size_t start = walk.Offset();
    if (!walk.Has(9)) return At("image descriptor cut short", start);
    widest = std::max<int64_t>(widest, Le16(walk.Here() + 4));
    tallest = std::max<int64_t>(tallest, Le16(walk.Here() + 6));
    const uint8_t packed = walk.Here()[8];
    walk.Skip(9);
    if (!walk.SkipColourTable(packed)) return At("local colour table cut short", start);
    if (!walk.Has(1)) return At("image data missing", walk.Offset());
    const uint8_t codeSize = *walk.Here();
    if (codeSize < 1 || codeSize > 8) return At("LZW code size out of range", walk.Offset());
    walk.Skip(1);
    const size_t data = walk.Offset();
    if (!walk.SkipSubBlocks()) return At("image data cut short", data);
    return {};
}

// BMP: a core header (12 bytes) states 16-bit sizes, every later one 32-bit signed sizes; a
// negative height is a picture stored top down.
PictureHeader BmpHeader(const uint8_t* data, size_t size) {
    PictureHeader h;
    if (size < 26) return {0, 0, "BMP header cut short", {}};
    if (Le32(data + 14) == 12) {
        h.width = Le16(data + 18);
        h.height = Le16(data + 20);
        return h;
    }
    h.width = static_cast<int32_t>(Le32(data + 18));
    h.height = static_cast<int32_t>(Le32(data + 22));
    if (h.height < 0) h.height = -h.height;
    return h;
}

// PNG: the first chunk after the signature is IHDR, width and height first. Every chunk up to
// IEND must lie within the file: SDL_image's reader ignores a short read, so libpng skips the
// stated length of a chunk it does not want byte by byte, checksum and all, past the end.
PictureHeader PngHeader(const uint8_t* data, size_t size) {
    if (size < 24) return {0, 0, "PNG header cut short", {}};
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return {0, 0, "PNG without IHDR first", {}};
    for (size_t at = 8; at < size;) {
        // Length, type, data, checksum.
        if (size - at < 12 || size - at - 12 < Be32(data + at))
            return {0, 0, At("PNG chunk cut short", at), {}};
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + Be32(data + at);
    }
    return {Be32(data + 16), Be32(data + 20), {}, {}};
}

// JPEG: segments with their lengths up to the first start of frame (SOF0 to SOF15 but the
// Huffman, arithmetic and extension tables C4, CC, C8), which holds height and width.
PictureHeader JpegHeader(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xFF) {  // stray bytes before a marker: libjpeg skips them too
            ++at;
            continue;
        }
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {0, 0, At("JPEG without a frame header", at), {}};
        if (at + 4 > size) break;
        const size_t length = Be16(data + at + 2);
        if (length < 2) return {0, 0, At("JPEG segment length below 2", at), {}};
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > size) break;
            return {Be16(data + at + 7), Be16(data + at + 5), {}, {}};
        }
        at += 2 + length;
    }
    return {0, 0, "JPEG frame header cut short", {}};
}

}  // namespace

std::string CheckGifBlocks(const uint8_t* data, size_t size, int64_t* widest, int64_t* tallest) {
    GifWalk walk(data, size);
    if (!walk.Has(13)) return "shorter than a GIF header";
    if (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0) {
        return "not a GIF87a or GIF89a header";
    }
    int64_t width = Le16(data + 6), height = Le16(data + 8);
    const uint8_t packed = data[10];
    walk.Skip(13);
    if (!walk.SkipColourTable(packed)) return At("global colour table cut short", 13);
    int images = 0;
    while (!walk.AtEnd()) {
        const size_t block = walk.Offset();
        const uint8_t introducer = *walk.Here();
        walk.Skip(1);
        if (introducer == kTrailer) {
            if (images == 0) return At("trailer before any image", block);
            if (widest != nullptr) *widest = width;
            if (tallest != nullptr) *tallest = height;
            return {};
        }
        if (introducer == kExtensionIntroducer) {
            // The label byte, then the extension's sub-blocks.
            if (!walk.Has(1)) return At("extension cut short", block);
            walk.Skip(1);
            if (!walk.SkipSubBlocks()) return At("extension cut short", block);
        } else if (introducer == kImageSeparator) {
            std::string fault = CheckGifImage(walk, width, height);
            if (!fault.empty()) return fault;
            ++images;
        } else {
            return At("unknown block", block);
        }
    }
    return At("no trailer", walk.Offset());
}

PictureHeader ReadPictureHeader(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PictureHeader h;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        h = BmpHeader(data, size);
        h.format = "BMP";
    } else if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        h = PngHeader(data, size);
        h.format = "PNG";
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        h = JpegHeader(data, size);
        h.format = "JPG";
    } else if (size >= 4 && std::memcmp(data, "GIF8", 4) == 0) {
        h.fault = CheckGifBlocks(data, size, &h.width, &h.height);
        h.format = "GIF";
    } else {
        h.fault = "not a BMP, PNG, JPEG or GIF file";
    }
    if (!h.fault.empty()) return h;
    if (h.width <= 0 || h.height <= 0) {
        h.fault = "stated size " + std::to_string(h.width) + " x " + std::to_string(h.height);
    } else if (h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
               h.width * h.height > kMaxPicturePixels) {
        h.fault = "stated size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                  " is above the largest picture decoded";
    }
    return h;
}

}  // namespace zg
