// The object-file keywords that name piece classes. The board makes its other pieces itself.
#pragma once

namespace zg {

// "planetobject" -> PlanetObject, "starobject" -> StarObject, "wormholeobject" ->
// WormholeObject. Call once at start-up, before any object is loaded.
void RegisterPuzzlePieceTypes();

}  // namespace zg
