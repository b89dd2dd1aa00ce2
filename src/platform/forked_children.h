// Processes the game forks end with it. SDL shows a message box from a process of its own, forked
// for the purpose: left alone, a box would stay on the screen after the game was killed or the
// session ended, asking about a game that is gone.
#pragma once

namespace zg {

// From now on, every process this one forks (fork(), not posix_spawn or vfork, which run no code
// of ours in the child) is killed when the thread that forked it ends. Installed once; later
// calls do nothing.
void EndForkedChildrenWithTheGame();

}  // namespace zg
