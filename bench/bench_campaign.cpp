// The campaign's costs, on the puzzles of the content pack:
// - `--solve` on the busiest puzzle (the player board with the most movable pieces, then the most
//   pieces): placements tried per second of processor time, loading left out (target: at least
//   1,000 on one core). ZG_BENCH_SOLVE names another puzzle screen.
// - the run-ahead of the busiest hidden board (the most pieces): its virtual-clock run to the
//   end of its reference paths, as a share of one 100 ms tick (target: at most 1%), since it
//   happens at once when a puzzle screen opens.
//
// Needs the built content: content/build BUILD BUILD/game (the game folder defaults to the
// "game" folder beside this program; ZG_BENCH_GAME overrides it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/object_registration.h"
#include "app/options.h"
#include "app/solve.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"
#include "puzzle/puzzle_object.h"
#include "render/textures.h"
#include "sound/audio_system.h"

#include "game_folder.h"
#include "median_reporter.h"

namespace {

namespace fs = std::filesystem;
using namespace zg;

constexpr double kTickUs = 100000.0;
constexpr int kMostTicks = 2000;

struct BoardCount {
    int pieces = 0;
    int movable = 0;
};

// Counts the pieces of a layout file as the campaign writes it: eight head lines, then one record
// a piece (keyword, launch x and y, three numbers, the movable flag, ... up to "endlayers"),
// records joined by three separator lines.
BoardCount CountLayout(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    BoardCount count;
    for (size_t at = 8; at + 6 < lines.size();) {
        ++count.pieces;
        if (lines[at + 6] == "True") ++count.movable;
        while (at < lines.size() && lines[at] != "endlayers") ++at;
        at += 4;
    }
    return count;
}

struct Busiest {
    std::string player;  // the puzzle whose player board is busiest
    std::string hidden;  // the puzzle whose hidden board is busiest
};

Busiest FindBusiest() {
    Busiest busiest;
    BoardCount mostPlayer, mostHidden;
    for (int n = 1;; ++n) {
        const std::string name = "puzzle" + std::to_string(n);
        const fs::path folder = zg::bench::GameFolder() / "Info" / "screens" / name;
        if (!fs::exists(folder / (name + "_layout.txt"))) break;
        const BoardCount player = CountLayout(folder / (name + "_layout.txt"));
        const BoardCount hidden = CountLayout(folder / (name + "hidden_layout.txt"));
        if (std::pair(player.movable, player.pieces) > std::pair(mostPlayer.movable, mostPlayer.pieces)) {
            mostPlayer = player;
            busiest.player = name;
        }
        if (hidden.pieces > mostHidden.pieces) {
            mostHidden = hidden;
            busiest.hidden = name;
        }
    }
    return busiest;
}

const Busiest& TheBusiest() {
    static const Busiest busiest = FindBusiest();
    return busiest;
}

std::string SolveScreen() {
    if (const char* env = std::getenv("ZG_BENCH_SOLVE")) return env;
    return TheBusiest().player;
}

SolveCost g_lastSolve;

// The whole search of one puzzle an iteration, timed by the search's own processor time.
void SolveBusiest(benchmark::State& state) {
    Options options;
    options.solve = SolveScreen();
    options.ticks = kMostTicks;
    SolveCost& cost = g_lastSolve;
    for (auto _ : state) {
        std::FILE* sink = std::fopen("/dev/null", "w");
        const int code = RunSolve(options, zg::bench::GameFolder().string(), sink, &cost);
        std::fclose(sink);
        if (code != 0 || cost.searchSeconds <= 0) {
            state.SkipWithError("the search did not run");
            return;
        }
        state.SetIterationTime(cost.searchSeconds);
    }
    state.counters["tried"] = cost.tried;
    state.counters["placements/s"] = cost.tried / cost.searchSeconds;
    state.SetLabel(options.solve);
}

class BenchBoard final : public PuzzleObject {
  public:
    using PuzzleObject::ClearRunLists;
    using PuzzleObject::m_bPreRun;
    using PuzzleObject::m_nTickCount;
};

class QuietParent final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

// The game folder's own hidden board of the busiest puzzle, loaded as its screen loads it.
struct HiddenBench {
    VirtualClock clock{1000};
    TimerQueue timers{clock};
    PathResolver files;
    RecordingDialogs dialogs;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    std::unique_ptr<SdlDrawDevice> device = SdlDrawDevice::CreateSoftware();
    QuietParent parent;

    HiddenBench() {
        SeedRandom(1);
        files.SetRoot(zg::bench::GameFolder());
        Platform& p = Services();
        p.clock = &clock;
        p.timers = &timers;
        p.files = &files;
        p.dialogs = &dialogs;
        p.pictures = &pictures;
        p.device = device.get();
        AudioSystem::Init({.silent = true});
        Globals().AppPath = zg::bench::GameFolder().string();
        Globals().GameIsActive = true;
        RegisterGameObjectTypes();
        LoadParticleTextures();
    }

    std::shared_ptr<BenchBoard> Load(const std::string& screen) {
        auto board = std::make_shared<BenchBoard>();
        int16_t width = 0, height = 0;
        board->LoadObject("puzzlehidden", screen + "hidden",
                          Globals().AppPath + "\\Info\\screens\\" + screen + "\\hidden_data.txt", 1,
                          ParentLink(&parent), width, height, "nothing", "unused", 0);
        return board;
    }
};

void RunAheadOfTheBusiestHiddenBoard(benchmark::State& state) {
    static HiddenBench bench;
    const std::string screen = TheBusiest().hidden;
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = bench.Load(screen);
        board->ClearRunLists();
        board->m_nTickCount = 0;
        state.ResumeTiming();
        for (int i = 0; i < kMostTicks && board->m_bPreRun; ++i) board->UpdateGameData();
        state.PauseTiming();
        ticks = board->m_nTickCount;
        board->Release(true);
        state.ResumeTiming();
    }
    state.counters["ticks"] = ticks;
    state.SetLabel(screen);
}

BENCHMARK(RunAheadOfTheBusiestHiddenBoard)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(SolveBusiest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    if (!zg::bench::HaveGameFolder()) return 1;
    benchmark::Initialize(&argc, argv);
    zg::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Processor time: the run is single-threaded work that does not grow when other programs share the
    // machine.
    if (const double ahead = reporter.cpuMedians["RunAheadOfTheBusiestHiddenBoard"]; ahead > 0) {
        std::printf(
            "run-ahead of the busiest hidden board (%s) / one 100 ms tick: %.2f%% (target: at most 1%%)\n",
            TheBusiest().hidden.c_str(), 100.0 * ahead / kTickUs);
    }
    if (const SolveCost& cost = g_lastSolve; cost.searchSeconds > 0) {
        std::printf(
            "--solve %s: %d placements in %.2f s of processor time, %.0f placements/s (target: at "
            "least 1000)\n",
            SolveScreen().c_str(), cost.tried, cost.searchSeconds, cost.tried / cost.searchSeconds);
    }
    return 0;
}
