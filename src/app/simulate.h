// The headless puzzle runner, for content authors and tests: loads one screen of the screen
// list as a screen switch would, turns it on (its hidden boards run ahead), starts every board
// on it that is not hidden and runs the virtual clock until no started board's update timer
// runs or the tick limit is reached. Prints, in the order they happen:
//   tick T BOARD PIECE X Y VX VY   every comet of every started board after each of its ticks
//   parent BOARD MESSAGE           every message any board sends to its parent
//   end BOARD T                    each started board at the end
// Needs no display; it draws a frame only for a thought experiment's capture.
#pragma once
#include <cstdio>
#include <string>

#include "app/options.h"
#include "engine/game_object.h"

namespace zg {

// Returns the exit code: 0, or 2 when the screen is not in the screen list.
int RunSimulation(const Options& options, const std::string& dataDir, std::FILE* out);

// Draws `screen` on the headless software device as one frame of the game (no cursor), for a
// thought experiment's capture to read back.
void DrawHeadlessFrame(GameObject& screen);

}  // namespace zg
