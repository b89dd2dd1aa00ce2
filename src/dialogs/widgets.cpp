/*
 * Draws the dialog controls straight into the dialog's picture and turns pointer events into
 * callbacks or calls on the form. Painting is const and depends on the control's own fields, so a
 * handler changes state first and the look follows at the next paint. Hover and option choice
 * involve several controls and therefore go through the form, while a scroll bar keeps its value
 * itself. Its thumb is worked out in one place for both painting and hit testing, so the two
 * agree.
 */
#include "dialogs/widgets.h"

#include <algorithm>

#include "dialogs/dialog_form.h"

namespace zg {

namespace {

constexpr uint32_t kEtchDark = 0xFF404080;
constexpr uint32_t kEtchLight = 0xFFE0E0FF;
constexpr uint32_t kTrack = 0xFFD8D8D8;
constexpr uint32_t kFace = 0xFFC0C0C0;
constexpr uint32_t kFaceDark = 0xFF606060;
constexpr int kOptionRadius = 7;

// A raised box: light top and left, dark bottom and right.
void RaisedBox(Picture& t, const Rect& r) {
    FillRect(t, r, kFace);
    FillRect(t, {r.x, r.y, r.w, 1}, kDialogWhite);
    FillRect(t, {r.x, r.y, 1, r.h}, kDialogWhite);
    // Drawn after the light edges, so the dark ones win the two corners they share.
    FillRect(t, {r.x, r.Bottom() - 1, r.w, 1}, kFaceDark);
    FillRect(t, {r.Right() - 1, r.y, 1, r.h}, kFaceDark);
}

// A small filled triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) in the middle of `r`.
void Arrow(Picture& t, const Rect& r, int dir, uint32_t colour) {
    const int cx = r.x + r.w / 2;
    const int cy = r.y + r.h / 2;
    for (int i = 0; i < 4; ++i) {
        const int half = i;
        // Offset of row or column i from the centre, where i also sets the half width (1, 3, 5, 7
        // pixels). Up and left run from -2 to 1, down and right from 1 to -2, so the one-pixel tip
        // leads.
        const int at = (dir == 0 || dir == 2) ? -2 + i : 1 - i;
        if (dir <= 1) {
            FillRect(t, {cx - half, cy + at, 2 * half + 1, 1}, colour);
        } else {
            FillRect(t, {cx + at, cy - half, 1, 2 * half + 1}, colour);
        }
    }
}

}  // namespace

void Label::Paint(Picture& target, DialogFonts& fonts) const {
    // A copy, so the hover look never sticks to the label's own style.
    TextStyle s = style;
    if (hovered) {
        s.underline = true;
        s.italic = true;
    }
    fonts.DrawBlock(target, text, rect, s, align);
}

void Label::OnPointerMove(DialogForm& form, int, int) {
    if (link) form.SetLinkHover(this);
}

void Label::OnPointerDown(DialogForm&, int, int, int) {
    if (onClick) onClick();
}

void Frame::Paint(Picture& target, DialogFonts& fonts) const {
    const auto [tw, th] = fonts.Measure(caption, style);
    const int lineY = rect.y + th / 2;
    // The box starts at half the caption's height but keeps the bottom of `rect`: with a caption
    // 16 high the line lies 8 down and the box is 8 shorter.
    const Rect box{rect.x, lineY, rect.w, rect.h - (lineY - rect.y)};
    // An etched line: a dark one with a light one just inside and below it.
    OutlineRect(target, {box.x + 1, box.y + 1, box.w - 1, box.h - 1}, kEtchLight);
    OutlineRect(target, {box.x, box.y, box.w - 1, box.h - 1}, kEtchDark);
    if (caption.empty()) return;
    // The caption interrupts the top line; the background shows through its gap.
    const uint32_t behind =
        target.At(std::clamp(rect.x + 2, 0, target.width - 1), std::clamp(lineY + 3, 0, target.height - 1));
    // Two pixels high to cover both the dark and the light line. The gap leaves 3 pixels on each
    // side of the caption, which starts at 11.
    FillRect(target, {rect.x + 8, lineY, tw + 6, 2}, behind);
    fonts.DrawLine(target, caption, rect.x + 11, rect.y, style);
}

void OptionButton::Paint(Picture& target, DialogFonts& fonts) const {
    // At least 16 pixels, so the circle fits beside a small font; a lower caption is centred in
    // that height.
    const int lineH = std::max(fonts.LineHeight(style), 2 * kOptionRadius + 2);
    const int cx = rect.x + kOptionRadius;
    const int cy = rect.y + lineH / 2;
    FillCircle(target, cx, cy, static_cast<float>(kOptionRadius), kFaceDark);
    FillCircle(target, cx, cy, static_cast<float>(kOptionRadius) - 1.5f, kDialogWhite);
    if (selected) FillCircle(target, cx, cy, 3.0f, kDialogBlack);
    const int textH = fonts.LineHeight(style);
    fonts.DrawLine(target, caption, rect.x + 2 * kOptionRadius + 7, rect.y + (lineH - textH) / 2, style);
}

void OptionButton::OnPointerDown(DialogForm& form, int, int, int) {
    // The choice comes first, so `onChoose` already finds the new selection. It also runs when the
    // button was selected before.
    form.Choose(*this);
    if (onChoose) onChoose();
}

void PictureBox::Paint(Picture& target, DialogFonts&) const {
    FillRect(target, rect, background);
    if (!picture) return;
    if (stretch) {
        DrawPictureStretched(target, *picture, rect);
    } else {
        DrawPictureClipped(target, *picture, scrollX, scrollY, rect);
    }
}

void PictureBox::OnPointerDown(DialogForm&, int x, int y, int) {
    if (onPress) onPress(x - rect.x + scrollX, y - rect.y + scrollY);
}

// Maps the value onto the track between the arrows. A vertical bar 16 wide and 200 high has
// 16-pixel arrows and a 168-pixel track, so the thumb can travel 152; value 5 of 10 puts it at 16
// + 76 = 92. A maximum of 0 leaves it at the start and avoids dividing by zero.
Rect ScrollBar::Thumb() const {
    const int arrow = vertical ? rect.w : rect.h;
    const int track = (vertical ? rect.h : rect.w) - 2 * arrow;
    const int size = std::min(arrow, track);
    const int travel = std::max(track - size, 0);
    const int at = arrow + (maximum > 0 ? travel * value / maximum : 0);
    return vertical ? Rect{rect.x, rect.y + at, rect.w, size} : Rect{rect.x + at, rect.y, size, rect.h};
}

void ScrollBar::Paint(Picture& target, DialogFonts&) const {
    FillRect(target, rect, kTrack);
    const int arrow = vertical ? rect.w : rect.h;
    const Rect first = vertical ? Rect{rect.x, rect.y, rect.w, arrow} : Rect{rect.x, rect.y, arrow, rect.h};
    const Rect last = vertical ? Rect{rect.x, rect.Bottom() - arrow, rect.w, arrow}
                               : Rect{rect.Right() - arrow, rect.y, arrow, rect.h};
    RaisedBox(target, first);
    RaisedBox(target, last);
    const uint32_t ink = enabled ? kDialogBlack : 0xFF909090;
    Arrow(target, first, vertical ? 0 : 2, ink);
    Arrow(target, last, vertical ? 1 : 3, ink);
    if (enabled) RaisedBox(target, Thumb());
}

void ScrollBar::SetValue(int v) {
    // The inner max keeps the clamp's bounds in order should `maximum` be negative.
    v = std::clamp(v, 0, std::max(maximum, 0));
    if (v == value) return;
    // Stored before the callback, which may thus read `value` or set the same value again without
    // recursing.
    value = v;
    if (onChange) onChange(value);
}

// Tests the arrows before the track, and a press on the thumb itself moves nothing. With the thumb
// at 92 to 107, a press at 60 pages back and one at 150 pages forward.
void ScrollBar::OnPointerDown(DialogForm& form, int x, int y, int) {
    if (!enabled) return;
    const int arrow = vertical ? rect.w : rect.h;
    const int along = vertical ? y - rect.y : x - rect.x;
    const int length = vertical ? rect.h : rect.w;
    const Rect thumb = Thumb();
    const int thumbStart = vertical ? thumb.y - rect.y : thumb.x - rect.x;
    if (along < arrow) {
        SetValue(value - 1);
    } else if (along >= length - arrow) {
        SetValue(value + 1);
    } else if (along < thumbStart) {
        SetValue(value - largeChange);
    } else if (along >= thumbStart + (vertical ? thumb.h : thumb.w)) {
        SetValue(value + largeChange);
    }
    form.Invalidate();
}

}  // namespace zg
