// The sprite device: the operations of the original's 3D device used as a 2D renderer over
// pre-transformed vertices. An SDL implementation draws; a recording one keeps the calls.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/picture.h"

namespace zg {

// The 28-byte drawing vertex: screen position, z 0, rhw 1, ARGB colour, texture coordinates.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0, v = 0;
};
static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex must stay 28 bytes");

// Source alpha / inverse source alpha, source alpha / one (particles), or alpha blending
// switched off (the source replaces what is there).
enum class BlendMode { Alpha, Additive, Opaque };

class Texture {
  public:
    virtual ~Texture() = default;
    // Size of the texture itself (texture coordinates are computed against the source image's
    // size, which the owner keeps).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class DrawDevice {
  public:
    virtual ~DrawDevice() = default;

    // Makes a texture from a picture. With `keyRgb`, opaque pixels of exactly that colour become
    // transparent black as they are uploaded (as ApplyColourKey does), without a keyed copy of
    // the whole picture.
    virtual std::shared_ptr<Texture> CreateTexture(const Picture& picture,
                                                   std::optional<uint32_t> keyRgb = std::nullopt) = 0;

    virtual void Clear(uint32_t argb) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;

    virtual void SetBlend(BlendMode mode) = 0;
    // Stage-0 texture; null draws untextured (vertex colour only). The device keeps the
    // texture alive while it is bound.
    virtual void SetTexture(std::shared_ptr<Texture> texture) = 0;

    // Limits drawing to a rectangle of the 800 x 600 frame (left, top, width, height in
    // pixels) until it is lifted with nullopt. A device that cannot clip draws everything.
    struct ClipRect {
        int x, y, w, h;
    };
    virtual void SetClip(std::optional<ClipRect> rect) { (void)rect; }

    // A triangle strip of `count` vertices (a sprite is 4: left-bottom, left-top,
    // right-bottom, right-top).
    virtual void DrawTriangleStrip(const ScreenVertex* vertices, int count) = 0;
    // Point sprites: each point is drawn as a square of `pointSize` pixels centred on it,
    // textured across the whole bound texture.
    virtual void DrawPointList(const ScreenVertex* vertices, int count, float pointSize) = 0;
    // Independent segments: vertices 0-1, 2-3, ...
    virtual void DrawLineList(const ScreenVertex* vertices, int count) = 0;

    // The frame drawn last, 800 x 600, opaque. Call it after EndScene; Present does not discard
    // it (it stays until the next Clear or draw). Empty when the device cannot read its frame.
    virtual Picture ReadPixels() = 0;
};

// Keeps every call with its vertices, for tests.
class RecordingDevice final : public DrawDevice {
  public:
    enum class Op { Clear, BeginScene, EndScene, Present, Strip, Points, Lines };
    struct Call {
        Op op;
        BlendMode blend;
        const Texture* texture;
        std::vector<ScreenVertex> vertices;
        float pointSize = 0;
        uint32_t colour = 0;
    };
    class FakeTexture final : public Texture {
      public:
        FakeTexture(int w, int h) : m_w(w), m_h(h) {}
        int Width() const override { return m_w; }
        int Height() const override { return m_h; }

      private:
        int m_w, m_h;
    };

    std::shared_ptr<Texture> CreateTexture(const Picture& picture,
                                           std::optional<uint32_t> keyRgb = std::nullopt) override;
    void Clear(uint32_t argb) override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    void SetBlend(BlendMode mode) override { m_blend = mode; }
    void SetTexture(std::shared_ptr<Texture> texture) override { m_texture = std::move(texture); }
    void DrawTriangleStrip(const ScreenVertex* vertices, int count) override;
    void DrawPointList(const ScreenVertex* vertices, int count, float pointSize) override;
    void DrawLineList(const ScreenVertex* vertices, int count) override;
    Picture ReadPixels() override;

    // Calls of the given kind only.
    std::vector<Call> CallsOf(Op op) const;

    std::vector<Call> calls;
    int texturesCreated = 0;

  private:
    void Record(Op op, const ScreenVertex* v, int n, float size = 0, uint32_t colour = 0);
    BlendMode m_blend = BlendMode::Alpha;
    std::shared_ptr<Texture> m_texture;
};

}  // namespace zg
