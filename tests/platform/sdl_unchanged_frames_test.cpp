// A frame is kept until it ends and is drawn then; with skipping on, a frame that asks for
// exactly what the frame on the target asked for is neither drawn nor shown again.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/sdl/sdl_draw_device.h"

namespace zg {
namespace {

// The cast comes before the multiplication, so the pixel count is worked out in size_t and not in
// int.
Picture Solid(int w, int h, uint32_t argb) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w) * h, argb);
    return p;
}

ScreenVertex V(float x, float y, float u, float v, uint32_t diffuse = 0xFFFFFFFF) {
    ScreenVertex out;
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    out.diffuse = diffuse;
    return out;
}

// The values one test frame is built from. A test copies the base scene and alters one field, so a
// difference between two frames has a single cause.
struct Scene {
    uint32_t clear = 0xFF000000;
    float spriteX = 100;
    uint32_t pointColour = 0x80FF8040;
    float pointSize = 12;
    BlendMode pointBlend = BlendMode::Additive;
    std::shared_ptr<Texture> texture;
};

// Sends whole frames built from a Scene to a software device that skips unchanged ones, then reads
// the device's counters to tell whether a frame was drawn or skipped.
class UnchangedFramesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = SdlDrawDevice::CreateSoftware();
        ASSERT_TRUE(device);
        device->SetSkipUnchangedFrames(true);
        base.texture = device->CreateTexture(Solid(16, 16, 0xFF40C080));
    }
    // Issues one complete frame, from the optional Clear to Present. Equal scenes give the same
    // calls with the same values, which is what makes a frame count as unchanged; clear = false
    // leaves out only the Clear.
    void Draw(const Scene& s, bool clear = true) {
        if (clear) device->Clear(s.clear);
        device->BeginScene();
        // Strip order is bottom left, top left, bottom right, top right. The square is 16 pixels
        // wide and high, so the 16 x 16 texture is shown at its own size.
        const std::array<ScreenVertex, 4> quad = {V(s.spriteX, 116, 0, 1), V(s.spriteX, 100, 0, 0),
                                                  V(s.spriteX + 16, 116, 1, 1), V(s.spriteX + 16, 100, 1, 0)};
        device->SetBlend(BlendMode::Alpha);
        device->SetTexture(s.texture);
        device->DrawTriangleStrip(quad.data(), 4);
        const ScreenVertex points[] = {V(300, 300, 0, 0, s.pointColour), V(310.5f, 290, 0, 0, s.pointColour)};
        device->SetBlend(s.pointBlend);
        device->DrawPointList(points, 2, s.pointSize);
        device->EndScene();
        device->Present();
    }
    std::unique_ptr<SdlDrawDevice> device;
    Scene base;
};

// Three equal frames give one drawing and two skips, yet three presents: a skipped frame still
// counts as presented. The final read must match the first, since skipping has to leave the target
// as it was.
TEST_F(UnchangedFramesTest, TheSameFrameAgainIsNotDrawnAndStaysOnTheTarget) {
    Draw(base);
    const Picture first = device->ReadPixels();
    Draw(base);
    Draw(base);
    EXPECT_EQ(device->Stats().framesDrawn, 1u);
    EXPECT_EQ(device->Stats().framesSkipped, 2u);
    EXPECT_EQ(device->Stats().presents, 3u);
    EXPECT_EQ(device->ReadPixels().pixels, first.pixels);
}

TEST_F(UnchangedFramesTest, AnyChangeIsDrawn) {
    const std::pair<const char*, std::function<void(Scene&)>> changes[] = {
        {"clear colour", [](Scene& s) { s.clear = 0xFF000001; }},
        {"a sprite moved", [](Scene& s) { s.spriteX = 101; }},
        {"a point's colour", [](Scene& s) { s.pointColour = 0x81FF8040; }},
        {"the point size", [](Scene& s) { s.pointSize = 12.5f; }},
        {"the blend mode", [](Scene& s) { s.pointBlend = BlendMode::Alpha; }},
        {"no texture", [](Scene& s) { s.texture = nullptr; }},
    };
    // The base frame is sent again before each change, so every case is compared with the base and
    // not with the change before it.
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Draw(base);
        Scene changed = base;
        change(changed);
        // Taken after the base frame, which may itself have been drawn, so that the difference
        // counts the changed frame alone.
        const uint64_t drawn = device->Stats().framesDrawn;
        Draw(changed);
        EXPECT_EQ(device->Stats().framesDrawn, drawn + 1);
    }
}

