// A drawing device that draws through another one, every position scaled by a whole factor
// about a fixed point: what is drawn at that point stays there, everything else moves away from
// it. The large pointer draws the hand cursor this way about its hot spot, so that the tip the
// player aims with stays exactly where the click lands.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/draw_device.h"

namespace zg {

class ScaledDevice final : public DrawDevice {
  public:
    // `inner` must outlive this device.
    ScaledDevice(DrawDevice& inner, float pivotX, float pivotY, float scale)
        : m_inner(inner), m_pivotX(pivotX), m_pivotY(pivotY), m_scale(scale) {}

    std::shared_ptr<Texture> CreateTexture(const Picture& picture,
                                           std::optional<uint32_t> keyRgb = std::nullopt) override {
        return m_inner.CreateTexture(picture, keyRgb);
    }
    void Clear(uint32_t argb) override { m_inner.Clear(argb); }
    void BeginScene() override { m_inner.BeginScene(); }
    void EndScene() override { m_inner.EndScene(); }
    void Present() override { m_inner.Present(); }
    void SetBlend(BlendMode mode) override { m_inner.SetBlend(mode); }
    void SetTexture(std::shared_ptr<Texture> texture) override { m_inner.SetTexture(std::move(texture)); }
    // The clip rectangle belongs to the screen, not to what is scaled.
    void SetClip(std::optional<ClipRect> rect) override { m_inner.SetClip(rect); }
    void DrawTriangleStrip(const ScreenVertex* vertices, int count) override;
    void DrawPointList(const ScreenVertex* vertices, int count, float pointSize) override;
    void DrawLineList(const ScreenVertex* vertices, int count) override;
    Picture ReadPixels() override { return m_inner.ReadPixels(); }

  private:
    const ScreenVertex* Scaled(const ScreenVertex* vertices, int count);

    DrawDevice& m_inner;
    float m_pivotX, m_pivotY, m_scale;
    std::vector<ScreenVertex> m_scratch;
};

}  // namespace zg
