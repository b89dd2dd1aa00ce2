// Photos above 40 megapixels are scaled down while they are read, row by row, and never decoded
// whole; smaller ones are decoded whole as before.
#include "personalize/photo_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>  // before jpeglib.h, which uses FILE without declaring it

#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/sdl_picture.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

// 6500 x 6200 is just above 40 megapixels: red on the left half, blue on the right.
constexpr int kWidth = 6500;
// The product is 40,300,000 pixels. Both sides are even, so halving gives exactly 3250 x 3100.
constexpr int kHeight = 6200;

// Three bytes a pixel in the order R, G, B: offset 0 is set for red in the left half, offset 2 for
// blue in the right. At width 300, columns 0 to 149 are red.
std::vector<uint8_t> HalvesRow(int width) {
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[static_cast<size_t>(x) * 3 + (x < width / 2 ? 0 : 2)] = 0xFF;
    }
    return row;
}

// Returns void because ASSERT_NE leaves the function with a plain return; the calling test goes on
// after such a failure.
void WritePng(const fs::path& file, int width, int height) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    // The fastest compression level, as the big picture has about 121 MB of raw rows.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row = HalvesRow(width);
    // Every row is the same, so the expected colour depends on the column alone.
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void WriteJpeg(const fs::path& file, int width, int height) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Defaults depend on in_color_space, so that is set first; the quality follows because the
    // defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 60, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row = HalvesRow(width);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
}

// Each colour channel may be off by up to 24, since JPEG is lossy, but alpha must be exactly 0xFF.
// For 0xFF0000, 0xFFF00A05 passes with differences of -15, 10 and 5.
bool Near(uint32_t argb, uint32_t rgb) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
        if (d > 24 || d < -24) return false;
    }
    return (argb >> 24) == 0xFF;
}

class PhotoFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("zg_photo_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PhotoFileTest, APhotoAboveFortyMegapixelsIsScaledWhileItIsRead) {
    WritePng(dir / "big.png", kWidth, kHeight);
    WriteJpeg(dir / "big.jpg", kWidth, kHeight);
    for (const char* name : {"big.png", "big.jpg"}) {
        SCOPED_TRACE(name);
        const Photo photo = ReadPhoto(dir / name);
        ASSERT_TRUE(photo.picture);
        EXPECT_TRUE(photo.streamed);
        // One step of halving is enough: 3250 x 3100 is about 10 megapixels.
        EXPECT_EQ(photo.shrink, 2);
        EXPECT_EQ(photo.picture->width, kWidth / 2);
        EXPECT_EQ(photo.picture->height, kHeight / 2);
        const Picture& p = *photo.picture;
        EXPECT_TRUE(Near(p.At(0, 0), 0xFF0000)) << std::hex << p.At(0, 0);
        // Red meets blue at column 1625 of the scaled picture. Columns 1621 and 1629 are tested,
        // clear of the edge itself, where the colours may blend.
        EXPECT_TRUE(Near(p.At(p.width / 2 - 4, p.height - 1), 0xFF0000));
        EXPECT_TRUE(Near(p.At(p.width / 2 + 4, p.height / 2), 0x0000FF));
        EXPECT_TRUE(Near(p.At(p.width - 1, p.height - 1), 0x0000FF))
            << std::hex << p.At(p.width - 1, p.height - 1);
        EXPECT_FALSE(p.hasAlpha);
    }
    // A damaged big photo (cut in the middle of its rows) is refused, not half shown.
    fs::resize_file(dir / "big.png", fs::file_size(dir / "big.png") / 2);
    // The header is intact and still announces the full size, so the failure only shows once the
    // rows run out.
    EXPECT_FALSE(ReadPhoto(dir / "big.png").picture);
}

TEST_F(PhotoFileTest, ASmallerPhotoIsDecodedWholeAsBefore) {
    WritePng(dir / "small.png", 300, 200);
    const Photo photo = ReadPhoto(dir / "small.png");
    ASSERT_TRUE(photo.picture);
    EXPECT_FALSE(photo.streamed);
    EXPECT_EQ(photo.shrink, 1);
    // The plain decoder gives the reference; the pixels must be equal without tolerance, as PNG is
    // lossless and nothing is scaled.
    const auto whole = SdlPictureDecoder().Decode(dir / "small.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(photo.picture->pixels, whole->pixels);
    // A file that doesn't exist gives a Photo without a picture.
    EXPECT_FALSE(ReadPhoto(dir / "missing.png").picture);
}

}  // namespace
}  // namespace zg
