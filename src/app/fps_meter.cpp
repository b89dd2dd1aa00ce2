/*
 * Turns the drawing device's running counters into a line of rates, about once a second. FpsMeter
 * keeps the reading that opened the current stretch, and FpsLine works only on the differences
 * from it.
 */
#include "app/fps_meter.h"

#include <cstdio>

namespace zg {

std::string FpsLine(const SdlDrawDevice::FrameStats& before, const SdlDrawDevice::FrameStats& now,
                    double seconds) {
    const uint64_t shown = now.presents - before.presents;
    // Guards the divisions below; the negated test turns away a NaN as well.
    if (shown == 0 || !(seconds > 0)) return {};
    const uint64_t drawn = now.framesDrawn - before.framesDrawn;
    const uint64_t same = now.framesSkipped - before.framesSkipped;
    const uint64_t partial = now.framesPartial - before.framesPartial;
    // Converts total seconds to milliseconds per frame: 0.12 s over 60 frames gives 2 ms.
    const double perFrame = 1000.0 / static_cast<double>(shown);
    char text[200];
    std::snprintf(text, sizeof text,
                  "fps %.1f (%llu drawn, %llu of them in part, %llu unchanged), frame %.1f ms, draw %.2f ms "
                  "(of it raster %.2f ms)",
                  static_cast<double>(shown) / seconds, static_cast<unsigned long long>(drawn),
                  static_cast<unsigned long long>(partial), static_cast<unsigned long long>(same),
                  1000.0 * seconds / static_cast<double>(shown),
                  (now.drawSeconds - before.drawSeconds) * perFrame,
                  (now.rasterSeconds - before.rasterSeconds) * perFrame);
    return text;
}

void FpsMeter::FrameShown(const SdlDrawDevice& device, uint32_t nowMs) {
    // The first call only takes the baseline.
    if (!m_started) {
        m_started = true;
        m_since = nowMs;
        m_before = device.Stats();
        return;
    }
    const uint32_t elapsed = nowMs - m_since;
    if (elapsed < 1000) return;
    // Uses the real elapsed time: 30 frames in 1050 ms give 28.6, not 30.
    const std::string line = FpsLine(m_before, device.Stats(), elapsed / 1000.0);
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    m_since = nowMs;
    m_before = device.Stats();
}

}  // namespace zg
