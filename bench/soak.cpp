// The soak: a long session of a child who moves and clicks at random (seeded, so a run can be
// played again) over every screen and puzzle of the game folder, on the headless device and the
// virtual clock of the puzzle runner. Prints the leaks LeakSanitizer finds (in a sanitizer
// build), the resident memory after the first round over the screens and at the end, and the
// longest frame against the median one. A frame is the processor time the game's thread spends
// between two frames drawn (all the work of 35 ms of the game's time; unlike wall time, the load
// of other programs does not inflate it), the soak's own bookkeeping left out. Two kinds of
// frames are reported apart from the steady ones: those in which a screen was entered (loaded
// from its files: a loading pause), and those in which a sound file was decoded (a silent run
// decodes on the game's thread, so that runs repeat exactly; with a sound device a worker thread
// decodes and the frame never waits).
//
// The session is played N times over (passes, default 2), the game started afresh each time. The
// game repeats exactly, so every pass plays the same frames, and a frame's time is its least over
// the passes: a thread's processor clock also runs while the machine serves others behind its
// back (a virtual machine's host, interrupts), which puts a millisecond or more into one frame
// of one pass, never the same one twice.
//
//   soak [--minutes M] [--seed S] [--dwell SECONDS] [--passes N] [--data FOLDER]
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
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/simulate.h"
#include "engine/strings.h"
#include "game_folder.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/random.h"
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

// What a frame did, from the counters before and after it: entered a screen (a loading pause),
// decoded a sound on the game's thread, or neither (a steady frame), which left the picture as it
// was, drew it where it changed or drew it whole.
enum class FrameKind : uint8_t { Entering, Decoding, Unchanged, InPart, Whole };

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

    FrameKind KindSince(const FrameCounters& before) const {
        if (screensEntered != before.screensEntered) return FrameKind::Entering;
        if (soundsDecoded != before.soundsDecoded) return FrameKind::Decoding;
        if (framesPartial != before.framesPartial) return FrameKind::InPart;
        if (framesDrawn != before.framesDrawn) return FrameKind::Whole;
        return FrameKind::Unchanged;
    }
};

bool IsSteady(FrameKind kind) {
    return kind != FrameKind::Entering && kind != FrameKind::Decoding;
}

struct Frame {
    double ms = 0;
    uint32_t atMs = 0;  // the game's time
    uint16_t screen = 0;
    FrameKind kind = FrameKind::Unchanged;

    bool SameWorkAs(const Frame& o) const { return atMs == o.atMs && screen == o.screen && kind == o.kind; }
};

std::string GameTime(uint32_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", ms / 60000, ms / 1000 % 60);
    return text;
}

std::vector<double> Times(const std::vector<Frame>& frames, bool (*keep)(FrameKind)) {
    std::vector<double> v;
    for (const Frame& f : frames) {
        if (keep(f.kind)) v.push_back(f.ms);
    }
    return v;
}

// Each screen's longest steady frame against that screen's own median frame drawn whole, over
// screens drawn whole often enough for a median to mean something: the worst screen. Screens
// differ several times over in what a whole frame costs (a hall's large background against a
// small dialog), so a hitch is a frame long against the frames of its own screen.
struct WorstScreen {
    double ratio = 0;
    size_t screen = 0;
    const Frame* frame = nullptr;
};

WorstScreen FindWorstScreen(const std::vector<Frame>& frames, size_t screenCount) {
    constexpr size_t kEnoughWholeFrames = 5;
    std::vector<std::vector<double>> whole(screenCount);
    std::vector<const Frame*> longest(screenCount, nullptr);
    for (const Frame& f : frames) {
        if (!IsSteady(f.kind)) continue;
        if (f.kind == FrameKind::Whole) whole[f.screen].push_back(f.ms);
        if (!longest[f.screen] || f.ms > longest[f.screen]->ms) longest[f.screen] = &f;
    }
    WorstScreen worst;
    for (size_t s = 0; s < screenCount; ++s) {
        if (whole[s].size() < kEnoughWholeFrames) continue;
        const double median = Percentile(whole[s], 0.5);
        const double ratio = median > 0 ? longest[s]->ms / median : 0;
        if (ratio > worst.ratio) worst = {ratio, s, longest[s]};
    }
    return worst;
}

