#include "platform/sdl/frame_commands.h"

#include <cstring>

namespace zg {

void FrameCommands::AddClear(uint32_t argb) {
    Command c;
    c.op = Op::Clear;
    c.colour = argb;
    c.first = static_cast<int>(m_vertices.size());
    m_commands.push_back(c);
}

void FrameCommands::AddClip(const SDL_Rect* rect) {
    Command c;
    c.op = Op::Clip;
    c.clipped = rect != nullptr;
    if (rect) c.clip = *rect;
    c.first = static_cast<int>(m_vertices.size());
    m_commands.push_back(c);
}

void FrameCommands::AddDraw(Op op, BlendMode blend, const std::shared_ptr<Texture>& owner, uint64_t textureId,
                            SDL_Texture* texture, const uint32_t* pixels, const ScreenVertex* vertices,
                            int count, float pointSize) {
    Command c;
    c.op = op;
    c.blend = blend;
    c.pointSize = pointSize;
    c.textureId = textureId;
    c.texture = texture;
    c.pixels = pixels;
    c.first = static_cast<int>(m_vertices.size());
    c.count = count;
    m_vertices.insert(m_vertices.end(), vertices, vertices + count);
    // One reference per run of draws with the same texture is enough to keep it alive.
    if (owner && (m_owners.empty() || m_owners.back() != owner)) m_owners.push_back(owner);
    m_commands.push_back(c);
}

bool FrameCommands::SameAs(const FrameCommands& other) const {
    if (m_commands.size() != other.m_commands.size() || m_vertices.size() != other.m_vertices.size())
        return false;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const Command& a = m_commands[i];
        const Command& b = other.m_commands[i];
        // Sizes are compared bit for bit: what is drawn depends on nothing else.
        if (a.op != b.op || a.blend != b.blend || a.colour != b.colour || a.textureId != b.textureId ||
            a.first != b.first || a.count != b.count || a.clipped != b.clipped ||
            (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)) ||
            std::memcmp(&a.pointSize, &b.pointSize, sizeof a.pointSize) != 0) {
            return false;
        }
    }
    static_assert(sizeof(ScreenVertex) == 7 * 4, "ScreenVertex has no padding to compare");
    return m_vertices.empty() || std::memcmp(m_vertices.data(), other.m_vertices.data(),
                                             m_vertices.size() * sizeof(ScreenVertex)) == 0;
}

void FrameCommands::Reset() {
    m_commands.clear();
    m_vertices.clear();
    m_owners.clear();
}

}  // namespace zg
