#include "platform/sdl/sdl_draw_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zg {

// Shared by the device and its textures: the renderer while the device lives, null after.
// SDL frees a renderer's textures with the renderer, so a texture that outlives its device must
// not free itself again.
struct SdlDrawDevice::Life {
    SDL_Renderer* renderer = nullptr;
};

class SdlDrawDevice::SdlTexture final : public Texture {
  public:
    SdlTexture(std::shared_ptr<Life> life, SDL_Texture* texture, int w, int h)
        : m_life(std::move(life)), m_texture(texture), m_w(w), m_h(h) {}
    ~SdlTexture() override {
        if (m_life->renderer) SDL_DestroyTexture(m_texture);
    }
    int Width() const override { return m_w; }
    int Height() const override { return m_h; }
    const Life* Owner() const { return m_life.get(); }
    SDL_Texture* Handle() const { return m_texture; }

  private:
    std::shared_ptr<Life> m_life;
    SDL_Texture* m_texture;
    int m_w, m_h;
};

namespace {

// Far beyond the screen, and well inside what the software rasterizer's fixed-point arithmetic
// takes. Geometry outside it is a data fault; it is dropped rather than handed to SDL.
constexpr float kCoordLimit = 16384.0f;

bool Usable(float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) < kCoordLimit && std::fabs(y) < kCoordLimit;
}

SDL_Color ToSdlColour(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

SDL_Vertex MakeVertex(float x, float y, SDL_Color colour, float u, float v) {
    return SDL_Vertex{SDL_FPoint{x, y}, colour, SDL_FPoint{u, v}};
}

SDL_BlendMode ToSdlBlend(BlendMode mode) {
    // BLEND is src-alpha / inverse src-alpha; ADD is src-alpha / one; NONE is blending off.
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

void Report(std::string* error, const std::string& what) {
    const std::string text = what + ": " + SDL_GetError();
    if (error) *error = text;
}

}  // namespace

std::unique_ptr<SdlDrawDevice> SdlDrawDevice::ForRenderer(SDL_Renderer* renderer, std::string* error) {
    if (!renderer) {
        if (error) *error = "no renderer";
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        if (error) *error = "the renderer cannot draw into textures";
        return nullptr;
    }
    // The logical size belongs to the window target: Present's copy of the frame is scaled
    // into the largest 4:3 area of the window.
    SDL_SetRenderTarget(renderer, nullptr);
    if (SDL_RenderSetLogicalSize(renderer, kBackBufferWidth, kBackBufferHeight) != 0) {
        Report(error, "logical size");
        return nullptr;
    }
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           kBackBufferWidth, kBackBufferHeight);
    if (!frame) {
        Report(error, "frame texture");
        return nullptr;
    }
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    if (SDL_SetRenderTarget(renderer, frame) != 0) {
        Report(error, "frame target");
        SDL_DestroyTexture(frame);
        return nullptr;
    }
    std::unique_ptr<SdlDrawDevice> device(new SdlDrawDevice());
    device->m_life = std::make_shared<Life>(Life{renderer});
    device->m_frame = frame;
    if (!device->MakeWhite(error)) return nullptr;
    return device;
}

std::unique_ptr<SdlDrawDevice> SdlDrawDevice::CreateSoftware(std::string* error) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kBackBufferWidth, kBackBufferHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Report(error, "back buffer");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Report(error, "software renderer");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlDrawDevice> device(new SdlDrawDevice());
    device->m_life = std::make_shared<Life>(Life{renderer});
    device->m_surface = surface;
    device->m_ownsRenderer = true;
    if (!device->MakeWhite(error)) return nullptr;
    return device;
}

bool SdlDrawDevice::MakeWhite(std::string* error) {
    m_white = SDL_CreateTexture(m_life->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!m_white) {
        Report(error, "white texture");
        return false;
    }
    const uint32_t white = 0xFFFFFFFF;
    SDL_UpdateTexture(m_white, nullptr, &white, 4);
    m_boundSdl = m_white;
    return true;
}

