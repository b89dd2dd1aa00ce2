#include "platform/sdl/sdl_window.h"

#include <algorithm>

#include "platform/sdl/sdl_draw_device.h"

namespace zg {

namespace {

Uint32 ModeFlags(WindowMode mode) {
    switch (mode) {
        case WindowMode::Borderless:
            return SDL_WINDOW_BORDERLESS;
        case WindowMode::FullScreen:
            return SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
        case WindowMode::Windowed:
            return SDL_WINDOW_RESIZABLE;
    }
    return 0;
}

// The display the pointer is on: the game comes up where the player is looking.
int DisplayUnderPointer() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    const SDL_Point p{x, y};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&p, &r)) return i;
    }
    return 0;
}

int ModePosition(WindowMode mode, int display) {
    if (mode == WindowMode::Windowed) return static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    return static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(display));
}

void PlaceAtDisplayCorner(SDL_Window* window, int display) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(display, &r) == 0) SDL_SetWindowPosition(window, r.x, r.y);
}

// Full screen on X11 is a request to the window manager; with none (a kiosk, a bare X session)
// nobody resizes the window, while SDL already draws and maps the pointer for the whole display:
// the picture came out cropped and the pointer beside its image. Covering the display with the
// window itself first makes both hold with or without a window manager.
void CoverDisplay(SDL_Window* window, int display) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(display, &r) != 0) return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowSize(window, r.w, r.h);
    SDL_SetWindowPosition(window, r.x, r.y);
}

// Decodes UTF-8 text into code points; malformed bytes are skipped.
template <typename Emit>
void ForEachCodePoint(const char* text, Emit emit) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int extra = 0;
        uint32_t cp = *p;
        if (cp >= 0xF0) {
            extra = 3, cp &= 0x07;
        } else if (cp >= 0xE0) {
            extra = 2, cp &= 0x0F;
        } else if (cp >= 0xC0) {
            extra = 1, cp &= 0x1F;
        } else if (cp >= 0x80) {
            ++p;  // a stray continuation byte
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (ok) emit(cp);
    }
}

int KeyCode(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
            return 27;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        default:
            return 0;  // printable keys arrive as text
    }
}

// The desktop keys; None for every other key.
Shortcut ShortcutOf(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    switch (key.sym) {
        case SDLK_F11:
            return Shortcut::ToggleFullScreen;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return alt ? Shortcut::ToggleFullScreen : Shortcut::None;
        case SDLK_F12:
            return Shortcut::Screenshot;
        case SDLK_AUDIOMUTE:
        case SDLK_MUTE:
            return Shortcut::Mute;
        case SDLK_m:
            return (alt || ctrl) ? Shortcut::None : Shortcut::Mute;
        case SDLK_q:
            return (alt && ctrl) ? Shortcut::ParentGesture : Shortcut::None;
        default:
            return Shortcut::None;
    }
}

// Removes each Deactivate that a later Activate of the same batch undoes, with that Activate.
void CancelFocusBounces(std::vector<WindowEvent>& out, size_t first) {
    size_t write = first;
    std::vector<size_t> lost;  // kept Deactivates not yet undone, by position
    for (size_t read = first; read < out.size(); ++read) {
        const WindowEvent e = out[read];
        if (e.kind == WindowEvent::Kind::Activate && !lost.empty()) {
            const size_t p = lost.back();
            lost.pop_back();
            std::copy(out.begin() + static_cast<std::ptrdiff_t>(p + 1),
                      out.begin() + static_cast<std::ptrdiff_t>(write),
                      out.begin() + static_cast<std::ptrdiff_t>(p));
            --write;
            continue;
        }
        if (e.kind == WindowEvent::Kind::Deactivate) lost.push_back(write);
        out[write++] = e;
    }
    out.resize(write);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(WindowMode mode, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("video: ") + SDL_GetError();
        return nullptr;
    }
    PreferDirectWindowSurfaces();
    // A message box takes the focus; a full-screen game must not vanish behind it. The
    // environment still decides when it sets the hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0", SDL_HINT_DEFAULT);
    // The close button is the game's to answer (the parent lock may refuse it).
    SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_DEFAULT);

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    const int display = DisplayUnderPointer();
    // Full screen is entered once the window covers the display (see CoverDisplay): it is
    // created there, so that nothing places it elsewhere when it is shown.
    SDL_Rect rect{ModePosition(mode, display), ModePosition(mode, display), kBackBufferWidth,
                  kBackBufferHeight};
    if (mode == WindowMode::FullScreen && SDL_GetDisplayBounds(display, &rect) != 0) {
        rect = {ModePosition(mode, display), ModePosition(mode, display), kBackBufferWidth,
                kBackBufferHeight};
    }
    const WindowMode created = mode == WindowMode::FullScreen ? WindowMode::Borderless : mode;
    w->m_window = SDL_CreateWindow(kGameWindowCaption, rect.x, rect.y, rect.w, rect.h,
                                   SDL_WINDOW_HIDDEN | ModeFlags(created));
    if (!w->m_window) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;  // the destructor leaves the video subsystem
    }
    w->m_windowId = SDL_GetWindowID(w->m_window);
    if (mode == WindowMode::Borderless) PlaceAtDisplayCorner(w->m_window, display);
    if (mode == WindowMode::FullScreen) SDL_SetWindowFullscreen(w->m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    GameRenderer made = CreateGameRenderer(w->m_window, error);
    if (!made.renderer) return nullptr;
    w->m_renderer = made.renderer;
    w->m_rendererOrigin = made.origin;
    w->m_rendererNote = std::move(made.note);
    // Until the device sets it, so that pointer mapping holds from the first event.
    SDL_RenderSetLogicalSize(w->m_renderer, kBackBufferWidth, kBackBufferHeight);
    w->m_mode = mode;
    return w;
}

