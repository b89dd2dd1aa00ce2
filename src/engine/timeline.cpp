/*
 * Adds up the distances between the positions of equal index in two recordings; the steps' own
 * time values take no part.
 */
#include "engine/timeline.h"

#include <cmath>

namespace zg {

bool Timeline::IsEqual(const Timeline& otherTimeline) const {
    if (m_ptrTimesteps.size() != otherTimeline.m_ptrTimesteps.size()) return false;
    double sum = 0;
    for (size_t i = 0; i < m_ptrTimesteps.size(); ++i) {
        const Timestep& a = m_ptrTimesteps[i];
        const Timestep& b = otherTimeline.m_ptrTimesteps[i];
        if (a.m_nX != b.m_nX || a.m_nY != b.m_nY) {
            sum += std::hypot(static_cast<double>(a.m_nX - b.m_nX), static_cast<double>(a.m_nY - b.m_nY));
        }
    }
    // Twenty steps each off by (3, 4) sum to 100, which no longer counts as equal.
    return sum < 100;
}

}  // namespace zg
