// The SDL drawing device on its own software surface: where things land, how they blend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/sdl/sdl_draw_device.h"

namespace zg {
namespace {

// FootprintOf takes any pixel of another colour as drawn. A draw that happened to produce exactly
// this grey would go unnoticed, so the tests that use it draw in clearly different colours.
constexpr uint32_t kBackground = 0xFF202020;

Picture Solid(int w, int h, uint32_t argb) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w) * h, argb);
    return p;
}

// A w x h picture whose quadrants are red, green (top), blue, white (bottom).
Picture Quadrants(int w, int h) {
    Picture p = Solid(w, h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The halves split at w / 2 and h / 2 rounded down, so with an odd size the right or
            // bottom half is one texel larger.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            p.At(x, y) = bottom ? (right ? 0xFFFFFFFF : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000);
        }
    }
    return p;
}

ScreenVertex V(float x, float y, float u = 0, float v = 0, uint32_t diffuse = 0xFFFFFFFF) {
    ScreenVertex out;
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    out.diffuse = diffuse;
    return out;
}

// The sprite corner order: left-bottom, left-top, right-bottom, right-top.
std::array<ScreenVertex, 4> Quad(float l, float t, float r, float b, uint32_t diffuse = 0xFFFFFFFF) {
    // The quad shows the whole texture. Its right and bottom are exclusive: 100 to 140 covers the
    // pixels 100 to 139.
    return {V(l, b, 0, 1, diffuse), V(l, t, 0, 0, diffuse), V(r, b, 1, 1, diffuse), V(r, t, 1, 0, diffuse)};
}

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

::testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance) {
    // Each colour channel is held to the tolerance separately, and alpha is left out. The result
    // carries both pixel values, so EXPECT_TRUE prints them on failure.
    for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "pixel %08X, expected %08X within %d", actual, expected,
                          tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The bounding box of the pixels that differ from the background, and their number.
struct Footprint {
    // The start values lie outside any frame, so the first differing pixel sets all four sides. If
    // nothing was drawn, count stays 0 and left stays greater than right.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};
// The window excludes x1 and y1, while the returned right and bottom are the last pixels found.
// The window must lie within the picture, as it is not clipped here.
Footprint FootprintOf(const Picture& p, int x0 = 0, int y0 = 0, int x1 = 800, int y1 = 600) {
    Footprint f;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (p.At(x, y) == kBackground) continue;
            f.left = std::min(f.left, x), f.right = std::max(f.right, x);
            f.top = std::min(f.top, y), f.bottom = std::max(f.bottom, y);
            ++f.count;
        }
    }
    return f;
}

// SetUp hands each test a device that is already cleared to kBackground and inside a scene, so a
// test only draws and then calls Frame.
class SdlDrawDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        device = SdlDrawDevice::CreateSoftware(&error);
        ASSERT_TRUE(device) << error;
        device->Clear(kBackground);
        device->BeginScene();
    }
    // The scene has to end before the pixels are read, so a test makes its draws first and reads
    // the finished picture from here.
    Picture Frame() {
        device->EndScene();
        return device->ReadPixels();
    }
    std::unique_ptr<SdlDrawDevice> device;
};

TEST_F(SdlDrawDeviceTest, ClearFillsTheWholeFrameAndTheFrameIsOpaque) {
    struct Case {
        uint32_t clear, expected;
    };
    // A back buffer has no alpha: colour 0 (what the game clears with) reads back as opaque black.
    for (const Case c :
         {Case{0xFF336699, 0xFF336699}, Case{0x00000000, 0xFF000000}, Case{0x40FF8000, 0xFFFF8000}}) {
        device->Clear(c.clear);
        const Picture p = Frame();
        ASSERT_EQ(p.width, 800);
        ASSERT_EQ(p.height, 600);
        ASSERT_EQ(p.pixels.size(), 800u * 600u);
        // One count replaces 480,000 separate expectations, which could flood the output with
        // messages.
        size_t wrong = 0;
        for (uint32_t px : p.pixels) wrong += px != c.expected;
        EXPECT_EQ(wrong, 0u) << std::hex << "clear 0x" << c.clear;
    }
}