SdlDrawDevice::~SdlDrawDevice() {
    m_bound.reset();
    SDL_Renderer* renderer = m_life->renderer;
    // From here on, surviving textures leave their SDL texture to the renderer.
    m_life->renderer = nullptr;
    if (m_white) SDL_DestroyTexture(m_white);
    if (m_frame) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(m_frame);
    }
    if (m_ownsRenderer) SDL_DestroyRenderer(renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

SDL_Texture* SdlDrawDevice::NativeTexture(const Texture* texture) {
    const auto* own = dynamic_cast<const SdlTexture*>(texture);
    return own ? own->Handle() : nullptr;
}

SDL_Renderer* SdlDrawDevice::Renderer() const {
    return m_life->renderer;
}

std::shared_ptr<Texture> SdlDrawDevice::CreateTexture(const Picture& picture,
                                                      std::optional<uint32_t> keyRgb) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height) {
        return nullptr;
    }
    SDL_Renderer* renderer = m_life->renderer;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             picture.width, picture.height);
    if (!texture) {
        std::fprintf(stderr, "texture of %dx%d pixels not created: %s\n", picture.width, picture.height,
                     SDL_GetError());
        return nullptr;
    }
    if (!keyRgb) {
        SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * 4);
    } else {
        // Keyed in bands of rows through one small buffer: a large sheet is never copied whole.
        const uint32_t key = 0xFF000000u | (*keyRgb & 0xFFFFFFu);
        constexpr int kBandRows = 32;
        const auto width = static_cast<size_t>(picture.width);
        m_keyBuffer.resize(width * kBandRows);
        for (int top = 0; top < picture.height; top += kBandRows) {
            const int rows = std::min(kBandRows, picture.height - top);
            const uint32_t* src = picture.pixels.data() + static_cast<size_t>(top) * width;
            const size_t count = width * static_cast<size_t>(rows);
            for (size_t i = 0; i < count; ++i) m_keyBuffer[i] = src[i] == key ? 0u : src[i];
            const SDL_Rect band{0, top, picture.width, rows};
            SDL_UpdateTexture(texture, &band, m_keyBuffer.data(), picture.width * 4);
        }
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Not every renderer filters; where it cannot, nearest is what there is.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(m_life, texture, picture.width, picture.height);
}

void SdlDrawDevice::SetTexture(std::shared_ptr<Texture> texture) {
    const auto* own = dynamic_cast<const SdlTexture*>(texture.get());
    if (own && own->Owner() == m_life.get()) {
        m_boundSdl = own->Handle();
        m_bound = std::move(texture);
    } else {
        m_boundSdl = m_white;
        m_bound.reset();
    }
}

void SdlDrawDevice::Clear(uint32_t argb) {
    SDL_Renderer* renderer = m_life->renderer;
    const SDL_Color c = ToSdlColour(argb);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlDrawDevice::BeginScene() {
    // A window's renderer may have been pointed elsewhere between frames.
    if (m_frame && SDL_GetRenderTarget(m_life->renderer) != m_frame)
        SDL_SetRenderTarget(m_life->renderer, m_frame);
}

void SdlDrawDevice::EndScene() {
    SDL_RenderFlush(m_life->renderer);
}

void SdlDrawDevice::Present() {
    // The software device's surface is the frame itself; nothing to show.
    if (!m_frame) return;
    SDL_Renderer* renderer = m_life->renderer;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);  // the bars beside a scaled frame
    SDL_RenderCopy(renderer, m_frame, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, m_frame);
}

