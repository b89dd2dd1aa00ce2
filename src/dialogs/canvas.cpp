/*
 * Draws into a picture in memory by writing its pixels directly. FillRect is the base of the
 * outline, the line and the bevel: it clips its rectangle once and overwrites what is there.
 * FillCircle and DrawPicture mix through Blend instead, so soft edges and the source's alpha keep
 * part of the background. The stretched and clipped copies go pixel by pixel through Plot and come
 * out opaque.
 */
#include "dialogs/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zg {

namespace {

constexpr uint32_t kBevelLight = 0xFFC0C0C0;
constexpr uint32_t kBevelLightInner = 0xFFE0E0E0;
constexpr uint32_t kBevelDark = 0xFF404040;
constexpr uint32_t kBevelDarkInner = 0xFF808080;

// `src` over `dst` with the given coverage (0..255) times the source's own alpha.
uint32_t Blend(uint32_t dst, uint32_t src, uint32_t coverage) {
    // The 127 rounds to the nearest step: alpha 128 at coverage 191 gives (24448 + 127) / 255 =
    // 96. At 0 and 255 the mixing below can be skipped.
    const uint32_t a = ((src >> 24) * coverage + 127) / 255;
    if (a == 0) return dst;
    if (a == 255) return src | 0xFF000000u;
    auto mix = [&](int shift) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        return ((s * a + d * (255 - a) + 127) / 255) << shift;
    };
    const uint32_t da = dst >> 24;
    // An opaque target stays opaque: with da = 255 the second term is 255 - a, and the sum is 255.
    const uint32_t outA = a + (da * (255 - a) + 127) / 255;
    return (outA << 24) | mix(16) | mix(8) | mix(0);
}

void Plot(Picture& t, int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
    t.At(x, y) = argb;
}

}  // namespace

Picture MakePicture(int w, int h, uint32_t argb) {
    Picture p;
    // A negative size gives an empty picture; unclamped, it would turn into a huge pixel count.
    p.width = std::max(w, 0);
    p.height = std::max(h, 0);
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, argb);
    return p;
}

void FillRect(Picture& target, const Rect& r, uint32_t argb) {
    // Left and top are included, right and bottom are not: x = -3 with w = 10 fills columns 0 to
    // 6.
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.Right(), target.width);
    const int y1 = std::min(r.Bottom(), target.height);
    for (int y = y0; y < y1; ++y) {
        std::fill_n(&target.At(x0, y), std::max(x1 - x0, 0), argb);
    }
}

void OutlineRect(Picture& target, const Rect& r, uint32_t argb) {
    FillRect(target, {r.x, r.y, r.w, 1}, argb);
    FillRect(target, {r.x, r.Bottom() - 1, r.w, 1}, argb);
    FillRect(target, {r.x, r.y, 1, r.h}, argb);
    FillRect(target, {r.Right() - 1, r.y, 1, r.h}, argb);
}

void DrawLine(Picture& target, int x1, int y1, int x2, int y2, uint32_t argb, int width) {
    // Bresenham, stamping a width x width square at each step.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Offset from the point to the square's corner: 0 for width 1, -1 for width 3. An even width
    // reaches one pixel further right and down, as width 4 covers -1 to +2.
    const int lo = -(width - 1) / 2;
    // dy is held negative, so one error term serves all directions. From (0,0) to (3,1) it starts
    // at 3 - 1 = 2 and the line visits (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        FillRect(target, {x1 + lo, y1 + lo, width, width}, argb);
        if (x1 == x2 && y1 == y2) break;
        // Taken once, before either step: both tests must see the same error, and when both hold
        // the line moves diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void FillCircle(Picture& target, int cx, int cy, float r, uint32_t argb) {
    const int reach = static_cast<int>(std::ceil(r)) + 1;
    // Four samples a pixel are enough for the small round marks of option buttons.
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (x < 0 || y < 0 || x >= target.width || y >= target.height) continue;
            int inside = 0;
            for (int s = 0; s < 4; ++s) {
                // The samples lie a quarter pixel either side of the pixel's centre, which makes
                // the centre of pixel (cx, cy) the centre of the disc.
                const float px = static_cast<float>(x - cx) + 0.25f + 0.5f * static_cast<float>(s & 1) - 0.5f;
                const float py =
                    static_cast<float>(y - cy) + 0.25f + 0.5f * static_cast<float>(s >> 1) - 0.5f;
                if (px * px + py * py <= r * r) ++inside;
            }
            if (inside > 0)
                target.At(x, y) = Blend(target.At(x, y), argb, static_cast<uint32_t>(inside * 255 / 4));
        }
    }
}

void DrawPicture(Picture& target, const Picture& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target.height) continue;
        for (int col = 0; col < src.width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target.width) continue;
            const uint32_t p = src.At(col, row);
            // The colour key counts just for pictures without alpha of their own; in one with
            // alpha, the same grey is a real colour.
            if ((p & 0xFFFFFFu) == kTransparentColour && (p >> 24) == 0xFF && !src.hasAlpha) continue;
            target.At(tx, ty) = Blend(target.At(tx, ty), p, 255);
        }
    }
}

void DrawPictureStretched(Picture& target, const Picture& src, const Rect& box) {
    if (src.width <= 0 || src.height <= 0 || box.w <= 0 || box.h <= 0) return;
    for (int row = 0; row < box.h; ++row) {
        // Rounds down, so sy stays below src.height: two source rows in a box of five give 0, 0,
        // 0, 1, 1. The product is 64-bit because it can pass the int range.
        const int sy = static_cast<int>(static_cast<int64_t>(row) * src.height / box.h);
        for (int col = 0; col < box.w; ++col) {
            const int sx = static_cast<int>(static_cast<int64_t>(col) * src.width / box.w);
            Plot(target, box.x + col, box.y + row, src.At(sx, sy) | 0xFF000000u);
        }
    }
}

void DrawPictureClipped(Picture& target, const Picture& src, int srcX, int srcY, const Rect& box) {
    for (int row = 0; row < box.h; ++row) {
        const int sy = srcY + row;
        // Box pixels with no source pixel behind them keep what the target already shows.
        if (sy < 0 || sy >= src.height) continue;
        for (int col = 0; col < box.w; ++col) {
            const int sx = srcX + col;
            if (sx < 0 || sx >= src.width) continue;
            Plot(target, box.x + col, box.y + row, src.At(sx, sy) | 0xFF000000u);
        }
    }
}

void LoadBorders(Picture& target) {
    const int w = target.width;
    const int h = target.height;
    // Line i runs from i to the far end minus i, so the light and dark sides meet in a mitre.
    for (int i = 0; i < 4; ++i) {
        const uint32_t light = i < 3 ? kBevelLight : kBevelLightInner;
        FillRect(target, {i, i, w - 2 * i, 1}, light);
        FillRect(target, {i, i, 1, h - 2 * i}, light);
    }
    // Drawn after the light sides, so the dark lines win the pixels both cover, at the bottom left
    // and top right corners.
    for (int i = 0; i < 4; ++i) {
        const uint32_t dark = i < 3 ? kBevelDark : kBevelDarkInner;
        FillRect(target, {i, h - 1 - i, w - 2 * i, 1}, dark);
        FillRect(target, {w - 1 - i, i, 1, h - 2 * i}, dark);
    }
}

}  // namespace zg
