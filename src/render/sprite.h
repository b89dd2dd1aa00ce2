// Building the vertices of sprites: clipping to the 800 x 600 screen with texture-coordinate
// correction, and the rotated layer quads of puzzle pieces.
#pragma once
#include <array>
#include <cstdint>

#include "platform/draw_device.h"

namespace zg {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// One frame to draw: its screen position and size, its source rectangle in the picture and
// the picture's own size (texture coordinates are relative to it).
struct SpriteSource {
    int x = 0, y = 0;        // screen position of the frame's top-left corner
    int w = 0, h = 0;        // size in pixels
    int tx = 0, ty = 0;      // source rectangle origin in the picture
    int texW = 1, texH = 1;  // the source picture's size
};

using SpriteQuad = std::array<ScreenVertex, 4>;

// The clipped, upright sprite quad (corner order left-bottom, left-top, right-bottom,
// right-top). Returns false when nothing of it lies on the screen.
bool BuildSpriteQuad(const SpriteSource& s, SpriteQuad& out);

// The quad of a rotated layer: clipped as a sprite, turned about its centre by `angle`
// (radians; pi/2 is upright), positions offset by half a pixel, then u, v clamped to [0, 1]
// and x, y to the screen. Returns false when nothing of it lies on the screen.
bool BuildLayerQuad(const SpriteSource& s, float angle, SpriteQuad& out);

// IEEE-754 single-precision bit pattern of x (point sizes and scale factors).
uint32_t FloatToBits(float x);

}  // namespace zg
