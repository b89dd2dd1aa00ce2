// The sprite device on an SDL_Renderer: textured triangles through SDL_RenderGeometry, point
// sprites and lines expanded to quads, the two blend modes of the game.
//
// A frame's calls are kept (FrameCommands) and drawn when the frame ends: at EndScene, Present or
// ReadPixels. With SetSkipUnchangedFrames, a frame equal to the one on the target is neither
// drawn nor shown again.
//
// On SDL's software renderer the frame is a surface of the device's own (headless, or handed to
// the window at Present), and upright rectangles (sprites, point sprites) whose four corners
// share one colour are copied into it by the device itself (SoftBlit: SDL's arithmetic, several
// pixels at a time, where SDL's blitter for modulated copies goes pixel by pixel); a scaled copy
// blits a copy of the texture stretched once to that size by SDL (ScaledTextures). The pixels are
// those SDL_RenderGeometry gives for the same quads, which the software renderer also turns into
// copies, stretching them anew every time. Anything else (rotated layers, discs, lines) goes
// through SDL_RenderGeometry.
//
// Coordinates: the original device puts pixel centres on whole numbers, SDL on halves. Sprites,
// layers and point sprites have their edges on whole numbers, which cover the same pixels under
// both rules, so their vertices pass unchanged. A line through whole-number coordinates lights
// the pixels it names on the original device, so lines are moved half a pixel to the pixel
// centres before they are widened.
#pragma once
#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_device.h"
#include "platform/sdl/frame_commands.h"
#include "platform/sdl/scaled_textures.h"

namespace zg {

inline constexpr int kBackBufferWidth = 800;
inline constexpr int kBackBufferHeight = 600;

class SdlDrawDevice final : public DrawDevice {
  public:
    // Draws through a window's renderer (which must outlive this device) into an 800 x 600
    // frame texture; Present scales that frame onto the window, keeping its aspect ratio
    // (logical size 800 x 600), so a full-screen window shows the same image as a small one.
    // On SDL's software renderer the frame is drawn as by CreateSoftware and copied into the
    // frame texture at Present.
    // Null with the reason in `error` when the renderer cannot draw into a texture.
    static std::unique_ptr<SdlDrawDevice> ForRenderer(SDL_Renderer* renderer, std::string* error = nullptr);
    // A software renderer on an 800 x 600 surface of its own, for headless runs and tests.
    // Needs no video subsystem; its pixels are the same on every run.
    static std::unique_ptr<SdlDrawDevice> CreateSoftware(std::string* error = nullptr);

    ~SdlDrawDevice() override;
    SdlDrawDevice(const SdlDrawDevice&) = delete;
    // How Present scales the frame onto the window: smooth (linear, the default) or sharp
    // (nearest pixel). Nothing for the software device.
    void SetFrameFiltering(bool smooth);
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

    // Off by default. When on, a frame that starts with Clear and asks for exactly what the frame
    // on the target asked for (same calls, vertices, blend modes and textures) is not drawn, and
    // Present shows nothing new (the window keeps the picture; it is shown again when the window
    // is exposed or resized); a frame that differs from it only in where some calls draw (see
    // FrameCommands::ChangedArea) is drawn only inside the area that changed, when that is less
    // than half of the frame. Drawing on Renderer() directly is then not allowed.
    void SetSkipUnchangedFrames(bool on);

    // Counters since the device was made, for a frame-rate display.
    struct FrameStats {
        uint64_t presents = 0;       // Present calls
        uint64_t framesDrawn = 0;    // frames whose calls were drawn
        uint64_t framesSkipped = 0;  // frames equal to the one on the target
        uint64_t framesPartial = 0;  // of framesDrawn, those drawn only where they changed
        double drawSeconds = 0;      // from each frame's Clear to the end of its Present
        double rasterSeconds = 0;    // drawing the kept calls and showing the frame
    };
    const FrameStats& Stats() const { return m_stats; }
    // True when the renderer is SDL's software renderer.
    bool IsSoftware() const { return m_software; }
    // The renderer's name as SDL gives it ("software", "opengl", ...).
    std::string RendererName() const;

