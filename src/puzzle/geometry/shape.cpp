/*
 * Fills shapes as circles or lines and works out whether two of them touch and where two circles
 * cross. A circle's centre and a line's first end share m_nX1 and m_nY1, so the kinds passed along
 * with the shapes decide how those fields are read. The header settles circle pairs itself and
 * sends the other pairs to CollideWithLine, which rests on SegmentTouchesCircle. Collisions use a
 * line's given ends, even for an infinite line; the m_nStart fields hold only the extent LoadLine
 * derives.
 */
#include "puzzle/geometry/shape.h"

#include <cmath>

#include "puzzle/geometry/ignore_case.h"

namespace zg {

namespace MathLogic {

SinglePoint MakePoint(float x, float y) {
    return SinglePoint{x, y};
}

float DistanceSquared(SinglePoint p, SinglePoint q) {
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    return dx * dx + dy * dy;
}

}  // namespace MathLogic

namespace Collision {

bool PointInCircle(SinglePoint p, SinglePoint c, float r) {
    return MathLogic::DistanceSquared(c, p) <= r * r;
}

bool CirclesOverlap(SinglePoint c1, float r1, SinglePoint c2, float r2) {
    const float reach = r1 + r2;
    return reach * reach >= MathLogic::DistanceSquared(c1, c2);
}

// Finds f, the foot of the perpendicular from c to the line through p and q, and measures from
// there. For (0, 0)-(10, 10) and c = (0, 10), m is 1 and f is (5, 5), so the squared distance is
// 50 and a radius of 8 (64) touches.
bool SegmentTouchesCircle(SinglePoint p, SinglePoint q, SinglePoint c, float r) {
    // A vertical segment takes slope 0, as the game always did.
    const float m = q.x != p.x ? (q.y - p.y) / (q.x - p.x) : 0.0f;
    SinglePoint f;
    f.y = (m * (m * c.y + c.x - q.x) + q.y) / (1.0f + m * m);
    f.x = c.x + m * (c.y - f.y);
    const bool between = (p.x <= f.x && f.x <= q.x) || (q.x < f.x && f.x < p.x);
    if (between) return r * r >= MathLogic::DistanceSquared(c, f);
    // The foot lies beyond the segment, so the nearest point is one of its ends.
    return PointInCircle(p, c, r) || PointInCircle(q, c, r);
}

}  // namespace Collision

void Shape::LoadCircle(int16_t centerX, int16_t centerY, int16_t radius, const std::string& style) {
    shapeType = "Circle";
    m_nX1 = centerX;
    m_nY1 = centerY;
    m_nRadius = radius;
    m_strStyle = style;
}

void Shape::UpdateCircle(int16_t centerX, int16_t centerY, int16_t radius) {
    m_nX1 = centerX;
    m_nY1 = centerY;
    m_nRadius = radius;
}

void Shape::LoadLine(float x1, float y1, float x2, float y2, bool infinite, const std::string& lineType,
                     bool child) {
    // Any other type leaves the shape as it was, so a new one keeps its empty type and touches
    // nothing.
    if (!geometry::IEqualsAscii(lineType, "standard")) return;
    shapeType = "Line";
    m_nX1 = x1;
    m_nY1 = y1;
    m_nX2 = x2;
    m_nY2 = y2;
    m_bInfinite = infinite;
    if (!infinite) {
        m_nStartX1 = x1;
        m_nStartY1 = y1;
        m_nStartX2 = x2;
        m_nStartY2 = y2;
        return;
    }
    // Level and upright lines go first because the slanted case divides by both the slope and x2 -
    // x1.
    if (y1 == y2) {
        m_nStartX1 = 0.0f;
        m_nStartY1 = y1;
        m_nStartX2 = 800.0f;
        m_nStartY2 = y1;
        return;
    }
    if (x1 == x2) {
        m_nStartX1 = x1;
        m_nStartY1 = 0.0f;
        m_nStartX2 = x1;
        m_nStartY2 = 800.0f;
        return;
    }
    const float m = (y2 - y1) / (x2 - x1);
    const float b = y2 - m * x2;
    // Crossings with y = 800 and y = 0, pulled back to x = 0 or 800 where they lie outside.
    // Through (0, 100) and (100, 200), m is 1 and b is 100: (700, 800) stays and (-100, 0) becomes
    // (0, 100).
    SinglePoint ends[2] = {{(800.0f - b) / m, 800.0f}, {-b / m, 0.0f}};
    for (SinglePoint& e : ends) {
        if (e.x < 0.0f) e = {0.0f, b};
        if (e.x > 800.0f) e = {800.0f, 800.0f * m + b};
    }
    m_nStartX1 = ends[0].x;
    m_nStartY1 = ends[0].y;
    m_nStartX2 = ends[1].x;
    m_nStartY2 = ends[1].y;
}

bool Shape::CollideWithLine(const Shape& a, ShapeKind ka, const Shape& b, ShapeKind kb) {
    using MathLogic::MakePoint;
    if (ka == ShapeKind::Circle && kb == ShapeKind::Line) {
        return Collision::SegmentTouchesCircle(MakePoint(b.m_nX1, b.m_nY1), MakePoint(b.m_nX2, b.m_nY2),
                                               MakePoint(a.m_nX1, a.m_nY1), a.m_nRadius);
    }
    if (ka == ShapeKind::Line && kb == ShapeKind::Circle) {
        return Collision::SegmentTouchesCircle(MakePoint(a.m_nX1, a.m_nY1), MakePoint(a.m_nX2, a.m_nY2),
                                               MakePoint(b.m_nX1, b.m_nY1), b.m_nRadius);
    }
    return false;
}

bool Shape::DidWeHitRingCircle(float x, float y, int16_t radius) const {
    const float d2 =
        MathLogic::DistanceSquared(MathLogic::MakePoint(m_nX1, m_nY1), MathLogic::MakePoint(x, y));
    const float outer = static_cast<float>(m_nRadius) + 5.0f;
    const float inner = static_cast<float>(m_nRadius) - 5.0f;
    // With radius 50, a distance of exactly 55 counts and one of exactly 45 does not.
    return d2 <= outer * outer && !(d2 <= inner * inner);
}

std::vector<gPoint> Shape::CollisionPoints(const Shape& othershape) const {
    const float x1 = m_nX1, y1 = m_nY1, r1 = m_nRadius;
    const float x2 = othershape.m_nX1, y2 = othershape.m_nY1, r2 = othershape.m_nRadius;
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float d2 = dx * dx + dy * dy;
    // Also negative when the circles are too far apart. It is 0 when they just touch, and the same
    // point is then returned twice.
    const float product = ((r1 + r2) * (r1 + r2) - d2) * (d2 - (r2 - r1) * (r2 - r1));
    // Nested or concentric circles have no crossing (the root of a negative, or a division by 0).
    if (d2 == 0.0f || product < 0.0f) return {};
    const float k = std::sqrt(product);
    const float c = r1 * r1 - r2 * r2;
    const float mx = (x1 + x2) / 2.0f + dx * c / (2.0f * d2);
    const float my = (y1 + y2) / 2.0f + dy * c / (2.0f * d2);
    const float hx = dy * k / (2.0f * d2);
    const float hy = dx * k / (2.0f * d2);
    auto whole = [](float v) { return static_cast<int16_t>(std::nearbyint(v)); };
    // Radius 5 at (0, 0) and at (6, 0) gives product 2304 and k 48, hence (3, -4) and then (3, 4).
    // Swapping the two shapes swaps the points.
    return {gPoint{whole(mx + hx), whole(my - hy)}, gPoint{whole(mx - hx), whole(my + hy)}};
}

}  // namespace zg
