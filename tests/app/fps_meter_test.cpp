// The --fps line: rates and times per frame between two readings of the device's counters.
#include <gtest/gtest.h>

#include "app/fps_meter.h"

namespace zg {
namespace {

TEST(FpsLine, GivesRatesAndTimesPerFrameShown) {
    SdlDrawDevice::FrameStats before;
    before.presents = 100;
    before.framesDrawn = 90;
    before.framesSkipped = 10;
    before.drawSeconds = 1.0;
    before.rasterSeconds = 0.5;
    SdlDrawDevice::FrameStats now = before;
    now.presents += 28;
    now.framesDrawn += 7;
    now.framesSkipped += 21;
    now.framesPartial += 5;
    now.drawSeconds += 0.056;    // 2 ms a frame
    now.rasterSeconds += 0.028;  // 1 ms a frame
    EXPECT_EQ(FpsLine(before, now, 1.0),
              "fps 28.0 (7 drawn, 5 of them in part, 21 unchanged), frame 35.7 ms, draw 2.00 ms (of it "
              "raster 1.00 ms)");
}

TEST(FpsLine, SaysNothingWithoutFramesOrTime) {
    SdlDrawDevice::FrameStats stats;
    EXPECT_EQ(FpsLine(stats, stats, 1.0), "");
    SdlDrawDevice::FrameStats later = stats;
    later.presents = 3;
    EXPECT_EQ(FpsLine(stats, later, 0.0), "");
}

}  // namespace
}  // namespace zg
