// Motion paths: a list of points the leading frame of an animation moves along, a fixed
// number of pixels per animation step.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zg {

// A point of a path in whole pixels.
class CoordObject {
  public:
    int32_t X = 0;
    int32_t Y = 0;
    void SetParams(int32_t newX, int32_t newY) {
        X = newX;
        Y = newY;
    }
};

class SplineState {
  public:
    // Reads the nine definition lines that follow a "spline" line: two unused, "loop" or not,
    // a label, the step, the X list, the Y list, two unused. The path starts at its first point.
    // `file` names the stream in data-error reports.
    void ProcessDirective(TextReader& info, const std::string& file = std::string());
    // Moves one step towards the point being approached and returns the current point,
    // rounded. A non-looping path that has reached its last point keeps returning it.
    CoordObject GetNextCoords();
    bool IsSplineDone() const { return m_bDone; }
    void Initialize() {}

    bool GetLoop() const { return m_bLoop; }
    const std::string& Label() const { return m_strLabel; }
    int16_t Step() const { return m_nStep; }
    size_t PointCount() const { return std::min(m_xList.size(), m_yList.size()); }

  private:
    bool TargetReached() const;
    void StartAtFirstPoint();

    bool m_bLoop = false;
    std::string m_strLabel;
    int16_t m_nStep = 0;
    std::vector<double> m_xList;
    std::vector<double> m_yList;
    int16_t m_nSegment = 0;
    double m_dExactX = 0;
    double m_dExactY = 0;
    CoordObject m_current;
    bool m_bDone = false;
};

}  // namespace zg
