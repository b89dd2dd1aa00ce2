#include "platform/picture_header.h"

#include "platform/gif_file.h"

#include <algorithm>
#include <cstring>

namespace zg {
namespace {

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
