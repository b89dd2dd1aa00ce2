// Command-line options of `zindles-genius`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zg {

struct Options {
    std::string dataDir;        // --data DIR: the installation folder (AppPath); default: beside the program
    bool windowed = false;      // --windowed: an ordinary window instead of full screen
    bool headless = false;      // --headless: no window, no sound device, virtual clock, software renderer
    std::optional<int> frames;  // --frames N: stop cleanly after N frame ticks
    std::string screenshot;     // --screenshot FILE: the last frame as PNG
    std::optional<uint64_t> seed;  // --seed N
    std::string viewHeader;        // --view HEADER: show one object tree (path relative to the data folder)
    bool record = false;           // --record: record pointer actions into "session" + N + ".txt"
    std::string replay;            // --replay FILE: play a recording of pointer actions
    bool verify = false;           // --verify: check the content of the game folder and exit
    std::string simulate;          // --simulate SCREEN: run the puzzle boards of one screen headless
    int ticks = 2000;              // --ticks N: the most ticks a run of --simulate takes
    std::string actions;           // --actions FILE: what --simulate plays on its screen
    bool fps = false;              // --fps: a line a second on standard error with frame and draw times
    std::string playMovie;         // --play-movie PATH: play a thought experiment's movie
    bool noPrompt = false;         // --no-prompt: straight into the game, without the start prompt
    bool settings = false;         // --settings: print the preference state the prompt would load
    std::string dialog;            // --dialog NAME: draw one dialog into the --screenshot file
    bool portable = false;         // --portable: keep every file the game writes in the game folder
    std::string solve;             // --solve SCREEN: try the placements of a puzzle screen's board
    bool personalize = false;      // --personalize: the photo wizard in front of the start prompt
    std::string language;          // --language CODE: the language of this run (empty: as chosen)
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // not empty when the command line was refused
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string UsageText();

}  // namespace zg