void SdlDrawDevice::Submit() {
    if (m_vertices.empty() || m_indices.empty()) return;
    // Set at draw time: one texture may be drawn in both modes.
    SDL_SetTextureBlendMode(m_boundSdl, ToSdlBlend(m_blend));
    SDL_RenderGeometry(m_life->renderer, m_boundSdl, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
}

void SdlDrawDevice::SetClip(std::optional<ClipRect> rect) {
    if (!rect) {
        SDL_RenderSetClipRect(m_life->renderer, nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    SDL_RenderSetClipRect(m_life->renderer, &r);
}

void SdlDrawDevice::DrawTriangleStrip(const ScreenVertex* v, int count) {
    if (!v || count < 3) return;
    m_vertices.clear();
    m_indices.clear();
    for (int i = 0; i < count; ++i) {
        if (!Usable(v[i].x, v[i].y)) return;
        m_vertices.push_back(MakeVertex(v[i].x, v[i].y, ToSdlColour(v[i].diffuse), v[i].u, v[i].v));
    }
    // Culling is off in the game, so the alternating winding of a strip needs no care.
    for (int i = 0; i + 2 < count; ++i) {
        m_indices.insert(m_indices.end(), {i, i + 1, i + 2});
    }
    Submit();
}

void SdlDrawDevice::DrawPointList(const ScreenVertex* v, int count, float pointSize) {
    if (!v || count <= 0 || !(pointSize > 0.0f) || !std::isfinite(pointSize)) return;
    m_vertices.clear();
    m_indices.clear();
    const float half = pointSize / 2.0f;
    for (int i = 0; i < count; ++i) {
        const float x = v[i].x, y = v[i].y;
        if (!Usable(x, y)) continue;
        if (x + half <= 0 || y + half <= 0 || x - half >= kBackBufferWidth || y - half >= kBackBufferHeight) {
            continue;  // wholly off the screen
        }
        const SDL_Color c = ToSdlColour(v[i].diffuse);
        const int base = static_cast<int>(m_vertices.size());
        m_vertices.push_back(MakeVertex(x - half, y - half, c, 0, 0));
        m_vertices.push_back(MakeVertex(x + half, y - half, c, 1, 0));
        m_vertices.push_back(MakeVertex(x - half, y + half, c, 0, 1));
        m_vertices.push_back(MakeVertex(x + half, y + half, c, 1, 1));
        // Two triangles on the diagonal from the first corner to the last: SDL's software
        // renderer copies such a pair as one rectangle, more than twice as fast as triangles.
        m_indices.insert(m_indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    Submit();
}

void SdlDrawDevice::DrawLineList(const ScreenVertex* v, int count) {
    if (!v || count < 2) return;
    m_vertices.clear();
    m_indices.clear();
    for (int i = 0; i + 1 < count; i += 2) {
        const ScreenVertex& a = v[i];
        const ScreenVertex& b = v[i + 1];
        if (!Usable(a.x, a.y) || !Usable(b.x, b.y)) continue;
        // To SDL's pixel centres (see the header), then half a pixel to each side.
        const float ax = a.x + 0.5f, ay = a.y + 0.5f, bx = b.x + 0.5f, by = b.y + 0.5f;
        const float dx = bx - ax, dy = by - ay;
        const float length = std::hypot(dx, dy);
        if (length == 0.0f) continue;  // lights no pixel on the original device either
        const float nx = -dy / length * 0.5f, ny = dx / length * 0.5f;
        // Flat shading: the segment takes its first vertex's colour.
        const SDL_Color c = ToSdlColour(a.diffuse);
        const int base = static_cast<int>(m_vertices.size());
        m_vertices.push_back(MakeVertex(ax + nx, ay + ny, c, a.u, a.v));
        m_vertices.push_back(MakeVertex(ax - nx, ay - ny, c, a.u, a.v));
        m_vertices.push_back(MakeVertex(bx + nx, by + ny, c, b.u, b.v));
        m_vertices.push_back(MakeVertex(bx - nx, by - ny, c, b.u, b.v));
        m_indices.insert(m_indices.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    Submit();
}

Picture SdlDrawDevice::ReadPixels() {
    Picture picture;
    picture.pixels.resize(static_cast<size_t>(kBackBufferWidth) * kBackBufferHeight);
    SDL_Renderer* renderer = m_life->renderer;
    if (m_frame && SDL_GetRenderTarget(renderer) != m_frame) SDL_SetRenderTarget(renderer, m_frame);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                             kBackBufferWidth * 4) != 0) {
        std::fprintf(stderr, "the frame could not be read: %s\n", SDL_GetError());
        return Picture{};
    }
    picture.width = kBackBufferWidth;
    picture.height = kBackBufferHeight;
    // A back buffer has no alpha of its own; blending leaves arbitrary values there.
    for (auto& p : picture.pixels) p |= 0xFF000000u;
    return picture;
}

}  // namespace zg
