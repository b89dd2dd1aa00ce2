#include "platform/sdl/sdl_draw_device.h"

#include "platform/sdl/soft_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zg {

// Shared by the device and its textures: the renderer while the device lives, null after.
// SDL frees a renderer's textures with the renderer, so a texture that outlives its device must
// not free itself again.
struct SdlDrawDevice::Life {
    SDL_Renderer* renderer = nullptr;
    ScaledTextures* scaled = nullptr;
};

namespace {
// Ids of textures: never reused, so that equal ids in two frames mean equal pixels.
std::atomic<uint64_t> g_nextTextureId{1};
}  // namespace

class SdlDrawDevice::SdlTexture final : public Texture {
  public:
    SdlTexture(std::shared_ptr<Life> life, SDL_Texture* texture, int w, int h, std::vector<uint32_t> pixels)
        : m_life(std::move(life)),
          m_texture(texture),
          m_id(g_nextTextureId++),
          m_w(w),
          m_h(h),
          m_pixels(std::move(pixels)) {}
    ~SdlTexture() override {
        if (!m_life->renderer) return;
        if (m_life->scaled) m_life->scaled->Forget(m_id);
        SDL_DestroyTexture(m_texture);
    }
    int Width() const override { return m_w; }
    int Height() const override { return m_h; }
    const Life* Owner() const { return m_life.get(); }
    SDL_Texture* Handle() const { return m_texture; }
    uint64_t Id() const { return m_id; }
    // The texture's pixels as uploaded, kept on the software renderer for the device's own
    // copies; null elsewhere.
    const uint32_t* Pixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

  private:
    std::shared_ptr<Life> m_life;
    SDL_Texture* m_texture;
    uint64_t m_id;
    int m_w, m_h;
    std::vector<uint32_t> m_pixels;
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

// SDL_HasIntersectionF, for a copy's destination against the 800 x 600 target.
bool OnTarget(float x, float y, float w, float h) {
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    float lo = std::max(x, 0.0f), hi = std::min(x + w, static_cast<float>(kBackBufferWidth));
    if (hi <= lo) return false;
    lo = std::max(y, 0.0f);
    hi = std::min(y + h, static_cast<float>(kBackBufferHeight));
    return hi > lo;
}

double Seconds(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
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
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        Report(error, "renderer information");
        return nullptr;
    }
    // The logical size belongs to the window target: Present's copy of the frame is scaled
    // into the largest 4:3 area of the window.
    SDL_SetRenderTarget(renderer, nullptr);
    if (SDL_RenderSetLogicalSize(renderer, kBackBufferWidth, kBackBufferHeight) != 0) {
        Report(error, "logical size");
        return nullptr;
    }
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        // The frame is drawn on a surface of the device's own, where the device copies sprites
        // and particles itself, exactly as headless; Present hands it to the window's renderer
        // through a streaming texture (one plain copy of the frame).
        std::unique_ptr<SdlDrawDevice> device = CreateSoftware(error);
        if (!device) return nullptr;
        device->m_frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            kBackBufferWidth, kBackBufferHeight);
        if (!device->m_frame) {
            Report(error, "frame texture");
            return nullptr;
        }
        SDL_SetTextureScaleMode(device->m_frame, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(device->m_frame, SDL_BLENDMODE_NONE);
        device->m_window = renderer;
        SDL_AddEventWatch(&SdlDrawDevice::WatchEvents, device.get());
        return device;
    }
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        if (error) *error = "the renderer cannot draw into textures";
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
    device->m_frame = frame;
    device->m_frameIsTarget = true;
    device->m_window = renderer;
    if (!device->Init(renderer, error)) return nullptr;
    SDL_AddEventWatch(&SdlDrawDevice::WatchEvents, device.get());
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
    device->m_surface = surface;
    device->m_ownsRenderer = true;
    if (!device->Init(renderer, error)) return nullptr;
    return device;
}

bool SdlDrawDevice::Init(SDL_Renderer* renderer, std::string* error) {
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    m_scaled = std::make_unique<ScaledTextures>(renderer);
    m_life = std::make_shared<Life>(Life{renderer, m_scaled.get()});
    return MakeWhite(error);
}

