// The device's own copies must give SDL's pixels: the same rectangles copied by SDL's software
// renderer onto the same target, with random pixels, colours, alpha, blend modes and clips.
#include "platform/sdl/soft_blit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace zg {
namespace {

constexpr int kTargetW = 160, kTargetH = 120;

SDL_BlendMode ToSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD
           : mode == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                       : SDL_BLENDMODE_BLEND;
}

// Pixels with every kind of alpha: clear, opaque and in between, in equal shares.
std::vector<uint32_t> RandomPixels(std::mt19937& rng, size_t count) {
    std::vector<uint32_t> pixels(count);
    for (auto& p : pixels) {
        p = rng();
        const uint32_t kind = rng() % 4;
        if (kind == 0) p &= 0x00FFFFFFu;
        if (kind == 1) p |= 0xFF000000u;
    }
    return pixels;
}

struct Case {
    const char* name;
    BlendMode blend;
    SDL_Color colour;
};

class SoftBlitTest : public ::testing::TestWithParam<BlitPath> {};

TEST_P(SoftBlitTest, GivesTheCopiesOfSdlsSoftwareRendererWithinARoundingStep) {
    if (GetParam() == BlitPath::Simd && !SimdBlitAvailable())
        GTEST_SKIP() << "no SIMD blitter on this processor";
    const Case cases[] = {
        {"blended, unmodulated", BlendMode::Alpha, {255, 255, 255, 255}},
        {"blended, coloured", BlendMode::Alpha, {200, 100, 50, 255}},
        {"blended, faded", BlendMode::Alpha, {255, 255, 255, 77}},
        {"blended, coloured and faded", BlendMode::Alpha, {0, 255, 3, 128}},
        {"added, unmodulated", BlendMode::Additive, {255, 255, 255, 255}},
        {"added, coloured and faded", BlendMode::Additive, {255, 40, 190, 200}},
        {"added, clear", BlendMode::Additive, {90, 90, 90, 0}},
        {"opaque, unmodulated", BlendMode::Opaque, {255, 255, 255, 255}},
        {"opaque, coloured and faded", BlendMode::Opaque, {10, 250, 128, 99}},
    };
    std::mt19937 rng(20261216);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    const int texW = 37, texH = 29;  // odd widths leave rows that are not whole groups of pixels
    std::vector<uint32_t> texels = RandomPixels(rng, static_cast<size_t>(texW) * texH);
    // Clear rows, whose colours must not show, like the soft edges of a particle.
    for (size_t i = 0; i < static_cast<size_t>(texW) * 6; ++i) texels[i] &= 0x00FFFFFFu;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texW, texH);
    SDL_UpdateTexture(texture, nullptr, texels.data(), texW * 4);
    const BlitSource source{texels.data(), texW, texH, texW};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> background = RandomPixels(rng, static_cast<size_t>(kTargetW) * kTargetH);
        std::vector<uint32_t> ours = background;
        std::copy(background.begin(), background.end(), static_cast<uint32_t*>(surface->pixels));
        SDL_SetTextureBlendMode(texture, ToSdl(c.blend));
        SDL_SetTextureColorMod(texture, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(texture, c.colour.a);
        const BlitTarget target{ours.data(), kTargetW, kTargetH, kTargetW};
        // Whole and partial source rectangles (inside the texture, as the device cuts them),
        // across every edge of the target and of a clip.
        for (int i = 0; i < 40; ++i) {
            SDL_Rect from{static_cast<int>(rng() % (texW / 2)), static_cast<int>(rng() % (texH / 2)), 0, 0};
            from.w = 1 + static_cast<int>(rng() % (texW - from.x));
            from.h = 1 + static_cast<int>(rng() % (texH - from.y));
            const SDL_Rect to{static_cast<int>(rng() % (kTargetW + 40)) - 30,
                              static_cast<int>(rng() % (kTargetH + 30)) - 20, from.w, from.h};
            const bool clipped = i % 3 == 0;
            const SDL_Rect clip =
                clipped ? SDL_Rect{static_cast<int>(rng() % 60), static_cast<int>(rng() % 40),
                                   40 + static_cast<int>(rng() % 120), 30 + static_cast<int>(rng() % 90)}
                        : SDL_Rect{0, 0, kTargetW, kTargetH};
            SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
            SDL_RenderCopy(renderer, texture, &from, &to);
            SoftBlit(source, from, target, clip, to.x, to.y, c.colour, c.blend, GetParam());
        }
        SDL_RenderFlush(renderer);
        const auto* theirs = static_cast<const uint32_t*>(surface->pixels);
        int differing = 0, worst = 0;
        for (size_t p = 0; p < ours.size(); ++p) {
            if (ours[p] == theirs[p]) continue;
            ++differing;
            for (int shift = 0; shift < 32; shift += 8) {
                worst = std::max(worst, std::abs(static_cast<int>((ours[p] >> shift) & 0xFF) -
                                                 static_cast<int>((theirs[p] >> shift) & 0xFF)));
            }
        }
        EXPECT_LE(worst, 1);
        EXPECT_LE(differing, static_cast<int>(ours.size() / 100)) << differing << " pixels differ";
        // The copies did land (nothing is added by a clear colour).
        const bool drawsNothing = c.blend == BlendMode::Additive && c.colour.a == 0;
        EXPECT_EQ(ours == background, drawsNothing);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Paths, SoftBlitTest, ::testing::Values(BlitPath::Portable, BlitPath::Simd),
                         [](const auto& info) { return info.param == BlitPath::Simd ? "Simd" : "Portable"; });

}  // namespace
}  // namespace zg
