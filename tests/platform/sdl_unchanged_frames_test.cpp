// A frame is kept until it ends and is drawn then; with skipping on, a frame that asks for
// exactly what the frame on the target asked for is neither drawn nor shown again.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/sdl/sdl_draw_device.h"

namespace zg {
namespace {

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

struct Scene {
    uint32_t clear = 0xFF000000;
    float spriteX = 100;
    uint32_t pointColour = 0x80FF8040;
    float pointSize = 12;
    BlendMode pointBlend = BlendMode::Additive;
    std::shared_ptr<Texture> texture;
};

class UnchangedFramesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = SdlDrawDevice::CreateSoftware();
        ASSERT_TRUE(device);
        device->SetSkipUnchangedFrames(true);
        base.texture = device->CreateTexture(Solid(16, 16, 0xFF40C080));
    }
    void Draw(const Scene& s, bool clear = true) {
        if (clear) device->Clear(s.clear);
        device->BeginScene();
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
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Draw(base);
        Scene changed = base;
        change(changed);
        const uint64_t drawn = device->Stats().framesDrawn;
        Draw(changed);
        EXPECT_EQ(device->Stats().framesDrawn, drawn + 1);
    }
}

TEST_F(UnchangedFramesTest, ANewTextureIsANewFrameEvenWithTheSamePixels) {
    Draw(base);
    Scene replaced = base;
    base.texture.reset();  // may free the address the next texture gets
    replaced.texture = device->CreateTexture(Solid(16, 16, 0xFF40C080));
    Draw(replaced);
    EXPECT_EQ(device->Stats().framesSkipped, 0u);
}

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

TEST_F(UnchangedFramesTest, ATextureReleasedInMidFrameIsStillDrawn) {
    device->Clear(0xFF000000);
    device->BeginScene();
    {
        auto texture = device->CreateTexture(Solid(4, 4, 0xFFFF0000));
        device->SetTexture(texture);
        const std::array<ScreenVertex, 4> quad = {V(10, 14, 0, 1), V(10, 10, 0, 0), V(14, 14, 1, 1),
                                                  V(14, 10, 1, 0)};
        device->DrawTriangleStrip(quad.data(), 4);
        device->SetTexture(nullptr);
    }
    device->EndScene();
    EXPECT_EQ(device->ReadPixels().At(12, 12), 0xFFFF0000u);
}

}  // namespace
}  // namespace zg
