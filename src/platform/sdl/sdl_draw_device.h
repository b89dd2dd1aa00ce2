// The sprite device on an SDL_Renderer: textured triangles through SDL_RenderGeometry, point
// sprites and lines expanded to quads, the two blend modes of the game.
//
// Coordinates: the original device puts pixel centres on whole numbers, SDL on halves. Sprites,
// layers and point sprites have their edges on whole numbers, which cover the same pixels under
// both rules, so their vertices pass unchanged. A line through whole-number coordinates lights
// the pixels it names on the original device, so lines are moved half a pixel to the pixel
// centres before they are widened.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/draw_device.h"

namespace zg {

inline constexpr int kBackBufferWidth = 800;
inline constexpr int kBackBufferHeight = 600;

class SdlDrawDevice final : public DrawDevice {
  public:
    // Draws through a window's renderer (which must outlive this device) into an 800 x 600
    // frame texture; Present scales that frame onto the window, keeping its aspect ratio
    // (logical size 800 x 600), so a full-screen window shows the same image as a small one.
    // Null with the reason in `error` when the renderer cannot draw into a texture.
    static std::unique_ptr<SdlDrawDevice> ForRenderer(SDL_Renderer* renderer, std::string* error = nullptr);
    // A software renderer on an 800 x 600 surface of its own, for headless runs and tests.
    // Needs no video subsystem; its pixels are the same on every run.
    static std::unique_ptr<SdlDrawDevice> CreateSoftware(std::string* error = nullptr);

    ~SdlDrawDevice() override;
    SdlDrawDevice(const SdlDrawDevice&) = delete;
    SdlDrawDevice& operator=(const SdlDrawDevice&) = delete;

    // A static ARGB texture of the picture's pixels, filtered linearly where the renderer can.
    // Null for an empty picture or one the renderer refuses (too large). A texture may outlive
    // the device; it is then inert.
    std::shared_ptr<Texture> CreateTexture(const Picture& picture,
                                           std::optional<uint32_t> keyRgb = std::nullopt) override;

    void Clear(uint32_t argb) override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;

    void SetBlend(BlendMode mode) override { m_blend = mode; }
    // Textures of another device are treated as no texture.
    void SetTexture(std::shared_ptr<Texture> texture) override;

    void SetClip(std::optional<ClipRect> rect) override;
    void DrawTriangleStrip(const ScreenVertex* vertices, int count) override;
    void DrawPointList(const ScreenVertex* vertices, int count, float pointSize) override;
    void DrawLineList(const ScreenVertex* vertices, int count) override;

    // The 800 x 600 frame drawn last, opaque. Valid after EndScene, before and after Present
    // (the frame is kept until the next Clear or draw). Empty when the renderer cannot read.
    Picture ReadPixels() override;

    SDL_Renderer* Renderer() const;
    // For benchmarks that submit the same geometry raw: the SDL texture behind a texture of
    // this kind (null for any other), and the white texture that stands in for none.
    static SDL_Texture* NativeTexture(const Texture* texture);
    SDL_Texture* WhiteTexture() const { return m_white; }

  private:
    struct Life;
    class SdlTexture;

    SdlDrawDevice() = default;
    bool MakeWhite(std::string* error);
    // Submits m_vertices / m_indices with the bound texture and the current blend mode.
    void Submit();

    std::shared_ptr<Life> m_life;
    SDL_Surface* m_surface = nullptr;  // own back buffer (software device)
    SDL_Texture* m_frame = nullptr;    // 800 x 600 render target (window device)
    bool m_ownsRenderer = false;

    BlendMode m_blend = BlendMode::Alpha;
    std::shared_ptr<Texture> m_bound;
    SDL_Texture* m_boundSdl = nullptr;
    // Stands in for "no texture": vertex colour times white. SDL's software renderer fills
    // untextured upright quads as rectangles and blends those with BLEND whatever the draw
    // mode, which would lose additive drawing; textured quads keep their mode.
    SDL_Texture* m_white = nullptr;

    // Reused between draws so that drawing allocates nothing once warmed up.
    std::vector<SDL_Vertex> m_vertices;
    std::vector<uint32_t> m_keyBuffer;
    std::vector<int> m_indices;
};

}  // namespace zg
