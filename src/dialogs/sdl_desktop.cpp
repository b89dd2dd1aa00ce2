/*
 * Keeps one SDL window per dialog in step with the dialog's own state. Sync compares each dialog
 * with what its window last showed and opens, moves, shows, hides or redraws it only where they
 * differ; Present does the redraw from the dialog's rendered picture. DeliverEvents finds the
 * dialog by window id, hands it the event and runs Sync after each one, so handlers change dialogs
 * and never touch windows. Sound is set up on the first beep and kept until the desktop is
 * destroyed.
 */
#include "dialogs/sdl_desktop.h"

#include <SDL_shape.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zg {

namespace {

constexpr int kChimeRate = 22050;
constexpr double kChimeSeconds = 0.18;
constexpr double kChimeHz = 880.0;

}  // namespace

// `form` is borrowed, the SDL handles are owned and released by Close. `drawn` is the dialog
// revision last presented; revisions start at 1, so 0 forces a redraw. `x` and `y` are the place
// last asked for.
struct SdlDesktop::Win {
    DialogForm* form = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint64_t drawn = 0;
    bool shown = false;
    bool shaped = false;
    int x = 0, y = 0;
};

std::unique_ptr<SdlDesktop> SdlDesktop::Create(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers start without error but show nothing, so they count as no display. The video
    // subsystem just started is given back first, because no desktop exists whose destructor would
    // do it.
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display to show the start prompt on");
    }
    return std::unique_ptr<SdlDesktop>(new SdlDesktop());
}

