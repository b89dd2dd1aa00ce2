// One frame's drawing as the game asked for it: the calls in order with their vertices, blend
// modes and textures, kept until the frame is finished.
//
// Two lists that are equal draw the same pixels: the device is deterministic, and a texture's
// pixels never change after it is made (each texture has an id that is never reused). So a frame
// whose list starts by clearing the whole target and equals the list of the frame on the target
// now would draw exactly what is already there, and need not be drawn or shown again.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw_device.h"

namespace zg {

class FrameCommands {
  public:
    enum class Op : uint8_t { Clear, Strip, Points, Lines, Clip };
    struct Command {
        Op op = Op::Clear;
        BlendMode blend = BlendMode::Alpha;
        uint32_t colour = 0;     // Clear
        float pointSize = 0;     // Points
        uint64_t textureId = 0;  // 0: none (the device's white texture)
        SDL_Texture* texture = nullptr;
        const uint32_t* pixels = nullptr;  // the texture's ARGB8888 pixels, where the device keeps them
        int first = 0, count = 0;          // into Vertices()
        bool clipped = false;              // Clip: a rectangle, or none (the whole target)
        SDL_Rect clip{0, 0, 0, 0};
    };

    void AddClear(uint32_t argb);
    // Limits the draws that follow to `rect`, or lifts the limit (null).
    void AddClip(const SDL_Rect* rect);
    // Keeps `owner` alive until Reset, so that a texture released in mid-frame is still there
    // when the frame is drawn.
    void AddDraw(Op op, BlendMode blend, const std::shared_ptr<Texture>& owner, uint64_t textureId,
                 SDL_Texture* texture, const uint32_t* pixels, const ScreenVertex* vertices, int count,
                 float pointSize = 0);

    bool Empty() const { return m_commands.empty(); }
    // True when the list begins by clearing the whole target, so that what it draws does not
    // depend on what was there before.
    bool StartsWithClear() const { return !m_commands.empty() && m_commands.front().op == Op::Clear; }
    // Same calls, blend modes, texture ids, colours, sizes and vertices, bit for bit.
    bool SameAs(const FrameCommands& other) const;
    // Where this list draws differently from `other`, when both start by clearing the whole
    // target, clear nowhere else, and make the same calls with the same textures, blend modes and
    // clips, differing only in vertices, colours and point sizes: the box (in whole pixels, with
    // a margin) around the differing calls' vertices in both lists, cut to w x h. Outside it both
    // lists give the same pixels, since a call draws nothing outside its vertices. False when the
    // lists differ in any other way.
    bool ChangedArea(const FrameCommands& other, int w, int h, SDL_Rect* area) const;

    const std::vector<Command>& Commands() const { return m_commands; }
    const ScreenVertex* Vertices(const Command& c) const { return m_vertices.data() + c.first; }

    // Forgets the calls and lets go of the textures; keeps the memory for the next frame.
    void Reset();

  private:
    std::vector<Command> m_commands;
    std::vector<ScreenVertex> m_vertices;
    std::vector<std::shared_ptr<Texture>> m_owners;
};

}  // namespace zg
