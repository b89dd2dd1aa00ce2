// Collision geometry of the puzzle pieces: the shape record each piece carries and the tests
// the simulation asks of it. Pure geometry on screen pixels (x to the right, y downwards),
// computed in single precision so that results match the game's rounding exactly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/geometry/ignore_case.h"

namespace zg {

// A crossing point, on whole pixels.
struct gPoint {
    int16_t X = 0;
    int16_t Y = 0;
};

// A point inside the tests: a pair of singles.
struct SinglePoint {
    float x = 0.0f;
    float y = 0.0f;
};

namespace MathLogic {
SinglePoint MakePoint(float x, float y);
// (q.x - p.x)^2 + (q.y - p.y)^2, in single precision.
float DistanceSquared(SinglePoint p, SinglePoint q);
}  // namespace MathLogic

// Tests between primitives; every comparison is inclusive and made on squared distances.
namespace Collision {
bool PointInCircle(SinglePoint p, SinglePoint c, float r);
bool CirclesOverlap(SinglePoint c1, float r1, SinglePoint c2, float r2);
// The segment p-q against the circle (c, r). A vertical segment takes slope 0, so a circle
// touching its middle from the side does not collide unless it covers an end point.
bool SegmentTouchesCircle(SinglePoint p, SinglePoint q, SinglePoint c, float r);
}  // namespace Collision

// What a shape's type names, read once where the same shapes are tested many times.
enum class ShapeKind : uint8_t { None, Circle, Line };

class Shape {
  public:
    // "Circle" or "Line" (compared ignoring case); empty in a new shape, which touches nothing.
    std::string shapeType;
    // Circle: centre. Line: first end point.
    float m_nX1 = 0.0f;
    float m_nY1 = 0.0f;
    int16_t m_nRadius = 0;
    // Line: second end point.
    float m_nX2 = 0.0f;
    float m_nY2 = 0.0f;
    bool m_bInfinite = true;
    // The line's drawn extent (the particle drawing of a line piece walks it).
    float m_nStartX1 = 0.0f;
    float m_nStartY1 = 0.0f;
    float m_nStartX2 = 0.0f;
    float m_nStartY2 = 0.0f;
    // Circle style: "comet", "normal" or "ring"; only "normal" and "ring" circles show a ring.
    std::string m_strStyle;
    // Always empty in the shapes the puzzle makes.
    std::vector<Shape> m_ptrSubshapes;

    // Inline: the simulation asks these for every pair of pieces many times per tick.
    bool IsCircle() const { return shapeType.size() == 6 && geometry::IEqualsAscii(shapeType, "Circle"); }
    bool IsLine() const { return shapeType.size() == 4 && geometry::IEqualsAscii(shapeType, "Line"); }
    ShapeKind Kind() const {
        return IsCircle() ? ShapeKind::Circle : IsLine() ? ShapeKind::Line : ShapeKind::None;
    }

    void LoadCircle(int16_t centerX, int16_t centerY, int16_t radius, const std::string& style);
    // Moves and resizes a circle; type and style stay.
    void UpdateCircle(int16_t centerX, int16_t centerY, int16_t radius);
    // Only lineType "standard" (ignoring case) loads anything; `child` is not used.
    void LoadLine(float x1, float y1, float x2, float y2, bool infinite, const std::string& lineType,
                  bool child = false);

    // Whether the two shapes touch: circle-circle and circle-line pairs; anything else false.
    bool DidWeCollide(const Shape& othershape) const {
        return Collide(*this, Kind(), othershape, othershape.Kind());
    }
    // DidWeCollide with the kinds already known (`ka` of `a`, `kb` of `b`).
    static bool Collide(const Shape& a, ShapeKind ka, const Shape& b, ShapeKind kb) {
        if (ka == ShapeKind::Circle && kb == ShapeKind::Circle) {
            // Collision::CirclesOverlap, written out so that the hot pair test inlines.
            const float reach = static_cast<float>(a.m_nRadius) + static_cast<float>(b.m_nRadius);
            const float dx = b.m_nX1 - a.m_nX1;
            const float dy = b.m_nY1 - a.m_nY1;
            return reach * reach >= dx * dx + dy * dy;
        }
        return CollideWithLine(a, ka, b, kb);
    }
    // Whether (x, y) lies on this circle's ring band, 5 pixels either side of the radius (both
    // bounds inclusive). `radius` is not used.
    bool DidWeHitRingCircle(float x, float y, int16_t radius) const;
    // Where the outlines of two circles cross: two points in a fixed order, or none when they
    // do not cross.
    std::vector<gPoint> CollisionPoints(const Shape& othershape) const;

  private:
    static bool CollideWithLine(const Shape& a, ShapeKind ka, const Shape& b, ShapeKind kb);
};

}  // namespace zg