SdlWindow::~SdlWindow() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PresentWaitsForRefresh() const {
    // SDL's software renderer on a window claims vsync whether asked or not: the flag alone
    // does not tell.
    if (!SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_FALSE)) return false;
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

void SdlWindow::SetMode(WindowMode mode) {
    if (m_mode == WindowMode::Windowed) RememberWindowPlace();
    const int display = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
    m_mode = mode;
    if (mode == WindowMode::FullScreen) {
        CoverDisplay(m_window, display);
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowBordered(m_window, mode == WindowMode::Windowed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_window, mode == WindowMode::Windowed ? SDL_TRUE : SDL_FALSE);
    if (mode == WindowMode::Windowed && m_windowPlace) {
        SDL_SetWindowSize(m_window, m_windowPlace->width, m_windowPlace->height);
        SDL_SetWindowPosition(m_window, m_windowPlace->x, m_windowPlace->y);
        return;
    }
    SDL_SetWindowSize(m_window, kBackBufferWidth, kBackBufferHeight);
    if (mode == WindowMode::Borderless) {
        PlaceAtDisplayCorner(m_window, display);
    } else {
        SDL_SetWindowPosition(m_window, ModePosition(mode, display), ModePosition(mode, display));
    }
}

void SdlWindow::ToggleFullScreen() {
    SetMode(m_mode == WindowMode::Windowed ? WindowMode::FullScreen : WindowMode::Windowed);
}

void SdlWindow::RememberWindowPlace() {
    if (m_mode != WindowMode::Windowed || !m_window) return;
    Place p;
    SDL_GetWindowPosition(m_window, &p.x, &p.y);
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    if (p.width > 0 && p.height > 0) m_windowPlace = p;
}

std::optional<SdlWindow::Place> SdlWindow::WindowPlace() const {
    if (m_mode != WindowMode::Windowed) return m_windowPlace;
    Place p;
    SDL_GetWindowPosition(m_window, &p.x, &p.y);
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    return p;
}

void SdlWindow::SetWindowPlace(const Place& place) {
    // A place on a display that is gone (a monitor unplugged) would hide the window.
    const SDL_Point centre{place.x + place.width / 2, place.y + place.height / 2};
    bool onDisplay = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&centre, &r)) onDisplay = true;
    }
    if (!onDisplay || place.width < 200 || place.height < 150) return;
    m_windowPlace = place;
    if (m_mode == WindowMode::Windowed) {
        SDL_SetWindowSize(m_window, place.width, place.height);
        SDL_SetWindowPosition(m_window, place.x, place.y);
    }
}

void SdlWindow::SetIntegerScaling(bool on) {
    SDL_RenderSetIntegerScale(m_renderer, on ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::HoldOffScreenSaver(bool hold) {
    if (hold == m_screenSaverHeld) return;
    m_screenSaverHeld = hold;
    if (hold) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlWindow::ShowSystemPointer(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::SetVisible(bool visible) {
    if (visible) {
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
    } else {
        SDL_HideWindow(m_window);
    }
}

void SdlWindow::WaitEvent(int timeoutMs) {
    SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0));
}

void SdlWindow::PollEvents(std::vector<WindowEvent>& out) {
    const size_t first = out.size();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Map(e, out);
    CancelFocusBounces(out, first);
}

void SdlWindow::Map(const SDL_Event& e, std::vector<WindowEvent>& out) const {
    using Kind = WindowEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.windowID != m_windowId) return;
            const int x = e.button.x, y = e.button.y;
            if (x < 0 || y < 0 || x >= kBackBufferWidth || y >= kBackBufferHeight) return;
            WindowEvent ev{Kind::MouseDown};
            ev.x = static_cast<float>(x);
            ev.y = static_cast<float>(y);
            ev.button = e.button.button;
            out.push_back(ev);
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.windowID != m_windowId) return;
            WindowEvent ev{Kind::MouseMove};
            ev.x = static_cast<float>(std::clamp(e.motion.x, 0, kBackBufferWidth - 1));
            ev.y = static_cast<float>(std::clamp(e.motion.y, 0, kBackBufferHeight - 1));
            out.push_back(ev);
            return;
        }
        case SDL_KEYDOWN: {
            if (e.key.windowID != m_windowId) return;
            if (const Shortcut s = ShortcutOf(e.key.keysym); s != Shortcut::None) {
                if (e.key.repeat) return;  // a held key acts once
                WindowEvent ev{Kind::KeyPress};
                ev.shortcut = s;
                out.push_back(ev);
                return;
            }
            if (const int code = KeyCode(e.key.keysym.sym)) {
                WindowEvent ev{Kind::KeyPress};
                ev.key = code;
                out.push_back(ev);
            }
            return;
        }
        case SDL_TEXTINPUT: {
            if (e.text.windowID != m_windowId) return;
            ForEachCodePoint(e.text.text, [&](uint32_t cp) {
                if (cp < 32 || cp > 255 || cp == 127) return;
                WindowEvent ev{Kind::KeyPress};
                ev.key = static_cast<int>(cp);
                out.push_back(ev);
            });
            return;
        }
        case SDL_WINDOWEVENT: {
            if (e.window.windowID != m_windowId) return;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back(WindowEvent{Kind::Activate});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.push_back(WindowEvent{Kind::Deactivate});
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back(WindowEvent{Kind::Close});
            return;
        }
        case SDL_QUIT: {
            // The last window's close button arrives as a window event first; a bare quit is
            // the session's (a signal, logging out).
            WindowEvent ev{Kind::Close};
            ev.fromSession = true;
            out.push_back(ev);
            return;
        }
        default:
            return;
    }
}

}  // namespace zg