// Frames are compared by which texture they use and not by its pixels: both textures here are
// filled with 0xFF40C080, and still the second frame must not be skipped.
TEST_F(UnchangedFramesTest, ANewTextureIsANewFrameEvenWithTheSamePixels) {
    Draw(base);
    Scene replaced = base;
    base.texture.reset();  // may free the address the next texture gets
    replaced.texture = device->CreateTexture(Solid(16, 16, 0xFF40C080));
    Draw(replaced);
    EXPECT_EQ(device->Stats().framesSkipped, 0u);
}

// Without a Clear, a frame is laid over what the target already holds. The additive points would
// brighten it once more, so repeating the same calls can change the picture. The third frame has
// the same calls as the second and still must not be skipped.
TEST_F(UnchangedFramesTest, AFrameThatDoesNotClearFirstIsAlwaysDrawn) {
    Draw(base);
    Draw(base, false);
    Draw(base, false);
    EXPECT_EQ(device->Stats().framesSkipped, 0u);
}

TEST_F(UnchangedFramesTest, WithoutSkippingEveryFrameIsDrawn) {
    device->SetSkipUnchangedFrames(false);
    Draw(base);
    Draw(base);
    EXPECT_EQ(device->Stats().framesDrawn, 2u);
}

// Drawing waits for the end of the frame, but the test's own reference to the texture is gone
// before EndScene. The kept frame must therefore hold the texture itself, or the red square would
// be missing. Pixel (12, 12) lies inside the square from 10 to 14.
TEST_F(UnchangedFramesTest, ATextureReleasedInMidFrameIsStillDrawn) {
    device->Clear(0xFF000000);
    device->BeginScene();
    {
        auto texture = device->CreateTexture(Solid(4, 4, 0xFFFF0000));
        device->SetTexture(texture);
        const std::array<ScreenVertex, 4> quad = {V(10, 14, 0, 1), V(10, 10, 0, 0), V(14, 14, 1, 1),
                                                  V(14, 10, 1, 0)};
        device->DrawTriangleStrip(quad.data(), 4);
        // Unbinds the texture, so that the current binding is not what keeps it alive once the
        // block ends.
        device->SetTexture(nullptr);
    }
    device->EndScene();
    EXPECT_EQ(device->ReadPixels().At(12, 12), 0xFFFF0000u);
}