TEST_F(SdlDrawDeviceTest, AKeyGivenAtCreationDrawsAsTheKeyedCopyWould) {
    // Taller than one upload band, with key texels on band edges and near misses.
    Picture pic = Quadrants(20, 70);
    // Every third row gets one key texel, in a column that wraps at the width: row 21 has it in
    // column 1.
    for (int y = 0; y < 70; y += 3) pic.At(y % 20, y) = 0xFFC8C8C8u;
    pic.At(5, 31) = pic.At(6, 32) = 0xFFC8C8C8u;
    // This differs from the key texels by one step of blue, so a comparison that tolerated near
    // colours would make it vanish.
    pic.At(7, 33) = 0xFFC8C8C9u;
    // The left quad is the reference, with the key applied to the pixels beforehand. The right one
    // hands the untouched picture and the key to CreateTexture.
    device->SetTexture(device->CreateTexture(ApplyColourKey(pic, kTransparentColour)));
    auto q = Quad(100, 100, 120, 170);
    device->DrawTriangleStrip(q.data(), 4);
    device->SetTexture(device->CreateTexture(pic, kTransparentColour));
    q = Quad(300, 100, 320, 170);
    device->DrawTriangleStrip(q.data(), 4);
    const Picture p = Frame();
    for (int y = 100; y < 170; ++y) {
        // The quads lie 200 pixels apart, so equal offsets name the same texel. The message gives
        // that texel's position in the picture.
        for (int x = 0; x < 20; ++x) ASSERT_EQ(p.At(100 + x, y), p.At(300 + x, y)) << x << "," << y - 100;
    }
    // This pixel lies just left of the second quad and holds the plain background. Below,
    // (305,131) is texel (5,31), which is keyed, and (307,133) is texel (7,33), the near colour.
    const uint32_t behind = p.At(299, 100);
    EXPECT_EQ(p.At(305, 131), behind);  // keyed: what lies behind shows
    EXPECT_NE(p.At(307, 133), behind);  // a near colour is drawn
}

TEST_F(SdlDrawDeviceTest, TexturedStripCoversExactlyItsRectangle) {
    // The picture has the size of the quad, so each texel falls on one pixel and colours can be
    // compared without tolerance.
    device->SetTexture(device->CreateTexture(Quadrants(40, 40)));
    const auto q = Quad(100, 50, 140, 90);
    device->DrawTriangleStrip(q.data(), 4);
    const Picture p = Frame();

    const Footprint f = FootprintOf(p);
    EXPECT_EQ(f.left, 100);
    EXPECT_EQ(f.top, 50);
    EXPECT_EQ(f.right, 139);
    EXPECT_EQ(f.bottom, 89);
    EXPECT_EQ(f.count, 40 * 40);  // both triangles, no gap, no overlap outside
    // Texel for pixel at 1:1: the corners of each quadrant keep their colour exactly.
    EXPECT_EQ(p.At(100, 50), 0xFFFF0000u);
    EXPECT_EQ(p.At(139, 50), 0xFF00FF00u);
    EXPECT_EQ(p.At(100, 89), 0xFF0000FFu);
    EXPECT_EQ(p.At(139, 89), 0xFFFFFFFFu);
    // The quadrants meet in the middle: texel (19,19) is the last red one and (20,20) the first
    // white one. A shift of a single pixel would change one of these two.
    EXPECT_EQ(p.At(119, 69), 0xFFFF0000u);
    EXPECT_EQ(p.At(120, 70), 0xFFFFFFFFu);
}

TEST_F(SdlDrawDeviceTest, LongerStripDrawsEveryTriangle) {
    // Three columns: a ribbon of six vertices, four triangles.
    const ScreenVertex strip[] = {V(10, 30), V(10, 10), V(30, 30), V(30, 10), V(50, 30), V(50, 10)};
    device->SetTexture(nullptr);
    // Each vertex after the second adds a triangle, so six give four. Dropping one would cut the
    // count below the 800 pixels of the 40 x 20 ribbon.
    device->DrawTriangleStrip(strip, 6);
    const Footprint f = FootprintOf(Frame());
    EXPECT_EQ(f.count, 40 * 20);
    EXPECT_EQ(f.left, 10);
    EXPECT_EQ(f.right, 49);
}

