/*
 * Turns a photo and a clicked outline into a small square face, and lays such a face over a suit
 * to make a figure. CutFace chains the first job: CutOutline takes the outline's bounding box,
 * asks WindingPolygonMask which pixels lie inside and paints the rest grey, then ScaleBilinear
 * stretches the result to the face size. That grey is what DrawTransparent leaves out when
 * ComposeFigure lays the face on the suit. The functions share no state; only DrawTransparent
 * writes into a picture it is given.
 */
#include "personalize/picture_ops.h"

#include <algorithm>
#include <cmath>

namespace zg {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

uint32_t PixelOrBlack(const Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return kBlack;
    return p.At(x, y) | kOpaque;
}

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

}  // namespace

int16_t Nearest(double v) {
    // Held to the 16-bit range: a value beyond it is no position of a picture anyway.
    return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// For a fraction this is the usual floor: 2.3 gives 1.8, so 2. An odd whole number drops by one:
// 3.0 gives 2.5, so 2. ScaleBilinear then weights the right neighbour with 1 and still reads pixel
// 3.
int16_t SpecFloor(double v) {
    return Nearest(v - 0.5);
}

// Works row by row: finds where the outline's edges cross the line through the pixel centres,
// sorts the crossings by x and fills where the running sum of directions is not 0. Fewer than
// three points give a mask of zeros.
std::vector<uint8_t> WindingPolygonMask(const std::vector<PixelPoint>& points, int w, int h) {
    std::vector<uint8_t> mask(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0);
    const size_t n = points.size();
    if (n < 3 || w <= 0 || h <= 0) return mask;
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int y = 0; y < h; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const PixelPoint& a = points[i];
            // The last point joins the first, so the outline need not repeat it.
            const PixelPoint& b = points[(i + 1) % n];
            // A level edge crosses no row of centres, and would divide by zero below.
            if (a.y == b.y) continue;
            // Half-open in y, so a vertex shared by two edges is counted once.
            const bool down = a.y < b.y;
            const double y0 = down ? a.y : b.y;
            const double y1 = down ? b.y : a.y;
            if (cy < y0 || cy >= y1) continue;
            const double t = (cy - a.y) / static_cast<double>(b.y - a.y);
            crossings.push_back({a.x + t * (b.x - a.x), down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t k = 0; k + 1 <= crossings.size(); ++k) {
            winding += crossings[k].dir;
            // Directions 1, 1, -1, -1 sum to 1, 2, 1, 0, so an outline that overlaps itself has no
            // hole there. The last crossing has no partner to fill up to.
            if (winding == 0 || k + 1 == crossings.size()) continue;
            // Pixels whose centre lies between this crossing and the next are inside.
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[k].x - 0.5)));
            // Both ends round alike, so neighbouring spans neither overlap nor leave a gap: a
            // crossing at 2.3 gives pixel 2 (centre 2.5), one at 2.7 gives pixel 3.
            const int to = std::min(w, static_cast<int>(std::ceil(crossings[k + 1].x - 0.5)));
            for (int x = from; x < to; ++x) mask[static_cast<size_t>(y) * w + x] = 1;
        }
    }
    return mask;
}

OutlineBox BoundingBox(const std::vector<PixelPoint>& points, int pictureW, int pictureH) {
    // Without points the box stays inside out, with no positive width or height, and CutOutline
    // makes an empty cut of it.
    OutlineBox box{pictureW, pictureH, 0, 0};
    for (const PixelPoint& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

Picture CutOutline(const Picture& photo, const std::vector<PixelPoint>& points) {
    const OutlineBox box = BoundingBox(points, photo.width, photo.height);
    const int w = std::max(box.Width(), 0);
    const int h = std::max(box.Height(), 0);
    std::vector<PixelPoint> shifted;
    shifted.reserve(points.size());
    for (const PixelPoint& p : points) shifted.push_back({p.x - box.minX, p.y - box.minY});
    const std::vector<uint8_t> inside = WindingPolygonMask(shifted, w, h);

    Picture cut;
    cut.width = w;
    cut.height = h;
    cut.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool in = inside[static_cast<size_t>(y) * w + x] != 0;
            // The cut bitmap is black with the polygon white; the mask grey with it black.
            const uint32_t cutPixel = in ? kWhite : kBlack;
            const uint32_t maskPixel = in ? kBlack : kOpaqueGrey;
            // Inside, AND with white and OR with black keep the photo's colour; outside, AND with
            // black clears it and OR puts grey there.
            const uint32_t anded = cutPixel & PixelOrBlack(photo, box.minX + x, box.minY + y);
            cut.At(x, y) = (anded | maskPixel) | kOpaque;
        }
    }
    return cut;
}

