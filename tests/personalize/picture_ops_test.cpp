// The picture operations of the photo wizard: the outline cut (winding rule, AND and OR), the
// bilinear scaling with its rounding, DrawTransparent and the figure's head offsets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "personalize/bmp_file.h"
#include "personalize/picture_ops.h"

namespace zg {
namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

Picture Filled(int w, int h, uint32_t argb) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w) * h, argb);
    return p;
}

// A photo with no grey in it: every pixel a colour of its own position.
Picture Gradient(int w, int h) {
    Picture p = Filled(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.At(x, y) = 0xFF000000u | (x * 6) << 16 | (y * 8) << 8 | 0x40;
    }
    return p;
}

int CountGrey(const Picture& p) {
    int n = 0;
    for (uint32_t px : p.pixels) n += (px & 0xFFFFFF) == kTransparentColour;
    return n;
}

TEST(PictureOpsTest, TheWizardsFloorAndNearestRoundHalvesToEven) {
    EXPECT_EQ(SpecFloor(3.0), 2);
    EXPECT_EQ(SpecFloor(2.0), 2);
    EXPECT_EQ(SpecFloor(0.0), 0);
    EXPECT_EQ(SpecFloor(2.7), 2);
    EXPECT_EQ(Nearest(150.5), 150);
    EXPECT_EQ(Nearest(15.5), 16);
    EXPECT_EQ(ExtractR(0x123456), 0x56);
    EXPECT_EQ(ExtractG(0x123456), 0x34);
    EXPECT_EQ(ExtractB(0x123456), 0x12);
}

TEST(PictureOpsTest, AnOutlineAroundTheWholePictureGivesAFaceWithoutGrey) {
    const Picture photo = Gradient(40, 30);
    const std::vector<PixelPoint> corners{{0, 0}, {39, 0}, {39, 29}, {0, 29}};
    const Picture cut = CutOutline(photo, corners);
    ASSERT_EQ(cut.width, 39);
    ASSERT_EQ(cut.height, 29);
    EXPECT_EQ(CountGrey(cut), 0);
    EXPECT_EQ(cut.At(5, 7), photo.At(5, 7));
    const Picture face = CutFace(photo, corners);
    ASSERT_EQ(face.width, kFaceSize);
    ASSERT_EQ(face.height, kFaceSize);
    EXPECT_EQ(CountGrey(face), 0);
}

TEST(PictureOpsTest, OutsideTheOutlineTurnsGreyAndInsideKeepsThePhoto) {
    const Picture photo = Gradient(40, 30);
    // A triangle from (10, 5): the box starts there, its top-right corner lies outside.
    const Picture cut = CutOutline(photo, {{10, 5}, {30, 25}, {10, 25}});
    ASSERT_EQ(cut.width, 20);
    ASSERT_EQ(cut.height, 20);
    EXPECT_EQ(cut.At(19, 0), kOpaqueGrey);
    EXPECT_EQ(cut.At(2, 17), photo.At(12, 22));
    // A photo pixel that is grey itself stays grey, and so becomes transparent later.
    Picture grey = photo;
    grey.At(12, 22) = kOpaqueGrey;
    EXPECT_EQ(CutOutline(grey, {{10, 5}, {30, 25}, {10, 25}}).At(2, 17), kOpaqueGrey);
}

TEST(PictureOpsTest, ASelfCrossingOutlineFillsByTheWindingRule) {
    // A five-pointed star drawn in one stroke: its middle is wound twice, so it is inside.
    const std::vector<PixelPoint> star{{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};
    const auto mask = WindingPolygonMask(star, 100, 100);
    EXPECT_EQ(mask[50 * 100 + 50], 1);
    EXPECT_EQ(mask[5 * 100 + 5], 0);
    EXPECT_EQ(mask[40 * 100 + 20], 1);
}

TEST(PictureOpsTest, BilinearScalingOfAKnownPicture) {
    // Red values 10, 21 over 100, 201; the other channels 0.
    Picture src = Filled(2, 2, 0);
    const uint32_t reds[] = {10, 21, 100, 201};
    for (int i = 0; i < 4; ++i) src.pixels[static_cast<size_t>(i)] = 0xFF000000u | reds[i] << 16;
    const Picture out = ScaleBilinear(src, 4, 4);
    // Columns read x = 0, 0.5, 1.0 and 1.5: the wizard's floor puts 1.0 at x0 = 0 with fx = 1,
    // and 1.5 at x0 = 1, whose right neighbour is itself. 15.5 rounds to 16, 150.5 to 150.
    const int expected[4][4] = {
        {10, 16, 21, 21},
        {55, 83, 111, 111},
        {100, 150, 201, 201},
        {100, 150, 201, 201},
    };
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(static_cast<int>((out.At(i, j) >> 16) & 0xFF), expected[j][i]) << i << "," << j;
            EXPECT_EQ(out.At(i, j) & 0xFFFF, 0u);
        }
    }
    // Nothing to read: every pixel counts as black.
    const Picture none = ScaleBilinear(Picture{}, 3, 3);
    for (uint32_t p : none.pixels) EXPECT_EQ(p, 0xFF000000u);
}

