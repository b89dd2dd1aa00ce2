// The --fps line for developers: once a second of the game's clock, on standard error, how many
// frames were shown, how many of them were drawn and how many were the same as the one before,
// the time between frames and the time a frame took to draw (from clearing to showing it).
#pragma once
#include <cstdint>
#include <string>

#include "platform/sdl/sdl_draw_device.h"

namespace zg {

// The line for the frames between two readings of the device's counters `seconds` apart.
// Empty when no frame was shown.
std::string FpsLine(const SdlDrawDevice::FrameStats& before, const SdlDrawDevice::FrameStats& now,
                    double seconds);

class FpsMeter {
  public:
    // Called after each frame is shown, with the clock's time in milliseconds; prints a line
    // when a second has passed since the last one.
    void FrameShown(const SdlDrawDevice& device, uint32_t nowMs);

  private:
    bool m_started = false;
    uint32_t m_since = 0;
    SdlDrawDevice::FrameStats m_before;
};

}  // namespace zg
