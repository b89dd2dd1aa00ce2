/*
 * Reads a path of points and moves a position along it, one step per GetNextCoords call.
 * m_nSegment is the index of the point being approached, and 0 means the position was just placed
 * on the first point. The exact position is kept in doubles and only m_current is rounded, so
 * fractions of a step add up instead of being lost. ProcessDirective fills the lists and restarts
 * the path, so it has to run before the first step.
 */
#include "engine/spline_state.h"

#include <algorithm>
#include <cmath>

#include "engine/data_file.h"
#include "engine/strings.h"

namespace zg {

namespace {

std::vector<double> ReadCoordinateList(const std::string& line, const std::string& file, int lineNo) {
    std::vector<double> out;
    for (const std::string& word : SplitNonEmpty(line, ' ')) {
        out.push_back(static_cast<double>(ReadNumber32(word, file, lineNo)));
    }
    return out;
}

int Sign(double v) {
    return (v > 0) - (v < 0);
}

}  // namespace

void SplineState::ProcessDirective(TextReader& info, const std::string& file) {
    info.NextLine();
    info.NextLine();
    m_bLoop = IEquals(info.NextLine(), "loop");
    m_strLabel = info.NextLine();
    m_nStep = ReadNumberLine16(info, file);
    // The list is read before LineNumber is asked, so reports name the list's own line.
    const std::string xLine = info.NextLine();
    m_xList = ReadCoordinateList(xLine, file, info.LineNumber());
    const std::string yLine = info.NextLine();
    m_yList = ReadCoordinateList(yLine, file, info.LineNumber());
    info.NextLine();
    info.NextLine();
    if (m_xList.size() != m_yList.size()) {
        ReportDataError(file, info.LineNumber(),
                        "spline X and Y lists differ in length; the shorter is used");
    }
    m_bDone = false;
    StartAtFirstPoint();
}

void SplineState::StartAtFirstPoint() {
    m_nSegment = 0;
    if (PointCount() == 0) {
        m_dExactX = m_dExactY = 0;
    } else {
        m_dExactX = m_xList[0];
        m_dExactY = m_yList[0];
    }
    m_current.SetParams(static_cast<int32_t>(std::nearbyint(m_dExactX)),
                        static_cast<int32_t>(std::nearbyint(m_dExactY)));
}

// The target is reached when the position has arrived at (or passed) the target's x and y,
// each seen from the side the segment starts on.
bool SplineState::TargetReached() const {
    // These two exits also keep seg - 1 and seg inside both lists below.
    if (m_nSegment == 0) return true;
    const size_t seg = static_cast<size_t>(m_nSegment);
    if (seg >= PointCount()) return true;
    const double tx = m_xList[seg];
    const double ty = m_yList[seg];
    // The direction comes from the listed points, so a step that jumps over the target still
    // counts: from x 0 to 10 at a step of 4 on a level line, x runs 4, 8, 12, and 12 >= 10 ends
    // the segment.
    const double dx = std::nearbyint(tx - m_xList[seg - 1]);
    const double dy = std::nearbyint(ty - m_yList[seg - 1]);
    const bool xReached = dx <= 0 ? m_dExactX <= tx : m_dExactX >= tx;
    const bool yReached = dy <= 0 ? m_dExactY <= ty : m_dExactY >= ty;
    return xReached && yReached;
}

CoordObject SplineState::GetNextCoords() {
    if (m_bDone) return m_current;
    if (TargetReached()) ++m_nSegment;
    const size_t seg = static_cast<size_t>(m_nSegment);
    if (seg < PointCount()) {
        const double dx = std::nearbyint(m_xList[seg] - m_xList[seg - 1]);
        const double dy = std::nearbyint(m_yList[seg] - m_yList[seg - 1]);
        if (dx != 0) {
            // The step is measured along x and y follows the slope: with dx 10, dy 5 and a step of
            // 4, x moves 4 and y moves 2. A vertical segment steps along y instead, which also
            // avoids dividing by 0.
            m_dExactX += m_nStep * Sign(dx);
            m_dExactY += m_nStep * std::fabs(dy / dx) * Sign(dy);
        } else {
            m_dExactY += m_nStep * Sign(dy);
        }
        m_current.SetParams(static_cast<int32_t>(std::nearbyint(m_dExactX)),
                            static_cast<int32_t>(std::nearbyint(m_dExactY)));
    }
    // A path of fewer than two points has nothing to approach: it ends (or loops) at once.
    if (TargetReached() && seg + 1 >= PointCount()) {
        if (m_bLoop) {
            // This resets m_current too, so the call that reaches the end returns the first point:
            // 0 to 10 by 4 gives 4, 8, 0, 4.
            StartAtFirstPoint();
        } else {
            m_bDone = true;
        }
    }
    return m_current;
}

}  // namespace zg