// The name becomes part of the test's name, so it must be unique and consist of letters and
// digits. When textured is false, texel is not used.
struct BlendCase {
    const char* name;
    BlendMode mode;
    uint32_t background;
    bool textured;
    uint32_t texel;    // ARGB
    uint32_t diffuse;  // ARGB
    uint32_t expected;
};

// It does not build on the fixture above because each case clears its own device to its own
// background.
class SdlBlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(SdlBlendTest, MixesTexelVertexColourAndBackground) {
    const BlendCase& c = GetParam();
    auto device = SdlDrawDevice::CreateSoftware();
    ASSERT_TRUE(device);
    device->Clear(c.background);
    device->BeginScene();
    device->SetBlend(c.mode);
    device->SetTexture(c.textured ? device->CreateTexture(Solid(16, 16, c.texel)) : nullptr);
    const auto q = Quad(200, 200, 216, 216, c.diffuse);
    device->DrawTriangleStrip(q.data(), 4);
    device->EndScene();
    const Picture p = device->ReadPixels();
    // The tolerance absorbs rounding. In AlphaHalf an alpha of 0x80 is 128/255, which leaves 127
    // of the blue 255, while the table says 0x80, or 128.
    EXPECT_TRUE(RgbNear(p.At(208, 208), c.expected, 2));
    // The pixel left of the quad must still hold the background, so blending has not spilled over
    // the edge.
    EXPECT_EQ(p.At(199, 208), c.background | 0xFF000000u);
}

