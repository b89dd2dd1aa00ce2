// The note that follows F12: "Picture saved" and the file's name on a cream card in the game's
// look, at the foot of the screen for a few seconds, fading out at the end. The saved picture
// itself never shows it: the screenshot is read before the note is first drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw_device.h"
#include "platform/picture.h"

namespace zg {

class ScreenshotNote {
  public:
    static constexpr uint32_t kShownMs = 3000;
    static constexpr uint32_t kFadeMs = 500;
    static constexpr int kWidth = 440, kHeight = 74;
    static constexpr int kLeft = (800 - kWidth) / 2, kTop = 600 - kHeight - 14;

    // How long a note for the grown-up about a problem stays: long enough to be read.
    static constexpr uint32_t kProblemShownMs = 8000;

    // The card for a picture saved as `fileName` (its folder's name and its own are shown).
    static Picture MakeCard(const std::string& fileName);
    // A card with a title and a smaller line under it.
    static Picture MakeTextCard(const std::string& title, const std::string& detail);

    // Shows the note for `fileName` from `nowMs` on, in place of one still shown.
    void Show(const std::string& fileName, uint32_t nowMs);
    // Shows a note for the grown-up (a save that failed) for kProblemShownMs.
    void ShowText(const std::string& title, const std::string& detail, uint32_t nowMs);
    // Whether it is still to be drawn at `nowMs`.
    bool Shown(uint32_t nowMs) const { return m_shown && nowMs - m_shownAt < m_shownMs; }
    // Draws it over the frame while it is shown (inside a scene); false when there is nothing to draw.
    bool Draw(DrawDevice& device, uint32_t nowMs);

  private:
    Picture m_card;
    std::shared_ptr<Texture> m_texture;
    uint32_t m_shownAt = 0;
    uint32_t m_shownMs = kShownMs;
    bool m_shown = false;
};

}  // namespace zg