// The frames of the first pass, each with its least time over the passes, or nullopt when a pass
// did other work (then no frame can be set against its twin).
std::optional<std::vector<Frame>> LeastOverPasses(const std::vector<std::vector<Frame>>& passes) {
    std::vector<Frame> least = passes.front();
    for (const auto& pass : passes) {
        if (pass.size() != least.size()) return std::nullopt;
        for (size_t i = 0; i < pass.size(); ++i) {
            if (!pass[i].SameWorkAs(least[i])) return std::nullopt;
            least[i].ms = std::min(least[i].ms, pass[i].ms);
        }
    }
    return least;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    unsigned seed = 1;
    long dwellSeconds = 20;
    int passes = 2;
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
        } else if (arg == "--passes") {
            passes = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(
                stderr,
                "usage: soak [--minutes M] [--seed S] [--dwell SECONDS] [--passes N] [--data FOLDER]\n");
            return 2;
        }
    }
    if (!fs::is_directory(game / "Info")) {
        std::fprintf(stderr, "no game folder at %s: build the content first (content/build)\n", game.c_str());
        return 2;
    }
    const std::vector<std::string> screens = Screens(game);
    if (screens.empty() || minutes <= 0 || dwellSeconds <= 0 || passes < 1) return 2;

    const long totalTicks = static_cast<long>(minutes * 60 * 1000 / kTickMs);
    const Recording recording = Generate(screens, totalTicks, dwellSeconds * 1000 / kTickMs, seed);
    const fs::path actions = fs::temp_directory_path() / ("zg_soak_" + std::to_string(getpid()) + ".actions");
    std::ofstream(actions, std::ios::binary) << recording.text;

    // Frames are timed and memory sampled from the runner's frame observer.
    const long warmFrames = static_cast<long>(static_cast<double>(recording.roundTicks) * kTickMs / kFrameMs);
    // Every pass's frames are made before the first one is played: a list that grew mid-run would
    // copy itself into a megabyte of fresh pages within a frame's time, and its pages would count
    // as the game's memory growing.
    const size_t expectedFrames =
        static_cast<size_t>(static_cast<double>(totalTicks) * kTickMs / kFrameMs) + 64;
    std::vector<std::vector<Frame>> passFrames(static_cast<size_t>(passes),
                                               std::vector<Frame>(expectedFrames));
    size_t playedCount = 0;  // frames of the current pass
    std::vector<std::string> screenNames;
    std::map<std::string, uint16_t> screenIndex;
    std::vector<Frame>* current = nullptr;
    long frames = 0, warmKiB = 0, endKiB = 0;
    FrameCounters before;
    double last = 0;
    zg::SetSimulationFrameObserver([&](const zg::SimulationFrame& frame) {
        const double ms = ThreadCpuMs() - last;
        const FrameCounters after = FrameCounters::Now(frame.screensEntered);
        if (frames > 0) {
            const auto [it, added] =
                screenIndex.emplace(frame.screen, static_cast<uint16_t>(screenNames.size()));
            if (added) screenNames.push_back(frame.screen);
            const Frame played{ms, zg::Services().clock->Now(), it->second, after.KindSince(before)};
            if (playedCount < current->size()) {
                (*current)[playedCount] = played;
            } else {
                current->push_back(played);
            }
            ++playedCount;
        }
        before = after;
        if (++frames == warmFrames && current == &passFrames.front()) warmKiB = ResidentKiB();
        // The next frame starts here: the soak's own bookkeeping is not the game's work.
        last = ThreadCpuMs();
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
    int code = 0;
    size_t passesPlayed = 0;
    for (auto& pass : passFrames) {
        ++passesPlayed;
        current = &pass;
        frames = 0;
        playedCount = 0;
        before = {};
        // The game's own random values from the soak's seed in every pass: the passes play alike.
        zg::SeedRandom(seed);
        last = ThreadCpuMs();
        code = zg::RunSimulation(options, game.string(), devNull);
        pass.resize(playedCount);
        // Memory is that of the first hour: a later pass starts the game again in the same
        // process, on a heap that keeps the pages the earlier game freed.
        if (&pass == &passFrames.front()) endKiB = ResidentKiB();
        if (code != 0) break;
    }
    passFrames.resize(passesPlayed);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    dup2(savedErr, STDERR_FILENO);
    close(savedErr);
    std::fclose(devNull);
    zg::SetSimulationFrameObserver({});
    fs::remove(actions);

    std::printf(
        "soak: seed %u, %zu screens, %.1f minutes of game time in %zu pass(es), %.0f s (runner exit code "
        "%d)\n",
        seed, screens.size(), static_cast<double>(passFrames.front().size() + 1) * kFrameMs / 60000.0,
        passesPlayed, seconds, code);
    if (warmKiB > 0) {
        std::printf(
            "resident memory: %ld KiB after the first round, %ld KiB at the end of the first pass: %+.1f %% "
            "(target < 5 %%)\n",
            warmKiB, endKiB, 100.0 * static_cast<double>(endKiB - warmKiB) / static_cast<double>(warmKiB));
    } else {
        std::printf("resident memory: %ld KiB at the end (the run ended before one round)\n", endKiB);
    }
    // Every pass plays the same frames; the processor clock of a thread also counts the time the
    // machine gives to others behind its back (the host of a virtual machine, interrupts), so a
    // frame's own cost is its least time over the passes. A frame long in one pass only was the
    // machine's; a frame long in every pass is the game's.
    std::optional<std::vector<Frame>> least = LeastOverPasses(passFrames);
    if (!least) {
        std::printf("the passes played different frames: the figures are those of the first pass alone\n");
        least = passFrames.front();
    } else if (passesPlayed > 1) {
        std::printf("each frame's time is its least over the %zu passes of the same frames\n", passesPlayed);
    }
    const std::vector<Frame>& all = *least;
    const std::vector<double> steady = Times(all, IsSteady);
    const std::vector<double> drawnWhole = Times(all, [](FrameKind k) { return k == FrameKind::Whole; });
    const auto count = [&](FrameKind kind) {
        return std::count_if(all.begin(), all.end(), [&](const Frame& f) { return f.kind == kind; });
    };
    // Steady: no screen entered, no sound decoded. Most leave the picture as it was and are not
    // drawn at all, so their median is next to nothing; a frame drawn whole is the measure of
    // what showing a frame costs.
    const double median = Percentile(steady, 0.5);
    const double medianWhole = Percentile(drawnWhole, 0.5);
    const double top = Longest(steady);
    std::printf(
        "steady frames: %zu (%ld unchanged and not drawn, %ld drawn in part, %zu drawn whole), median "
        "%.3f ms, 99th percentile %.2f ms, longest %.2f ms: %.0f times the median (target < 3)\n",
        steady.size(), count(FrameKind::Unchanged), count(FrameKind::InPart), drawnWhole.size(), median,
        Percentile(steady, 0.99), top, median > 0 ? top / median : 0);
    std::printf(
        "  a frame drawn whole: median %.2f ms; the longest steady frame is %.1f times that and %.0f %% of "
        "the %.0f ms frame period\n",
        medianWhole, medianWhole > 0 ? top / medianWhole : 0, 100.0 * top / kFrameMs, kFrameMs);
    if (const WorstScreen worst = FindWorstScreen(all, screenNames.size()); worst.frame) {
        std::printf(
            "  against its own screen's median frame drawn whole, the longest steady frame is at most %.1f "
            "times it (on %s at %s of the game's time; target < 3)\n",
            worst.ratio, screenNames[worst.screen].c_str(), GameTime(worst.frame->atMs).c_str());
    }
    if (passesPlayed > 1) {
        std::printf("  the same in each pass alone:");
        for (const auto& pass : passFrames) {
            const WorstScreen worst = FindWorstScreen(pass, screenNames.size());
            if (worst.frame) {
                std::printf(" %.1f (%s at %s)", worst.ratio, screenNames[worst.screen].c_str(),
                            GameTime(worst.frame->atMs).c_str());
            }
        }
        std::printf("\n");
    }
    std::vector<const Frame*> longest;
    for (const Frame& f : all) {
        if (IsSteady(f.kind)) longest.push_back(&f);
    }
    const size_t shown = std::min<size_t>(3, longest.size());
    std::partial_sort(longest.begin(), longest.begin() + static_cast<long>(shown), longest.end(),
                      [](const Frame* a, const Frame* b) { return a->ms > b->ms; });
    for (size_t i = 0; i < shown; ++i) {
        std::printf("  long steady frame: %.2f ms on %s at %s of the game's time\n", longest[i]->ms,
                    screenNames[longest[i]->screen].c_str(), GameTime(longest[i]->atMs).c_str());
    }
    // Loading is that of the first pass: a later game in the same process loads its screens up to
    // twice as fast, with its memory already paged in and the libraries' first uses behind it.
    const std::vector<Frame>& first = passFrames.front();
    const std::vector<double> decoding = Times(first, [](FrameKind k) { return k == FrameKind::Decoding; });
    const std::vector<double> entering = Times(first, [](FrameKind k) { return k == FrameKind::Entering; });
    std::printf(
        "frames decoding a sound on the game's thread (silent runs only; with a device a worker "
        "decodes), first pass: %zu, median %.2f ms, longest %.2f ms\n",
        decoding.size(), Percentile(decoding, 0.5), Longest(decoding));
    std::printf("frames entering a screen (loading it), first pass: %zu, median %.2f ms, longest %.2f ms\n",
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
