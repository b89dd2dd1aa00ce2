// On SDL's software renderer the device draws upright, evenly coloured rectangles (sprites,
// pictures stretched over a board, point sprites) as copies of textures stretched once per size.
// Those copies must give the very pixels that SDL_RenderGeometry gives for the same quads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_draw_device.h"

namespace zg {
namespace {

// A picture with every kind of texel: opaque, half transparent, fully transparent, and colour
// running across it, so that stretching and blending both show.
Picture Pattern(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    // The cast comes first so that the product is computed in size_t and not in int.
    p.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The first test wins where both hold: texel (0,0) is fully transparent, (1,2) is half
            // transparent because 1*3+2 = 5, and (1,0) is opaque.
            const uint32_t a = (x + y) % 7 == 0 ? 0u : ((x * 3 + y) % 5 == 0 ? 0x80u : 0xFFu);
            // Red grows from left to right and green from top to bottom. In a 64 wide picture the
            // last column gets 63*255/64 = 251, so the ramp stays within a byte.
            const uint32_t r = static_cast<uint32_t>(x * 255 / w), g = static_cast<uint32_t>(y * 255 / h);
            p.pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | 0x40u;
        }
    }
    return p;
}

ScreenVertex V(float x, float y, float u, float v, uint32_t diffuse) {
    ScreenVertex out;
    out.x = x;
    out.y = y;
    out.u = u;
    out.v = v;
    out.diffuse = diffuse;
    return out;
}

// The sprite corner order: left-bottom, left-top, right-bottom, right-top.
std::array<ScreenVertex, 4> Quad(float l, float t, float r, float b, float u0, float v0, float u1, float v1,
                                 uint32_t diffuse) {
    // As a strip, these corners give the triangles 0,1,2 and 1,2,3, which share the diagonal from
    // left-top to right-bottom.
    return {V(l, b, u0, v1, diffuse), V(l, t, u0, v0, diffuse), V(r, b, u1, v1, diffuse),
            V(r, t, u1, v0, diffuse)};
}

