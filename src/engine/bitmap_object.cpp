/*
 * Cuts a rectangle out of a picture into a bitmap of its own and reads its colours with bounds
 * checks.
 */
#include "engine/bitmap_object.h"

namespace zg {

void BitmapObject::GenerateBitmap(const Picture* source, int16_t widthValue, int16_t heightValue,
                                  int32_t textureX, int32_t textureY) {
    // Negative sizes become 0 before the multiplication below, where a negative value cast to
    // size_t would be huge.
    width = widthValue < 0 ? int16_t{0} : widthValue;
    height = heightValue < 0 ? int16_t{0} : heightValue;
    m_bits = Picture{};
    m_bits.width = width;
    m_bits.height = height;
    m_bits.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    if (source == nullptr) return;
    m_bits.hasAlpha = source->hasAlpha;
    for (int y = 0; y < height; ++y) {
        // The sum is made in 64 bits so that a large textureY cannot overflow before the range
        // check.
        const int64_t sy = static_cast<int64_t>(textureY) + y;
        if (sy < 0 || sy >= source->height) continue;
        for (int x = 0; x < width; ++x) {
            const int64_t sx = static_cast<int64_t>(textureX) + x;
            if (sx < 0 || sx >= source->width) continue;
            m_bits.At(x, y) = source->At(static_cast<int>(sx), static_cast<int>(sy));
        }
    }
}

uint32_t BitmapObject::GetPixelRGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_bits.width || y >= m_bits.height) return kInvalidPixel;
    // Dropping alpha keeps each real pixel at or below 0xFFFFFF, so none can equal kInvalidPixel.
    return m_bits.At(x, y) & 0xFFFFFFu;
}

}  // namespace zg
