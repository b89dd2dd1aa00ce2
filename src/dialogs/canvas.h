// Drawing on a dialog's picture: the CPU operations the dialog look is made of (filled
// rectangles, lines, the bevelled border, pictures laid over with their transparency, a picture
// stretched into a box). Pixels are 0xAARRGGBB; everything clips at the picture's edges.
#pragma once
#include <cstdint>

#include "platform/picture.h"

namespace zg {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
};

// Colours of the dialog look, as 0xAARRGGBB.
inline constexpr uint32_t kDialogLightBlue = 0xFF8080FF;  // red 128, green 128, blue 255
inline constexpr uint32_t kDialogBlack = 0xFF000000;
inline constexpr uint32_t kDialogYellow = 0xFFFFFF00;
inline constexpr uint32_t kDialogLightYellow = 0xFFFFFF80;
inline constexpr uint32_t kDialogWhite = 0xFFFFFFFF;
inline constexpr uint32_t kMaskGrey = 0xFF000000u | kTransparentColour;

// A picture of `w` x `h` filled with `argb`.
Picture MakePicture(int w, int h, uint32_t argb);

void FillRect(Picture& target, const Rect& r, uint32_t argb);
// A one-pixel rectangle outline.
void OutlineRect(Picture& target, const Rect& r, uint32_t argb);
// A line of `width` pixels between two points (pixel centres), squares stamped along it.
void DrawLine(Picture& target, int x1, int y1, int x2, int y2, uint32_t argb, int width = 1);
// A disc of radius `r` centred on (cx + 0.5, cy + 0.5), edge pixels blended by coverage.
void FillCircle(Picture& target, int cx, int cy, float r, uint32_t argb);

// Blends `src` over `target` at (x, y): the picture's own alpha counts, and pixels of the
// grey colour key are left out, as the game's pictures mark their transparent parts.
void DrawPicture(Picture& target, const Picture& src, int x, int y);
// The whole of `src` scaled into `box` (nearest pixel), as a picture box stretches its picture.
void DrawPictureStretched(Picture& target, const Picture& src, const Rect& box);
// Part of `src` (from `srcX`, `srcY`) copied into `box` at full size, opaque: a scrolled view.
void DrawPictureClipped(Picture& target, const Picture& src, int srcX, int srcY, const Rect& box);

// The dialog border: 16 lines making a raised bevel four pixels wide. On the top and left edges
// the outer three lines are grey (192, 192, 192) and the innermost light grey (224, 224, 224);
// on the bottom and right edges the outer three are dark grey (64, 64, 64) and the innermost
// grey (128, 128, 128). The light and dark sides meet in a mitre.
void LoadBorders(Picture& target);

}  // namespace zg
