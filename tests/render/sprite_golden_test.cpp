// Sprite drawing end to end: pictures written as 24-bit BMP files, loaded with their colour key
// through LoadTexture, placed with BuildSpriteQuad / BuildLayerQuad, drawn by the software
// device and compared with a golden image (tests/fixtures/render/sprites.png).
//
// The scene: a tile cut at each screen edge and at a corner, an uncut tile, a colour-keyed
// disc at its own size and enlarged over a plain backdrop, two overlapping layers, and the tile
// as a layer turned by half a radian and by a quarter turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "platform/platform.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/golden_image.h"

namespace zg {
namespace {

constexpr uint32_t kBackdrop = 0xFF000080;  // no green: a grey fringe would show in G
constexpr int kTileW = 64, kTileH = 48;

using RgbFunction = std::function<uint32_t(int x, int y)>;

void WriteBmp(const std::filesystem::path& file, int w, int h, const RgbFunction& rgb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb(x, y);
            row[x * 3 + 0] = static_cast<uint8_t>(c);  // BGR24 stores blue first
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// A gradient with a white frame and a black "F", so that cuts and turns are visible.
uint32_t TileRgb(int x, int y) {
    if (x < 2 || y < 2 || x >= kTileW - 2 || y >= kTileH - 2) return 0xFFFFFF;
    const bool stem = x >= 8 && x < 12 && y >= 8 && y < 40;
    const bool top = y >= 8 && y < 12 && x >= 8 && x < 28;
    const bool middle = y >= 22 && y < 26 && x >= 8 && x < 22;
    if (stem || top || middle) return 0x000000;
    return static_cast<uint32_t>((x * 4) << 16 | (y * 5) << 8 | 0x80);
}

bool InDisc(int x, int y, int cx, int cy, int r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A red disc on the key grey; a corner block one step off the key stays opaque.
uint32_t KeyedRgb(int x, int y) {
    if (x >= 2 && x < 6 && y >= 2 && y < 6) return 0xC9C8C8;
    return InDisc(x, y, 24, 24, 18) ? 0xFF0000 : 0xC8C8C8;
}

// Two 48 x 48 layer frames side by side: a green square with a keyed hole, a yellow disc.
uint32_t LayersRgb(int x, int y) {
    if (x < 48) return (x >= 16 && x < 32 && y >= 16 && y < 32) ? 0xC8C8C8 : 0x00C000;
    return InDisc(x - 48, y, 24, 24, 20) ? 0xFFE000 : 0xC8C8C8;
}

class SpriteGoldenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per process: the tests of this suite run side by side.
        m_folder =
            std::filesystem::path(::testing::TempDir()) / ("zg_sprite_golden_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Pictures");
        WriteBmp(m_folder / "Pictures" / "tile.bmp", kTileW, kTileH, TileRgb);
        WriteBmp(m_folder / "Pictures" / "keyed.bmp", 48, 48, KeyedRgb);
        WriteBmp(m_folder / "Pictures" / "layers.bmp", 96, 48, LayersRgb);

        std::string error;
        m_device = SdlDrawDevice::CreateSoftware(&error);
        ASSERT_TRUE(m_device) << error;
        m_saved = Services();
        m_files = std::make_unique<PathResolver>(m_folder);
        m_pictures = std::make_unique<PictureCache>(m_decoder);
        Services().files = m_files.get();
        Services().pictures = m_pictures.get();
        Services().device = m_device.get();
        ClearTextureCache();
    }
    void TearDown() override {
        ClearTextureCache();
        Services() = m_saved;
        std::filesystem::remove_all(m_folder);
    }

    void Sprite(const TextureRef& t, int x, int y, int w, int h, int tx = 0, int ty = 0) {
        SpriteQuad q;
        if (!BuildSpriteQuad(SpriteSource{x, y, w, h, tx, ty, t.width, t.height}, q)) return;
        m_device->SetBlend(BlendMode::Alpha);
        m_device->SetTexture(t.texture);
        m_device->DrawTriangleStrip(q.data(), 4);
    }
    void Layer(const TextureRef& t, int x, int y, int w, int h, int tx, int ty, float angle) {
        SpriteQuad q;
        if (!BuildLayerQuad(SpriteSource{x, y, w, h, tx, ty, t.width, t.height}, angle, q)) return;
        m_device->SetBlend(BlendMode::Alpha);
        m_device->SetTexture(t.texture);
        m_device->DrawTriangleStrip(q.data(), 4);
    }

    Picture DrawScene() {
        const TextureRef tile = LoadTexture("\\pictures\\TILE.bmp");  // names resolve without regard to case
        const TextureRef keyed = LoadTexture("\\Pictures\\keyed.bmp");
        const TextureRef layers = LoadTexture("\\Pictures\\layers.bmp");
        EXPECT_TRUE(tile && keyed && layers);
        EXPECT_EQ(tile.width, kTileW);
        EXPECT_EQ(tile.height, kTileH);

        const float upright = std::numbers::pi_v<float> / 2;
        m_device->Clear(kBackdrop);
        m_device->BeginScene();
        Sprite(tile, 100, 100, kTileW, kTileH);
        Sprite(tile, -20, 200, kTileW, kTileH);       // cut at the left edge
        Sprite(tile, 200, -16, kTileW, kTileH);       // at the top
        Sprite(tile, 800 - 40, 300, kTileW, kTileH);  // at the right
        Sprite(tile, 400, 600 - 20, kTileW, kTileH);  // at the bottom
        Sprite(tile, -30, -20, kTileW, kTileH);       // in the corner
        Sprite(tile, 900, 100, kTileW, kTileH);       // wholly off: nothing
        Sprite(keyed, 500, 100, 48, 48);              // its own size
        {
            // Enlarged three times: linear filtering must not bring the key grey back.
            SpriteQuad q;
            BuildSpriteQuad(SpriteSource{560, 100, 144, 144, 0, 0, 144, 144}, q);
            m_device->SetTexture(keyed.texture);
            m_device->DrawTriangleStrip(q.data(), 4);
        }
        Layer(layers, 300, 350, 48, 48, 0, 0, upright);   // first layer
        Layer(layers, 324, 374, 48, 48, 48, 0, upright);  // second, over the first
        Layer(tile, 520, 380, kTileW, kTileH, 0, 0, upright + 0.5f);
        Layer(tile, 660, 440, kTileW, kTileH, 0, 0, upright * 2);
        m_device->EndScene();
        m_device->Present();
        return m_device->ReadPixels();
    }

    std::filesystem::path m_folder;
    std::unique_ptr<SdlDrawDevice> m_device;
    SdlPictureDecoder m_decoder;
    std::unique_ptr<PathResolver> m_files;
    std::unique_ptr<PictureCache> m_pictures;
    Platform m_saved;
};

uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

TEST_F(SpriteGoldenTest, SceneMatchesTheGoldenImage) {
    const Picture frame = DrawScene();
    ASSERT_EQ(frame.width, 800);
    EXPECT_TRUE(test::MatchesGolden(frame, std::filesystem::path(ZG_FIXTURES) / "render" / "sprites.png"));
}

TEST_F(SpriteGoldenTest, CutSpritesShowTheTexelsThatMeetTheEdge) {
    const Picture f = DrawScene();
    for (int k = 0; k < kTileH; k += 7) {
        EXPECT_EQ(f.At(0, 200 + k), Opaque(TileRgb(20, k))) << "left, row " << k;
        EXPECT_EQ(f.At(799, 300 + k), Opaque(TileRgb(39, k))) << "right, row " << k;
    }
    for (int k = 0; k < kTileW; k += 7) {
        EXPECT_EQ(f.At(200 + k, 0), Opaque(TileRgb(k, 16))) << "top, column " << k;
        EXPECT_EQ(f.At(400 + k, 599), Opaque(TileRgb(k, 19))) << "bottom, column " << k;
    }
    EXPECT_EQ(f.At(0, 0), Opaque(TileRgb(30, 20)));
    EXPECT_EQ(f.At(33, 27), Opaque(TileRgb(63, 47)));
    EXPECT_EQ(f.At(34, 27), kBackdrop);
    EXPECT_EQ(f.At(100, 100), Opaque(TileRgb(0, 0)));
    EXPECT_EQ(f.At(163, 147), Opaque(TileRgb(63, 47)));
}

TEST_F(SpriteGoldenTest, KeyedTexelsAreTransparentWithoutAGreyFringe) {
    const Picture f = DrawScene();
    EXPECT_EQ(f.At(500 + 24, 100 + 24), 0xFFFF0000u);
    EXPECT_EQ(f.At(500 + 40, 100 + 40), kBackdrop);
    EXPECT_EQ(f.At(500 + 3, 100 + 3), 0xFFC9C8C8u);  // one step off the key: drawn
    int greenish = 0;
    for (int y = 100; y < 244; ++y) {
        for (int x = 560; x < 704; ++x) {
            // Red, backdrop, or a mix of the two; the near-key corner block aside.
            if (x < 560 + 20 && y < 100 + 20) continue;
            greenish += ((f.At(x, y) >> 8) & 0xFF) != 0;
        }
    }
    EXPECT_EQ(greenish, 0);
}

TEST_F(SpriteGoldenTest, LaterLayersCoverEarlierOnesAndKeyedHolesShowThrough) {
    const Picture f = DrawScene();
    EXPECT_EQ(f.At(305, 355), 0xFF00C000u);  // first layer alone
    EXPECT_EQ(f.At(340, 390), 0xFFFFE000u);  // both: the second is on top
    EXPECT_EQ(f.At(322, 368), kBackdrop);    // the first layer's hole, outside the disc
}

}  // namespace
}  // namespace zg
