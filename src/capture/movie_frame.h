// The pictures of a thought experiment's movie: a capture laid into the rounded card every
// frame shows, and the conversion between the game's pixels and the movie's 4:2:0 video.
#pragma once
#include <cstdint>

#include "platform/picture.h"

namespace zg {

inline constexpr int kMovieWidth = 800;
inline constexpr int kMovieHeight = 600;
inline constexpr int kMovieCornerRadius = 10;

// An 800 x 600 frame: white, with the capture filling a rounded rectangle from (0, 0) to
// (800, 600) of corner radius 10. A capture of another size is scaled to fill it. The rounded
// edge is smoothed by how much of each pixel lies inside it.
Picture ComposeMovieFrame(const Picture& capture);

// One picture of planar 8-bit video: full-size luma, half-size chroma (even sizes only), in
// the limited range of ordinary video (luma 16 to 235).
struct YuvPlanes {
    uint8_t* y;
    uint8_t* u;
    uint8_t* v;
    int yStride;
    int uStride;
    int vStride;
};

// `picture` (even width and height) into the planes; each chroma sample averages 2 x 2 pixels.
void PictureToYuv420(const Picture& picture, const YuvPlanes& out);
// The planes of a `width` x `height` picture back into opaque pixels.
Picture Yuv420ToPicture(const YuvPlanes& in, int width, int height);

}  // namespace zg
