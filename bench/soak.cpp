// The soak: a long session of a child who moves and clicks at random (seeded, so a run can be
// played again) over every screen and puzzle of the game folder, on the headless device and the
// virtual clock of the puzzle runner. Prints the leaks LeakSanitizer finds (in a sanitizer
// build), the resident memory after the first round over the screens and at the end, and the
// longest frame against the median one. A frame is the processor time the game's thread spends
// between two frames drawn (all the work of 35 ms of the game's time; unlike wall time, the load
// of other programs does not inflate it). Two kinds of frames are reported apart from the steady
// ones: those in which a screen was entered (loaded from its files: a loading pause), and those
// in which a sound file was decoded (a silent run decodes on the game's thread, so that runs
// repeat exactly; with a sound device a worker thread decodes and the frame never waits).
//
//   soak [--minutes M] [--seed S] [--dwell SECONDS] [--data FOLDER]
//
// M minutes of the game's time (default 60), each screen visited for SECONDS (default 20) in
// turn, round after round. Needs the built content (the "game" folder beside this program).
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/simulate.h"
#include "engine/strings.h"
#include "game_folder.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_draw_device.h"
#include "sound/audio_system.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTickMs = 100;  // a "wait" tick of the runner
constexpr double kFrameMs = 35;

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The screens of the game's screen list that a child can be on (the pointer screen is not one).
std::vector<std::string> Screens(const fs::path& game) {
    std::vector<std::string> names;
    auto reader = zg::TextReader::FromFile(game / "Info" / "screens.txt");
    std::string line;
    while (reader && reader->ReadLine(line)) {
        const size_t slash = line.find_last_of("\\/");
        std::string name = line.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name.size() > 4 && zg::IEquals(name.substr(name.size() - 4), ".txt"))
            name.resize(name.size() - 4);
        if (!name.empty() && !zg::IEquals(name, "cursors")) names.push_back(name);
    }
    return names;
}

struct Recording {
    std::string text;
    long roundTicks = 0;  // the game's time of one round over every screen
};

// Random moves, clicks and pauses: `dwellTicks` on each screen in turn until `totalTicks`.
Recording Generate(const std::vector<std::string>& screens, long totalTicks, long dwellTicks, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599), pause(1, 5), kind(0, 9);
    Recording r;
    long ticks = 0;
    for (size_t visit = 0; ticks < totalTicks; ++visit) {
        r.text += "screen " + screens[visit % screens.size()] + "\n";
        for (long end = std::min(totalTicks, ticks + dwellTicks); ticks < end;) {
            const int k = kind(random);
            // Mostly moves, some clicks, and a pause after each: a child wanders more than it presses.
            r.text += (k < 7 ? "move " : "click ") + std::to_string(x(random)) + " " +
                      std::to_string(y(random)) + "\n";
            const int p = pause(random);
            r.text += "wait " + std::to_string(p) + "\n";
            ticks += p;
        }
        if (visit + 1 == screens.size()) r.roundTicks = ticks;
    }
    if (r.roundTicks == 0) r.roundTicks = ticks;
    return r;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

