/*
 * Stretches part of a texture once through the renderer into a temporary target, reads the result
 * back, and keeps the pixels in an ordered map. Every lookup with valid arguments advances a clock
 * that stamps the entry it returns, and eviction removes the lowest stamp first. The running pixel
 * total must change with each insertion and removal, or the budget check drifts. The source's draw
 * state and the render target are changed during the stretch and put back on success and failure
 * alike.
 */
#include "platform/sdl/scaled_textures.h"

#include <cstdio>

namespace zg {

ScaledTextures::~ScaledTextures() {
    Clear();
}

const ScaledTextures::Copy* ScaledTextures::Get(SDL_Texture* source, uint64_t sourceId, const SDL_Rect& from,
                                                int w, int h) {
    if (!source || w <= 0 || h <= 0) return nullptr;
    // The cut and the size are part of the key, so one sprite drawn at 16x16 and at 17x17 has two
    // entries.
    const Key key{sourceId, from.x, from.y, from.w, from.h, w, h};
    ++m_clock;
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        it->second.lastUse = m_clock;
        return &it->second.copy;
    }
    SDL_Texture* scaled =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &mode);
    SDL_SetTextureScaleMode(scaled, mode);

    // The plain stretch the renderer makes for a blended copy: no blending, no modulation.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);

    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    // After a failure the later drawing steps are skipped, but the restoring code below still
    // runs.
    bool ok = SDL_SetRenderTarget(m_renderer, scaled) == 0;
    ok = ok && SDL_RenderCopy(m_renderer, source, &from, nullptr) == 0;
    Copy copy;
    copy.w = w;
    copy.h = h;
    copy.pixels.resize(static_cast<size_t>(w) * h);
    ok = ok &&
         SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy.pixels.data(), w * 4) == 0;
    // The read above takes its pixels from the current target, so the old target returns only now,
    // and before the temporary texture is destroyed.
    SDL_SetRenderTarget(m_renderer, target);
    SDL_DestroyTexture(scaled);

    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    if (!ok) {
        std::fprintf(stderr, "a scaled texture of %dx%d pixels was not made: %s\n", w, h, SDL_GetError());
        return nullptr;
    }
    m_pixels += static_cast<int64_t>(w) * h;
    // References into a std::map survive the erasing of other entries, so `entry` is still good
    // after Evict, which spares the newest stamp.
    Entry& entry = m_entries[key];
    entry = Entry{std::move(copy), m_clock};
    Evict();
    return &entry.copy;
}

// With the default budget of 4 << 20 = 4194304 pixels, four 1024x1024 copies fit exactly and a
// fifth pushes out the one used longest ago.
void ScaledTextures::Evict() {
    // The copy just made is the most recent, so it is kept even when it alone is over budget.
    while (m_pixels > m_budget && m_entries.size() > 1) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        m_pixels -= static_cast<int64_t>(oldest->second.copy.pixels.size());
        m_entries.erase(oldest);
    }
}

void ScaledTextures::Forget(uint64_t sourceId) {
    // The id is the first part of the key, so a source's copies lie side by side; the smallest
    // possible key for that id finds the first of them.
    auto it = m_entries.lower_bound(
        Key{sourceId, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN});
    while (it != m_entries.end() && std::get<0>(it->first) == sourceId) {
        m_pixels -= static_cast<int64_t>(it->second.copy.pixels.size());
        it = m_entries.erase(it);
    }
}

void ScaledTextures::Clear() {
    m_entries.clear();
    m_pixels = 0;
}

}  // namespace zg
