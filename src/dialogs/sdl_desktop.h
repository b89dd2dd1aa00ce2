// The dialogs' windows on SDL: one borderless window per dialog, following it (place, shown,
// picture), and the mascot's window cut to its shape by the grey colour key where the window
// system can shape windows (a plain borderless window where it cannot).
#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_form.h"
#include "dialogs/dialog_text.h"

namespace zg {

class SdlDesktop final : public Desktop {
  public:
    // Starts SDL's video subsystem. Null with the reason in `error` where there is no screen to
    // show windows on (no display, or SDL's "dummy" and "offscreen" drivers).
    static std::unique_ptr<SdlDesktop> Create(std::string* error = nullptr);
    ~SdlDesktop() override;
    SdlDesktop(const SdlDesktop&) = delete;
    SdlDesktop& operator=(const SdlDesktop&) = delete;

    void Minimize(DialogForm& form) override;
    // A short chime through the sound card (SDL has no way to ring the desktop bell).
    void Beep() override;
    // Through SDL_OpenURL, and only for the addresses IsOpenableUrl accepts.
    bool OpenUrl(const std::string& url) override;
    Rect Screen() const override;
    void Sync() override;
    void DeliverEvents(int waitMs) override;

    // The program was asked to end (a signal, the session closing).
    std::function<void()> onQuit;
    // False when a dialog that wanted a shaped window got a plain one.
    bool ShapesWork() const { return m_shapesWork; }

  private:
    struct Win;
    SdlDesktop() = default;
    Win* Find(Uint32 windowId);
    Win* WindowOf(const DialogForm& form);
    bool Open(DialogForm& form);
    void Present(Win& win);
    void Close(Win& win);

    std::vector<std::unique_ptr<Win>> m_windows;
    DialogFonts m_fonts;
    SDL_AudioDeviceID m_audio = 0;
    bool m_shapesWork = true;
};

}  // namespace zg