// In AdditiveHalf red is 200 * 128/255, about 100, plus the background's 100, giving 200 or 0xC8.
// Green is about 50 + 100 = 150 or 0x96, and blue keeps the background's 0x64.
INSTANTIATE_TEST_SUITE_P(
    Modes, SdlBlendTest,
    ::testing::Values(
        // src * a + dst * (1 - a)
        BlendCase{"AlphaHalf", BlendMode::Alpha, 0xFF0000FF, true, 0x80FF0000, 0xFFFFFFFF, 0xFF800080},
        // src * a + dst
        BlendCase{"AdditiveHalf", BlendMode::Additive, 0xFF646464, true, 0x80C86400, 0xFFFFFFFF, 0xFFC89664},
        BlendCase{"AdditiveSaturates", BlendMode::Additive, 0xFF646464, true, 0xFFFFFFFF, 0xFFFFFFFF,
                  0xFFFFFFFF},
        // The vertex colour modulates the texel, alpha included (particles fade this way).
        BlendCase{"VertexAlphaFades", BlendMode::Alpha, 0xFF0000FF, true, 0xFFFF0000, 0x80FFFFFF, 0xFF800080},
        BlendCase{"VertexColourTints", BlendMode::Alpha, 0xFF000000, true, 0xFFFFFFFF, 0xFF00FF00,
                  0xFF00FF00},
        BlendCase{"AdditiveTinted", BlendMode::Additive, 0xFF000040, true, 0xFFFFFFFF, 0xFFFF8000,
                  0xFFFF8040},
        // A colour-keyed texel leaves the background alone in either mode.
        BlendCase{"KeyedTexelAlpha", BlendMode::Alpha, 0xFF123456, true, 0x00000000, 0xFFFFFFFF, 0xFF123456},
        BlendCase{"KeyedTexelAdditive", BlendMode::Additive, 0xFF123456, true, 0x00000000, 0xFFFFFFFF,
                  0xFF123456},
        // Blending off: the texel times the vertex colour replaces the background, whatever its alpha.
        BlendCase{"OpaqueIgnoresAlpha", BlendMode::Opaque, 0xFF0000FF, true, 0x80FF0000, 0x40FFFFFF,
                  0xFFFF0000},
        // Without a texture the vertex colour is drawn, blended the same ways.
        BlendCase{"UntexturedAlpha", BlendMode::Alpha, 0xFF0000FF, false, 0, 0x80FF0000, 0xFF800080},
        BlendCase{"UntexturedAdditive", BlendMode::Additive, 0xFF0000FF, false, 0, 0x80FF0000, 0xFF8000FF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlDrawDeviceTest, PointsBecomeSquaresOfThePointSizeInOneCall) {
    device->SetBlend(BlendMode::Additive);
    // A white texel leaves the vertex colour as it is, so red over the 0x20 grey gives 0xFFFF2020.
    device->SetTexture(device->CreateTexture(Solid(8, 8, 0xFFFFFFFF)));
    // At size 10 the first point covers 95 to 104 both ways. The third, at (2,3), would span -3 to
    // 6 and -2 to 7, so only 7 columns and 8 rows are visible.
    const ScreenVertex points[] = {V(100, 100, 0, 0, 0xFFFF0000), V(300, 200, 0, 0, 0xFF00FF00),
                                   V(2, 3, 0, 0, 0xFF0000FF)};
    device->DrawPointList(points, 3, 10.0f);
    const Picture p = Frame();

    struct Expect {
        int x0, y0, x1, y1;  // search window
        int left, top, right, bottom;
        uint32_t colour;  // the point's colour added to the background
    };
    for (const Expect e : {Expect{50, 50, 150, 150, 95, 95, 104, 104, 0xFFFF2020},
                           Expect{250, 150, 350, 250, 295, 195, 304, 204, 0xFF20FF20},
                           // Partly off the screen: the visible part only.
                           Expect{0, 0, 40, 40, 0, 0, 6, 7, 0xFF2020FF}}) {
        const Footprint f = FootprintOf(p, e.x0, e.y0, e.x1, e.y1);
        EXPECT_EQ(f.left, e.left);
        EXPECT_EQ(f.top, e.top);
        EXPECT_EQ(f.right, e.right);
        EXPECT_EQ(f.bottom, e.bottom);
        // A count equal to the area of the bounding box means that the square has no holes.
        EXPECT_EQ(f.count, (e.right - e.left + 1) * (e.bottom - e.top + 1));
        EXPECT_EQ(p.At(e.left, e.top), e.colour);
        EXPECT_EQ(p.At(e.right, e.bottom), e.colour);
    }
    // The windows above cannot see strays elsewhere, so the whole frame must add up to 256 pixels.
    EXPECT_EQ(FootprintOf(p).count, 100 + 100 + 7 * 8);
}

TEST_F(SdlDrawDeviceTest, LinesLightThePixelsTheyNameInTheirFirstVertexColour) {
    device->SetTexture(nullptr);
    // Vertices are taken in pairs, one line each. The first pair has two different colours to show
    // that the line takes the first and does not blend towards the second.
    const ScreenVertex lines[] = {
        V(100, 50, 0, 0, 0xFFFF0000),  V(100, 150, 0, 0, 0xFF0000FF),  // vertical, red (flat)
        V(10, 20, 0, 0, 0xFF00FF00),   V(60, 20, 0, 0, 0xFF00FF00),    // horizontal
        V(400, 400, 0, 0, 0xFFFFFFFF), V(400, 400, 0, 0, 0xFFFFFFFF),  // zero length: nothing
    };
    device->DrawLineList(lines, 6);
    const Picture p = Frame();

    // The end point is not lit, as on the original device.
    const Footprint vertical = FootprintOf(p, 90, 40, 110, 160);
    EXPECT_EQ(vertical.left, 100);
    EXPECT_EQ(vertical.right, 100);
    EXPECT_EQ(vertical.top, 50);
    EXPECT_EQ(vertical.bottom, 149);
    EXPECT_EQ(vertical.count, 100);
    EXPECT_EQ(p.At(100, 149), 0xFFFF0000u);

    const Footprint horizontal = FootprintOf(p, 0, 10, 80, 30);
    EXPECT_EQ(horizontal.left, 10);
    EXPECT_EQ(horizontal.right, 59);
    EXPECT_EQ(horizontal.top, 20);
    EXPECT_EQ(horizontal.bottom, 20);
    EXPECT_EQ(p.At(30, 20), 0xFF00FF00u);

    // The vertical line's 100 pixels and the horizontal one's 50 make up the total, so the line of
    // zero length has lit nothing.
    EXPECT_EQ(FootprintOf(p).count, 150);
}

TEST_F(SdlDrawDeviceTest, MalformedDrawsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    device->SetTexture(device->CreateTexture(Solid(4, 4, 0xFFFFFFFF)));
    auto q = Quad(10, 10, 50, 50);
    // One bad corner is enough: the whole strip must be dropped, including the triangle that does
    // not use that corner.
    q[2].x = nan;
    device->DrawTriangleStrip(q.data(), 4);
    q = Quad(10, 10, 50, 50);
    // This value is finite, so a check for NaN and infinity alone would let it through, yet it is
    // far beyond what an int pixel position can hold.
    q[0].y = 1e30f;
    device->DrawTriangleStrip(q.data(), 4);
    // Two vertices do not make a triangle, and the next call has a count but no vertices.
    device->DrawTriangleStrip(q.data(), 2);
    device->DrawTriangleStrip(nullptr, 4);
    const ScreenVertex bad[] = {V(nan, 10), V(inf, inf), V(-1e9f, 5)};
    device->DrawPointList(bad, 3, 10.0f);
    const ScreenVertex good[] = {V(100, 100)};
    // The point itself is good here, so only the size, first zero, then negative, then NaN, can
    // stop the draw.
    device->DrawPointList(good, 1, 0.0f);
    device->DrawPointList(good, 1, -4.0f);
    device->DrawPointList(good, 1, nan);
    // Three vertices are one pair and a leftover, and the single vertex in the next call has no
    // partner at all.
    device->DrawLineList(bad, 3);
    device->DrawLineList(good, 1);
    EXPECT_EQ(FootprintOf(Frame()).count, 0);
}

TEST_F(SdlDrawDeviceTest, TexturesOfAnotherDeviceOrNoneDrawUntextured) {
    auto other = SdlDrawDevice::CreateSoftware();
    ASSERT_TRUE(other);
    // The foreign texture is red and the quad green. Multiplying them would give black, so the
    // pure green expected below shows that the texture was ignored.
    device->SetTexture(other->CreateTexture(Solid(4, 4, 0xFFFF0000)));
    const auto q = Quad(10, 10, 20, 20, 0xFF00FF00);
    device->DrawTriangleStrip(q.data(), 4);
    EXPECT_EQ(Frame().At(15, 15), 0xFF00FF00u);
    // An empty picture yields a null texture, and drawing with null falls back to the vertex
    // colour.
    EXPECT_EQ(device->CreateTexture(Picture{}), nullptr);
}

TEST(SdlDrawDevice, TexturesMayOutliveTheirDevice) {
    auto device = SdlDrawDevice::CreateSoftware();
    ASSERT_TRUE(device);
    // Width and height differ so that swapping them would be noticed.
    std::shared_ptr<Texture> texture = device->CreateTexture(Solid(3, 5, 0xFFFFFFFF));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 5);
    // The texture is also the device's current one when the device goes away, so the test covers a
    // reference held on both sides.
    device->SetTexture(texture);
    device.reset();   // frees the renderer and, with it, the SDL texture
    texture.reset();  // must not free it again (the sanitizer build catches that)
}

TEST_F(SdlDrawDeviceTest, FrameSurvivesPresent) {
    device->SetTexture(nullptr);
    const auto q = Quad(0, 0, 800, 600, 0xFF405060);
    // The quad fills the frame exactly, so checking two opposite corners is enough to show that
    // its full extent was kept.
    device->DrawTriangleStrip(q.data(), 4);
    device->EndScene();
    // Reading comes after presenting on purpose: the picture must still be there once it has been
    // shown.
    device->Present();
    const Picture p = device->ReadPixels();
    EXPECT_EQ(p.At(0, 0), 0xFF405060u);
    EXPECT_EQ(p.At(799, 599), 0xFF405060u);
}

}  // namespace
}  // namespace zg
