// Copies of upright rectangles of ARGB8888 pixels into an ARGB8888 target, blended and
// colour-modulated with SDL's own arithmetic, for the software renderer's sprites and particles.
//
// SDL's software renderer copies such rectangles with a generic per-pixel blitter whenever a
// copy is colour-modulated (every particle is), a few times slower than the same arithmetic on
// several pixels at once. These copies give SDL_BlitSurface's pixels for the same rectangles,
// clip, blend mode and modulation:
//   - with any modulation, and for additive and opaque copies, SDL's exact formulas: source
//     colour times the modulation / 255, times its alpha / 255 for blending and adding, then
//     blend: c + d * (255 - a) / 255,  add: min(255, c + d),  opaque: c
//     (divisions truncate; the target's alpha is blended like a colour, kept when adding);
//   - an unmodulated blended copy takes SDL's faster path, which SDL computes with shifts:
//     (s * a >> 8) + (d * (255 - a) >> 8) per channel (255 for the source's alpha channel's
//     factor), the target kept where a is 0 and the source copied where a is 255.
// SSE2 (every x86-64 processor has it) does four pixels at a time; other processors take the
// same arithmetic one pixel at a time.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/draw_device.h"

namespace zg {

struct BlitTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // pixels from one row to the next
};

struct BlitSource {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // pixels from one row to the next
};

enum class BlitPath { Portable, Simd };

// SDL_BlitSurface of `from` of `source` to (toX, toY) of `target`, both clipped as SDL clips a
// blit: the source rectangle to the source, then the destination to `clip` (which the caller has
// cut to the target). `colour` is the colour and alpha modulation (white and opaque: none).
void SoftBlit(const BlitSource& source, SDL_Rect from, const BlitTarget& target, const SDL_Rect& clip,
              int toX, int toY, SDL_Color colour, BlendMode blend, BlitPath path = BlitPath::Simd);

// One row of `count` pixels, as SoftBlit draws it.
void BlitRow(const uint32_t* src, uint32_t* dst, int count, SDL_Color colour, BlendMode blend,
             BlitPath path = BlitPath::Simd);

// True when BlitPath::Simd runs SSE2 code on this build.
bool SimdBlitAvailable();

}  // namespace zg
