// The numbers of sprite and layer quads: clipping with texture-coordinate correction, the
// layer's centre and corner rounding (halves to even), and the final clamps.
#include <gtest/gtest.h>

#include <numbers>

#include "render/sprite.h"

namespace zg {
namespace {

struct Corner {
    float x, y, u, v;
};

void ExpectQuad(const SpriteQuad& q, const std::array<Corner, 4>& expected) {
    const char* names[] = {"left-bottom", "left-top", "right-bottom", "right-top"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_FLOAT_EQ(q[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(q[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(q[i].u, expected[i].u);
        EXPECT_FLOAT_EQ(q[i].v, expected[i].v);
        EXPECT_EQ(q[i].z, 0.0f);
        EXPECT_EQ(q[i].rhw, 1.0f);
        EXPECT_EQ(q[i].diffuse, 0xFFFFFFFFu);
    }
}

TEST(BuildSpriteQuad, CutsAtTheScreenEdgesAndShiftsTextureCoordinates) {
    struct Case {
        const char* name;
        SpriteSource s;
        std::array<Corner, 4> expected;
    };
    const Case cases[] = {
        {"inside",
         {10, 20, 30, 40, 5, 6, 100, 50},
         {{{10, 60, 0.05f, 0.92f}, {10, 20, 0.05f, 0.12f}, {40, 60, 0.35f, 0.92f}, {40, 20, 0.35f, 0.12f}}}},
        {"left",
         {-10, 0, 30, 10, 0, 0, 30, 10},
         {{{0, 10, 10.f / 30, 1}, {0, 0, 10.f / 30, 0}, {20, 10, 1, 1}, {20, 0, 1, 0}}}},
        {"right",
         {790, 0, 30, 10, 0, 0, 60, 10},
         {{{790, 10, 0, 1}, {790, 0, 0, 0}, {800, 10, 10.f / 60, 1}, {800, 0, 10.f / 60, 0}}}},
        {"top",
         {0, -5, 10, 10, 0, 0, 10, 10},
         {{{0, 5, 0, 1}, {0, 0, 0, 0.5f}, {10, 5, 1, 1}, {10, 0, 1, 0.5f}}}},
        {"bottom",
         {0, 590, 10, 20, 0, 10, 10, 40},
         {{{0, 600, 0, 0.5f}, {0, 590, 0, 0.25f}, {10, 600, 1, 0.5f}, {10, 590, 1, 0.25f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteQuad q;
        ASSERT_TRUE(BuildSpriteQuad(c.s, q));
        ExpectQuad(q, c.expected);
    }
    SpriteQuad q;
    EXPECT_FALSE(BuildSpriteQuad({800, 0, 10, 10, 0, 0, 10, 10}, q));
    EXPECT_FALSE(BuildSpriteQuad({-10, 0, 10, 10, 0, 0, 10, 10}, q));
    EXPECT_FALSE(BuildSpriteQuad({0, 600, 10, 10, 0, 0, 10, 10}, q));
}

TEST(BuildLayerQuad, TurnsAboutARoundedCentreAndClamps) {
    const float upright = std::numbers::pi_v<float> / 2;
    SpriteQuad q;
    // Upright: the sprite's corners, half a pixel on.
    ASSERT_TRUE(BuildLayerQuad({300, 350, 48, 48, 0, 0, 96, 48}, upright, q));
    ExpectQuad(q, {{{300.5f, 398.5f, 0, 1},
                    {300.5f, 350.5f, 0, 0},
                    {348.5f, 398.5f, 0.5f, 1},
                    {348.5f, 350.5f, 0.5f, 0}}});

    // A quarter turn of a 6 x 4 rectangle at (10, 20): centre (12.5, 21.5) rounds to (12, 22),
    // halves going to the even neighbour; X = cx - dy, Y = cy + dx.
    ASSERT_TRUE(BuildLayerQuad({10, 20, 6, 4, 0, 0, 6, 4}, upright * 2, q));
    ExpectQuad(q, {{{10.5f, 20.5f, 0, 1}, {14.5f, 20.5f, 0, 0}, {10.5f, 26.5f, 1, 1}, {14.5f, 26.5f, 1, 0}}});

    // Cut at the right edge, then clamped: x to 800, u to 1.
    ASSERT_TRUE(BuildLayerQuad({795, 0, 10, 10, 10, 0, 12, 10}, upright, q));
    ExpectQuad(q, {{{795.5f, 10.5f, 10.f / 12, 1},
                    {795.5f, 0.5f, 10.f / 12, 0},
                    {800, 10.5f, 1, 1},
                    {800, 0.5f, 1, 0}}});
}

}  // namespace
}  // namespace zg
