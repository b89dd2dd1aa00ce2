// --play-movie PATH: the player a thought experiment's desktop launcher runs.
#pragma once
#include "app/options.h"

namespace zg {

// Plays the movie full screen (in a window with --windowed) in a window titled "About Zindle's
// Genius Thought Experiment" until a key or a click. Headless, it draws the first frame only,
// writing it to the --screenshot file when one is given. Returns the exit code.
int RunMoviePlayer(const Options& options);

}  // namespace zg
