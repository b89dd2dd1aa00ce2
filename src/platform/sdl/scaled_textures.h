// Copies of textures already scaled to the size they are drawn at, for SDL's software renderer.
//
// That renderer copies an upright rectangle of a texture at its own size with blitters
// specialised for blending and colour modulation, but a scaled copy with blending stretches the
// texture into a new temporary surface on every call and then blits that. A point sprite of a
// given size, or a picture stretched over a board, is drawn hundreds of times a second at the
// same size: stretching it once, exactly as the renderer would (the same linear stretch into a
// surface of the drawn size), and blitting that copy gives the same pixels at a fraction of the
// cost. The copies are kept as pixels, which the device blits itself (SoftBlit).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace zg {

class ScaledTextures {
  public:
    // Scaled copies are kept while their pixels together stay within `pixelBudget`; the least
    // recently used go first beyond it.
    explicit ScaledTextures(SDL_Renderer* renderer, int64_t pixelBudget = 4 << 20)
        : m_renderer(renderer), m_budget(pixelBudget) {}
    ~ScaledTextures();
    ScaledTextures(const ScaledTextures&) = delete;
    ScaledTextures& operator=(const ScaledTextures&) = delete;

    struct Copy {
        std::vector<uint32_t> pixels;  // ARGB8888, w x h, rows w pixels apart
        int w = 0, h = 0;
    };
    // `source` (known by `sourceId`, never reused) cut to `from` and stretched to w x h with the
    // source's own scale mode, as the renderer stretches it. The render target is the same after
    // the call as before. Null when the renderer refuses (the caller then draws the scaled copy
    // through the renderer). Valid until the next call.
    const Copy* Get(SDL_Texture* source, uint64_t sourceId, const SDL_Rect& from, int w, int h);
    // Drops the copies of a source that is going away.
    void Forget(uint64_t sourceId);
    // Drops every copy (the renderer is going away, or its targets were lost).
    void Clear();

    int64_t PixelsKept() const { return m_pixels; }
    size_t Count() const { return m_entries.size(); }

  private:
    using Key = std::tuple<uint64_t, int, int, int, int, int, int>;  // id, from, w, h
    struct Entry {
        Copy copy;
        uint64_t lastUse = 0;
    };
    void Evict();

    SDL_Renderer* m_renderer;
    int64_t m_budget;
    int64_t m_pixels = 0;
    uint64_t m_clock = 0;
    std::map<Key, Entry> m_entries;
};

}  // namespace zg
