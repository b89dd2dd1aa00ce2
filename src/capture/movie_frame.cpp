/*
 * Lays captures into rounded white-cornered frames and converts pictures to and from planar video.
 * ComposeMovieFrame picks one source pixel per frame pixel, Coverage says how much of it the
 * rounded shape holds, and OverWhite blends the remainder with white. The conversions work apart
 * from that: the movie writer fills its encoder planes through PictureToYuv420, and the reader
 * turns decoded planes back with Yuv420ToPicture. No state is kept between calls.
 */
#include "capture/movie_frame.h"

#include <algorithm>
#include <cmath>

namespace zg {

namespace {

uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// How much of pixel (x, y) lies inside the rounded rectangle: 1 away from the corners; in a
// corner square, by the distance of the pixel's centre from the corner circle's centre.
float Coverage(int x, int y) {
    constexpr float r = kMovieCornerRadius;
    float cx = 0;
    float cy = 0;
    if (x < kMovieCornerRadius) {
        cx = r;
    } else if (x >= kMovieWidth - kMovieCornerRadius) {
        cx = kMovieWidth - r;
    } else {
        return 1;
    }
    if (y < kMovieCornerRadius) {
        cy = r;
    } else if (y >= kMovieHeight - kMovieCornerRadius) {
        cy = kMovieHeight - r;
    } else {
        return 1;
    }
    // Distances run from the pixel's centre, hence the 0.5, and the edge fades over one pixel.
    // Pixel (3, 2) is 9.92 from (10, 10), so it gets 10 - 9.92 + 0.5 = 0.58; pixel (0, 0) is 13.4
    // away and clamps to 0.
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

uint32_t OverWhite(uint32_t pixel, float coverage) {
    auto channel = [&](int shift) {
        const float c = static_cast<float>((pixel >> shift) & 0xFF);
        return static_cast<uint32_t>(std::lrint(c * coverage + 255.0f * (1 - coverage))) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

Picture ComposeMovieFrame(const Picture& capture) {
    Picture frame;
    frame.width = kMovieWidth;
    frame.height = kMovieHeight;
    frame.pixels.resize(static_cast<size_t>(kMovieWidth) * kMovieHeight);
    const bool sameSize = capture.width == kMovieWidth && capture.height == kMovieHeight;
    for (int y = 0; y < kMovieHeight; ++y) {
        // Nearest-pixel scaling, widened to 64 bits before multiplying. Rounding down keeps the
        // index inside the capture: with a height of 300, row 599 reads row 299.
        const int sy =
            sameSize ? y : static_cast<int>(static_cast<int64_t>(y) * capture.height / kMovieHeight);
        for (int x = 0; x < kMovieWidth; ++x) {
            uint32_t pixel = 0xFFFFFFFFu;
            if (capture.width > 0 && capture.height > 0) {
                const int sx =
                    sameSize ? x : static_cast<int>(static_cast<int64_t>(x) * capture.width / kMovieWidth);
                pixel = capture.At(sx, sy) | 0xFF000000u;
            }
            const float coverage = Coverage(x, y);
            frame.At(x, y) = coverage >= 1 ? pixel : OverWhite(pixel, coverage);
        }
    }
    return frame;
}

// BT.601 in limited range with 8-bit fixed-point weights, as video players expect by default.
void PictureToYuv420(const Picture& picture, const YuvPlanes& out) {
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* row = out.y + static_cast<ptrdiff_t>(y) * out.yStride;
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 220, so white gives 16 + 219 = 235 and black gives 16.
            row[x] = Clamp8(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
        }
    }
    for (int y = 0; y < picture.height / 2; ++y) {
        for (int x = 0; x < picture.width / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k steps right and bit 1 steps down, visiting the 2 x 2 block.
                const uint32_t p = picture.At(2 * x + (k & 1), 2 * y + (k >> 1));
                r += (p >> 16) & 0xFF;
                g += (p >> 8) & 0xFF;
                b += p & 0xFF;
            }
            r = (r + 2) / 4;
            g = (g + 2) / 4;
            b = (b + 2) / 4;
            // Each set of chroma weights sums to zero, so any grey lands on 128. Pure blue gives U
            // = 128 + 112 = 240.
            out.u[static_cast<ptrdiff_t>(y) * out.uStride + x] =
                Clamp8(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
            out.v[static_cast<ptrdiff_t>(y) * out.vStride + x] =
                Clamp8(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
        }
    }
}

Picture Yuv420ToPicture(const YuvPlanes& in, int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int c = in.y[static_cast<ptrdiff_t>(y) * in.yStride + x] - 16;
            // Halving both coordinates lets four neighbouring pixels share one chroma sample,
            // without smoothing between samples.
            const int d = in.u[static_cast<ptrdiff_t>(y / 2) * in.uStride + x / 2] - 128;
            const int e = in.v[static_cast<ptrdiff_t>(y / 2) * in.vStride + x / 2] - 128;
            // 298 / 256 stretches the 219 luma steps back to 255. Decoded values may fall outside
            // the limited range, so the clamp is needed: luma 0 would otherwise give a negative
            // colour.
            const uint32_t r = Clamp8((298 * c + 409 * e + 128) >> 8);
            const uint32_t g = Clamp8((298 * c - 100 * d - 208 * e + 128) >> 8);
            const uint32_t b = Clamp8((298 * c + 516 * d + 128) >> 8);
            picture.At(x, y) = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return picture;
}

}  // namespace zg
