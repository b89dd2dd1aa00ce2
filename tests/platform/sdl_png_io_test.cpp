// Writing PNG files, read back through the picture decoder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_picture.h"

namespace zg {
namespace {

TEST(SavePng, WritesPixelsThatReadBackExactly) {
    Picture p;
    p.width = 5;
    p.height = 3;
    // The largest product, 14 * 0x112233 = 0xEFDECA, fits in 24 bits, so it never reaches the
    // alpha byte and these pixels start out opaque and distinct.
    for (uint32_t i = 0; i < 15; ++i) p.pixels.push_back(0xFF000000u | (i * 0x112233u));
    p.pixels[7] = 0x80FF0000u;  // alpha survives
    // A fully clear pixel, which with pixel 7 gives the decoded picture alpha to report.
    p.pixels[8] = 0x00000000u;
    const auto file = std::filesystem::path(testing::TempDir()) / "zg_png_io_test.png";
    ASSERT_TRUE(SavePng(p, file));
    SdlPictureDecoder decoder;
    auto back = decoder.Decode(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_TRUE(back->hasAlpha);
    EXPECT_EQ(back->pixels, p.pixels);
    std::filesystem::remove(file);
}

TEST(SavePng, RefusesEmptyPicturesAndUnwritablePaths) {
    // Holds stderr back until GetCapturedStderr below, so that the failure message can be searched
    // for the file's name.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SavePng(Picture{}, std::filesystem::path(testing::TempDir()) / "zg_empty.png"));
    Picture one;
    one.width = one.height = 1;
    one.pixels = {0xFFFFFFFFu};
    // The picture is valid here; only the absent parent folder makes the save fail.
    EXPECT_FALSE(SavePng(one, "/nonexistent-folder/x/shot.png"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("shot.png"), std::string::npos);
}

}  // namespace
}  // namespace zg
