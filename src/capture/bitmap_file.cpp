/*
 * Converts between pictures in memory, one 32-bit value per pixel, and the bytes of a bitmap file.
 * SaveBitmap composes header and rows in one string and hands it to WriteFileWhole; LoadBitmap
 * reads the whole file, checks its header fields against the data's size and only then copies
 * pixels. Numbers are put together byte by byte, lowest first, so the result does not depend on
 * the machine's byte order.
 */
#include "capture/bitmap_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

namespace zg {

namespace {

// Together 54 bytes, where the pixels start in a written file. A file being read states its own
// offset, as its info header may be longer.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
// Larger pictures are refused as damage: the game only ever writes 800 x 600.
constexpr int32_t kMaxSide = 16384;

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Checks no bounds: the caller must know that four bytes exist at `at`. The cast to uint8_t keeps
// bytes above 127 from being sign-extended where char is signed.
uint32_t Get32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(in[at + i]);
    return v;
}

uint16_t Get16(const std::string& in, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(in[at]) | (static_cast<uint8_t>(in[at + 1]) << 8));
}

// Each row of a bitmap is padded to a multiple of four bytes.
size_t RowBytes(int width, int bytesPerPixel) {
    // Five pixels of 3 bytes make 15, rounded up to 16; rows of 4-byte pixels are already a
    // multiple of four.
    return (static_cast<size_t>(width) * bytesPerPixel + 3) / 4 * 4;
}

}  // namespace

bool SaveBitmap(const Picture& picture, const std::filesystem::path& file) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        return false;
    }
    const size_t rowBytes = RowBytes(picture.width, 3);
    const size_t imageBytes = rowBytes * picture.height;
    const size_t offset = kFileHeaderSize + kInfoHeaderSize;
    std::string out;
    out.reserve(offset + imageBytes);
    out += "BM";
    // For 800 x 600 a row is 2400 bytes, the image 1440000 and the whole file 1440054.
    Put32(out, static_cast<uint32_t>(offset + imageBytes));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(offset));
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(picture.width));
    Put32(out, static_cast<uint32_t>(picture.height));  // positive: rows bottom-up
    Put16(out, 1);                                      // planes
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, static_cast<uint32_t>(imageBytes));
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.At(x, y);
            // Blue, green, red; the top byte of the pixel is dropped.
            out.push_back(static_cast<char>(p & 0xFF));
            out.push_back(static_cast<char>((p >> 8) & 0xFF));
            out.push_back(static_cast<char>((p >> 16) & 0xFF));
        }
        // Fills the row's padding with zeros; a row five pixels wide gets one.
        out.resize(rowStart + rowBytes, '\0');
    }
    return WriteFileWhole(file, out);
}

std::optional<Picture> LoadBitmap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first, so the fixed header reads below stay within the data.
    if (data.size() < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        return std::nullopt;
    const uint32_t offset = Get32(data, 10);
    const uint32_t infoSize = Get32(data, 14);
    const auto width = static_cast<int32_t>(Get32(data, 18));
    // Signed, because a negative height marks rows stored top-down.
    const auto rawHeight = static_cast<int32_t>(Get32(data, 22));
    const uint16_t bits = Get16(data, 28);
    const uint32_t compression = Get32(data, 30);
    if (infoSize < kInfoHeaderSize || (bits != 24 && bits != 32) || compression != 0) return std::nullopt;
    // The limits also keep the negation of the height and the size products below from
    // overflowing.
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide) {
        return std::nullopt;
    }
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    const int bytesPerPixel = bits / 8;
    const size_t rowBytes = RowBytes(width, bytesPerPixel);
    // The offset is tested first, since the unsigned subtraction would wrap if it lay past the
    // end.
    if (offset > data.size() || data.size() - offset < rowBytes * height) return std::nullopt;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        // In a bottom-up file of height 600, stored row 0 is picture row 599.
        const int y = bottomUp ? height - 1 - row : row;
        const auto* src = reinterpret_cast<const uint8_t*>(data.data() + offset + rowBytes * row);
        for (int x = 0; x < width; ++x, src += bytesPerPixel) {
            // Alpha is set to opaque; the fourth byte of a 32-bit pixel is stepped over unread.
            picture.At(x, y) = 0xFF000000u | (uint32_t{src[2]} << 16) | (uint32_t{src[1]} << 8) | src[0];
        }
    }
    return picture;
}

}  // namespace zg