// Windows go before the video subsystem they depend on. The audio subsystem is held only while
// `m_audio` is nonzero, so it is released only then.
SdlDesktop::~SdlDesktop() {
    for (auto& w : m_windows) Close(*w);
    m_windows.clear();
    if (m_audio != 0) {
        SDL_CloseAudioDevice(m_audio);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlDesktop::Win* SdlDesktop::Find(Uint32 windowId) {
    for (auto& w : m_windows) {
        if (w->window != nullptr && SDL_GetWindowID(w->window) == windowId) return w.get();
    }
    return nullptr;
}

SdlDesktop::Win* SdlDesktop::WindowOf(const DialogForm& form) {
    for (auto& w : m_windows) {
        if (w->form == &form) return w.get();
    }
    return nullptr;
}

// The window is made hidden and Sync shows it. On failure nothing is stored, so Sync tries again
// on its next pass while the dialog is visible.
bool SdlDesktop::Open(DialogForm& form) {
    auto win = std::make_unique<Win>();
    win->form = &form;
    const auto [x, y] = PlaceOf(form);
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (form.topMost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (form.shaped) {
        // A renderer made afterwards drops the shape unless the window is made for OpenGL.
        win->window = SDL_CreateShapedWindow(form.Caption().c_str(), x, y, form.Width(), form.Height(),
                                             flags | SDL_WINDOW_OPENGL);
        win->shaped = win->window != nullptr;
        if (!win->shaped) {
            std::fprintf(stderr, "the window system cannot shape windows (%s): the mascot stands in a box\n",
                         SDL_GetError());
            m_shapesWork = false;
        }
    }
    // Reached by ordinary dialogs and also when shaping failed, which then get a plain rectangular
    // window.
    if (win->window == nullptr) {
        win->window = SDL_CreateWindow(form.Caption().c_str(), x, y, form.Width(), form.Height(), flags);
    }
    if (win->window == nullptr) {
        std::fprintf(stderr, "could not open the window \"%s\": %s\n", form.Caption().c_str(),
                     SDL_GetError());
        return false;
    }
    win->renderer = SDL_CreateRenderer(win->window, -1, 0);
    if (win->renderer == nullptr) win->renderer = SDL_CreateRenderer(win->window, -1, SDL_RENDERER_SOFTWARE);
    // Without a renderer the texture stays null: the window still opens and takes events, but
    // Present draws nothing into it.
    if (win->renderer != nullptr) {
        win->texture = SDL_CreateTexture(win->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         form.Width(), form.Height());
    }
    win->x = x;
    win->y = y;
    m_windows.push_back(std::move(win));
    return true;
}

void SdlDesktop::Close(Win& win) {
    if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
    if (win.renderer != nullptr) SDL_DestroyRenderer(win.renderer);
    if (win.window != nullptr) SDL_DestroyWindow(win.window);
    // The null window left here is the mark by which Sync erases the entry.
    win = Win{};
}

void SdlDesktop::Present(Win& win) {
    DialogForm& form = *win.form;
    const Picture picture = form.Render(m_fonts);
    // Read after Render, so a revision bumped while rendering does not cause another redraw.
    win.drawn = form.Revision();
    if (win.shaped) {
        // The surface borrows the picture's pixels without copying them, so it must be freed
        // before `picture` goes out of scope.
        SDL_Surface* shape = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()),
                                                                picture.width, picture.height, 32,
                                                                picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (shape != nullptr) {
            SDL_WindowShapeMode mode;
            mode.mode = ShapeModeColorKey;
            // Pixels of exactly this grey are cut out of the window; a neighbouring shade such as
            // 201 stays visible.
            mode.parameters.colorKey = SDL_Color{200, 200, 200, 255};
            if (SDL_SetWindowShape(win.window, shape, &mode) != 0 && m_shapesWork) {
                std::fprintf(stderr, "the mascot's window could not take its shape: %s\n", SDL_GetError());
                // Keeps later redraws from printing the same message again.
                m_shapesWork = false;
            }
            SDL_FreeSurface(shape);
        }
    }
    if (win.texture == nullptr) return;
    SDL_UpdateTexture(win.texture, nullptr, picture.pixels.data(), picture.width * 4);
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    SDL_RenderPresent(win.renderer);
}

void SdlDesktop::Sync() {
    for (DialogForm* form : m_forms) {
        Win* win = WindowOf(*form);
        if (win == nullptr) {
            // A dialog gets no window until it is first shown; after that, hiding keeps the window
            // for reuse.
            if (!form->Visible() || !Open(*form)) continue;
            win = m_windows.back().get();
        }
        const auto [x, y] = PlaceOf(*form);
        if (x != win->x || y != win->y) {
            SDL_SetWindowPosition(win->window, x, y);
            win->x = x;
            win->y = y;
        }
        if (form->Visible() != win->shown) {
            win->shown = form->Visible();
            if (win->shown) {
                SDL_ShowWindow(win->window);
                // Forces a Present below even if the revision has not changed since the window was
                // last shown.
                win->drawn = 0;
            } else {
                SDL_HideWindow(win->window);
            }
        }
        if (win->shown && win->drawn != form->Revision()) Present(*win);
    }
    // Windows of dialogs taken off the desktop go.
    for (auto& w : m_windows) {
        // Only addresses are compared, so the dialog behind `w->form` is not read here.
        if (std::find(m_forms.begin(), m_forms.end(), w->form) == m_forms.end()) Close(*w);
    }
    m_windows.erase(
        std::remove_if(m_windows.begin(), m_windows.end(), [](const auto& w) { return !w->window; }),
        m_windows.end());
}

void SdlDesktop::DeliverEvents(int waitMs) {
    SDL_Event e;
    // A null event leaves the arrived event in the queue for the loop below. With `waitMs` 0 the
    // queue is just drained.
    if (waitMs > 0 && SDL_WaitEventTimeout(nullptr, waitMs) == 0) return;
    while (SDL_PollEvent(&e) != 0) {
        // Looked up afresh for each event, since the Sync that ends each turn may have freed the
        // entry.
        Win* win = nullptr;
        switch (e.type) {
            case SDL_MOUSEMOTION:
                win = Find(e.motion.windowID);
                if (win != nullptr) win->form->PointerMove(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                win = Find(e.button.windowID);
                if (win != nullptr) win->form->PointerDown(e.button.x, e.button.y, e.button.clicks);
                break;
            case SDL_WINDOWEVENT:
                win = Find(e.window.windowID);
                if (win == nullptr) break;
                // The window is not closed here: the dialog decides, and Sync follows what it
                // decided.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) win->form->Unload();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) win->drawn = 0;
                break;
            case SDL_QUIT:
                if (onQuit) onQuit();
                break;
            default:
                break;
        }
        // A handler may have closed the run: the windows follow their dialogs before the next.
        Sync();
    }
}

void SdlDesktop::Minimize(DialogForm& form) {
    // `shown` stays true, so Sync sees no change and does not bring the window back up.
    if (Win* win = WindowOf(form)) SDL_MinimizeWindow(win->window);
}

void SdlDesktop::Beep() {
    if (m_audio == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{};
        want.freq = kChimeRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        // No callback means samples are queued by hand; allowing no changes makes SDL convert from
        // this format if the device differs.
        m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_audio == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        // A newly opened device is paused and would stay silent.
        SDL_PauseAudioDevice(m_audio, 0);
    }
    // A bell-like chime: a sine with its octave, dying away.
    const int n = static_cast<int>(kChimeRate * kChimeSeconds);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kChimeRate;
        // The start rises over 1/400 s, about 55 samples, to avoid a click; by 0.18 s the decay
        // has reached about 4 percent.
        const double env = std::exp(-t * 18.0) * std::min(1.0, t * 400.0);
        const double v = std::sin(2 * M_PI * kChimeHz * t) + 0.4 * std::sin(4 * M_PI * kChimeHz * t);
        // The sum of both sines stays within 1.4, so the peak is below 12600 and fits 16 bits.
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lrint(9000.0 * env * v));
    }
    // A beep during another restarts the chime instead of lining up behind it.
    SDL_ClearQueuedAudio(m_audio);
    SDL_QueueAudio(m_audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

bool SdlDesktop::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "could not open %s: %s\n", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

Rect SdlDesktop::Screen() const {
    SDL_Rect r{0, 0, 1024, 768};
    // Falls back from the usable area to the whole display, and to 1024 x 768 if neither can be
    // read.
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
    return {r.x, r.y, r.w, r.h};
}

}  // namespace zg
