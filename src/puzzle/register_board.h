// Makes the type factory build puzzle boards for "puzzle", "puzzlehidden" and "puzzleclassic",
// pie menus for "piemenu" and point systems for "pointsystem".
#pragma once

namespace zg {

// Call once at start-up, before any object is loaded.
void RegisterPuzzleBoardTypes();

}  // namespace zg
