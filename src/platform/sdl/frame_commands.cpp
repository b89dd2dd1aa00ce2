/*
 * Records a frame as a list of commands over one shared vertex array, then compares two such
 * recordings. Each Add method appends a command that notes where the vertex array ended at that
 * moment. SameAs answers whether two recordings match exactly, while ChangedArea bounds the pixels
 * in which they differ. Texture references gathered by AddDraw last until Reset.
 */
#include "platform/sdl/frame_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zg {

void FrameCommands::AddClear(uint32_t argb) {
    Command c;
    c.op = Op::Clear;
    c.colour = argb;
    c.first = static_cast<int>(m_vertices.size());
    m_commands.push_back(c);
}

// A null `rect` records that clipping is off; otherwise the rectangle is copied, so the caller's
// may go away.
void FrameCommands::AddClip(const SDL_Rect* rect) {
    Command c;
    c.op = Op::Clip;
    c.clipped = rect != nullptr;
    if (rect) c.clip = *rect;
    c.first = static_cast<int>(m_vertices.size());
    m_commands.push_back(c);
}

// Vertices are copied, but `pixels` is kept as a bare pointer. Draws with textures A, A, B, A
// store three owners, since only the last one is checked.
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
    // Taken before the insert: with 4 vertices stored and 6 added, this draw starts at 4 and the
    // next at 10.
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
        // Textures are told apart by textureId alone; the texture and pixels pointers are not
        // compared.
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

// False means the difference can't be bounded and `area` is left unset; true with an empty area
// means no pixel within w x h needs redrawing. Both lists must have the same commands in the same
// order, differing only in vertices and point sizes.
bool FrameCommands::ChangedArea(const FrameCommands& other, int w, int h, SDL_Rect* area) const {
    if (!StartsWithClear() || m_commands.size() != other.m_commands.size()) return false;
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    auto include = [&](const FrameCommands& list, const Command& c) {
        // Points reach half their size beyond their vertex, so the box grows by that much on each
        // side.
        const float half = c.op == Op::Points ? c.pointSize / 2 : 0.0f;
        const ScreenVertex* v = list.Vertices(c);
        for (int i = 0; i < c.count; ++i) {
            left = std::min(left, v[i].x - half);
            top = std::min(top, v[i].y - half);
            right = std::max(right, v[i].x + half);
            bottom = std::max(bottom, v[i].y + half);
        }
    };
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const Command& a = m_commands[i];
        const Command& b = other.m_commands[i];
        // A clear anywhere but first gives up even when both lists have it. `first` needs no
        // check, as equal counts so far mean equal starts.
        if (a.op != b.op || a.blend != b.blend || a.textureId != b.textureId || a.count != b.count ||
            a.colour != b.colour || (a.op == Op::Clear && i != 0) || a.clipped != b.clipped ||
            (a.clipped && !SDL_RectEquals(&a.clip, &b.clip))) {
            return false;
        }
        if (std::memcmp(&a.pointSize, &b.pointSize, sizeof a.pointSize) == 0 &&
            std::memcmp(Vertices(a), other.Vertices(b),
                        sizeof(ScreenVertex) * static_cast<size_t>(a.count)) == 0) {
            continue;
        }
        // Both the old and the new place count, since one must be erased and the other drawn. A
        // single point of size 4 moving from x = 10 to x = 50 spans 8 to 52, which the margin
        // below widens to 6 to 54.
        include(*this, a);
        include(other, b);
    }
    if (!(left <= right)) {  // nothing differs (or a coordinate is not a number)
        *area = SDL_Rect{0, 0, 0, 0};
        // `left` is still infinite when no command differed, which is a success with nothing to
        // redraw.
        return left == INFINITY;
    }
    // Two pixels of margin: lines are widened by half a pixel and moved by another half, and
    // whatever a call draws lies within its vertices otherwise.
    constexpr float kMargin = 2;
    const float x0 = std::max(std::floor(left) - kMargin, 0.0f),
                y0 = std::max(std::floor(top) - kMargin, 0.0f);
    const float x1 = std::min(std::ceil(right) + kMargin, static_cast<float>(w)),
                y1 = std::min(std::ceil(bottom) + kMargin, static_cast<float>(h));
    // The clamping above leaves no width or height when the change lies wholly outside the target.
    if (x1 <= x0 || y1 <= y0) {
        *area = SDL_Rect{0, 0, 0, 0};
        return true;
    }
    *area = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0)};
    return true;
}

void FrameCommands::Reset() {
    m_commands.clear();
    m_vertices.clear();
    m_owners.clear();
}

}  // namespace zg
