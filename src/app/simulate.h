// The headless puzzle runner, for content authors and tests (`--simulate SCREEN`). It loads the
// game folder as the game does (registries, tables, global objects), starts the game logic layer
// without a saved game, and enters the screen named SCREEN as a "cs_" switch would (its hidden
// boards run ahead, a puzzle screen gets its quote). The virtual clock drives every timer as the
// main loop would: a frame is drawn on the headless device at every 35 ms frame tick, animations
// and board runs go on.
//
// With an action file (`--actions FILE`, see action_file.h) nothing starts by itself: the file's
// pointer moves and clicks take the game's own pointer path (the layer's MapMouseCoords and
// MapMouseClick, a press ignored while PointerInputBlocked is set), its waits and runs let time
// pass. Without one, every board of the screen that is not hidden is sent "startpuzzle" and the
// runs are played to their end (`run`). Prints, in the order they happen:
//   tick T BOARD PIECE X Y VX VY   every comet of a board that is not hidden, after its tick
//   parent BOARD MESSAGE           every message that climbs out of any board
//   end BOARD T                    each time the run of a board that is not hidden ends
//   piece BOARD NAME TYPE X Y      for `pieces BOARD`, each piece in list order
// Notes for the author (a run still going at the tick limit, an ignored click) go to standard
// error. The saved game and help flags are neither read nor written.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/options.h"

namespace zg {

// Returns the exit code: 0; 2 when the action file is refused (before anything runs), the screen
// is not in the screen list, or a `send` or `pieces` names no board of the screen (when it is
// reached); 1 when the device or the screenshot fails.
int RunSimulation(const Options& options, const std::string& dataDir, std::FILE* out);

// What the observer learns after every frame a simulation draws (the soak times frames and
// samples memory with it).
struct SimulationFrame {
    std::string screen;           // the name of the screen shown
    uint64_t screensEntered = 0;  // GameLogicLayer::ScreensEntered: it changed, a screen was loaded
};
// Unset: nothing.
void SetSimulationFrameObserver(std::function<void(const SimulationFrame& frame)> observer);

}  // namespace zg
