// The search for puzzle authors (`--solve SCREEN`): loads the game folder as the puzzle runner
// does, shows the screen (its hidden board runs ahead and publishes the reference paths), and
// tries every placement of up to two movable pieces of its player board into free cells, or of
// one piece and one creature switch of the pieces' menus, or of two switches, with every launch
// direction the comets' menus offer (puzzle/placement_search.h). Prints
//   solve SCREEN WINS TRIED
// and then, when some placement wins, the first one as the lines of an action file for
// `--simulate SCREEN --actions FILE`, pointer actions only: the clicks on each piece, on the
// item of its menu and on the cell; on a piece and its switch item; on the comet and the launch
// item; on GO; then `run`.
// Nothing is saved; the saved game is neither read nor written.
#pragma once
#include <cstdio>
#include <string>

#include "app/options.h"

namespace zg {

// What the search cost, apart from loading the game: how many placements it tried and the
// processor seconds the tries took (for the benchmark of the search).
struct SolveCost {
    int tried = 0;
    double searchSeconds = 0.0;
};

// Returns the exit code: 0 (whether or not a placement wins); 2 when the screen is not in the
// screen list or has no player board; 1 when the device cannot be made. `cost`, when given,
// receives what the search cost.
int RunSolve(const Options& options, const std::string& dataDir, std::FILE* out, SolveCost* cost = nullptr);

}  // namespace zg
