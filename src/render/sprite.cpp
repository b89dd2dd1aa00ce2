/*
 * Turns a sprite's screen position and texture area into four vertices, upright or rotated. Both
 * builders first cut the rectangle to the screen and shift the texture coordinates to match, and
 * both return false without touching the output when nothing is left to draw.
 */
#include "render/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zg {

namespace {

// The screen-clipped rectangle and the texture coordinates that go with it.
struct Clipped {
    int left, top, right, bottom;
    float u0, u1, vTop, vBottom;
};

// The left and top cuts are negative or zero, so subtracting them moves the texture start inward:
// x = -10 with w = 64 gives left 0, right 54 and u0 = (tx + 10) / W. The right and bottom cuts are
// negative too, but are added to pull the end back.
Clipped Clip(const SpriteSource& s) {
    Clipped c{};
    int clipL = 0, clipR = 0, clipT = 0, clipB = 0;
    c.left = s.x;
    if (s.x < 0) {
        clipL = s.x;
        c.left = 0;
    }
    c.right = s.x + s.w;
    if (c.right > kScreenWidth) {
        clipR = kScreenWidth - c.right;
        c.right = kScreenWidth;
    }
    c.top = s.y;
    if (s.y < 0) {
        clipT = s.y;
        c.top = 0;
    }
    c.bottom = s.y + s.h;
    if (c.bottom > kScreenHeight) {
        clipB = kScreenHeight - c.bottom;
        c.bottom = kScreenHeight;
    }
    // A missing texture size counts as 1, which avoids dividing by zero.
    const float W = static_cast<float>(s.texW > 0 ? s.texW : 1);
    const float H = static_cast<float>(s.texH > 0 ? s.texH : 1);
    c.u0 = static_cast<float>(s.tx - clipL) / W;
    c.u1 = static_cast<float>(s.tx + s.w + clipR) / W;
    c.vTop = static_cast<float>(s.ty - clipT) / H;
    c.vBottom = static_cast<float>(s.ty + s.h + clipB) / H;
    return c;
}

ScreenVertex Vertex(float x, float y, float u, float v) {
    ScreenVertex out;
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    return out;
}

}  // namespace

bool BuildSpriteQuad(const SpriteSource& s, SpriteQuad& out) {
    const Clipped c = Clip(s);
    // A sprite wholly off the screen ends up with its edges crossed: x = -100 with w = 64 gives
    // left 0 and right -36.
    if (c.right <= c.left || c.bottom <= c.top) return false;
    const auto l = static_cast<float>(c.left), r = static_cast<float>(c.right);
    const auto t = static_cast<float>(c.top), b = static_cast<float>(c.bottom);
    // Strip order: both triangles share the edge from top left to bottom right.
    out[0] = Vertex(l, b, c.u0, c.vBottom);
    out[1] = Vertex(l, t, c.u0, c.vTop);
    out[2] = Vertex(r, b, c.u1, c.vBottom);
    out[3] = Vertex(r, t, c.u1, c.vTop);
    return true;
}

bool BuildLayerQuad(const SpriteSource& s, float angle, SpriteQuad& out) {
    const Clipped c = Clip(s);
    if (c.right <= c.left || c.bottom <= c.top) return false;
    // The pivot is the centre of the clipped rectangle, not of the whole sprite.
    const float cx =
        std::nearbyint(static_cast<float>(c.left) + static_cast<float>(c.right - c.left - 1) / 2.0f);
    const float cy =
        std::nearbyint(static_cast<float>(c.top) + static_cast<float>(c.bottom - c.top - 1) / 2.0f);
    const float sa = std::sin(angle), ca = std::cos(angle);
    auto corner = [&](int px, int py, float u, float v) {
        const float dx = static_cast<float>(px) - cx, dy = static_cast<float>(py) - cy;
        // An angle of half pi leaves the sprite upright (sa = 1, ca near 0); angle 0 gives a
        // quarter turn.
        const float X = std::nearbyint(cx + dx * sa + dy * ca);
        const float Y = std::nearbyint(cy + dy * sa - dx * ca);
        return Vertex(std::clamp(X + 0.5f, 0.0f, static_cast<float>(kScreenWidth)),
                      std::clamp(Y + 0.5f, 0.0f, static_cast<float>(kScreenHeight)),
                      std::clamp(u, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f));
    };
    out[0] = corner(c.left, c.bottom, c.u0, c.vBottom);
    out[1] = corner(c.left, c.top, c.u0, c.vTop);
    out[2] = corner(c.right, c.bottom, c.u1, c.vBottom);
    out[3] = corner(c.right, c.top, c.u1, c.vTop);
    return true;
}

uint32_t FloatToBits(float x) {
    // Copying the bytes avoids the undefined behaviour of reading a float through an integer
    // pointer.
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

}  // namespace zg
