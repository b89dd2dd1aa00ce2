// The loading-progress window shown while start-up loads the registries and tables.
//
// The loading table "\Info\TimeToLoad.txt" holds one percentage per line: the share of the
// whole loading time reached at the n-th progress tick. Each RegisterTick shows the next line;
// past the last line the last one stays. Without a table (missing or empty file) the window
// shows 0% throughout and 100% when it is turned off.
//
// The logic (counter, table, bar width, label) needs no display. The window's picture is drawn
// into a software surface (RenderSurface) and, when a display exists, shown in a small
// borderless window centred on the screen.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace zg {

inline constexpr const char* kTimeToLoadFile = "\\Info\\TimeToLoad.txt";

// Owns an SDL surface.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class frmProgressBar {
  public:
    static constexpr int kWidth = 563;
    static constexpr int kHeight = 206;
    // The bar `shpProgressBar`: its left top corner, height and width at 100%.
    static constexpr int kBarX = 24;
    static constexpr int kBarY = 72;
    static constexpr int kBarHeight = 41;
    static constexpr int kBarFullWidth = 500;

    frmProgressBar();
    ~frmProgressBar();
    frmProgressBar(const frmProgressBar&) = delete;
    frmProgressBar& operator=(const frmProgressBar&) = delete;

    // Reads the loading table (AppPath + kTimeToLoadFile, without a "not found" box), sets the
    // counter to 0 and makes the window visible; on screen only when `onScreen` and a display
    // exists (not under SDL's "dummy" or "offscreen" video drivers).
    void TurnOnProgressBar(bool onScreen = true);
    // Counter + 1, held at the number of table lines; shows the line at that position.
    void RegisterTick();
    // Bar width 500 x percentage / 100 (rounded, held within 0 ... 500); the label becomes the
    // text followed by "% loaded". Text that is not a number counts as 0.
    void UpdateProgressbar(const std::string& percentage);
    // Hides the window and closes it on screen.
    void TurnOffProgressBar();

    const std::vector<std::string>& TickTable() const { return m_lines; }
    size_t TickCounter() const { return m_counter; }
    int BarWidth() const { return m_barWidth; }
    // `lblPercentLoaded`.
    const std::string& PercentLabel() const { return m_percentLabel; }
    bool Visible() const { return m_visible; }
    // True while a window is open on the screen.
    bool OnScreen() const { return m_window != nullptr; }
    // The window on the screen, or null.
    SDL_Window* WindowHandle() const { return m_window; }

    // The window as it looks now, 563 x 206, in SDL_PIXELFORMAT_ARGB8888. Text is left out when
    // no font file is found.
    SurfacePtr RenderSurface() const;

  private:
    struct Fonts;
    void Present();
    void OpenWindow();
    void CloseWindow();

    std::vector<std::string> m_lines;
    size_t m_counter = 0;
    int m_barWidth = 0;
    std::string m_percentLabel = "0% Loaded";
    bool m_visible = false;
    SDL_Window* m_window = nullptr;
    bool m_videoStarted = false;
    mutable std::unique_ptr<Fonts> m_fonts;
};

// Draws the bevelled frame of a window onto `surface`: four lines on each edge, the top and
// left ones light (three of 0xC0C0C0, the innermost 0xE0E0E0), the bottom and right ones dark
// (three of 0x404040, the innermost 0x808080).
void LoadBorders(SDL_Surface* surface);

// The sans font file of platform/font_files.h; empty when it is not installed. Looked up once.
const std::string& FindDialogFont();

}  // namespace zg
