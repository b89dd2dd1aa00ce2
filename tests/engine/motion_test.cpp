// Motion paths, timelines and the hit animation of frames.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/animation_frame.h"
#include "engine/spline_state.h"
#include "engine/timeline.h"

namespace zg {
namespace {

// Builds the text of a path directive and reads it back through the real parser. The loop word is
// the third line, the step the fifth, and the x and y lists follow on lines six and seven. The
// numbers at the same place in both lists form one point.
SplineState Path(const std::string& loop, const std::string& xs, const std::string& ys, int step = 10) {
    TextReader reader("u\nu\n" + loop + "\nlabel\n" + std::to_string(step) + "\n" + xs + "\n" + ys +
                      "\nu\nu\n");
    SplineState spline;
    spline.ProcessDirective(reader);
    return spline;
}

TEST(SplineState, StraightPathReachesItsEndOnTheTenthCall) {
    SplineState spline = Path("once", "0 100", "0 0");
    // The first call already moves: it returns 10, not the starting point 0. With steps of 10, the
    // end at 100 is therefore reached on call ten.
    EXPECT_EQ(spline.GetNextCoords().X, 10);
    for (int call = 2; call <= 9; ++call) spline.GetNextCoords();
    EXPECT_FALSE(spline.IsSplineDone());
    const CoordObject last = spline.GetNextCoords();
    EXPECT_EQ(last.X, 100);
    EXPECT_EQ(last.Y, 0);
    EXPECT_TRUE(spline.IsSplineDone());
    // Calls after the end are allowed and keep returning the last point.
    const CoordObject after = spline.GetNextCoords();
    EXPECT_EQ(after.X, 100);
    EXPECT_EQ(after.Y, 0);
}

TEST(SplineState, DiagonalPathMovesOnBothAxes) {
    SplineState spline = Path("once", "0 100", "100 0");
    const CoordObject first = spline.GetNextCoords();
    // The step counts along each axis, not along the line: one call moves 10 on X and 10 on Y. Ten
    // steps therefore cover this longer diagonal too.
    EXPECT_EQ(first.X, 10);
    EXPECT_EQ(first.Y, 90);
    for (int call = 2; call <= 9; ++call) spline.GetNextCoords();
    const CoordObject tenth = spline.GetNextCoords();
    EXPECT_EQ(tenth.X, 100);
    EXPECT_EQ(tenth.Y, 0);
    EXPECT_TRUE(spline.IsSplineDone());
}

TEST(SplineState, LoopingPathStartsAgainAndVerticalSegmentsMoveOnY) {
    // The points are (0,0), (0,20) and (20,20), two segments of two steps each. On the fourth call
    // the path would reach (20,20) but returns the first point instead, so a looping path never
    // reports its last point or an end.
    SplineState spline = Path("LOOP", "0 0 20", "0 20 20");
    EXPECT_EQ(spline.GetNextCoords().Y, 10);
    EXPECT_EQ(spline.GetNextCoords().Y, 20);  // the corner
    EXPECT_EQ(spline.GetNextCoords().X, 10);
    const CoordObject end = spline.GetNextCoords();  // the last point: back to the first
    EXPECT_EQ(end.X, 0);
    EXPECT_EQ(end.Y, 0);
    EXPECT_FALSE(spline.IsSplineDone());
    EXPECT_EQ(spline.GetNextCoords().Y, 10);
}

TEST(SplineState, PathWithoutPointsEndsAtOnce) {
    SplineState spline = Path("once", "", "");
    // The end is noticed by the call itself, so one call is needed before the path counts as done.
    spline.GetNextCoords();
    EXPECT_TRUE(spline.IsSplineDone());
}

TEST(Timeline, EqualWhenTheSameLengthAndCloseEnough) {
    Timeline a;
    a.m_ptrTimesteps = {{0, 0, 0}, {1, 10, 0}, {2, 20, 0}};
    Timeline b = a;
    EXPECT_TRUE(a.IsEqual(b));
    b.m_ptrTimesteps[2].m_nY = 99;  // 99 pixels apart in one step: still equal
    EXPECT_TRUE(a.IsEqual(b));
    // Differences are added up over the steps: 99 + 1 = 100 is too far, while 99 alone was not.
    b.m_ptrTimesteps[1].m_nY = 1;  // 100 in all
    EXPECT_FALSE(a.IsEqual(b));
    // What is left differs by 1 pixel only, so the unequal length alone decides.
    b.m_ptrTimesteps.pop_back();
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(HitAnimation, WobbleTurnsBothWaysAndCircles) {
    AnimationFrame frame;
    frame.ScreenX = -1;
    frame.ScreenY = -1;
    frame.directive = "rotation h_d_w_c_c";
    // A frame reacts to "gothit", in any letter case, and ignores other messages while it is at
    // rest.
    frame.UpdateFrameData("something else");
    EXPECT_FALSE(frame.processingFrame);
    frame.UpdateFrameData("GotHit");
    EXPECT_TRUE(frame.processingFrame);
    EXPECT_EQ(frame.m_nNumSteps, 8);
    EXPECT_EQ(frame.m_nRotationCommand, 1);
    EXPECT_EQ(frame.m_nXCommand, 3);

    const float pi = std::numbers::pi_v<float>;
    // An empty message moves a running animation on by one step.
    frame.UpdateFrameData("");
    EXPECT_FLOAT_EQ(frame.GetAngle(), kUprightAngle + pi / 5);
    // round(-1 - 15 cos(pi/4)) = -12; the sine gives the same on Y.
    EXPECT_EQ(frame.GetXCoord(), -12);
    EXPECT_EQ(frame.GetYCoord(), -12);
    frame.UpdateFrameData("");
    // The second turn is twice as large and goes the other way, ending at pi/5 on the other side
    // of upright.
    EXPECT_FLOAT_EQ(frame.GetAngle(), kUprightAngle + pi / 5 - 2 * pi / 5);
    EXPECT_EQ(frame.GetXCoord(), -12);  // cos(pi/2) = 0
    // Each step starts from the rounded result of the one before: -12 - 15 sin(pi/2) = -27.
    EXPECT_EQ(frame.GetYCoord(), -27);
    // Two steps are done, so these six complete the eight. The frame then returns to upright and
    // to its starting code.
    for (int i = 3; i <= 8; ++i) frame.UpdateFrameData("");
    EXPECT_FALSE(frame.processingFrame);
    EXPECT_FLOAT_EQ(frame.GetAngle(), kUprightAngle);
    EXPECT_EQ(frame.GetXCoord(), -1);
}

TEST(HitAnimation, CircleCodesAboveZeroBecomeStable) {
    AnimationFrame frame;
    frame.ScreenX = 20;
    frame.directive = "h_4_n_c_d";
    frame.UpdateFrameData("gothit");
    // A quarter turn per step here, against an eighth in the eight-step test above.
    frame.UpdateFrameData("");  // round(20 - 15 cos(pi/2)) = 20 > 0
    EXPECT_EQ(frame.GetXCoord(), -1);
    EXPECT_EQ(frame.m_nRotationCommand, 0);
    EXPECT_FLOAT_EQ(frame.GetAngle(), kUprightAngle);
}

TEST(FramePosition, CodesPlaceRelativeToTheObject) {
    // -1 means the object's own position and not an offset of one. Zero and above are taken as
    // they are; lower codes are distances, added or subtracted by the last argument: 50 + 5 = 55
    // or 50 - 5 = 45.
    EXPECT_EQ(FramePosition(50, -1, true), 50);
    EXPECT_EQ(FramePosition(50, 0, true), 0);
    EXPECT_EQ(FramePosition(50, 12, false), 12);
    EXPECT_EQ(FramePosition(50, -5, true), 55);
    EXPECT_EQ(FramePosition(50, -5, false), 45);
}

}  // namespace
}  // namespace zg
