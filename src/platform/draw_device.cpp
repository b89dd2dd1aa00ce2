/*
 * Turns drawing into a list that can be inspected afterwards. Each draw, clear and frame call goes
 * through Record, which stamps it with the blend mode and texture set before it. Setting those
 * adds no entry of its own.
 */
#include "platform/draw_device.h"

namespace zg {

std::shared_ptr<Texture> RecordingDevice::CreateTexture(const Picture& picture, std::optional<uint32_t>) {
    ++texturesCreated;
    // Only the size is kept; pixels and colour key play no part.
    return std::make_shared<FakeTexture>(picture.width, picture.height);
}

void RecordingDevice::Record(Op op, const ScreenVertex* v, int n, float size, uint32_t colour) {
    Call c{op, m_blend, m_texture.get(), {}, size, colour};
    // Copies the vertices, so the caller may reuse its array after the call.
    if (v && n > 0) c.vertices.assign(v, v + n);
    calls.push_back(std::move(c));
}

void RecordingDevice::Clear(uint32_t argb) {
    Record(Op::Clear, nullptr, 0, 0, argb);
}
void RecordingDevice::BeginScene() {
    Record(Op::BeginScene, nullptr, 0);
}
void RecordingDevice::EndScene() {
    Record(Op::EndScene, nullptr, 0);
}
void RecordingDevice::Present() {
    Record(Op::Present, nullptr, 0);
}
void RecordingDevice::DrawTriangleStrip(const ScreenVertex* v, int n) {
    Record(Op::Strip, v, n);
}
void RecordingDevice::DrawPointList(const ScreenVertex* v, int n, float size) {
    Record(Op::Points, v, n, size);
}
void RecordingDevice::DrawLineList(const ScreenVertex* v, int n) {
    Record(Op::Lines, v, n);
}

Picture RecordingDevice::ReadPixels() {
    Picture p;
    p.width = 800;
    p.height = 600;
    // A fixed opaque black frame, whatever was drawn.
    p.pixels.assign(800 * 600, 0xFF000000u);
    return p;
}

std::vector<RecordingDevice::Call> RecordingDevice::CallsOf(Op op) const {
    std::vector<Call> out;
    for (const auto& c : calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

}  // namespace zg