int SdlDrawDevice::WatchEvents(void* device, SDL_Event* event) {
    auto* self = static_cast<SdlDrawDevice*>(device);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        // The frame texture lost its pixels: the next frame is drawn whatever it asks for. SDL
        // sends these from the rendering thread, which is the one that draws.
        self->m_shownValid = false;
        self->m_exposed = true;
    } else if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                self->m_exposed = true;
                break;
            default:
                break;
        }
    }
    return 0;
}

bool SdlDrawDevice::MakeWhite(std::string* error) {
    m_white = SDL_CreateTexture(m_life->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!m_white) {
        Report(error, "white texture");
        return false;
    }
    const uint32_t white = kWhitePixel;
    SDL_UpdateTexture(m_white, nullptr, &white, 4);
    m_boundSdl = m_white;
    m_boundPixels = &kWhitePixel;
    return true;
}

SdlDrawDevice::~SdlDrawDevice() {
    if (m_frame) SDL_DelEventWatch(&SdlDrawDevice::WatchEvents, this);
    m_bound.reset();
    m_pending.Reset();
    m_shown.Reset();
    SDL_Renderer* renderer = m_life->renderer;
    m_scaled->Clear();
    // From here on, surviving textures leave their SDL texture to the renderer.
    m_life->renderer = nullptr;
    m_life->scaled = nullptr;
    if (m_white) SDL_DestroyTexture(m_white);
    if (m_frame) {
        if (m_frameIsTarget) SDL_SetRenderTarget(m_window, nullptr);
        SDL_DestroyTexture(m_frame);
    }
    if (m_ownsRenderer) SDL_DestroyRenderer(renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

SDL_Texture* SdlDrawDevice::NativeTexture(const Texture* texture) {
    const auto* own = dynamic_cast<const SdlTexture*>(texture);
    return own ? own->Handle() : nullptr;
}

std::string SdlDrawDevice::RendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_life->renderer, &info) == 0 && info.name ? info.name : "";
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
    std::vector<uint32_t> kept;
    if (m_software) {
        // Kept for the device's own copies (SDL does not hand out a static texture's pixels).
        const uint32_t key = keyRgb ? 0xFF000000u | (*keyRgb & 0xFFFFFFu) : 0;
        kept.assign(picture.pixels.begin(),
                    picture.pixels.begin() + static_cast<ptrdiff_t>(picture.width) * picture.height);
        if (keyRgb) std::replace(kept.begin(), kept.end(), key, 0u);
        SDL_UpdateTexture(texture, nullptr, kept.data(), picture.width * 4);
    } else if (!keyRgb) {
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
    return std::make_shared<SdlTexture>(m_life, texture, picture.width, picture.height, std::move(kept));
}

void SdlDrawDevice::SetTexture(std::shared_ptr<Texture> texture) {
    const auto* own = dynamic_cast<const SdlTexture*>(texture.get());
    if (own && own->Owner() == m_life.get()) {
        m_boundSdl = own->Handle();
        m_boundPixels = own->Pixels();
        m_boundId = own->Id();
        m_bound = std::move(texture);
    } else {
        m_boundSdl = m_white;
        m_boundPixels = &kWhitePixel;
        m_boundId = 0;
        m_bound.reset();
    }
}

void SdlDrawDevice::SetSkipUnchangedFrames(bool on) {
    m_skipUnchanged = on;
}

void SdlDrawDevice::Clear(uint32_t argb) {
    if (m_pending.Empty()) m_frameStart = SDL_GetPerformanceCounter();
    m_pending.AddClear(argb);
}

void SdlDrawDevice::Flush() {
    if (m_pending.Empty()) return;
    const bool whole = m_pending.StartsWithClear();
    if (m_skipUnchanged && whole && m_shownValid && m_pending.SameAs(m_shown)) {
        ++m_stats.framesSkipped;
        m_pending.Reset();
        return;
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    BeginScene();
    // Where the target holds the frame before and this one differs from it only in a part, only
    // that part is drawn again; a change over much of the frame is drawn whole.
    SDL_Rect changed;
    const bool partial = m_skipUnchanged && whole && m_shownValid &&
                         m_pending.ChangedArea(m_shown, kBackBufferWidth, kBackBufferHeight, &changed) &&
                         changed.w * changed.h * 2 < kBackBufferWidth * kBackBufferHeight;
    if (partial) ++m_stats.framesPartial;
    Replay(m_pending, partial ? &changed : nullptr);
    SDL_RenderFlush(m_life->renderer);
    m_sdlQueued = false;
    m_stats.rasterSeconds += Seconds(start, SDL_GetPerformanceCounter());
    ++m_stats.framesDrawn;
    m_drawnSincePresent = true;
    // A list that does not start by clearing drew over what was there: it alone does not say
    // what the target holds.
    m_shownValid = whole;
    std::swap(m_pending, m_shown);
    m_pending.Reset();
}

void SdlDrawDevice::Replay(const FrameCommands& frame, const SDL_Rect* limit) {
    SDL_Renderer* renderer = m_life->renderer;
    const SDL_Rect screen{0, 0, kBackBufferWidth, kBackBufferHeight};
    // Every draw stays inside `limit`: each clip is cut to it.
    auto setClip = [&](const SDL_Rect* rect) {
        m_clip = rect ? *rect : screen;
        if (limit && !SDL_IntersectRect(&m_clip, limit, &m_clip)) m_clip = SDL_Rect{0, 0, 0, 0};
        m_clipEmpty = m_clip.w <= 0 || m_clip.h <= 0;
        SDL_RenderSetClipRect(renderer, rect || limit ? &m_clip : nullptr);
    };
    setClip(nullptr);
    for (const FrameCommands::Command& c : frame.Commands()) {
        if (m_clipEmpty && c.op != FrameCommands::Op::Clip) continue;
        switch (c.op) {
            case FrameCommands::Op::Clear: {
                const SDL_Color colour = ToSdlColour(c.colour);
                SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
                if (limit) {
                    // Clearing ignores the clip; filling without blending sets the same pixels.
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(renderer, &m_clip);
                } else {
                    SDL_RenderClear(renderer);
                }
                m_sdlQueued = true;
                break;
            }
            case FrameCommands::Op::Strip:
                StripNow(frame.Vertices(c), c.count, c.texture, c.pixels, c.textureId, c.blend);
                break;
            case FrameCommands::Op::Points:
                PointsNow(frame.Vertices(c), c.count, c.pointSize, c.texture, c.pixels, c.textureId, c.blend);
                break;
            case FrameCommands::Op::Lines:
                LinesNow(frame.Vertices(c), c.count, c.texture, c.blend);
                break;
            case FrameCommands::Op::Clip:
                setClip(c.clipped ? &c.clip : nullptr);
                break;
        }
    }
    // A frame never leaves its limit on the target for the next one or for showing it.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlDrawDevice::BeginScene() {
    // A window's renderer may have been pointed elsewhere between frames.
    if (m_frameIsTarget && SDL_GetRenderTarget(m_life->renderer) != m_frame)
        SDL_SetRenderTarget(m_life->renderer, m_frame);
}

void SdlDrawDevice::EndScene() {
    Flush();
}

void SdlDrawDevice::SetFrameFiltering(bool smooth) {
    if (m_frame) SDL_SetTextureScaleMode(m_frame, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlDrawDevice::Present() {
    Flush();
    ++m_stats.presents;
    // A headless device's surface is the frame itself; nothing to show.
    if (m_frame && (m_drawnSincePresent || !m_skipUnchanged || m_exposed.exchange(false))) {
        const uint64_t start = SDL_GetPerformanceCounter();
        SDL_Renderer* renderer = m_window;
        if (m_frameIsTarget) {
            SDL_SetRenderTarget(renderer, nullptr);
        } else {
            SDL_UpdateTexture(m_frame, nullptr, m_surface->pixels, m_surface->pitch);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);  // the bars beside a scaled frame
        SDL_RenderCopy(renderer, m_frame, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (m_frameIsTarget) SDL_SetRenderTarget(renderer, m_frame);
        m_stats.rasterSeconds += Seconds(start, SDL_GetPerformanceCounter());
    }
    m_drawnSincePresent = false;
    if (m_frameStart != 0) m_stats.drawSeconds += Seconds(m_frameStart, SDL_GetPerformanceCounter());
    m_frameStart = 0;
}

void SdlDrawDevice::Submit(SDL_Texture* texture, BlendMode blend) {
    if (m_vertices.empty() || m_indices.empty()) return;
    // Set at draw time: one texture may be drawn in both modes.
    SDL_SetTextureBlendMode(texture, ToSdlBlend(blend));
    SDL_RenderGeometry(m_life->renderer, texture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                       m_indices.data(), static_cast<int>(m_indices.size()));
    m_sdlQueued = true;
}

void SdlDrawDevice::SetClip(std::optional<ClipRect> rect) {
    // Kept with the frame's draws, since they are drawn when the frame ends.
    if (!rect) {
        m_pending.AddClip(nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    m_pending.AddClip(&r);
}

void SdlDrawDevice::DrawTriangleStrip(const ScreenVertex* v, int count) {
    if (!v || count < 3) return;
    if (m_pending.Empty()) m_frameStart = SDL_GetPerformanceCounter();
    m_pending.AddDraw(FrameCommands::Op::Strip, m_blend, m_bound, m_boundId, m_boundSdl, m_boundPixels, v,
                      count);
}

void SdlDrawDevice::DrawPointList(const ScreenVertex* v, int count, float pointSize) {
    if (!v || count <= 0 || !(pointSize > 0.0f) || !std::isfinite(pointSize)) return;
    if (m_pending.Empty()) m_frameStart = SDL_GetPerformanceCounter();
    m_pending.AddDraw(FrameCommands::Op::Points, m_blend, m_bound, m_boundId, m_boundSdl, m_boundPixels, v,
                      count, pointSize);
}

void SdlDrawDevice::DrawLineList(const ScreenVertex* v, int count) {
    if (!v || count < 2) return;
    if (m_pending.Empty()) m_frameStart = SDL_GetPerformanceCounter();
    m_pending.AddDraw(FrameCommands::Op::Lines, m_blend, m_bound, m_boundId, m_boundSdl, m_boundPixels, v,
                      count);
}

void SdlDrawDevice::Copy(SDL_Texture* texture, const uint32_t* pixels, int texW, int texH, uint64_t textureId,
                         const SDL_Rect& from, const SDL_Rect& to, SDL_Color colour, BlendMode blend) {
    if (m_surface && pixels) {
        BlitSource source{pixels, texW, texH, texW};
        SDL_Rect part = from;
        bool have = true;
        if (from.w != to.w || from.h != to.h) {
            // Stretched once per size, as the renderer would stretch it for this copy.
            const ScaledTextures::Copy* scaled = m_scaled->Get(texture, textureId, from, to.w, to.h);
            have = scaled != nullptr;
            if (scaled) {
                source = BlitSource{scaled->pixels.data(), scaled->w, scaled->h, scaled->w};
                part = SDL_Rect{0, 0, scaled->w, scaled->h};
            }
        }
        if (have) {
            // What SDL still holds must reach the surface first.
            if (m_sdlQueued) SDL_RenderFlush(m_life->renderer);
            m_sdlQueued = false;
            const BlitTarget target{static_cast<uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h,
                                    m_surface->pitch / 4};
            SoftBlit(source, part, target, m_clip, to.x, to.y, colour, blend);
            return;
        }
    }
    SDL_SetTextureBlendMode(texture, ToSdlBlend(blend));
    SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(texture, colour.a);
    SDL_RenderCopy(m_life->renderer, texture, &from, &to);
    m_sdlQueued = true;
}

bool SdlDrawDevice::StripAsCopy(const ScreenVertex* v, int count, SDL_Texture* texture,
                                const uint32_t* pixels, uint64_t textureId, BlendMode blend) {
    if (count != 4) return false;
    // Corners: the strip's two triangles must cover the rectangle of their bounding box, each
    // corner once, in one colour.
    const float left = std::min({v[0].x, v[1].x, v[2].x, v[3].x});
    const float right = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    const float top = std::min({v[0].y, v[1].y, v[2].y, v[3].y});
    const float bottom = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    int seen = 0;
    const ScreenVertex* topLeft = nullptr;
    const ScreenVertex* bottomRight = nullptr;
    for (int i = 0; i < 4; ++i) {
        const bool l = v[i].x == left, r = v[i].x == right, t = v[i].y == top, b = v[i].y == bottom;
        if (!(l || r) || !(t || b) || v[i].diffuse != v[0].diffuse) return false;
        const int corner = (r ? 1 : 0) + (b ? 2 : 0);
        seen |= 1 << corner;
        if (corner == 0) topLeft = &v[i];
        if (corner == 3) bottomRight = &v[i];
    }
    if (seen != 0xF || left == right || top == bottom) return false;
    // The texture must run along the axes: each corner takes u from its side and v from its
    // edge.
    for (int i = 0; i < 4; ++i) {
        const float u = v[i].x == left ? topLeft->u : bottomRight->u;
        const float tv = v[i].y == top ? topLeft->v : bottomRight->v;
        if (v[i].u != u || v[i].v != tv) return false;
    }
    // The source and destination rectangles exactly as the renderer derives them for such a
    // quad: texels truncated from u * width, the destination from the corners.
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    SDL_Rect from;
    from.x = static_cast<int>(topLeft->u * static_cast<float>(texW));
    from.y = static_cast<int>(topLeft->v * static_cast<float>(texH));
    from.w = static_cast<int>(bottomRight->u * static_cast<float>(texW) - static_cast<float>(from.x));
    from.h = static_cast<int>(bottomRight->v * static_cast<float>(texH) - static_cast<float>(from.y));
    if (from.w <= 0 || from.h <= 0) return false;  // flipped or empty: the general path
    const SDL_Rect whole{0, 0, texW, texH};
    if (!SDL_IntersectRect(&from, &whole, &from)) return true;
    const float w = right - left, h = bottom - top;
    if (!OnTarget(left, top, w, h)) return true;
    const SDL_Rect to{static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
                      static_cast<int>(h)};
    if (to.w > 0 && to.h > 0)
        Copy(texture, pixels, texW, texH, textureId, from, to, ToSdlColour(v[0].diffuse), blend);
    return true;
}

void SdlDrawDevice::StripNow(const ScreenVertex* v, int count, SDL_Texture* texture, const uint32_t* pixels,
                             uint64_t textureId, BlendMode blend) {
    if (m_software && texture != m_white) {
        for (int i = 0; i < count; ++i) {
            if (!Usable(v[i].x, v[i].y)) return;
        }
        if (StripAsCopy(v, count, texture, pixels, textureId, blend)) return;
    }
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
    Submit(texture, blend);
}

void SdlDrawDevice::PointsNow(const ScreenVertex* v, int count, float pointSize, SDL_Texture* texture,
                              const uint32_t* pixels, uint64_t textureId, BlendMode blend) {
    const float half = pointSize / 2.0f;
    if (m_software) {
        // Each point is an upright square of the whole texture in one colour: a copy, with the
        // rectangles the renderer would derive from the square's corners.
        int texW = 0, texH = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
        const SDL_Rect from{0, 0, texW, texH};
        for (int i = 0; i < count; ++i) {
            const float x = v[i].x, y = v[i].y;
            if (!Usable(x, y)) continue;
            const float left = x - half, top = y - half;
            const float w = (x + half) - left, h = (y + half) - top;
            if (!OnTarget(left, top, w, h)) continue;
            const SDL_Rect to{static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
                              static_cast<int>(h)};
            if (to.w > 0 && to.h > 0) {
                Copy(texture, pixels, texW, texH, textureId, from, to, ToSdlColour(v[i].diffuse), blend);
            }
        }
        return;
    }
    m_vertices.clear();
    m_indices.clear();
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
    Submit(texture, blend);
}

void SdlDrawDevice::LinesNow(const ScreenVertex* v, int count, SDL_Texture* texture, BlendMode blend) {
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
    Submit(texture, blend);
}

Picture SdlDrawDevice::ReadPixels() {
    Flush();
    Picture picture;
    picture.pixels.resize(static_cast<size_t>(kBackBufferWidth) * kBackBufferHeight);
    SDL_Renderer* renderer = m_life->renderer;
    if (m_frameIsTarget && SDL_GetRenderTarget(renderer) != m_frame) SDL_SetRenderTarget(renderer, m_frame);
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
