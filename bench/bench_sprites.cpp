// A screen of 40 animated objects: the engine's frame (animation steps, the sprite path and
// the device) against the raw SDL_RenderGeometry submission of the same quads, side by side on
// the software renderer. Prints the ratio; the target is at most 1.25.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/platform.h"
#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"

#include "median_reporter.h"

namespace {

namespace fs = std::filesystem;
using namespace zg;

constexpr int kObjects = 40;
constexpr int kFrames = 8;
// Side of a quad and of a cell on the sheet, in pixels. Eight cells in a row make the sheet 512 by
// 64.
constexpr int kSize = 64;

// Binary mode keeps the explicit \r\n endings as written, on any platform.
void WriteLines(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
}

// A game folder with one animated object type and a screen holding 40 of them.
fs::path MakeScene() {
    const fs::path root = fs::temp_directory_path() / "zg_bench_sprites";
    // Clears what an earlier run left under the same name; a folder that does not exist is no
    // error here.
    fs::remove_all(root);
    const fs::path obj = root / "Info" / "obj";
    fs::create_directories(obj);
    Picture sheet;
    sheet.width = kSize * kFrames;
    sheet.height = kSize;
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Offset from the centre of the cell the pixel lies in. x = 100 is column 36 of the
            // second cell, so dx = 4; with y = 10, dy = -22.
            const int dx = x % kSize - kSize / 2, dy = y - kSize / 2;
            const bool inside = dx * dx + dy * dy < (kSize / 2 - 2) * (kSize / 2 - 2);
            // A disc of radius 30 in each cell: 16 + 484 = 500 is under 900, so pixel (100, 10) is
            // inside and gets 0xFFF42880. Red follows x across the whole sheet, so the frames
            // differ from each other.
            sheet.At(x, y) = inside ? 0xFF000000u | static_cast<uint32_t>((x * 5) & 0xFF) << 16 |
                                          (y * 4 & 0xFF) << 8 | 0x80
                                    : 0xFFC8C8C8u;
        }
    }
    SavePng(sheet, obj / "sheet.png");
    WriteLines(obj / "obj.txt", {"button", "ball", "0", "0", "64", "64", "<CurrentDirectory>\\data.txt",
                                 "nothing", "state_default"});
    WriteLines(obj / "data.txt", {"<CurrentDirectory>\\states.txt", "<CurrentDirectory>\\anim.txt", "nothing",
                                  "nothing", "nothing"});
    WriteLines(obj / "states.txt", {"default", "nothing", "spin", "nothing", "x", "x"});
    std::string set;
    std::vector<std::string> frames;
    for (int i = 0; i < kFrames; ++i) {
        // Builds the space-separated list "f0 f1 ... f7"; the names must match those written to
        // frames.txt below.
        set += (i ? " f" : "f") + std::to_string(i);
        // Nine lines per frame. Frame 3 gives f3, nothing, stable, stable, 192, 0, 64, 64, none,
        // where 192 is the left edge of its cell.
        for (const auto& l : {"f" + std::to_string(i), std::string("nothing"), std::string("stable"),
                              std::string("stable"), std::to_string(i * kSize), std::string("0"),
                              std::to_string(kSize), std::to_string(kSize), std::string("none")}) {
            frames.push_back(l);
        }
    }
    WriteLines(obj / "frames.txt", frames);
    WriteLines(obj / "anim.txt", {"<CurrentDirectory>\\sheet.png", "<CurrentDirectory>\\frames.txt", "spin",
                                  "35", "loop", "nothing", set, "statedone"});
    std::vector<std::string> children;
    for (int i = 0; i < kObjects; ++i) {
        // Spread over the screen, some hanging over its edges.
        children.push_back("\\Info\\obj\\obj.txt state_default xpos_" + std::to_string(-20 + (i % 8) * 110) +
                           " ypos_" + std::to_string(-20 + (i / 8) * 130));
    }
    // Children need distinct names: one header per child.
    for (int i = 0; i < kObjects; ++i) {
        const std::string name = "obj" + std::to_string(i) + ".txt";
        WriteLines(obj / name, {"button", "ball" + std::to_string(i), "0", "0", "64", "64",
                                "<CurrentDirectory>\\data.txt", "nothing", "state_default"});
        // The first "obj.txt" in the line is the file name, since the folder before it is followed
        // by a backslash. The seven characters become, for example, "obj12.txt", and the position
        // stays.
        children[i].replace(children[i].find("obj.txt"), 7, name);
    }
    WriteLines(obj / "children.txt", children);
    WriteLines(obj / "screen.txt", {"hall", "screen", "0", "0", "800", "600", "<CurrentDirectory>\\sdata.txt",
                                    "<CurrentDirectory>\\children.txt", "state_default"});
    WriteLines(obj / "sdata.txt", {"nothing", "nothing", "nothing", "nothing", "nothing"});
    return root;
}

