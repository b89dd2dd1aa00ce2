// A recorded sequence of positions of one piece, compared with another recording.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zg {

struct Timestep {
    int16_t m_nTimeStep = 0;
    int16_t m_nX = 0;
    int16_t m_nY = 0;
};

class Timeline {
  public:
    std::string m_strTimelineName;
    std::vector<Timestep> m_ptrTimesteps;

    // Equal when both hold the same number of steps and the straight-line distances between
    // the positions, step by step, add up to less than 100 pixels.
    bool IsEqual(const Timeline& otherTimeline) const;
};

}  // namespace zg
