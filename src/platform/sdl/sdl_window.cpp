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

int ModePosition(WindowMode mode) {
    return mode == WindowMode::Windowed ? SDL_WINDOWPOS_CENTERED : 0;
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
    // A message box takes the focus; a full-screen game must not vanish behind it. The
    // environment still decides when it sets the hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0", SDL_HINT_DEFAULT);

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->m_mode = mode;
    w->m_window = SDL_CreateWindow(kGameWindowCaption, ModePosition(mode), ModePosition(mode),
                                   kBackBufferWidth, kBackBufferHeight, SDL_WINDOW_HIDDEN | ModeFlags(mode));
    if (!w->m_window) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return nullptr;  // the destructor leaves the video subsystem
    }
    w->m_windowId = SDL_GetWindowID(w->m_window);
    // With SDL_RENDER_DRIVER set, SDL takes that driver whatever the flags say.
    w->m_renderer =
        SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!w->m_renderer) {
        w->m_renderer =
            SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->m_renderer) {
        if (error) *error = std::string("renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    w->m_accelerated =
        SDL_GetRendererInfo(w->m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
    // Until the device sets it, so that pointer mapping holds from the first event.
    SDL_RenderSetLogicalSize(w->m_renderer, kBackBufferWidth, kBackBufferHeight);
    return w;
}

SdlWindow::~SdlWindow() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetMode(WindowMode mode) {
    m_mode = mode;
    if (mode == WindowMode::FullScreen) {
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowBordered(m_window, mode == WindowMode::Windowed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_window, mode == WindowMode::Windowed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(m_window, kBackBufferWidth, kBackBufferHeight);
    SDL_SetWindowPosition(m_window, ModePosition(mode), ModePosition(mode));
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
        case SDL_QUIT:
            out.push_back(WindowEvent{Kind::Close});
            return;
        default:
            return;
    }
}

}  // namespace zg
