// With vsync, each shown frame holds the loop until the display's next refresh. The game's
// clocks must not feel it: frames still come every 35 ms and puzzle ticks every 100 ms of the
// clock, whatever the display's rate.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/main_loop.h"
#include "platform/platform.h"

namespace zg {
namespace {

constexpr uint32_t kFramePeriodMs = 35;
constexpr uint32_t kPuzzleTickMs = 100;
constexpr uint32_t kRunMs = 60000;

// The display's refreshes come at no fixed phase to the game's timers.
constexpr uint32_t kRefreshPhaseMs = 7;

// The first refresh of a display of `hz` strictly after `now` (0 Hz: no vsync, no wait).
uint32_t NextRefresh(uint32_t now, int hz) {
    if (hz == 0) return now;
    const uint64_t since = now + 1000 - kRefreshPhaseMs;  // from a refresh before the clock's start
    const uint64_t k = since * hz / 1000 + 1;
    return static_cast<uint32_t>((k * 1000 + hz - 1) / hz - (1000 - kRefreshPhaseMs));
}

struct Counts {
    int frames = 0;
    int ticks = 0;
};

// Runs the real loop on a virtual clock for a minute: the frame timer shows a frame (waiting
// for the refresh) unless `stillEvery` says the frame is unchanged, the puzzle timer ticks.
Counts RunMinute(int hz, bool keepPhase, int stillEvery = 0) {
    VirtualClock clock;
    TimerQueue timers(clock);
    timers.SetKeepPhase(keepPhase);
    Platform& p = Services();
    p = Platform{};
    p.clock = &clock;
    p.timers = &timers;
    MainLoop loop([](const WindowEvent&) {}, &clock);
    Counts counts;
    timers.SetTimer(kFramePeriodMs, [&](uint32_t) {
        ++counts.frames;
        const bool still = stillEvery > 0 && counts.frames % stillEvery != 0;
        if (!still) clock.Set(NextRefresh(clock.Now(), hz));  // the present waits
    });
    timers.SetTimer(kPuzzleTickMs, [&](uint32_t) { ++counts.ticks; });
    timers.SetTimer(kRunMs, [&](uint32_t) { loop.Quit(); });
    loop.Run();
    p = Platform{};
    return counts;
}

TEST(FramePacing, FramesAndPuzzleTicksKeepTheirPeriodsWhateverTheDisplayRate) {
    struct Case {
        int hz;
        int stillEvery;  // 0: every frame is shown; n: one frame in n changes
    };
    const Case cases[] = {{0, 0}, {60, 0}, {144, 0}, {30, 0}, {75, 0}, {60, 3}};
    const int frames = static_cast<int>(kRunMs / kFramePeriodMs);
    const int ticks = static_cast<int>(kRunMs / kPuzzleTickMs);
    for (const Case& c : cases) {
        const Counts counts = RunMinute(c.hz, /*keepPhase=*/true, c.stillEvery);
        EXPECT_NEAR(counts.frames, frames, 1) << c.hz << " Hz";
        EXPECT_NEAR(counts.ticks, ticks, 1) << c.hz << " Hz";
    }
}

TEST(FramePacing, WithoutKeepingThePhaseTheWaitsForTheDisplayWouldSlowThePuzzle) {
    // Why the loop keeps the timers' phase under vsync: counted from when they fired, the ticks
    // that fall due while a present waits lose that wait for good.
    const Counts counts = RunMinute(75, /*keepPhase=*/false);
    EXPECT_LT(counts.ticks, static_cast<int>(kRunMs / kPuzzleTickMs) - 5);
}

}  // namespace
}  // namespace zg
