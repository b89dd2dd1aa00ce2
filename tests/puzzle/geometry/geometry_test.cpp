// Collision geometry: the primitive tests, the shape pairs, the ring band, the crossing points of
// two circles and the drawn extent of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/geometry/shape.h"

namespace zg {
namespace {

using MathLogic::MakePoint;

// Builds a loaded circle by value, so that each table row owns its shapes. The style defaults to
// "normal"; the tests that check whether a style survives pass their own.
Shape Circle(int16_t x, int16_t y, int16_t r, const std::string& style = "normal") {
    Shape s;
    s.LoadCircle(x, y, r, style);
    return s;
}

// Builds a finite line. The false argument turns off stretching across the screen, and "standard"
// is needed because LoadLine ignores a style such as "curvy", which would leave the shape
// unloaded.
Shape Segment(float x1, float y1, float x2, float y2) {
    Shape s;
    s.LoadLine(x1, y1, x2, y2, false, "standard");
    return s;
}

// The offsets are 3 and 4, so the result is 9 + 16 = 25, with no square root taken. Swapping the
// points flips only the signs, which squaring removes.
TEST(MathLogicTest, DistanceSquaredIsSymmetricAndSquared) {
    EXPECT_FLOAT_EQ(MathLogic::DistanceSquared(MakePoint(1, 2), MakePoint(4, 6)), 25.0f);
    EXPECT_FLOAT_EQ(MathLogic::DistanceSquared(MakePoint(4, 6), MakePoint(1, 2)), 25.0f);
}

// The bound is inclusive. (3, 4) gives 9 + 16 = 25, equal to 5 squared, and counts as inside; (3,
// 4.01) gives about 25.08 and is out.
TEST(CollisionTest, PointInCircleIncludesTheOutline) {
    EXPECT_TRUE(Collision::PointInCircle(MakePoint(3, 4), MakePoint(0, 0), 5));
    EXPECT_FALSE(Collision::PointInCircle(MakePoint(3, 4.01f), MakePoint(0, 0), 5));
}

struct PairCase {
    const char* what;
    Shape a;
    Shape b;
    bool collide;
};

// Circle against circle hits when the centres are no further apart than the sum of the radii: 10
// against 5 + 5 touches, 11 misses. For the sloped rows the foot of (50, 40) on the line is (45,
// 45), at squared distance 25 + 25 = 50, so radius 8 (64) hits and 7 (49) misses. Past the end,
// the corner (100, 100) is at 800 from (120, 120), between 28 squared (784) and 29 squared (841).
TEST(ShapeTest, DidWeCollideByKinds) {
    // Never loaded, so its type is empty and matches neither kind. Pairs with it must answer
    // false, even when the other shape covers the origin.
    Shape unloaded;
    Shape upperCase = Circle(0, 0, 5);
    // The type is overwritten after loading, because the geometry must stay valid while only the
    // spelling of the type differs.
    upperCase.shapeType = "CIRCLE";
    const std::vector<PairCase> cases = {
        {"outlines just touch", Circle(0, 0, 5), Circle(10, 0, 5), true},
        {"one pixel apart", Circle(0, 0, 5), Circle(11, 0, 5), false},
        {"nested", Circle(0, 0, 20), Circle(3, 3, 2), true},
        {"type compared ignoring case", upperCase, Circle(10, 0, 5), true},
        {"radius 5 on a segment's end point", Circle(100, 100, 5), Segment(0, 0, 100, 100), true},
        {"sloped: foot at distance^2 50, r 8", Circle(50, 40, 8), Segment(0, 0, 100, 100), true},
        {"sloped: foot at distance^2 50, r 7", Circle(50, 40, 7), Segment(0, 0, 100, 100), false},
        {"sloped, reversed segment", Circle(50, 40, 8), Segment(100, 100, 0, 0), true},
        {"beyond the end, not covering it", Circle(120, 120, 28), Segment(0, 0, 100, 100), false},
        {"beyond the end, covering it", Circle(120, 120, 29), Segment(0, 0, 100, 100), true},
        // A vertical segment takes slope 0: the foot is (c.x, q.y), and only end points count.
        {"vertical: side of the middle", Circle(103, 100, 5), Segment(100, 0, 100, 200), false},
        {"vertical: on the middle", Circle(100, 100, 5), Segment(100, 0, 100, 200), false},
        {"vertical: near the second end", Circle(100, 196, 5), Segment(100, 0, 100, 200), true},
        {"vertical: beside the first end", Circle(103, 3, 5), Segment(100, 0, 100, 200), true},
        {"horizontal: side of the middle", Circle(100, 104, 5), Segment(0, 100, 200, 100), true},
        {"horizontal: too far", Circle(100, 106, 5), Segment(0, 100, 200, 100), false},
        {"two lines", Segment(0, 0, 10, 10), Segment(0, 10, 10, 0), false},
        {"unloaded and circle", unloaded, Circle(0, 0, 50), false},
        {"unloaded and line", unloaded, Segment(0, 0, 10, 10), false},
        {"two unloaded", unloaded, unloaded, false},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(c.a.DidWeCollide(c.b), c.collide) << c.what;
        // Every pair is asked both ways round, so a line asked about a circle must give the same
        // answer as the circle asked about the line.
        EXPECT_EQ(c.b.DidWeCollide(c.a), c.collide) << c.what << " (swapped)";
    }
}

// With radius 30 the band lies between 25 and 35. The lower bound is outside (25 misses, 26 hits)
// and the upper one is inside (35 hits, 35.5 misses). The middle of the ring misses too, so this
// is not a filled disc.
TEST(ShapeTest, RingBandRunsFiveEitherSideBothBoundsCompared) {
    const Shape ring = Circle(100, 100, 30);
    struct Case {
        float distance;
        bool on;
    };
    const Case cases[] = {{0, false}, {12, false}, {25, false}, {26, true},
                          {30, true}, {33, true},  {35, true},  {35.5f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ring.DidWeHitRingCircle(100 + c.distance, 100, 10), c.on) << c.distance;
        // The same distance is tried along y and in the negative direction, so the result has to
        // depend on distance alone and not on one axis or sign.
        EXPECT_EQ(ring.DidWeHitRingCircle(100, 100 - c.distance, 10), c.on) << c.distance;
    }
    // The radius argument does not widen the band.
    EXPECT_FALSE(ring.DidWeHitRingCircle(140, 100, 99));
}

struct CrossingCase {
    const char* what;
    Shape a;
    Shape b;
    // Expected points in the order they are returned; the comparison is between vectors, so
    // swapping the two points fails. An empty list means no crossing.
    std::vector<std::pair<int, int>> points;
};

// For equal circles 6 apart the mid point is 3 along and the half chord is sqrt(25 - 9) = 4,
// giving (3, -4) and (3, 4). With radii 5 and 4 at distance 3, the foot is (25 - 16 + 9) / 6 = 3,
// so the points are the same. Touching circles return their single point twice, and identical
// circles return none.
TEST(ShapeTest, CollisionPointsOfTwoCircles) {
    const std::vector<CrossingCase> cases = {
        {"equal circles side by side", Circle(0, 0, 5), Circle(6, 0, 5), {{3, -4}, {3, 4}}},
        {"equal circles one above the other", Circle(0, 0, 5), Circle(0, 6, 5), {{4, 3}, {-4, 3}}},
        {"unequal radii", Circle(0, 0, 5), Circle(3, 0, 4), {{3, -4}, {3, 4}}},
        // Mid point x = 2.5 rounds to the even 2; y = 4.33 rounds to 4.
        {"halves go to even", Circle(0, 0, 5), Circle(5, 0, 5), {{2, -4}, {2, 4}}},
        {"outlines just touch", Circle(0, 0, 5), Circle(10, 0, 5), {{5, 0}, {5, 0}}},
        {"one inside the other", Circle(0, 0, 20), Circle(3, 0, 2), {}},
        {"same centre", Circle(7, 7, 5), Circle(7, 7, 5), {}},
        {"apart", Circle(0, 0, 5), Circle(20, 0, 5), {}},
    };
    for (const CrossingCase& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const gPoint& p : c.a.CollisionPoints(c.b)) got.emplace_back(p.X, p.Y);
        EXPECT_EQ(got, c.points) << c.what;
    }
}

// The defaults matter to callers that test a shape before loading it: it is neither circle nor
// line, yet its infinite flag is already true.
TEST(ShapeTest, NewShapeIsUnloadedAndInfinite) {
    const Shape s;
    EXPECT_TRUE(s.shapeType.empty());
    EXPECT_TRUE(s.m_bInfinite);
    EXPECT_FALSE(s.IsCircle());
    EXPECT_FALSE(s.IsLine());
}

// UpdateCircle replaces only the centre and radius, so a moving circle need not be loaded again
// with its style.
TEST(ShapeTest, UpdateCircleKeepsTypeAndStyle) {
    Shape s = Circle(10, 20, 5, "comet");
    s.UpdateCircle(30, 40, 15);
    EXPECT_TRUE(s.IsCircle());
    EXPECT_EQ(s.m_strStyle, "comet");
    EXPECT_FLOAT_EQ(s.m_nX1, 30);
    EXPECT_FLOAT_EQ(s.m_nY1, 40);
    EXPECT_EQ(s.m_nRadius, 15);
}

// An unknown style leaves the earlier circle in place. "STANDARD" is accepted whatever its case
// and turns the shape into a line, but the style text still reads "ring" from the circle.
TEST(ShapeTest, LoadLineOnlyForStandardKeepingTheStyle) {
    Shape s = Circle(1, 2, 3, "ring");
    s.LoadLine(0, 0, 10, 10, false, "curvy");
    EXPECT_TRUE(s.IsCircle());
    s.LoadLine(0, 0, 10, 10, false, "STANDARD");
    EXPECT_TRUE(s.IsLine());
    EXPECT_EQ(s.m_strStyle, "ring");
    EXPECT_FALSE(s.m_bInfinite);
}

// Input end points and flag first, then the expected drawn end points in the order they are
// stored.
struct ExtentCase {
    const char* what;
    float x1, y1, x2, y2;
    bool infinite;
    float sx1, sy1, sx2, sy2;
};

// An infinite line is stretched to y = 800 and y = 0, and an end outside x = 0 to 800 is moved
// back along the line. For (0, 100)-(100, 200), y = 800 gives x = 700, but y = 0 would give x =
// -100, so that end becomes (0, 100). For (0, 0)-(100, 50), y = 800 would need x = 1600, so the
// end is (800, 400).
TEST(ShapeTest, LoadLineDrawnExtent) {
    const ExtentCase cases[] = {
        {"finite: the segment itself", 10, 20, 30, 60, false, 10, 20, 30, 60},
        {"horizontal across the screen", 100, 50, 300, 50, true, 0, 50, 800, 50},
        {"vertical down to 800", 70, 10, 70, 90, true, 70, 0, 70, 800},
        {"diagonal, no clamping", 0, 0, 100, 100, true, 800, 800, 0, 0},
        {"top end clamped to x = 0", 0, 100, 100, 200, true, 700, 800, 0, 100},
        {"bottom end clamped to x = 800", 0, 0, 100, 50, true, 800, 400, 0, 0},
        {"falling slope", 0, 800, 800, 0, true, 0, 800, 800, 0},
    };
    for (const ExtentCase& c : cases) {
        Shape s;
        s.LoadLine(c.x1, c.y1, c.x2, c.y2, c.infinite, "standard", true);
        // The given end points stay as they were passed in, apart from the drawn extent: the
        // horizontal row keeps x1 = 100 while its drawn start is 0.
        EXPECT_FLOAT_EQ(s.m_nX1, c.x1) << c.what;
        EXPECT_FLOAT_EQ(s.m_nY2, c.y2) << c.what;
        EXPECT_EQ(s.m_bInfinite, c.infinite) << c.what;
        EXPECT_FLOAT_EQ(s.m_nStartX1, c.sx1) << c.what;
        EXPECT_FLOAT_EQ(s.m_nStartY1, c.sy1) << c.what;
        EXPECT_FLOAT_EQ(s.m_nStartX2, c.sx2) << c.what;
        EXPECT_FLOAT_EQ(s.m_nStartY2, c.sy2) << c.what;
    }
}

}  // namespace
}  // namespace zg