    SDL_Renderer* Renderer() const;
    // For benchmarks that submit the same geometry raw: the SDL texture behind a texture of
    // this kind (null for any other), and the white texture that stands in for none.
    static SDL_Texture* NativeTexture(const Texture* texture);
    SDL_Texture* WhiteTexture() const { return m_white; }

  private:
    struct Life;
    class SdlTexture;

    SdlDrawDevice() = default;
    bool Init(SDL_Renderer* renderer, std::string* error);
    bool MakeWhite(std::string* error);
    static int WatchEvents(void* device, SDL_Event* event);

    // Draws the kept calls of the frame (or skips them, see SetSkipUnchangedFrames).
    void Flush();
    // Draws the calls, all of them inside `limit` where one is given.
    void Replay(const FrameCommands& frame, const SDL_Rect* limit = nullptr);
    void StripNow(const ScreenVertex* v, int count, SDL_Texture* texture, const uint32_t* pixels,
                  uint64_t textureId, BlendMode blend);
    void PointsNow(const ScreenVertex* v, int count, float pointSize, SDL_Texture* texture,
                   const uint32_t* pixels, uint64_t textureId, BlendMode blend);
    void LinesNow(const ScreenVertex* v, int count, SDL_Texture* texture, BlendMode blend);
    // Software renderer: the strip as one copy when it is an upright, evenly coloured rectangle.
    // False when it is not (nothing drawn).
    bool StripAsCopy(const ScreenVertex* v, int count, SDL_Texture* texture, const uint32_t* pixels,
                     uint64_t textureId, BlendMode blend);
    // Copies `from` of the texture onto `to`, coloured, stretched through ScaledTextures: by the
    // device into its surface where it has the texture's pixels, else by SDL_RenderCopy.
    void Copy(SDL_Texture* texture, const uint32_t* pixels, int texW, int texH, uint64_t textureId,
              const SDL_Rect& from, const SDL_Rect& to, SDL_Color colour, BlendMode blend);
    // Submits m_vertices / m_indices with the texture and blend mode.
    void Submit(SDL_Texture* texture, BlendMode blend);

    std::shared_ptr<Life> m_life;
    SDL_Surface* m_surface = nullptr;  // own back buffer (software renderer)
    // What Present shows on the window (null: headless): the 800 x 600 render target drawn into,
    // or, on the software renderer, a streaming texture the surface is copied into.
    SDL_Texture* m_frame = nullptr;
    bool m_frameIsTarget = false;
    SDL_Renderer* m_window = nullptr;  // the window's renderer, when there is a window
    bool m_ownsRenderer = false;

    bool m_software = false;

    BlendMode m_blend = BlendMode::Alpha;
    std::shared_ptr<Texture> m_bound;
    SDL_Texture* m_boundSdl = nullptr;
    const uint32_t* m_boundPixels = nullptr;
    uint64_t m_boundId = 0;
    // Stands in for "no texture": vertex colour times white. SDL's software renderer fills
    // untextured upright quads as rectangles and blends those with BLEND whatever the draw
    // mode, which would lose additive drawing; textured quads keep their mode.
    SDL_Texture* m_white = nullptr;
    static constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;
    // While the kept calls are drawn: the clip of the draws, and whether SDL holds draws that
    // have not reached the surface yet.
    SDL_Rect m_clip{0, 0, kBackBufferWidth, kBackBufferHeight};
    bool m_sdlQueued = false;
    bool m_clipEmpty = false;  // the clip holds no pixel: draws are skipped

    // Reused between draws so that drawing allocates nothing once warmed up.
    std::vector<SDL_Vertex> m_vertices;
    std::vector<uint32_t> m_keyBuffer;
    std::vector<int> m_indices;

    FrameCommands m_pending;  // the frame being asked for
    FrameCommands m_shown;    // what the target holds, when m_shownValid
    bool m_shownValid = false;
    bool m_skipUnchanged = false;
    bool m_drawnSincePresent = true;
    std::atomic<bool> m_exposed{true};  // set by the event watch: the window must be shown again
    std::unique_ptr<ScaledTextures> m_scaled;
    uint64_t m_frameStart = 0;  // performance counter at the frame's first call
    FrameStats m_stats;
};

}  // namespace zg
