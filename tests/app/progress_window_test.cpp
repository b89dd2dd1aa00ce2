// The loading-progress window: its counter over the loading table, and its picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/progress_window.h"
#include "app/tables_fixture.h"
#include "platform/picture.h"
#include "support/golden_image.h"

namespace zg {
namespace {

// The window reads its loading table from the fixture copy like the table loaders do.
class ProgressWindowTest : public test::TablesTest {};

// 0xRRGGBB of a pixel of an ARGB8888 surface.
uint32_t Rgb(const SDL_Surface* s, int x, int y) {
    // The pitch is the length of a row in bytes and may be more than four times the width, so the
    // row is found by byte arithmetic before its pixels are read as 32-bit values.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// Copies row by row from the top, the order in which the golden comparison gets its pixels. Alpha
// is set to opaque, so what the surface holds there cannot affect the result.
Picture ToPicture(const SDL_Surface* s) {
    Picture p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) p.pixels.push_back(0xFF000000u | Rgb(s, x, y));
    }
    return p;
}

// The fixture's table holds 5, 20 and 60. Each tick moves the counter on by one and shows that
// line; after the third tick the counter stays at 3 and the bar at 60%.
TEST_F(ProgressWindowTest, EachTickShowsTheNextLineAndTheLastOneStays) {
    frmProgressBar bar;
    EXPECT_EQ(bar.PercentLabel(), "0% Loaded");
    bar.TurnOnProgressBar(false);
    EXPECT_TRUE(bar.Visible());
    EXPECT_FALSE(bar.OnScreen());
    EXPECT_EQ(bar.TickTable(), (std::vector<std::string>{"5", "20", "60"}));
    EXPECT_EQ(bar.TickCounter(), 0u);

    struct Step {
        size_t counter;
        int width;
        const char* label;
    };
    // The full bar is 500 pixels, so 5% gives 25, 20% gives 100 and 60% gives 300. The steps share
    // one bar and depend on their order.
    const Step steps[] = {{1, 25, "5% loaded"},
                          {2, 100, "20% loaded"},
                          {3, 300, "60% loaded"},
                          {3, 300, "60% loaded"},
                          {3, 300, "60% loaded"}};
    for (const Step& s : steps) {
        bar.RegisterTick();
        EXPECT_EQ(bar.TickCounter(), s.counter);
        EXPECT_EQ(bar.BarWidth(), s.width);
        EXPECT_EQ(bar.PercentLabel(), s.label);
    }
    // With a table, the end leaves the bar where the table put it.
    bar.TurnOffProgressBar();
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(bar.PercentLabel(), "60% loaded");
}

// A missing table and an empty one must behave alike: ticks do not count, the bar stays at 0, and
// only turning it off fills it to 500 pixels. Neither case may raise a message box.
TEST_F(ProgressWindowTest, WithoutALoadingTableTheBarShowsNothingUntilTheEnd) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty table" : "no table");
        if (empty) {
            WriteFile(kTimeToLoadFile, {});
        } else {
            RemoveFile(kTimeToLoadFile);
        }
        // A new bar for each pass, made after the file is changed, so nothing carries over from
        // the pass before.
        frmProgressBar bar;
        bar.TurnOnProgressBar(false);
        bar.RegisterTick();
        bar.RegisterTick();
        EXPECT_EQ(bar.TickCounter(), 0u);
        EXPECT_EQ(bar.BarWidth(), 0);
        EXPECT_EQ(bar.PercentLabel(), "0% loaded");
        bar.TurnOffProgressBar();
        EXPECT_EQ(bar.BarWidth(), 500);
        EXPECT_EQ(bar.PercentLabel(), "100% loaded");
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// Text that is no number counts as 0, and results are held between 0 and 500: 150% would be 750
// pixels but gives 500. The label repeats the text as it came, so "150" still reads "150% loaded".
TEST_F(ProgressWindowTest, BarWidthIsFiveHundredTimesThePercentageRoundedAndHeld) {
    struct Case {
        const char* text;
        int width;
    };
    // 32.5% and 33.5% are 162.5 and 167.5 pixels: halves go to the even neighbour.
    const Case cases[] = {{"0", 0},    {"50", 250}, {"100", 500}, {"32.5", 162}, {"33.5", 168},
                          {" 7 ", 35}, {"x", 0},    {"", 0},      {"150", 500},  {"-5", 0}};
    frmProgressBar bar;
    for (const Case& c : cases) {
        bar.UpdateProgressbar(c.text);
        EXPECT_EQ(bar.BarWidth(), c.width) << '"' << c.text << '"';
        EXPECT_EQ(bar.PercentLabel(), std::string(c.text) + "% loaded");
    }
}

TEST_F(ProgressWindowTest, TheWindowIsDrawnWithItsBarBevelAndLabels) {
    frmProgressBar bar;
    bar.UpdateProgressbar("50");
    SurfacePtr surface = bar.RenderSurface();
    ASSERT_NE(surface, nullptr);
    // A borrowed pointer for the probes; `surface` keeps ownership and must outlive it.
    const SDL_Surface* s = surface.get();
    ASSERT_EQ(s->w, 563);
    ASSERT_EQ(s->h, 206);

    constexpr uint32_t kBack = 0x8080FF, kFill = 0x80FF80, kBorder = 0x000080;
    struct Probe {
        int x, y;
        uint32_t rgb;
        const char* what;
    };
    // At 50% the bar is 250 pixels wide and starts at x = 24, so its last column is 24 + 250 - 1 =
    // 273 and 274 is background again. Its borders lie on rows 72 and 112, with row 92 halfway
    // between.
    const Probe probes[] = {
        {300, 100, kBack, "background"},
        {149, 92, kFill, "inside the bar"},
        {149, 72, kBorder, "top border of the bar"},
        {149, 112, kBorder, "bottom border of the bar"},
        {24, 92, kBorder, "left end of the bar"},
        {273, 92, kBorder, "right end of the bar (250 wide)"},
        {274, 92, kBack, "just past the bar"},
        {24, 72, kBack, "rounded corner of the bar"},
        {0, 100, 0xC0C0C0, "outer left bevel"},
        {3, 100, 0xE0E0E0, "inner left bevel"},
        {300, 0, 0xC0C0C0, "outer top bevel"},
        {562, 100, 0x404040, "outer right bevel"},
        {559, 100, 0x808080, "inner right bevel"},
        {300, 205, 0x404040, "outer bottom bevel"},
        {300, 202, 0x808080, "inner bottom bevel"},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(Rgb(s, p.x, p.y), p.rgb) << p.what << " at (" << p.x << ", " << p.y << ")";
    }

    // The probes above need no font, so they run everywhere. The text counts and the golden
    // picture below depend on this one.
    if (FindDialogFont().empty()) GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
    // The caption and the percentage are yellow text above and below the bar.
    auto yellowIn = [s](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            // Columns 4 to 558 leave out the four bevel pixels on either side of the 563-pixel
            // window. Each match adds 1.
            for (int x = 4; x < 559; ++x) count += Rgb(s, x, y) == 0xFFFF00;
        }
        return count;
    };
    // Rows 4 to 71 end just above the bar, and rows 113 to 201 start just below it. The counts
    // only show that text is there; the golden picture checks how it looks.
    EXPECT_GT(yellowIn(4, 72), 200);
    EXPECT_GT(yellowIn(113, 202), 200);
    EXPECT_TRUE(test::MatchesGolden(ToPicture(s),
                                    std::filesystem::path(ZG_FIXTURES) / "app" / "progress_window.png"));
}

