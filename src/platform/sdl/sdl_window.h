// The game window on SDL: "Zindle's Genius 1.0", 800 x 600, with the renderer that the drawing
// device draws through.
#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/renderer_choice.h"
#include "platform/window.h"

namespace zg {

inline constexpr const char* kGameWindowCaption = "Zindle's Genius 1.0";

enum class WindowMode {
    Borderless,  // no border, 800 x 600 at the top-left corner of the desktop
    FullScreen,  // the whole desktop; the 800 x 600 image scaled with its aspect ratio kept
    Windowed,    // an ordinary decorated window, 800 x 600, centred, resizable
};

class SdlWindow final : public Window {
  public:
    // Starts SDL's video subsystem and creates the window, hidden, with its renderer, as
    // CreateGameRenderer chooses it (SDL's choice, the software renderer in place of OpenGL on a
    // software rasterizer; SDL_RENDER_DRIVER picks one by name).
    // Null with the reason in `error` when there is no display or no renderer.
    static std::unique_ptr<SdlWindow> Create(WindowMode mode, std::string* error = nullptr);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Pointer positions are in the 800 x 600 image (the renderer's logical size, which the
    // drawing device sets, maps them). A press outside the image (on the bars beside a scaled
    // image) is dropped; a move there is held at the image's edge. Escape, Enter, Backspace
    // and Tab come as 27, 13, 8 and 9; typed characters as their code (those above 255 are
    // dropped). Focus lost and gained in the same batch cancel out: they are what a message
    // box does, not the user leaving the game. Events of other windows are dropped.
    void PollEvents(std::vector<WindowEvent>& out) override;
    // Waits for the next event without taking it: PollEvents delivers it.
    void WaitEvent(int timeoutMs) override;
    void ShowSystemPointer(bool show) override;
    void SetVisible(bool visible) override;

    void SetMode(WindowMode mode);
    WindowMode Mode() const { return m_mode; }
    // Full screen <-> an ordinary window (F11, Alt+Enter). The window comes back where it was.
    void ToggleFullScreen();

    // Where the ordinary window is on the desktop (outer position, inner size).
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The window's place while it is an ordinary window, or the last one it had.
    std::optional<Place> WindowPlace() const;
    // The place an ordinary window takes, kept when it lies on a display; else ignored.
    void SetWindowPlace(const Place& place);

    // Whole multiples of 800 x 600 only (with wider bars), or as large as fits. The 4:3 shape
    // is kept either way.
    void SetIntegerScaling(bool on);
    // The screen saver stays off while `hold` (a puzzle running), and may come otherwise.
    void HoldOffScreenSaver(bool hold);

    SDL_Window* Handle() const { return m_window; }
    // Owned by the window: destroy the drawing device first.
    SDL_Renderer* Renderer() const { return m_renderer; }
    // How the renderer was chosen, and the log line naming it and why.
    RendererOrigin Origin() const { return m_rendererOrigin; }
    const std::string& RendererNote() const { return m_rendererNote; }
    // True when each present waits for the display's refresh: vsync asked for (SDL_RENDER_VSYNC=1)
    // and granted by the renderer.
    bool PresentWaitsForRefresh() const;

  private:
    SdlWindow() = default;
    void Map(const SDL_Event& e, std::vector<WindowEvent>& out) const;

    void RememberWindowPlace();

    SDL_Window* m_window = nullptr;
    std::optional<Place> m_windowPlace;
    bool m_screenSaverHeld = true;
    SDL_Renderer* m_renderer = nullptr;
    Uint32 m_windowId = 0;
    WindowMode m_mode = WindowMode::Borderless;
    RendererOrigin m_rendererOrigin = RendererOrigin::SdlChoice;
    std::string m_rendererNote;
};

}  // namespace zg