Picture ScaleBilinear(const Picture& src, int w, int h) {
    Picture out;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    const double stepX = static_cast<double>(src.width) / w;
    const double stepY = static_cast<double>(src.height) / h;
    for (int j = 0; j < h; ++j) {
        const double sy = stepY * j;
        const int y0 = SpecFloor(sy);
        // The last row blends with itself, not with the black beyond the edge; x1 does the same
        // for the last column.
        const int y1 = y0 + 1 < src.height ? y0 + 1 : y0;
        const double fy = sy - y0;
        for (int i = 0; i < w; ++i) {
            const double sx = stepX * i;
            const int x0 = SpecFloor(sx);
            const int x1 = x0 + 1 < src.width ? x0 + 1 : x0;
            const double fx = sx - x0;
            const uint32_t c00 = PixelOrBlack(src, x0, y0);
            const uint32_t c10 = PixelOrBlack(src, x1, y0);
            const uint32_t c01 = PixelOrBlack(src, x0, y1);
            const uint32_t c11 = PixelOrBlack(src, x1, y1);
            uint32_t pixel = kOpaque;
            for (int shift : {16, 8, 0}) {
                // Rounding in steps changes results: 10 and 11 above 12 and 13, halfway both ways,
                // give 10 and 12, then 11, where a single rounding of 11.5 would give 12.
                const int top = Nearest((1 - fx) * Channel(c00, shift) + fx * Channel(c10, shift));
                const int bottom = Nearest((1 - fx) * Channel(c01, shift) + fx * Channel(c11, shift));
                const int value = Nearest((1 - fy) * top + fy * bottom);
                pixel |= static_cast<uint32_t>(value & 0xFF) << shift;
            }
            out.At(i, j) = pixel;
        }
    }
    return out;
}

Picture CutFace(const Picture& photo, const std::vector<PixelPoint>& points) {
    return ScaleBilinear(CutOutline(photo, points), kFaceSize, kFaceSize);
}

void DrawTransparent(Picture& dst, const Picture& src, int x, int y, int w, int h, uint32_t transparentRgb) {
    // The mask-and-combine of the original reduces to: opaque source pixels replace the
    // destination, transparent ones leave it as it was.
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (row >= src.height || ty < 0 || ty >= dst.height) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (col >= src.width || tx < 0 || tx >= dst.width) continue;
            const uint32_t p = src.At(col, row);
            if ((p & 0xFFFFFFu) == (transparentRgb & 0xFFFFFFu)) continue;
            dst.At(tx, ty) = p | kOpaque;
        }
    }
}

Picture ComposeFigure(const Picture& face, const Picture& suit, int dx, int dy) {
    Picture canvas;
    canvas.width = kFigureWidth;
    canvas.height = kFigureHeight;
    canvas.pixels.assign(static_cast<size_t>(kFigureWidth) * kFigureHeight, kOpaqueGrey);
    for (int y = 0; y < std::min(kSuitHeight, suit.height); ++y) {
        for (int x = 0; x < std::min(kSuitWidth, suit.width); ++x) {
            canvas.At(x, kFaceSize + y) = suit.At(x, y) | kOpaque;
        }
    }
    // 16 centres the 32 wide face in the 64 wide figure. It is drawn after the suit, so a positive
    // dy lets it cover the suit's top rows.
    DrawTransparent(canvas, face, 16 + dx, dy, kFaceSize, kFaceSize, kTransparentColour);
    return canvas;
}

}  // namespace zg
