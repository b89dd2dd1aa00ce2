#include "platform/gif_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zg {
namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kColourTableFlag = 0x80;

constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kInterlaceFlag = 0x40;
constexpr int kMaxCodes = 4096;  // 12-bit codes

std::string At(const char* what, size_t offset) {
    return std::string(what) + " at byte " + std::to_string(offset);
}

uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8);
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

// The colour table at `table` with 2^(n+1) entries, as opaque pixels; the rest black.
std::array<uint32_t, 256> Palette(const uint8_t* table, uint8_t packed) {
    std::array<uint32_t, 256> palette;
    palette.fill(0xFF000000u);
    const int entries = 2 << (packed & 0x07);
    for (int i = 0; i < entries; ++i) {
        const uint8_t* rgb = table + 3 * i;
        palette[i] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return palette;
}

// The variable-width LZW of GIF: codes read least significant bit first, growing from
// codeSize + 1 bits to 12 as the table fills; a clear code starts the table again. Writes the
// colour indices in stream order into `out` (no further than its size). False on a code the
// stream has not defined yet.
bool DecodeLzw(const std::vector<uint8_t>& data, int codeSize, std::vector<uint8_t>& out) {
    const int clear = 1 << codeSize;
    const int end = clear + 1;
    std::vector<uint16_t> prefix(kMaxCodes), length(kMaxCodes);
    std::vector<uint8_t> suffix(kMaxCodes), first(kMaxCodes);
    for (int i = 0; i < clear; ++i) {
        suffix[i] = first[i] = static_cast<uint8_t>(i);
        length[i] = 1;
    }
    int width = codeSize + 1, next = clear + 2, previous = -1;
    size_t bitAt = 0, written = 0;
    const size_t bits = data.size() * 8;
    // Writes the string of `code` at `written`, last byte first along its prefixes.
    const auto emit = [&](int code) {
        const size_t start = written;
        written += length[code];
        for (size_t at = written; at-- > start; code = prefix[code]) {
            if (at < out.size()) out[at] = suffix[code];
        }
    };
    while (written < out.size() && bitAt + static_cast<size_t>(width) <= bits) {
        int code = 0;
        for (int b = 0; b < width; ++b, ++bitAt) code |= (data[bitAt / 8] >> (bitAt % 8) & 1) << b;
        if (code == clear) {
            width = codeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code > clear) return false;  // the first code after a clear is a colour
            emit(code);
            previous = code;
            continue;
        }
        if (code > next || (code == next && next == kMaxCodes)) return false;
        if (next < kMaxCodes) {
            // The new entry: the previous string and the first byte of this one (of the previous
            // one when this code is the entry being made).
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = code == next ? first[previous] : first[code];
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
            if (next == (1 << width) && width < 12) ++width;
        }
        emit(code);
        previous = code;
    }
    return true;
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

std::shared_ptr<Picture> DecodeGif(const uint8_t* data, size_t size, std::string* error) {
    const auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    std::string fault = CheckGifBlocks(data, size);
    if (!fault.empty()) return fail(fault);
    // The blocks parse: walk to the first image, keeping the last graphic control before it.
    GifWalk walk(data, size);
    walk.Skip(13);
    const uint8_t screenPacked = data[10];
    const uint8_t* globalTable = (screenPacked & kColourTableFlag) != 0 ? walk.Here() : nullptr;
    walk.SkipColourTable(screenPacked);
    int transparent = -1;
    while (*walk.Here() == kExtensionIntroducer) {
        const uint8_t label = walk.Here()[1];
        walk.Skip(2);
        if (label == kGraphicControlLabel && *walk.Here() >= 4) {
            transparent = (walk.Here()[1] & 0x01) != 0 ? walk.Here()[4] : -1;
        }
        walk.SkipSubBlocks();
    }
    walk.Skip(1);  // the image separator: the check found an image before the trailer
    const int width = static_cast<int>(Le16(walk.Here() + 4));
    const int height = static_cast<int>(Le16(walk.Here() + 6));
    const uint8_t packed = walk.Here()[8];
    walk.Skip(9);
    std::array<uint32_t, 256> palette;
    if ((packed & kColourTableFlag) != 0) {
        palette = Palette(walk.Here(), packed);
    } else if (globalTable != nullptr) {
        palette = Palette(globalTable, screenPacked);
    } else {
        for (uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u | i * 0x010101u;
    }
    walk.SkipColourTable(packed);
    const int codeSize = *walk.Here();
    walk.Skip(1);
    std::vector<uint8_t> stream;
    while (*walk.Here() != 0) {
        const size_t length = *walk.Here();
        stream.insert(stream.end(), walk.Here() + 1, walk.Here() + 1 + length);
        walk.Skip(1 + length);
    }
    if (width == 0 || height == 0) return fail("an image of no pixels");
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (!DecodeLzw(stream, codeSize, indices)) return fail("an LZW code not defined yet");

    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.resize(indices.size());
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from
    // 2, every 2nd from 1.
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    if ((packed & kInterlaceFlag) != 0) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < height; y += step) rows.push_back(y);
        }
    } else {
        for (int y = 0; y < height; ++y) rows.push_back(y);
    }
    for (int i = 0; i < height; ++i) {
        const uint8_t* from = &indices[static_cast<size_t>(i) * width];
        uint32_t* to = &picture->pixels[static_cast<size_t>(rows[i]) * width];
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = palette[from[x]];
            if (from[x] == transparent) {
                to[x] = colour & 0x00FFFFFFu;
                picture->hasAlpha = true;
            } else {
                to[x] = colour;
            }
        }
    }
    return picture;
}

}  // namespace zg