TEST(PictureOpsTest, DrawTransparentLeavesGreyOutAndCopiesTheRest) {
    Picture dst = Filled(8, 8, kBlue);
    Picture src = Filled(4, 4, kRed);
    src.At(1, 1) = kOpaqueGrey;
    DrawTransparent(dst, src, 2, 3, 4, 4, kTransparentColour);
    EXPECT_EQ(dst.At(2, 3), kRed);
    EXPECT_EQ(dst.At(3, 4), kBlue);  // the grey source pixel
    EXPECT_EQ(dst.At(5, 6), kRed);
    EXPECT_EQ(dst.At(6, 6), kBlue);  // outside the area
    EXPECT_EQ(dst.At(1, 3), kBlue);
    // Partly off the destination: what falls outside is dropped.
    DrawTransparent(dst, src, 6, 6, 4, 4, kTransparentColour);
    EXPECT_EQ(dst.At(6, 6), kRed);
    EXPECT_EQ(dst.At(7, 7), kBlue);
}

TEST(PictureOpsTest, TheHeadSitsAboveTheSuitAtItsOffset) {
    Picture face = Filled(kFaceSize, kFaceSize, kRed);
    face.At(0, 0) = kOpaqueGrey;
    const Picture suit = Filled(kSuitWidth, kSuitHeight, kBlue);
    const Picture centred = ComposeFigure(face, suit, 0, 0);
    ASSERT_EQ(centred.width, kFigureWidth);
    ASSERT_EQ(centred.height, kFigureHeight);
    EXPECT_EQ(centred.At(16, 0), kOpaqueGrey);  // the face's own grey corner is transparent
    EXPECT_EQ(centred.At(17, 0), kRed);
    EXPECT_EQ(centred.At(47, 31), kRed);
    EXPECT_EQ(centred.At(15, 10), kOpaqueGrey);
    EXPECT_EQ(centred.At(48, 10), kOpaqueGrey);
    EXPECT_EQ(centred.At(0, 32), kBlue);
    EXPECT_EQ(centred.At(63, 127), kBlue);
    // Moved down and left, the head lies over the suit.
    const Picture moved = ComposeFigure(face, suit, -3, 10);
    EXPECT_EQ(moved.At(13 + 31, 10 + 31), kRed);
    EXPECT_EQ(moved.At(13 + 32, 10 + 31), kBlue);
    // Far off, only the suit remains; so it does without a face at all.
    const Picture away = ComposeFigure(face, suit, 500, -300);
    const Picture faceless = ComposeFigure(Picture{}, suit, 0, 0);
    EXPECT_EQ(away.pixels, faceless.pixels);
    for (int y = 0; y < kFaceSize; ++y) EXPECT_EQ(away.At(20, y), kOpaqueGrey);
}

TEST(PictureOpsTest, ABitmapFileReadsBackAsWritten) {
    Picture p = Gradient(5, 3);  // 15 bytes a row: padded to 16
    const std::string bytes = EncodeBmp(p);
    EXPECT_EQ(bytes.size(), 54u + 16 * 3);
    const auto file = std::filesystem::temp_directory_path() / "zg_bmp_roundtrip.bmp";
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto back = LoadPictureFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 5);
    ASSERT_EQ(back->height, 3);
    for (size_t i = 0; i < p.pixels.size(); ++i) EXPECT_EQ(back->pixels[i] | 0xFF000000u, p.pixels[i]) << i;
}

}  // namespace
}  // namespace zg