// Member order matters: the timers take the clock and the picture cache takes the decoder, so each
// is declared after what it refers to. The screen comes after the device and so is destroyed
// before it.
struct Scene {
    VirtualClock clock;
    TimerQueue timers{clock};
    PathResolver files;
    RecordingDialogs dialogs;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    std::unique_ptr<SdlDrawDevice> device;
    std::shared_ptr<GameObject> screen;
    // The raw side: one texture and the quads of one frame, already in SDL's vertex form.
    SDL_Texture* rawTexture = nullptr;
    std::vector<SDL_Vertex> rawVertices;

    // The platform services and globals are set before the screen is loaded. The services hold
    // plain pointers to members of this object, which therefore has to stay in place.
    Scene() {
        const fs::path root = MakeScene();
        files.SetRoot(root);
        device = SdlDrawDevice::CreateSoftware();
        Platform& p = Services();
        p.clock = &clock;
        p.timers = &timers;
        p.files = &files;
        p.dialogs = &dialogs;
        p.pictures = &pictures;
        p.device = device.get();
        Globals().AppPath = root.string();
        Globals().GameIsActive = true;
        screen = LoadGameObjectFromFile(root.string() + "\\Info\\obj\\screen.txt", 0, ParentLink());
        screen->TurnOn();

        // Record one engine frame to take its vertices for the raw side.
        RecordingDevice recorder;
        // The recorder stands in for the real device during one draw. It is local to this
        // constructor, so the real device must be put back before it ends.
        p.device = &recorder;
        screen->RefreshDirectX(nullptr, 0, 0, 1);
        p.device = device.get();
        for (const auto& call : recorder.CallsOf(RecordingDevice::Op::Strip)) {
            const auto& v = call.vertices;
            // Splits a four-corner strip into two separate triangles, 0-1-2 and 2-1-3, giving six
            // vertices per quad. The loops below that step by six rely on this.
            const int order[6] = {0, 1, 2, 2, 1, 3};
            for (int i : order) {
                SDL_Vertex s;
                s.position = {v[i].x, v[i].y};
                // Opaque white leaves the texture's own colours unchanged.
                s.color = {255, 255, 255, 255};
                s.tex_coord = {v[i].u, v[i].v};
                rawVertices.push_back(s);
            }
        }
        const auto pic = pictures.Get(files.Resolve("\\Info\\obj\\sheet.png"));
        // The raw texture gets its colour key applied once, here, so no keying falls into the
        // timed loop.
        const Picture keyed = ApplyColourKey(*pic, kTransparentColour);
        rawTexture = SDL_CreateTexture(device->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       keyed.width, keyed.height);
        // The last argument is the row length in bytes, four per pixel: 512 * 4 = 2048.
        SDL_UpdateTexture(rawTexture, nullptr, keyed.pixels.data(), keyed.width * 4);
        SDL_SetTextureBlendMode(rawTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(rawTexture, SDL_ScaleModeLinear);
    }
};

// Built on the first call and shared by both benchmarks. They call it before their timed loops, so
// writing and loading the scene is not measured.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The clock runs on from one iteration and repetition to the next, so the animations keep moving,
// while the raw side repeats the quads of the one recorded frame.
void EngineFrame(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        // Matches the "35" written to anim.txt; change the two together.
        s.clock.Advance(35);
        s.timers.RunDue();  // one animation step of every object
        s.device->Clear(0xFF000000u);
        s.device->BeginScene();
        s.screen->RefreshDirectX(nullptr, 0, 0, 1);
        s.device->EndScene();
    }
    // Six vertices make one quad, so 240 vertices would be reported as 40.
    state.counters["quads"] = static_cast<double>(s.rawVertices.size() / 6);
}

// Draws through the engine device's own renderer, because a texture can only be used with the
// renderer that created it.
void RawGeometry(benchmark::State& state) {
    Scene& s = TheScene();
    SDL_Renderer* r = s.device->Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        // One call per quad, as the engine submits them.
        for (size_t i = 0; i < s.rawVertices.size(); i += 6) {
            SDL_RenderGeometry(r, s.rawTexture, &s.rawVertices[i], 6, nullptr, 0);
        }
        // SDL may queue draw calls; flushing makes their work happen inside the iteration being
        // timed.
        SDL_RenderFlush(r);
    }
}

// Medians of several repetitions, so a busy machine disturbs the ratio less.
BENCHMARK(EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Keep the unit the same as for EngineFrame: the medians are stored in each benchmark's own unit,
// and the ratio divides them directly.
BENCHMARK(RawGeometry)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zg::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys are the benchmark function names. A benchmark left out by a command-line filter has
    // no entry, so the lookup yields 0 and the ratio is not printed.
    const double engine = reporter.medians["EngineFrame"], raw = reporter.medians["RawGeometry"];
    if (engine > 0 && raw > 0) {
        std::printf(
            "\nengine frame / raw SDL_RenderGeometry of the same quads: %.3f (target: at most 1.25)\n",
            engine / raw);
    }
    // The target is only printed: a ratio above 1.25 does not change the exit code.
    return 0;
}
