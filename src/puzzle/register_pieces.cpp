/*
 * Pairs each keyword with the maker for its own class; the makers are only handed over, so
 * registering builds no piece.
 */
#include "puzzle/register_pieces.h"

#include "engine/object_types.h"
#include "puzzle/pieces.h"

namespace zg {

void RegisterPuzzlePieceTypes() {
    RegisterObjectType("planetobject", MakeObject<PlanetObject>);
    RegisterObjectType("starobject", MakeObject<StarObject>);
    RegisterObjectType("wormholeobject", MakeObject<WormholeObject>);
}

}  // namespace zg