// The casts to Uint8 drop the higher channels after each shift: 0xC080FF40 becomes r 0x80, g 0xFF,
// b 0x40, a 0xC0.
SDL_Color Colour(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

// The same drawing as SDL_RenderGeometry calls on a renderer of its own: quads as two triangles,
// point sprites as the squares the device describes.
class GeometryReference {
  public:
    GeometryReference() {
        // The size has to equal the device's frame, since the two pixel arrays are compared index
        // by index.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    }
    // The order matters: destroying a renderer also frees its textures, so they go first, and the
    // surface goes last because the renderer draws into it.
    ~GeometryReference() {
        for (SDL_Texture* t : m_textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    // The returned texture stays owned by this object, so callers must not destroy it.
    SDL_Texture* Texture(const Picture& p) {
        SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           p.width, p.height);
        // The last argument is the length of a row in bytes, four for each ARGB texel.
        SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        m_textures.push_back(t);
        return t;
    }
    void Clear(uint32_t argb) {
        const SDL_Color c = Colour(argb);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(m_renderer);
    }
    void Strip(SDL_Texture* t, SDL_BlendMode blend, const std::array<ScreenVertex, 4>& q) {
        std::vector<SDL_Vertex> v;
        for (const auto& s : q) v.push_back({{s.x, s.y}, Colour(s.diffuse), {s.u, s.v}});
        const int indices[] = {0, 1, 2, 1, 2, 3};
        // The blend mode is stored in the texture, so it is set before every draw: the sheet is
        // drawn blended first and additive later.
        SDL_SetTextureBlendMode(t, blend);
        SDL_RenderGeometry(m_renderer, t, v.data(), 4, indices, 6);
    }
    void Points(SDL_Texture* t, SDL_BlendMode blend, const std::vector<ScreenVertex>& points, float size) {
        std::vector<SDL_Vertex> v;
        std::vector<int> indices;
        const float half = size / 2;
        for (const auto& p : points) {
            // Indices count from the start of the whole vertex array, so each point's four corners
            // are offset by the vertices already there.
            const int base = static_cast<int>(v.size());
            const SDL_Color c = Colour(p.diffuse);
            v.push_back({{p.x - half, p.y - half}, c, {0, 0}});
            v.push_back({{p.x + half, p.y - half}, c, {1, 0}});
            v.push_back({{p.x - half, p.y + half}, c, {0, 1}});
            v.push_back({{p.x + half, p.y + half}, c, {1, 1}});
            // Both triangles share the diagonal from left-top to right-bottom, the same split as
            // in Strip.
            indices.insert(indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
        }
        SDL_SetTextureBlendMode(t, blend);
        SDL_RenderGeometry(m_renderer, t, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    std::vector<uint32_t> Pixels() {
        // SDL may still hold queued draw commands, so they are carried out before the surface is
        // read.
        SDL_RenderFlush(m_renderer);
        std::vector<uint32_t> out(800 * 600);
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), 800 * 4);
        // The device's frame reads back as opaque. Alpha is forced to full here too, so that only
        // colour can make a pixel differ.
        for (auto& p : out) p |= 0xFF000000u;
        return out;
    }

  private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<SDL_Texture*> m_textures;
};

// Positions that land on whole, half and odd fractions of pixels, inside and across the edges.
std::vector<ScreenVertex> ScatteredPoints(int count, uint32_t seed) {
    std::vector<ScreenVertex> points;
    // The generator relies on unsigned wrap-around and on nothing but the seed, so a failing set
    // of points can be drawn again exactly.
    uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1, and a
        // float holds each of them exactly.
        return static_cast<float>(s >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < count; ++i) {
        // Points reach 20 pixels beyond every side of the 800 x 600 frame, so some squares are cut
        // by an edge and others miss the frame altogether.
        const float x = -20 + 840 * next(), y = -20 + 640 * next();
        const uint32_t a = static_cast<uint32_t>(255 * next()),
                       rgb = static_cast<uint32_t>(0xFFFFFF * next());
        points.push_back(V(x, y, 0, 0, (a << 24) | rgb));
    }
    return points;
}

TEST(SdlCopyPath, GivesThePixelsOfTheSameQuadsDrawnAsGeometry) {
    std::string error;
    auto device = SdlDrawDevice::CreateSoftware(&error);
    ASSERT_TRUE(device) << error;
    // The copies are used on the software renderer only, so on any other one the comparison would
    // not exercise them.
    ASSERT_TRUE(device->IsSoftware());
    GeometryReference reference;
    const Picture board = Pattern(64, 48), sheet = Pattern(96, 96), glow = Pattern(32, 32);
    auto boardTex = device->CreateTexture(board), sheetTex = device->CreateTexture(sheet),
         glowTex = device->CreateTexture(glow);
    SDL_Texture* boardRef = reference.Texture(board);
    SDL_Texture* sheetRef = reference.Texture(sheet);
    SDL_Texture* glowRef = reference.Texture(glow);

    struct Sprite {
        std::shared_ptr<Texture> texture;
        SDL_Texture* ref;
        BlendMode blend;
        std::array<ScreenVertex, 4> quad;
    };
    // A third of the 96 texel sheet is 32 texels, which fits the 32 pixel quad below one to one.
    const float third = 1.0f / 3, twoThirds = 2.0f / 3;
    // The first quad stretches 64 x 48 texels to 480 x 576 pixels and runs 6 pixels past the
    // bottom edge. The last one widens the glow from 32 to 100 pixels while shrinking its height
    // from 32 to 25.
    const std::vector<Sprite> sprites = {
        // a picture stretched over a board, see-through
        {boardTex, boardRef, BlendMode::Alpha, Quad(48, 30, 528, 606, 0, 0, 1, 1, 0xAFFFFFFF)},
        // frames of a sheet at their own size, inside and across every edge
        {sheetTex, sheetRef, BlendMode::Alpha,
         Quad(100, 100, 132, 132, third, 0, twoThirds, third, 0xFFFFFFFF)},
        {sheetTex, sheetRef, BlendMode::Alpha, Quad(0, 0, 20, 32, 12.0f / 96, 0, third, third, 0xFFFFFFFF)},
        {sheetTex, sheetRef, BlendMode::Alpha,
         Quad(780, 580, 800, 600, 0, 0, 20.0f / 96, 20.0f / 96, 0xFFFFFFFF)},
        // a layer turned upright: half-pixel corners
        {sheetTex, sheetRef, BlendMode::Alpha,
         Quad(300.5f, 200.5f, 348.5f, 248.5f, 0, 0, 0.5f, 0.5f, 0xFFFFFFFF)},
        // modulated, additive, and shrunk
        {sheetTex, sheetRef, BlendMode::Additive, Quad(400, 300, 440, 330, 0, 0, 1, 1, 0xC080FF40)},
        {glowTex, glowRef, BlendMode::Opaque, Quad(600, 50, 700, 75, 0, 0, 1, 1, 0xFFFFFFFF)},
    };
    // Blending reads what is already there, so both targets need the same background and the same
    // drawing order throughout.
    device->Clear(0xFF102030);
    reference.Clear(0xFF102030);
    device->BeginScene();
    for (const auto& s : sprites) {
        device->SetBlend(s.blend);
        device->SetTexture(s.texture);
        device->DrawTriangleStrip(s.quad.data(), 4);
        reference.Strip(s.ref,
                        s.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                        : s.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                       : SDL_BLENDMODE_BLEND,
                        s.quad);
    }
    device->SetTexture(glowTex);
    // The odd and fractional sizes put square edges between pixels: 7.5 gives a half size of 3.75.
    // The size also sets the seed, so each round scatters its points differently.
    for (const float size : {10.0f, 15.0f, 20.0f, 30.0f, 7.5f}) {
        const auto points = ScatteredPoints(150, static_cast<uint32_t>(size * 100));
        device->SetBlend(BlendMode::Additive);
        device->DrawPointList(points.data(), static_cast<int>(points.size()), size);
        reference.Points(glowRef, SDL_BLENDMODE_ADD, points, size);
    }
    device->EndScene();

    const Picture drawn = device->ReadPixels();
    const std::vector<uint32_t> expected = reference.Pixels();
    ASSERT_EQ(drawn.pixels.size(), expected.size());
    int differing = 0;
    // Mismatches are counted, so a failure shows how much of the frame is wrong. No tolerance is
    // allowed.
    for (size_t i = 0; i < expected.size(); ++i) differing += drawn.pixels[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST(SdlCopyPath, StretchedCopiesStayWithinTheirBudgetAndGoWithTheirTexture) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // Nothing is uploaded to this texture, because the test looks only at which copies are kept
    // and how many pixels they take.
    SDL_Texture* source =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    {
        // The budget is in destination pixels. The block makes the cache go out of scope before
        // the source texture and the renderer are destroyed.
        ScaledTextures scaled(renderer, 1000);
        const SDL_Rect whole{0, 0, 8, 8};
        const ScaledTextures::Copy* a = scaled.Get(source, 1, whole, 20, 20);  // 400 pixels
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->pixels.size(), 400u);
        EXPECT_EQ(scaled.Get(source, 1, whole, 20, 20), a);  // made once
        // The same source under another number counts as a separate copy, so 400 + 400 pixels are
        // kept.
        ASSERT_NE(scaled.Get(source, 2, whole, 20, 20), nullptr);
        EXPECT_EQ(scaled.PixelsKept(), 800);
        // Without this call number 1 would be the oldest copy and the next request would push it
        // out instead of number 2.
        scaled.Get(source, 1, whole, 20, 20);                      // the first is the most recent again
        ASSERT_NE(scaled.Get(source, 1, whole, 15, 15), nullptr);  // 225 more: over budget
        EXPECT_EQ(scaled.Count(), 2u);                             // the least recently used went
        // 800 + 225 = 1025 exceeds 1000, so number 2's 400 pixels go and 625 remain.
        EXPECT_EQ(scaled.PixelsKept(), 625);
        // Both remaining copies, 20 x 20 and 15 x 15, belong to number 1, so one call empties the
        // cache. It also proves that the evicted copy was number 2's.
        scaled.Forget(1);
        EXPECT_EQ(scaled.Count(), 0u);
        EXPECT_EQ(scaled.PixelsKept(), 0);
        // The target is where it was.
        EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
    }
    SDL_DestroyTexture(source);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace zg
