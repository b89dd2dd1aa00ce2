// Message boxes through SDL. Where SDL cannot show one (no display), the text goes to standard
// error and a question is answered No, so that nothing waits for a box nobody sees.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/dialogs.h"

namespace zg {

class SdlDialogs final : public Dialogs {
  public:
    // Boxes are shown over `parent` when it is given (so a full-screen game keeps them in front).
    explicit SdlDialogs(SDL_Window* parent = nullptr) : m_parent(parent) {}
    void SetParent(SDL_Window* parent) { m_parent = parent; }

    // An OK button; Enter and Escape both close it.
    void MessageBox(const std::string& text, const std::string& title, BoxIcon icon) override;
    // Yes and No buttons, Yes on the left; Enter answers Yes, Escape or closing the box No.
    bool AskYesNo(const std::string& text, const std::string& title) override;

  private:
    // The pressed button's id; -1 when the box was closed, -2 when it could not be shown.
    int Show(const std::string& text, const std::string& title, Uint32 flags,
             const SDL_MessageBoxButtonData* buttons, int buttonCount);

    SDL_Window* m_parent;
};

// The game's texts are bytes in the Windows Western code page; SDL wants UTF-8. Text that is
// already valid UTF-8 (file names read from this system) passes unchanged.
std::string CodePageToUtf8(const std::string& text);

}  // namespace zg