// Under the tests' "dummy" video driver nothing opens. To check the window on a screen:
//   SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a tests/app_tests
// (the X11 and D-Bus libraries keep allocations to the end of the process).
TEST_F(ProgressWindowTest, ShowsOnAScreenOnlyWhenThereIsOne) {
    frmProgressBar bar;
    bar.TurnOnProgressBar(true);
    // SDL_GetHint also looks at the environment variable of that name, and returns null when
    // nothing is set, so the pointer is tested before it becomes a string.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr && std::string(driver) == "dummy") {
        EXPECT_FALSE(bar.OnScreen());
        bar.TurnOffProgressBar();
        return;
    }
    if (!bar.OnScreen()) GTEST_SKIP() << "no display";
    int w = 0, h = 0;
    SDL_GetWindowSize(bar.WindowHandle(), &w, &h);
    EXPECT_EQ(w, 563);
    EXPECT_EQ(h, 206);
    EXPECT_TRUE(SDL_GetWindowFlags(bar.WindowHandle()) & SDL_WINDOW_BORDERLESS);
    bar.RegisterTick();
    bar.RegisterTick();
    // This surface belongs to the window and must not be freed here; only the converted copy is
    // owned by the test.
    SDL_Surface* shown = SDL_GetWindowSurface(bar.WindowHandle());
    ASSERT_NE(shown, nullptr);
    // Rgb reads 32-bit ARGB pixels, while the window surface has whatever format the display uses.
    SurfacePtr copy(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_NE(copy, nullptr);
    // 20%: a bar 100 pixels wide.
    EXPECT_EQ(Rgb(copy.get(), 24 + 50, 92), 0x80FF80u);
    // Two ticks reach the table's 20, so the bar covers x = 24 to 123: 74 is inside it and 134 is
    // past its end.
    EXPECT_EQ(Rgb(copy.get(), 24 + 110, 92), 0x8080FFu);
    bar.TurnOffProgressBar();
    EXPECT_FALSE(bar.OnScreen());
}

TEST(LoadBorders, BevelsAnySurface) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 20, 12, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(surface, nullptr);
    // Starts from black, so the last check can tell that the bevel leaves the inside untouched.
    SDL_FillRect(surface.get(), nullptr, 0);
    LoadBorders(surface.get());
    const SDL_Surface* s = surface.get();
    EXPECT_EQ(Rgb(s, 0, 0), 0xC0C0C0u);
    EXPECT_EQ(Rgb(s, 10, 2), 0xC0C0C0u);
    // The outer band is three pixels deep, 0 to 2, and the inner line is the fourth. On the right
    // of a surface 20 wide, that inner line is at x = 16.
    EXPECT_EQ(Rgb(s, 10, 3), 0xE0E0E0u);
    EXPECT_EQ(Rgb(s, 19, 11), 0x404040u);
    EXPECT_EQ(Rgb(s, 16, 6), 0x808080u);
    EXPECT_EQ(Rgb(s, 10, 6), 0x000000u);
}

}  // namespace
}  // namespace zg
