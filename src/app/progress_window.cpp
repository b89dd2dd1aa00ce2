#include "app/progress_window.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/record_reader.h"
#include "dialogs/dialog_text.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/catalog.h"
#include "platform/font_files.h"
#include "platform/sdl/renderer_choice.h"

namespace zg {

namespace {

// The window's colours are written as the form designer wrote them, 0xBBGGRR.
constexpr SDL_Color FromBgr(uint32_t bgr) {
    return SDL_Color{static_cast<Uint8>(bgr & 0xFF), static_cast<Uint8>((bgr >> 8) & 0xFF),
                     static_cast<Uint8>((bgr >> 16) & 0xFF), 0xFF};
}

constexpr SDL_Color kBackColour = FromBgr(0xFF8080);
constexpr SDL_Color kCaptionColour = FromBgr(0x00FFFF);
constexpr SDL_Color kBarFill = FromBgr(0x80FF80);
constexpr SDL_Color kBarBorder = FromBgr(0x800000);
constexpr SDL_Color kLinkColour = FromBgr(0x800000);
constexpr SDL_Color kBevelLight = FromBgr(0xC0C0C0);
constexpr SDL_Color kBevelLightInner = FromBgr(0xE0E0E0);
constexpr SDL_Color kBevelDark = FromBgr(0x404040);
constexpr SDL_Color kBevelDarkInner = FromBgr(0x808080);

constexpr const char* kLinkText = "zindlesgenius.example";
// "Arial 36" on the desktops the window was designed for: points at 96 dots per inch.
constexpr int kCaptionPoints = 36;
constexpr int kLinkPoints = 8;
constexpr int kDesignDpi = 96;
constexpr int kLabelX = 24;
constexpr int kCaptionY = 8;
constexpr int kPercentY = 118;
constexpr int kBarCornerRadius = 8;

Uint32 Map(const SDL_Surface* surface, SDL_Color c) {
    return SDL_MapRGB(surface->format, c.r, c.g, c.b);
}

void Fill(SDL_Surface* surface, int x, int y, int w, int h, SDL_Color c) {
    if (w <= 0 || h <= 0) return;
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(surface, &rect, Map(surface, c));
}

// A rectangle with corners rounded by circles of `radius`, filled row by row.
void FillRoundedRect(SDL_Surface* surface, int x, int y, int w, int h, int radius, SDL_Color c) {
    if (w <= 0 || h <= 0) return;
    const int r = std::max(0, std::min({radius, w / 2, h / 2}));
    for (int row = 0; row < h; ++row) {
        int inset = 0;
        // Distance of the row's centre from the corner circles' centre line.
        double dy = 0;
        if (row < r) dy = r - row - 0.5;
        if (row >= h - r) dy = row - (h - r) + 0.5;
        if (dy > 0) inset = static_cast<int>(std::lrint(r - std::sqrt(std::max(0.0, r * r - dy * dy))));
        Fill(surface, x + inset, y + row, w - 2 * inset, 1, c);
    }
}

// UTF-8 text drawn with its alpha over what is there.
int DrawText(SDL_Surface* surface, TTF_Font* font, const std::string& text, int x, int y, SDL_Color c) {
    if (font == nullptr || text.empty()) return 0;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (rendered == nullptr) return 0;
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_Rect at{x, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, surface, &at);
    const int width = rendered->w;
    SDL_FreeSurface(rendered);
    return width;
}

// The leading number of a table line, as the form read it: anything else counts as 0.
double PercentValue(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    return (end == trimmed.c_str() || !std::isfinite(value)) ? 0.0 : value;
}

}  // namespace

// The two faces of the window, opened on first drawing; either may be missing.
struct frmProgressBar::Fonts {
    Fonts() {
        const std::string& file = FindDialogFont();
        if (file.empty() || TTF_Init() != 0) return;
        started = true;
        caption = TTF_OpenFontDPI(file.c_str(), kCaptionPoints, kDesignDpi, kDesignDpi);
        link = TTF_OpenFontDPI(file.c_str(), kLinkPoints, kDesignDpi, kDesignDpi);
        if (link != nullptr) TTF_SetFontStyle(link, TTF_STYLE_UNDERLINE);
    }
    ~Fonts() {
        for (auto& [script, face] : scripts)
            if (face != nullptr) TTF_CloseFont(face);
        if (caption != nullptr) TTF_CloseFont(caption);
        if (link != nullptr) TTF_CloseFont(link);
        if (started) TTF_Quit();
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The caption's face for `text`: Liberation Sans, or the face of the script it is written in.
    TTF_Font* CaptionFor(const std::string& text) {
        const TextScript script = ScriptOf(text);
        if (script == TextScript::Latin || !started) return caption;
        auto found = scripts.find(script);
        if (found == scripts.end())
            found = scripts.emplace(script, OpenScriptFace(script, kCaptionPoints, false)).first;
        return found->second != nullptr ? found->second : caption;
    }

    bool started = false;
    TTF_Font* caption = nullptr;
    TTF_Font* link = nullptr;
    std::map<TextScript, TTF_Font*> scripts;
};

const std::string& FindDialogFont() {
    static const std::string path = FontFilePath(kSansFont);
    return path;
}

void LoadBorders(SDL_Surface* surface) {
    if (surface == nullptr) return;
    const int w = surface->w;
    const int h = surface->h;
    // Line i runs from i to the far end minus i, so the light and dark sides meet in a mitre.
    for (int i = 0; i < 4; ++i) {
        const SDL_Color light = i < 3 ? kBevelLight : kBevelLightInner;
        Fill(surface, i, i, w - 2 * i, 1, light);
        Fill(surface, i, i, 1, h - 2 * i, light);
    }
    for (int i = 0; i < 4; ++i) {
        const SDL_Color dark = i < 3 ? kBevelDark : kBevelDarkInner;
        Fill(surface, i, h - 1 - i, w - 2 * i, 1, dark);
        Fill(surface, w - 1 - i, i, 1, h - 2 * i, dark);
    }
}

frmProgressBar::frmProgressBar() = default;

frmProgressBar::~frmProgressBar() {
    CloseWindow();
}

void frmProgressBar::TurnOnProgressBar(bool onScreen) {
    m_lines.clear();
    m_counter = 0;
    if (auto reader = OpenDataFileQuietly(Globals().AppPath + kTimeToLoadFile)) {
        std::string line;
        while (reader->ReadLine(line)) m_lines.push_back(line);
    }
    m_visible = true;
    if (onScreen) OpenWindow();
    Present();
}

void frmProgressBar::RegisterTick() {
    m_counter = std::min(m_counter + 1, m_lines.size());
    UpdateProgressbar(m_counter == 0 ? "0" : m_lines[m_counter - 1]);
}

void frmProgressBar::UpdateProgressbar(const std::string& percentage) {
    const double width = static_cast<double>(kBarFullWidth) * PercentValue(percentage) / 100.0;
    m_barWidth = static_cast<int>(std::lrint(std::clamp(width, 0.0, static_cast<double>(kBarFullWidth))));
    m_percentLabel = TrFormat("%s%% loaded", {percentage});
    Present();
}

void frmProgressBar::TurnOffProgressBar() {
    // Without a table nothing moved the bar: let it end full rather than at nothing.
    if (m_visible && m_lines.empty()) UpdateProgressbar("100");
    m_visible = false;
    CloseWindow();
}

SurfacePtr frmProgressBar::RenderSurface() const {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return surface;
    SDL_Surface* s = surface.get();
    if (!m_fonts) m_fonts = std::make_unique<Fonts>();
    Fill(s, 0, 0, kWidth, kHeight, kBackColour);
    const std::string caption = Tr("Loading Game...");
    DrawText(s, m_fonts->CaptionFor(caption), ForScript(caption, ScriptOf(caption)), kLabelX, kCaptionY,
             kCaptionColour);
    // The bar's border is its outermost pixel line, the fill inside it.
    FillRoundedRect(s, kBarX, kBarY, m_barWidth, kBarHeight, kBarCornerRadius, kBarBorder);
    FillRoundedRect(s, kBarX + 1, kBarY + 1, m_barWidth - 2, kBarHeight - 2, kBarCornerRadius - 1, kBarFill);
    DrawText(s, m_fonts->CaptionFor(m_percentLabel), m_percentLabel, kLabelX, kPercentY, kCaptionColour);
    if (m_fonts->link != nullptr) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(m_fonts->link, kLinkText, &w, &h);
        DrawText(s, m_fonts->link, kLinkText, kWidth - kLabelX - w, kHeight - 8 - h, kLinkColour);
    }
    LoadBorders(s);
    return surface;
}

void frmProgressBar::OpenWindow() {
    if (m_window != nullptr) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    m_videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers have no screen to show a window on.
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        CloseWindow();
        return;
    }
    // The first window surface of the run decides how every one is shown: this one.
    PreferDirectWindowSurfaces();
    m_window = SDL_CreateWindow("Zindle's Genius", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                kHeight, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    if (m_window == nullptr) CloseWindow();
}

void frmProgressBar::CloseWindow() {
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoStarted = false;
}

void frmProgressBar::Present() {
    if (m_window == nullptr || !m_visible) return;
    SurfacePtr picture = RenderSurface();
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!picture || target == nullptr) return;
    SDL_BlitSurface(picture.get(), nullptr, target, nullptr);
    SDL_UpdateWindowSurface(m_window);
    // Lets the window system map and paint the window while start-up keeps the thread busy.
    SDL_PumpEvents();
}

}  // namespace zg
