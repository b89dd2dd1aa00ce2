// Small helpers the board's files share: its 16-bit numbers and sending a piece a message.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/game_object.h"

namespace zg {

// Positions, masses and counters are 16-bit: a value beyond the range stops at its end.
inline int16_t Clamp16(long value) {
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

// The nearest integer, halves to the even neighbour, within the 16-bit range.
inline int16_t Nearest16(double value) {
    return Clamp16(std::lrint(value));
}

// A message to a piece (or any object), outside a content check.
inline void Send(GameObject& target, const std::string& message) {
    bool isValid = true;
    target.HandleMessage(message, nullptr, false, isValid);
}

}  // namespace zg
