// Start-up of the game on the content pack (the registries, the tables, the game logic layer's
// first screens and one frame, headless on the software renderer) against reading and
// decoding the same files without the engine: the text files it read, the pictures it decoded
// and the sounds it opened. Also the peak resident memory during start-up against the decoded
// size of the pictures and sounds it holds: the whole process, and the game's own part (heap and
// buffers), which leaves out the pages of the shared libraries.
//
// Needs the built content: content/build BUILD BUILD/game (the game folder defaults to the
// "game" folder beside this program; ZG_BENCH_GAME overrides it).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/registries.h"
#include "app/tables.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"
#include "screens/game_logic_layer.h"
#include "sound/audio_system.h"
#include "sound/decoder.h"
#include "sound/media_sound_state.h"

#include "game_folder.h"
#include "median_reporter.h"

namespace {

namespace fs = std::filesystem;
using namespace zg;

using zg::bench::GameFolder;

// Resident memory in KiB: all of it, and the part not backed by files (the heap and the
// buffers the game holds), which leaves out the shared libraries' pages.
struct Resident {
    long total = 0;
    long own = 0;
};

Resident ResidentNow() {
    long pages = 0, resident = 0, shared = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld %ld", &pages, &resident, &shared) != 3) resident = shared = 0;
        std::fclose(f);
    }
    const long kb = sysconf(_SC_PAGESIZE) / 1024;
    return {resident * kb, (resident - shared) * kb};
}

