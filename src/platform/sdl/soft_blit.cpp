#include "platform/sdl/soft_blit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZG_BLIT_SSE2 1
#endif

namespace zg {

namespace {

// x / 255, truncated, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline bool Unmodulated(SDL_Color c) {
    return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
}

// SDL's shifting blend for unmodulated blended copies.
inline uint32_t ShiftBlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t keep = 255 - a;
    uint32_t out = (((a * 255) >> 8) + (((d >> 24) * keep) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= (((sc * a) >> 8) + ((dc * keep) >> 8)) << shift;
    }
    return out;
}

// SDL's exact arithmetic for modulated copies and for every additive and opaque copy.
inline uint32_t ModulatedPixel(uint32_t s, uint32_t d, SDL_Color m, BlendMode blend) {
    const uint32_t a = Div255((s >> 24) * m.a);
    uint32_t c[3] = {Div255(((s >> 16) & 0xFF) * m.r), Div255(((s >> 8) & 0xFF) * m.g),
                     Div255((s & 0xFF) * m.b)};
    if (blend == BlendMode::Opaque) return (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
    for (uint32_t& v : c) v = Div255(v * a);
    const uint32_t dc[3] = {(d >> 16) & 0xFF, (d >> 8) & 0xFF, d & 0xFF};
    uint32_t da = d >> 24;
    if (blend == BlendMode::Additive) {
        for (int i = 0; i < 3; ++i) c[i] = std::min(255u, c[i] + dc[i]);
    } else {
        for (int i = 0; i < 3; ++i) c[i] += Div255(dc[i] * (255 - a));
        da = a + Div255(da * (255 - a));
    }
    return (da << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
}

void RowPortable(const uint32_t* src, uint32_t* dst, int count, SDL_Color colour, BlendMode blend) {
    if (blend == BlendMode::Alpha && Unmodulated(colour)) {
        for (int i = 0; i < count; ++i) dst[i] = ShiftBlendPixel(src[i], dst[i]);
    } else if (blend == BlendMode::Opaque && Unmodulated(colour)) {
        std::copy(src, src + count, dst);
    } else {
        for (int i = 0; i < count; ++i) dst[i] = ModulatedPixel(src[i], dst[i], colour, blend);
    }
}

#if ZG_BLIT_SSE2

// Eight 16-bit lanes: two pixels of four channels each (B, G, R, A in memory order).
inline __m128i Div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in its four lanes.
inline __m128i SpreadAlpha(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Channel lanes that are alpha: all ones there.
inline __m128i AlphaLanes() {
    return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
}

// Two pixels of the unmodulated shifting blend (without its special cases for 0 and 255).
inline __m128i ShiftBlendHalf(__m128i s, __m128i d) {
    const __m128i alphaLanes = AlphaLanes();
    const __m128i a = SpreadAlpha(s);
    const __m128i factor =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, factor), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
}

// Two pixels of the exact modulated arithmetic; `mod` holds the modulation of each lane.
inline __m128i ModulatedHalf(__m128i s, __m128i d, __m128i mod, BlendMode blend) {
    const __m128i alphaLanes = AlphaLanes();
    const __m128i sm = Div255x8(_mm_mullo_epi16(s, mod));
    if (blend == BlendMode::Opaque) return sm;
    const __m128i a = SpreadAlpha(sm);
    if (blend == BlendMode::Additive) {
        // Premultiplied colour, and nothing added to the target's alpha.
        const __m128i colourOnly = _mm_andnot_si128(alphaLanes, a);
        return Div255x8(_mm_mullo_epi16(sm, colourOnly));  // added with saturation by the caller
    }
    // The alpha lane keeps a (a * 255 / 255), the colour lanes are premultiplied.
    const __m128i factor =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i premultiplied = Div255x8(_mm_mullo_epi16(sm, factor));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(premultiplied, Div255x8(_mm_mullo_epi16(d, keep)));
}

// Four pixels at `src` and `dst`.
inline void Group(const uint32_t* src, uint32_t* dst, bool shiftBlend, __m128i mod, BlendMode blend) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    // Clear source pixels leave a blended or added target as it is (exactly, in every formula),
    // and the soft edges of particles are mostly clear.
    if (blend != BlendMode::Opaque && _mm_movemask_epi8(clear) == 0xFFFF) return;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    __m128i out;
    if (shiftBlend) {
        out = _mm_packus_epi16(ShiftBlendHalf(sLo, dLo), ShiftBlendHalf(sHi, dHi));
        // The target where the source is clear, the source where it is opaque.
        const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
        const __m128i blended = _mm_andnot_si128(_mm_or_si128(clear, opaque), out);
        out = _mm_or_si128(blended, _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s)));
    } else {
        out = _mm_packus_epi16(ModulatedHalf(sLo, dLo, mod, blend), ModulatedHalf(sHi, dHi, mod, blend));
        if (blend == BlendMode::Additive) out = _mm_adds_epu8(out, d);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
}

void RowSse2(const uint32_t* src, uint32_t* dst, int count, SDL_Color colour, BlendMode blend) {
    const bool shiftBlend = blend == BlendMode::Alpha && Unmodulated(colour);
    const __m128i mod =
        _mm_set_epi16(colour.a, colour.r, colour.g, colour.b, colour.a, colour.r, colour.g, colour.b);
    int i = 0;
    for (; i + 4 <= count; i += 4) Group(src + i, dst + i, shiftBlend, mod, blend);
    if (i == count) return;
    // The last one to three pixels as a group of four: particles are narrow, so these are many.
    // The spare source pixels are clear and the spare target pixels are not stored.
    uint32_t s[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
    std::copy(src + i, src + count, s);
    std::copy(dst + i, dst + count, d);
    Group(s, d, shiftBlend, mod, blend);
    std::copy(d, d + (count - i), dst + i);
}

#endif

}  // namespace

bool SimdBlitAvailable() {
#if ZG_BLIT_SSE2
    return true;
#else
    return false;
#endif
}

void BlitRow(const uint32_t* src, uint32_t* dst, int count, SDL_Color colour, BlendMode blend,
             BlitPath path) {
    if (count <= 0) return;
#if ZG_BLIT_SSE2
    if (path == BlitPath::Simd) {
        RowSse2(src, dst, count, colour, blend);
        return;
    }
#endif
    (void)path;
    RowPortable(src, dst, count, colour, blend);
}

void SoftBlit(const BlitSource& source, SDL_Rect from, const BlitTarget& target, const SDL_Rect& clip,
              int toX, int toY, SDL_Color colour, BlendMode blend, BlitPath path) {
    if (!source.pixels || !target.pixels) return;
    // A clear colour blends or adds nothing.
    if (colour.a == 0 && blend != BlendMode::Opaque) return;
    // The source rectangle cut to the source; the destination moves with its cut edges.
    if (from.x < 0) {
        from.w += from.x;
        toX -= from.x;
        from.x = 0;
    }
    if (from.y < 0) {
        from.h += from.y;
        toY -= from.y;
        from.y = 0;
    }
    from.w = std::min(from.w, source.width - from.x);
    from.h = std::min(from.h, source.height - from.y);
    // Then the destination cut to the clip, within the target.
    const int clipLeft = std::max(clip.x, 0), clipTop = std::max(clip.y, 0);
    const int clipRight = std::min(clip.x + clip.w, target.width),
              clipBottom = std::min(clip.y + clip.h, target.height);
    if (toX < clipLeft) {
        from.x += clipLeft - toX;
        from.w -= clipLeft - toX;
        toX = clipLeft;
    }
    if (toY < clipTop) {
        from.y += clipTop - toY;
        from.h -= clipTop - toY;
        toY = clipTop;
    }
    const int w = std::min(from.w, clipRight - toX), h = std::min(from.h, clipBottom - toY);
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        const uint32_t* src = source.pixels + static_cast<ptrdiff_t>(from.y + row) * source.pitch + from.x;
        uint32_t* dst = target.pixels + static_cast<ptrdiff_t>(toY + row) * target.pitch + toX;
        BlitRow(src, dst, w, colour, blend, path);
    }
}

}  // namespace zg
