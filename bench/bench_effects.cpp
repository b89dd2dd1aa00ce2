// The busiest particle scene: the eight decorations a puzzle button can show (wormhole 400,
// galaxy 300, red flower 150, red twirl 25, blue twirl 20, animated sign 100, atomic 300, green
// plasma 300), all at once on eight buttons, over the puzzle board's background fields (stars
// 10, glows 75, cows 50). The effects' frame (Update and Render of every effect through the
// software device) is measured against the raw SDL_RenderGeometry submission of the same
// points as quads, and against the 35 ms frame period. Prints both; the targets are a ratio of
// at most 1.25 and at most 15% of the period.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"

#include "median_reporter.h"

namespace {

namespace fs = std::filesystem;
using namespace zg;

constexpr int kTextureSize = 64;  // the size of the game's particle pictures
constexpr double kFramePeriodUs = 35000.0;

// A soft disc, the shape of most particle pictures; the cow's ground is its key grey.
void WriteParticlePicture(const fs::path& file, bool cow) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTextureSize, kTextureSize, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < kTextureSize; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < kTextureSize; ++x) {
            const float dx = x - kTextureSize / 2.0f, dy = y - kTextureSize / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kTextureSize / 2.0f);
            const auto v = static_cast<uint8_t>(255.0f * std::fmax(0.0f, 1.0f - d));
            const bool ground = d > 0.9f;
            row[x * 3 + 0] = cow && ground ? 200 : v;
            row[x * 3 + 1] = cow && ground ? 200 : v;
            row[x * 3 + 2] = cow && ground ? 200 : v;
        }
    }
    SDL_SaveBMP(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// In the order of ParticleTexture.
const char* const kParticleNames[] = {
    "particle",    "question",  "glowparticle", "musicparticle", "smileyparticle", "flowerparticle",
    "pieparticle", "flower2",   "inkblot",      "heart",         "apple",          "sun",
    "lightning",   "checkmark", "fireworks2",   "glowparticle2", "bowtie",         "cowparticle"};

std::string ParticlePath(int i) {
    return std::string("\\Info\\GlobalReferences\\images\\particles\\") + kParticleNames[i] + ".bmp";
}

fs::path MakeParticleFolder() {
    const fs::path root = fs::temp_directory_path() / "zg_bench_effects";
    fs::remove_all(root);
    const fs::path dir = root / "Info" / "GlobalReferences" / "images" / "particles";
    fs::create_directories(dir);
    for (int i = 0; i < static_cast<int>(ParticleTexture::Count); ++i) {
        WriteParticlePicture(dir / (std::string(kParticleNames[i]) + ".bmp"),
                             static_cast<ParticleTexture>(i) == ParticleTexture::cowparticle);
    }
    return root;
}

template <typename T>
std::unique_ptr<Effect> ButtonDecoration(int n, float x, float y) {
    auto e = std::make_unique<T>();
    e->ParticleCounts = n;
    e->SetTexture(1);
    e->ReLocate(x, y);
    e->Begin();
    return e;
}

template <typename T>
std::unique_ptr<Effect> Field(int n) {
    auto e = std::make_unique<T>();
    e->ParticleCounts = n;
    e->Begin();
    return e;
}

struct Scene {
    VirtualClock clock{1000};
    PathResolver files;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    std::unique_ptr<SdlDrawDevice> device;
    std::vector<std::unique_ptr<Effect>> effects;

    // The raw side: one frame's point lists, already expanded to SDL's quads.
    struct RawBatch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<RawBatch> raw;
    std::map<const Texture*, SDL_Texture*> rawTextures;
    size_t points = 0;

    Scene() {
        SeedRandom(1);
        files.SetRoot(MakeParticleFolder());
        device = SdlDrawDevice::CreateSoftware();
        Platform& p = Services();
        p.clock = &clock;
        p.files = &files;
        p.pictures = &pictures;
        p.device = device.get();
        LoadParticleTextures();

        // Eight buttons in two rows, each decoration at its button's centre shifted 5 left.
        const float xs[] = {95, 295, 495, 695};
        effects.push_back(Field<colBackgroundStars>(10));
        effects.push_back(Field<colBackgroundGlows>(75));
        effects.push_back(Field<colBackgroundCows>(50));
        effects.push_back(ButtonDecoration<colWormhole>(400, xs[0], 180));
        effects.push_back(ButtonDecoration<colGalaxy>(300, xs[1], 180));
        effects.push_back(ButtonDecoration<colRedFlower>(150, xs[2], 180));
        effects.push_back(ButtonDecoration<colRedTwirl>(25, xs[3], 180));
        effects.push_back(ButtonDecoration<colBlueTwirl>(20, xs[0], 420));
        effects.push_back(ButtonDecoration<colAnimatedSign>(100, xs[1], 420));
        effects.push_back(ButtonDecoration<colAtomic>(300, xs[2], 420));
        effects.push_back(ButtonDecoration<colGreenPlasma>(300, xs[3], 420));
        // Into the steady state, where particles are re-emitted all the time.
        for (int k = 0; k < 100; ++k) EngineFrame();
        RecordRawFrame();
    }

    void EngineFrame() {
        clock.Advance(35);
        device->Clear(0xFF000000u);
        device->BeginScene();
        for (auto& e : effects) {
            e->Update();
            e->Render();
        }
        device->EndScene();
    }

    // An SDL texture of the same picture as the engine's texture `used`.
    SDL_Texture* RawTexture(const Texture* used) {
        auto it = rawTextures.find(used);
        if (it != rawTextures.end()) return it->second;
        SDL_Texture* made = nullptr;
        for (int i = 0; i < static_cast<int>(ParticleTexture::Count) && used; ++i) {
            const auto which = static_cast<ParticleTexture>(i);
            if (GetParticleTexture(which).texture.get() != used) continue;
            const auto picture = pictures.Get(files.Resolve(ParticlePath(i)));
            const Picture keyed =
                ApplyColourKey(*picture, which == ParticleTexture::cowparticle ? kTransparentColour : 0);
            made = SDL_CreateTexture(device->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     keyed.width, keyed.height);
            SDL_UpdateTexture(made, nullptr, keyed.pixels.data(), keyed.width * 4);
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_ADD);
            SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
            break;
        }
        rawTextures[used] = made;
        return made;
    }

    // One frame drawn on the recording device, each point list expanded as the device does.
    void RecordRawFrame() {
        RecordingDevice recorder;
        Services().device = &recorder;
        clock.Advance(35);
        for (auto& e : effects) {
            e->Update();
            e->Render();
        }
        Services().device = device.get();
        for (const auto& call : recorder.CallsOf(RecordingDevice::Op::Points)) {
            RawBatch batch;
            batch.texture = RawTexture(call.texture);
            const float half = call.pointSize / 2;
            for (const ScreenVertex& v : call.vertices) {
                if (v.x + half <= 0 || v.y + half <= 0 || v.x - half >= 800 || v.y - half >= 600) continue;
                const SDL_Color c{static_cast<Uint8>(v.diffuse >> 16), static_cast<Uint8>(v.diffuse >> 8),
                                  static_cast<Uint8>(v.diffuse), static_cast<Uint8>(v.diffuse >> 24)};
                const int base = static_cast<int>(batch.vertices.size());
                batch.vertices.push_back({{v.x - half, v.y - half}, c, {0, 0}});
                batch.vertices.push_back({{v.x + half, v.y - half}, c, {1, 0}});
                batch.vertices.push_back({{v.x - half, v.y + half}, c, {0, 1}});
                batch.vertices.push_back({{v.x + half, v.y + half}, c, {1, 1}});
                batch.indices.insert(batch.indices.end(),
                                     {base, base + 1, base + 3, base, base + 3, base + 2});
                ++points;
            }
            raw.push_back(std::move(batch));
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void EffectsFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) s.EngineFrame();
    state.counters["points"] = static_cast<double>(s.points);
}

void RawGeometry(benchmark::State& state) {
    Scene& s = TheScene();
    SDL_Renderer* r = s.device->Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // One call per point list, as the effects submit them.
        for (const auto& b : s.raw) {
            SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
        }
        SDL_RenderFlush(r);
    }
}

// The effects' own work without drawing: the share of the frame that is not the rasterizer.
void UpdateOnly(benchmark::State& state) {
    Scene& s = TheScene();
    Services().device = nullptr;
    for (auto _ : state) {
        s.clock.Advance(35);
        for (auto& e : s.effects) {
            e->Update();
            e->Render();
        }
    }
    Services().device = s.device.get();
}

BENCHMARK(EffectsFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(RawGeometry)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(UpdateOnly)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zg::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.medians["EffectsFrame"], raw = reporter.medians["RawGeometry"];
    if (frame > 0 && raw > 0) {
        std::printf(
            "\neffects frame / raw SDL_RenderGeometry of the same points: %.3f (target: at most 1.25)\n",
            frame / raw);
        std::printf("effects frame / 35 ms frame period: %.1f%% (target: at most 15%%)\n",
                    100.0 * frame / kFramePeriodUs);
    }
    return 0;
}