// A frame that differs from the one on the target only where some calls draw is drawn again only
// there: the picture must be the one a whole new drawing gives, frame after frame.
class PartialFramesTest : public ::testing::Test {
  protected:
    // The values that change from step to step. Whatever Draw uses beyond these is constant, so
    // that part of the frame stays the same.
    struct Moving {
        float sprite = 100, points = 300, line = 50, turn = 0;
        uint32_t pointColour = 0xC0FF8040;
    };
    // One device with the textures created by it. The textures are declared after the device, so
    // they are destroyed before it.
    struct Side {
        std::unique_ptr<SdlDrawDevice> device = SdlDrawDevice::CreateSoftware();
        std::shared_ptr<Texture> background, sprite;
    };
    // Both sides get equal textures, but skipping is turned on only for partial. The whole side
    // draws each frame in full and serves as the reference.
    void SetUp() override {
        for (Side* side : {&partial, &whole}) {
            ASSERT_TRUE(side->device);
            side->background = side->device->CreateTexture(Pattern(40, 30));
            side->sprite = side->device->CreateTexture(Pattern(16, 16));
        }
        partial.device->SetSkipUnchangedFrames(true);
    }
    // Every third pixel along a row is half transparent, so drawing an area twice, or without what
    // lies beneath it, would show in the result. The colours fit their bytes for the sizes used:
    // at most 39 * 6 = 234 for red and 29 * 8 = 232 for green.
    static Picture Pattern(int w, int h) {
        Picture p = Solid(w, h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t a = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
                p.pixels[static_cast<size_t>(y) * w + x] = (a << 24) | static_cast<uint32_t>(x * 6) << 16 |
                                                           static_cast<uint32_t>(y * 8) << 8 | 0x30u;
            }
        }
        return p;
    }
    // Sends the same sequence of calls for the same values, so the two sides can differ only in
    // how their devices carry it out. The frame mixes stretched, clipped, turned, additive and
    // line drawing, whose changed areas each have to be worked out.
    static void Draw(Side& side, const Moving& m) {
        SdlDrawDevice& d = *side.device;
        d.Clear(0xFF102030);
        d.BeginScene();
        d.SetBlend(BlendMode::Alpha);
        d.SetTexture(side.background);  // stretched over the frame
        const std::array<ScreenVertex, 4> back = {V(0, 600, 0, 1), V(0, 0, 0, 0), V(800, 600, 1, 1),
                                                  V(800, 0, 1, 0)};
        d.DrawTriangleStrip(back.data(), 4);
        d.SetClip(DrawDevice::ClipRect{40, 40, 500, 400});  // a board
        d.SetTexture(side.sprite);
        const float x = m.sprite;
        const std::array<ScreenVertex, 4> quad = {V(x, 132, 0, 1), V(x, 100, 0, 0), V(x + 32, 132, 1, 1),
                                                  V(x + 32, 100, 1, 0)};
        d.DrawTriangleStrip(quad.data(), 4);
        // A turned layer: the geometry path.
        const float c = std::cos(m.turn) * 20, s = std::sin(m.turn) * 20;
        // A square of side 40 around (200, 200). With turn 0, c is 20 and s is 0, which puts the
        // corners at 180 and 220; other angles move them along a circle about the same centre.
        const std::array<ScreenVertex, 4> turned = {
            V(200 - c + s, 200 - s - c, 0, 1), V(200 - c - s, 200 - s + c, 0, 0),
            V(200 + c + s, 200 + s - c, 1, 1), V(200 + c - s, 200 + s + c, 1, 0)};
        d.DrawTriangleStrip(turned.data(), 4);
        d.SetBlend(BlendMode::Additive);
        const ScreenVertex points[] = {V(m.points, 300, 0, 0, m.pointColour),
                                       V(m.points + 7.5f, 290, 0, 0, m.pointColour),
                                       V(530, 420, 0, 0, m.pointColour)};  // across the board's edge
        d.DrawPointList(points, 3, 15);
        d.SetClip(std::nullopt);
        d.SetTexture(nullptr);
        // Drawn with the clip and the texture removed, but still with the additive blend set for
        // the points.
        const ScreenVertex line[] = {V(m.line, 500, 0, 0, 0xFFFFFF00), V(m.line + 60, 560, 0, 0, 0xFFFFFF00)};
        d.DrawLineList(line, 2);
        d.EndScene();
        d.Present();
    }

    Side partial, whole;
};

// Runs the same steps on both devices and compares the full pictures after each one, then checks
// the counters to prove that the partial path was really taken.
TEST_F(PartialFramesTest, APartlyChangedFrameIsTheFrameDrawnWhole) {
    const std::pair<const char*, std::function<void(Moving&)>> steps[] = {
        {"first frame", [](Moving&) {}},
        {"a sprite moves a pixel", [](Moving& m) { m.sprite += 1; }},
        {"a sprite moves by a fraction", [](Moving& m) { m.sprite += 0.5f; }},
        {"a sprite moves out of the board", [](Moving& m) { m.sprite = 520; }},
        {"points move and fade", [](Moving& m) { m.points += 3.25f, m.pointColour = 0x60FF8040; }},
        {"the layer turns", [](Moving& m) { m.turn += 0.3f; }},
        {"the line moves", [](Moving& m) { m.line += 5; }},
        {"everything at once", [](Moving& m) { m.sprite -= 20, m.points -= 40, m.turn -= 1, m.line -= 9; }},
        {"a jump across the frame", [](Moving& m) { m.sprite = 60, m.points = 700, m.line = 700; }},
    };
    Moving m;
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        // Steps add up, since m is not reset: the sprite goes from 100 to 101, 101.5, 520, 500 and
        // at last 60.
        step(m);
        Draw(partial, m);
        Draw(whole, m);
        // Stops at the first difference, because a partly drawn frame builds on the picture before
        // it and later steps would only repeat the error.
        ASSERT_EQ(partial.device->ReadPixels().pixels, whole.device->ReadPixels().pixels);
    }
    // All but the first and the last (more than half of the frame) were drawn in part.
    EXPECT_EQ(partial.device->Stats().framesDrawn, std::size(steps));
    // Nine steps give nine drawn frames, seven of them partial; a partial frame counts in
    // framesDrawn as well.
    EXPECT_EQ(partial.device->Stats().framesPartial, std::size(steps) - 2);
    EXPECT_EQ(whole.device->Stats().framesPartial, 0u);
}

}  // namespace
}  // namespace zg
