// A copy of one frame's pixels, cut out of an object's picture (GetFrameAsObject): the
// character composer reads frames pixel by pixel through it.
#pragma once
#include <cstdint>

#include "platform/picture.h"

namespace zg {

class BitmapObject {
  public:
    // The value GetPixelRGB gives outside the bitmap (the GDI "invalid colour").
    static constexpr uint32_t kInvalidPixel = 0xFFFFFFFF;

    int16_t width = 0;
    int16_t height = 0;

    // Makes a `width` x `height` bitmap and copies into it the rectangle of `source` whose
    // top-left corner is (textureX, textureY). Parts of the rectangle outside the source (or a
    // null source) stay black.
    void GenerateBitmap(const Picture* source, int16_t width, int16_t height, int32_t textureX,
                        int32_t textureY);
    // The pixel's colour as 0xRRGGBB; kInvalidPixel outside the bitmap.
    uint32_t GetPixelRGB(int x, int y) const;
    // The pixels (0xAARRGGBB, as in the source picture).
    const Picture& GetHandle() const { return m_bits; }
    // Kept for the interface: always 0.
    int GetRed() const { return 0; }
    int GetGreen() const { return 0; }
    int GetBlue() const { return 0; }

  private:
    Picture m_bits;
};

}  // namespace zg
