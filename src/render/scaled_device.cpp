/*
 * Scales a copy of the vertices about the pivot, then passes the copy to the inner device.
 */
#include "render/scaled_device.h"

#include <algorithm>

namespace zg {

// The caller's vertices stay unchanged. The returned pointer lasts only until the next call, which
// refills the same buffer. With pivot 100 and scale 2, x = 110 becomes 120.
const ScreenVertex* ScaledDevice::Scaled(const ScreenVertex* vertices, int count) {
    m_scratch.assign(vertices, vertices + std::max(count, 0));
    for (ScreenVertex& v : m_scratch) {
        v.x = m_pivotX + (v.x - m_pivotX) * m_scale;
        v.y = m_pivotY + (v.y - m_pivotY) * m_scale;
    }
    return m_scratch.data();
}

void ScaledDevice::DrawTriangleStrip(const ScreenVertex* vertices, int count) {
    m_inner.DrawTriangleStrip(Scaled(vertices, count), count);
}

void ScaledDevice::DrawPointList(const ScreenVertex* vertices, int count, float pointSize) {
    m_inner.DrawPointList(Scaled(vertices, count), count, pointSize * m_scale);
}

void ScaledDevice::DrawLineList(const ScreenVertex* vertices, int count) {
    m_inner.DrawLineList(Scaled(vertices, count), count);
}

}  // namespace zg
