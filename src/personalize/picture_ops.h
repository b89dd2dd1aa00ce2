// The picture operations of the photo wizard, as plain functions on CPU pictures: the face cut
// out along a clicked outline (a polygon filled by the winding rule, combined with the photo by
// AND and with a grey mask by OR), its bilinear scaling to 32 x 32, `DrawTransparent`, and the
// figure made of the suit and the face. Pixels are 0xAARRGGBB and always opaque here; grey
// (200, 200, 200) marks what is transparent, as everywhere in the game.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/picture.h"

namespace zg {

struct PixelPoint {
    int x = 0, y = 0;
};

inline constexpr int kFaceSize = 32;
inline constexpr int kFigureWidth = 64;
inline constexpr int kFigureHeight = 128;
inline constexpr int kSuitWidth = 64;
inline constexpr int kSuitHeight = 96;
inline constexpr uint32_t kOpaqueGrey = 0xFF000000u | kTransparentColour;

// The integer nearest to `v`, a half going to the even neighbour.
int16_t Nearest(double v);
// The wizard's `floor`: the integer nearest to v - 0.5, a half going to the even integer, so
// floor(3.0) is 2 and floor(2.0) is 2 as well.
int16_t SpecFloor(double v);

// The low, middle and high byte of a colour stored as red + 256 * green + 65536 * blue.
inline uint8_t ExtractR(uint32_t colour) {
    return static_cast<uint8_t>(colour & 0xFF);
}
inline uint8_t ExtractG(uint32_t colour) {
    return static_cast<uint8_t>((colour >> 8) & 0xFF);
}
inline uint8_t ExtractB(uint32_t colour) {
    return static_cast<uint8_t>((colour >> 16) & 0xFF);
}

// Which pixels of a `w` x `h` bitmap a polygon region covers under the winding (non-zero) rule:
// a pixel is inside when its centre is. One byte a pixel, rows top to bottom.
std::vector<uint8_t> WindingPolygonMask(const std::vector<PixelPoint>& points, int w, int h);

// The bounding box of the outline over all points, starting from smallest = the picture's size
// and largest = 0: width = max x - min x, height = max y - min y.
struct OutlineBox {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    int Width() const { return maxX - minX; }
    int Height() const { return maxY - minY; }
};
OutlineBox BoundingBox(const std::vector<PixelPoint>& points, int pictureW, int pictureH);

// Steps 3 to 6 of the cut: the W x H area of the bounding box, the photo inside the outline and
// grey outside it. Photo pixels outside the photo count as black.
Picture CutOutline(const Picture& photo, const std::vector<PixelPoint>& points);

// Bilinear sampling into `w` x `h`: target (i, j) reads the source at (W / w * i, H / h * j)
// with the wizard's floor, each channel rounded (top, bottom, then between them) and kept to its
// low 8 bits; a pixel read outside the source counts as black.
Picture ScaleBilinear(const Picture& src, int w, int h);

// The whole cut: the outline's area of `photo`, grey outside the outline, at 32 x 32.
Picture CutFace(const Picture& photo, const std::vector<PixelPoint>& points);

// Copies the `w` x `h` area at (0, 0) of `src` onto `dst` at (x, y), leaving out every source
// pixel whose colour is `transparentRgb`. Parts outside either picture are left out.
void DrawTransparent(Picture& dst, const Picture& src, int x, int y, int w, int h, uint32_t transparentRgb);

// The figure, 64 x 128: grey, the suit's 64 x 96 area at (0, 32), and the face laid over it with
// grey transparent at (16 + dx, dy). A missing (empty) face or suit leaves that part grey.
Picture ComposeFigure(const Picture& face, const Picture& suit, int dx, int dy);

}  // namespace zg