// The kernel's exact high-water mark of the whole process, in KiB.
long PeakTotalKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// Samples the resident memory every millisecond while it lives and keeps the peaks (the kernel
// keeps no high-water mark of the part not backed by files).
class PeakSampler {
  public:
    PeakSampler()
        : m_thread([this] {
              while (!m_stop.load()) {
                  Sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~PeakSampler() { Stop(); }
    Resident Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        Sample();
        return {std::max(m_total.load(), PeakTotalKb()), m_own.load()};
    }

  private:
    void Sample() {
        const Resident now = ResidentNow();
        if (now.total > m_total.load()) m_total = now.total;
        if (now.own > m_own.load()) m_own = now.own;
    }
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_total{0}, m_own{0};
    std::thread m_thread;
};

struct Env {
    VirtualClock clock;
    TimerQueue timers{clock};
    PathResolver files;
    RecordingDialogs dialogs;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    std::unique_ptr<SdlDrawDevice> device = SdlDrawDevice::CreateSoftware();
    std::string root = GameFolder().string();

    // What the last start-up read and opened.
    std::set<std::string> textFiles;
    std::set<std::string> soundFiles;

    Env() {
        files.SetRoot(root);
        Platform& p = Services();
        p.clock = &clock;
        p.timers = &timers;
        p.files = &files;
        p.dialogs = &dialogs;
        p.pictures = &pictures;
        p.device = device.get();
    }
};

Env& TheEnv() {
    static Env env;
    return env;
}

void CollectSounds(GameObject& object, std::set<std::string>& out) {
    for (const auto& sound : object.SoundStates().Snapshot()) {
        auto media = std::dynamic_pointer_cast<MediaSoundState>(sound);
        if (media && media->Opened()) out.insert(Services().files->Resolve(media->Sound()).string());
    }
    for (const auto& child : object.Children().Snapshot()) {
        if (child) CollectSounds(*child, out);
    }
}

// One start-up; `inspect` runs before everything is let go again.
void StartUp(Env& e, const std::function<void(GameLogicLayer&)>& inspect) {
    TextReader::SetReadObserver([&e](const fs::path& f) { e.textFiles.insert(f.string()); });
    AudioSystem::Init({.silent = true});
    GameGlobals& g = Globals();
    g.AppPath = e.root;
    g.GameIsActive = true;
    GameLogicHooks hooks;
    hooks.ShowSystemPointer = [](bool) {};
    auto layer = std::make_unique<GameLogicLayer>(std::move(hooks));
    LoadCritterReferences();
    LoadParticleTextures();
    LoadGlobalSoundStates();
    LoadGlobalScriptStates();
    LoadGlobalPictures();
    LoadGlobalGameObjects(0, ParentLink(layer.get()));
    LoadAllTables();
    layer->Initialize(0);
    layer->TurnOn();
    layer->draw();
    TextReader::SetReadObserver({});
    if (inspect) inspect(*layer);
    layer.reset();
    g.ShuttingDown = true;
    for (const auto& object : g.GlobalObjects.Snapshot()) {
        if (object) object->Release(true);
    }
    ResetGlobals();
    ResetTables();
    ReleaseParticleTextures();
    ClearTextureCache();
    e.pictures.Clear();
    AudioSystem::Shutdown();
}

void Inspect(Env& e, GameLogicLayer& layer) {
    e.soundFiles.clear();
    if (auto* music = layer.BackgroundMusic(); music && music->Opened()) {
        e.soundFiles.insert(Services().files->Resolve(music->Sound()).string());
    }
    for (const auto& sound : Globals().GlobalSoundStates.Snapshot()) {
        auto media = std::dynamic_pointer_cast<MediaSoundState>(sound);
        if (media && media->Opened()) e.soundFiles.insert(Services().files->Resolve(media->Sound()).string());
    }
    for (const auto& object : Globals().GlobalObjects.Snapshot()) {
        if (object) CollectSounds(*object, e.soundFiles);
    }
    for (const auto* screen : {&layer.CurrentScreen(), &layer.CursorScreen()}) {
        if (*screen) CollectSounds(**screen, e.soundFiles);
    }
}

void EngineStartup(benchmark::State& state) {
    Env& e = TheEnv();
    for (auto _ : state) {
        StartUp(e, nullptr);
    }
}

void RawReadAndDecode(benchmark::State& state) {
    Env& e = TheEnv();
    std::vector<std::string> pictures;
    StartUp(e, [&](GameLogicLayer& layer) {
        Inspect(e, layer);
        pictures = e.pictures.Files();
    });
    SdlPictureDecoder decoder;
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& f : e.textFiles) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            bytes += text.str().size();
        }
        for (const auto& f : pictures) {
            if (auto p = decoder.Decode(f)) bytes += p->pixels.size();
        }
        for (const auto& f : e.soundFiles) {
            const auto result = DecodeFile(f, 44100);
            if (result.sound) bytes += result.sound->samples.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["text"] = static_cast<double>(e.textFiles.size());
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["sounds"] = static_cast<double>(e.soundFiles.size());
}

BENCHMARK(EngineStartup)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(RawReadAndDecode)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (!zg::bench::HaveGameFolder()) return 1;
    // Memory first, in a fresh process: the peak during one start-up against what it decoded.
    Env& e = TheEnv();
    const Resident before = ResidentNow();
    size_t decodedPictures = 0, decodedSounds = 0;
    Resident peak;
    {
        PeakSampler sampler;
        StartUp(e, [&](GameLogicLayer& layer) {
            peak = sampler.Stop();
            Inspect(e, layer);
            decodedPictures = e.pictures.DecodedBytes();
            std::printf("pictures: %zu files, decoded %zu times\n", e.pictures.Files().size(),
                        e.pictures.DecodeCount());
            for (const auto& f : e.soundFiles) {
                const auto result = DecodeFile(f, 44100);
                if (result.sound) decodedSounds += result.sound->samples.size() * sizeof(int16_t);
            }
        });
    }
    const double decodedKb = static_cast<double>(decodedPictures + decodedSounds) / 1024.0;
    const auto ratio = [decodedKb](long kb) {
        return decodedKb > 0 ? static_cast<double>(kb) / decodedKb : 0.0;
    };

    benchmark::Initialize(&argc, argv);
    zg::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.medians["EngineStartup"], raw = reporter.medians["RawReadAndDecode"];
    std::printf("\nstart-up / raw read and decode of the same files: %.2f (target: at most 2)\n",
                raw > 0 ? engine / raw : 0.0);
    std::printf("decoded pictures %zu KiB, sounds %zu KiB\n", decodedPictures / 1024, decodedSounds / 1024);
    std::printf(
        "peak resident memory: %ld KiB, %ld KiB before start-up (%ld KiB of it shared library files)\n",
        peak.total, before.total, before.total - before.own);
    std::printf("peak resident memory / decoded size: %.2f (target: at most 2)\n", ratio(peak.total));
    std::printf(
        "peak of the game's own resident memory (heap and buffers, no library files): %ld KiB; / decoded "
        "size: %.2f\n",
        peak.own, ratio(peak.own));
    return 0;
}
