/*
 * Shows a short note on the screen that fades out by itself. Show and ShowText paint the card into
 * a picture and start its time; Draw, called for each frame, turns the card into a texture when
 * first needed and returns whether it drew anything. A new note replaces the one still showing.
 */
#include "app/screenshot_note.h"

#include <algorithm>
#include <filesystem>

#include "dialogs/canvas.h"
#include "dialogs/dialog_text.h"
#include "platform/catalog.h"

namespace zg {

namespace {

// The colours of the game's notes (the locked door's note on the intro).
constexpr uint32_t kCream = 0xFFFFFBE0;
constexpr uint32_t kInk = 0xFF2A2050;
constexpr int kBorder = 4;
constexpr int kRadius = 18;

// Two crossing bars leave the four corner squares open, and a circle fills each. The right and
// lower centres are one pixel further in because the last pixel is x + w - 1: with width 100 and
// radius 18 they lie at 18 and 81. The radius must not exceed half the shorter side.
void FillRoundedRect(Picture& target, const Rect& r, int radius, uint32_t argb) {
    FillRect(target, {r.x + radius, r.y, r.w - 2 * radius, r.h}, argb);
    FillRect(target, {r.x, r.y + radius, r.w, r.h - 2 * radius}, argb);
    const auto rr = static_cast<float>(radius);
    for (const auto& [cx, cy] :
         {std::pair{r.x + radius, r.y + radius}, std::pair{r.x + r.w - radius - 1, r.y + radius},
          std::pair{r.x + radius, r.y + r.h - radius - 1},
          std::pair{r.x + r.w - radius - 1, r.y + r.h - radius - 1}}) {
        FillCircle(target, cx, cy, rr, argb);
    }
}

}  // namespace

Picture ScreenshotNote::MakeCard(const std::string& fileName) {
    // The folder's own name and the file's: where to look, without the whole path.
    const std::filesystem::path path(fileName);
    const std::string folder = path.parent_path().filename().string();
    // "game/shots/one.bmp" becomes "shots/one.bmp"; a bare file name has no folder and stands
    // alone.
    return MakeTextCard(Tr("Picture saved"), (folder.empty() ? "" : folder + "/") + path.filename().string());
}

Picture ScreenshotNote::MakeTextCard(const std::string& title, const std::string& detail) {
    Picture card = MakePicture(kWidth, kHeight, 0x00000000);
    card.hasAlpha = true;
    FillRoundedRect(card, {0, 0, kWidth, kHeight}, kRadius, kInk);
    // The inner radius is 18 - 4 = 14, so inner and outer corners share a centre and the border
    // stays equally wide round the bend.
    FillRoundedRect(card, {kBorder, kBorder, kWidth - 2 * kBorder, kHeight - 2 * kBorder}, kRadius - kBorder,
                    kCream);
    // Static, so the fonts are set up once and shared by all cards.
    static DialogFonts fonts;
    TextStyle titleStyle{.points = 17, .bold = true, .colour = kInk};
    TextStyle detailStyle{.points = 11, .bold = false, .colour = kInk};
    fonts.DrawBlock(card, title, {12, 8, kWidth - 24, 30}, titleStyle, TextAlign::Centre);
    fonts.DrawBlock(card, detail, {12, 40, kWidth - 24, 24}, detailStyle, TextAlign::Centre);
    return card;
}

void ScreenshotNote::Show(const std::string& fileName, uint32_t nowMs) {
    m_card = MakeCard(fileName);
    // Without this, Draw would go on showing the previous card's texture.
    m_texture.reset();
    m_shownAt = nowMs;
    m_shownMs = kShownMs;
    m_shown = true;
}

void ScreenshotNote::ShowText(const std::string& title, const std::string& detail, uint32_t nowMs) {
    m_card = MakeTextCard(title, detail);
    m_texture.reset();
    m_shownAt = nowMs;
    m_shownMs = kProblemShownMs;
    m_shown = true;
}

bool ScreenshotNote::Draw(DrawDevice& device, uint32_t nowMs) {
    if (!m_shown) return false;
    // Unsigned subtraction stays right when the millisecond counter wraps: shown at 0xFFFFFFF0 and
    // drawn at 0x10 gives an age of 32. Both times must come from the same clock.
    const uint32_t age = nowMs - m_shownAt;
    if (age >= m_shownMs) {
        m_shown = false;
        m_texture.reset();
        return false;
    }
    if (!m_texture) m_texture = device.CreateTexture(m_card);
    // The note stays active after a failed creation, so the next frame tries again until its time
    // is up.
    if (!m_texture) return false;
    const uint32_t left = m_shownMs - age;
    // Opaque until the last kFadeMs, then falling in a straight line: with half of that time left,
    // alpha is 127.
    const uint32_t alpha = left >= kFadeMs ? 255 : 255 * left / kFadeMs;
    const uint32_t colour = (alpha << 24) | 0xFFFFFF;
    const auto l = static_cast<float>(kLeft), t = static_cast<float>(kTop);
    const auto r = static_cast<float>(kLeft + kWidth), b = static_cast<float>(kTop + kHeight);
    const ScreenVertex quad[4] = {{l, b, 0, 1, colour, 0, 1},
                                  {l, t, 0, 1, colour, 0, 0},
                                  {r, b, 0, 1, colour, 1, 1},
                                  {r, t, 0, 1, colour, 1, 0}};
    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(m_texture);
    device.DrawTriangleStrip(quad, 4);
    return true;
}

}  // namespace zg