double Longest(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// How the device dealt with a frame: from its counters before and after.
enum class Drawn { Unchanged, InPart, Whole };

struct FrameCounters {
    uint64_t screensEntered = 0, soundsDecoded = 0, framesDrawn = 0, framesPartial = 0;

    static FrameCounters Now(uint64_t screensEntered) {
        FrameCounters c;
        c.screensEntered = screensEntered;
        if (zg::AudioSystem* audio = zg::AudioSystem::Get()) c.soundsDecoded = audio->Cache().DecodedHere();
        if (const auto* device = dynamic_cast<const zg::SdlDrawDevice*>(zg::Services().device)) {
            c.framesDrawn = device->Stats().framesDrawn;
            c.framesPartial = device->Stats().framesPartial;
        }
        return c;
    }
};

// A steady frame worth naming: where and when (the game's time) it was.
struct LongFrame {
    double ms = 0;
    std::string screen;
    uint32_t atMs = 0;
};

std::string GameTime(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", ms / 60000, ms / 1000 % 60);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    unsigned seed = 1;
    long dwellSeconds = 20;
    fs::path game = zg::bench::GameFolder();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--minutes") {
            minutes = std::atof(argv[i + 1]);
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (arg == "--dwell") {
            dwellSeconds = std::atol(argv[i + 1]);
        } else if (arg == "--data") {
            game = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: soak [--minutes M] [--seed S] [--dwell SECONDS] [--data FOLDER]\n");
            return 2;
        }
    }
    if (!fs::is_directory(game / "Info")) {
        std::fprintf(stderr, "no game folder at %s: build the content first (content/build)\n", game.c_str());
        return 2;
    }
    const std::vector<std::string> screens = Screens(game);
    if (screens.empty() || minutes <= 0 || dwellSeconds <= 0) return 2;

    const long totalTicks = static_cast<long>(minutes * 60 * 1000 / kTickMs);
    const Recording recording = Generate(screens, totalTicks, dwellSeconds * 1000 / kTickMs, seed);
    const fs::path actions = fs::temp_directory_path() / ("zg_soak_" + std::to_string(getpid()) + ".actions");
    std::ofstream(actions, std::ios::binary) << recording.text;

    // Frames are timed and memory sampled from the runner's frame observer.
    const long warmFrames = static_cast<long>(static_cast<double>(recording.roundTicks) * kTickMs / kFrameMs);
    std::vector<double> steady, entering, decoding, drawnWhole;
    long frames = 0, warmKiB = 0, unchanged = 0, inPart = 0;
    std::vector<LongFrame> longest;  // the steady frames that took longest, longest first
    // Per screen: its frames drawn whole and its longest steady frame. Screens differ several
    // times over in what a whole frame costs (a hall's large background against a small dialog),
    // so a hitch is a frame long against the frames of its own screen.
    std::map<std::string, std::vector<double>> wholeOnScreen;
    std::map<std::string, double> longestOnScreen;
    FrameCounters before;
    double last = ThreadCpuMs();
    zg::SetSimulationFrameObserver([&](const zg::SimulationFrame& frame) {
        const double now = ThreadCpuMs();
        const double ms = now - last;
        last = now;
        const FrameCounters after = FrameCounters::Now(frame.screensEntered);
        if (frames > 0) {
            if (after.screensEntered != before.screensEntered) {
                entering.push_back(ms);
            } else if (after.soundsDecoded != before.soundsDecoded) {
                decoding.push_back(ms);
            } else {
                steady.push_back(ms);
                if (after.framesPartial != before.framesPartial) {
                    ++inPart;
                } else if (after.framesDrawn != before.framesDrawn) {
                    drawnWhole.push_back(ms);
                    wholeOnScreen[frame.screen].push_back(ms);
                } else {
                    ++unchanged;
                }
                double& screenTop = longestOnScreen[frame.screen];
                screenTop = std::max(screenTop, ms);
                longest.push_back({ms, frame.screen, zg::Services().clock->Now()});
                std::sort(longest.begin(), longest.end(),
                          [](const LongFrame& a, const LongFrame& b) { return a.ms > b.ms; });
                if (longest.size() > 3) longest.pop_back();
            }
        }
        before = after;
        if (++frames == warmFrames) warmKiB = ResidentKiB();
    });

    zg::Options options;
    options.headless = true;
    options.noPrompt = true;
    options.simulate = screens.front();
    options.actions = actions.string();
    // The runner's own lines (every comet of every tick) and its notes are not the soak's.
    std::FILE* devNull = std::fopen("/dev/null", "w");
    const int savedErr = dup(STDERR_FILENO);
    dup2(fileno(devNull), STDERR_FILENO);
    const Clock::time_point start = Clock::now();
    const int code = zg::RunSimulation(options, game.string(), devNull);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
    std::fclose(devNull);
    zg::SetSimulationFrameObserver({});
    const long endKiB = ResidentKiB();
    fs::remove(actions);

    std::printf("soak: seed %u, %zu screens, %.1f minutes of game time in %.0f s (runner exit code %d)\n",
                seed, screens.size(), static_cast<double>(frames) * kFrameMs / 60000.0, seconds, code);
    if (warmKiB > 0) {
        std::printf(
            "resident memory: %ld KiB after the first round, %ld KiB at the end: %+.1f %% (target < 5 %%)\n",
            warmKiB, endKiB, 100.0 * static_cast<double>(endKiB - warmKiB) / static_cast<double>(warmKiB));
    } else {
        std::printf("resident memory: %ld KiB at the end (the run ended before one round)\n", endKiB);
    }
    // Steady: no screen entered, no sound decoded. Most leave the picture as it was and are not
    // drawn at all, so their median is next to nothing; a frame drawn whole is the measure of
    // what showing a frame costs.
    const double median = Percentile(steady, 0.5);
    const double medianWhole = Percentile(drawnWhole, 0.5);
    const double top = Longest(steady);
    std::printf(
        "steady frames: %zu (%ld unchanged and not drawn, %ld drawn in part, %zu drawn whole), median "
        "%.3f ms, 99th percentile %.2f ms, longest %.2f ms: %.0f times the median (target < 3)\n",
        steady.size(), unchanged, inPart, drawnWhole.size(), median, Percentile(steady, 0.99), top,
        median > 0 ? top / median : 0);
    std::printf(
        "  a frame drawn whole: median %.2f ms; the longest steady frame is %.1f times that and %.0f %% of "
        "the %.0f ms frame period\n",
        medianWhole, medianWhole > 0 ? top / medianWhole : 0, 100.0 * top / kFrameMs, kFrameMs);
    // The worst screen: its longest steady frame against its own median frame drawn whole, over
    // screens drawn whole often enough for a median to mean something.
    constexpr size_t kEnoughWholeFrames = 5;
    double worstRatio = 0;
    std::string worstScreen;
    for (auto& [screen, whole] : wholeOnScreen) {
        if (whole.size() < kEnoughWholeFrames) continue;
        const double screenMedian = Percentile(whole, 0.5);
        const double ratio = screenMedian > 0 ? longestOnScreen[screen] / screenMedian : 0;
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worstScreen = screen;
        }
    }
    if (!worstScreen.empty()) {
        std::printf(
            "  against its own screen's median frame drawn whole, the longest steady frame is at most %.1f "
            "times it (on %s; target < 3)\n",
            worstRatio, worstScreen.c_str());
    }
    for (const LongFrame& f : longest) {
        std::printf("  long steady frame: %.2f ms on %s at %s of the game's time\n", f.ms, f.screen.c_str(),
                    GameTime(f.atMs).c_str());
    }
    std::printf(
        "frames decoding a sound on the game's thread (silent runs only; with a device a worker "
        "decodes): %zu, median %.2f ms, longest %.2f ms\n",
        decoding.size(), Percentile(decoding, 0.5), Longest(decoding));
    std::printf("frames entering a screen (loading it): %zu, median %.2f ms, longest %.2f ms\n",
                entering.size(), Percentile(entering, 0.5), Longest(entering));
#if defined(__SANITIZE_ADDRESS__)
    const bool leaked = __lsan_do_recoverable_leak_check() != 0;
    std::printf("leaks: %s\n", leaked ? "found (LeakSanitizer's report is above)" : "0");
    return code != 0 || leaked ? 1 : 0;
#else
    std::printf("leaks: not checked (build with the sanitizers)\n");
    return code != 0 ? 1 : 0;
#endif
}
