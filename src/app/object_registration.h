// What every run of the program sets up before it loads an object: the concrete types the
// factory makes, and the tables the puzzle boards read through their hooks.
#pragma once

namespace zg {

// Registers the interface types, the puzzle boards and the piece types with the factory.
void RegisterGameObjectTypes();
// Points the puzzle boards' hooks at the game's tables (question entries, backgrounds,
// persistence quotes) and at the thought-experiment recorder. The tables are read when a hook
// is called, so this may run before they are loaded.
void InstallPuzzleServices();

}  // namespace zg
