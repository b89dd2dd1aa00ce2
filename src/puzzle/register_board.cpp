/*
 * Pairs type keywords with object makers. The three board keywords share one class, so the type
 * made does not tell one kind of board from another.
 */
#include "puzzle/register_board.h"

#include "engine/object_types.h"
#include "puzzle/pie_menu.h"
#include "puzzle/point_system.h"
#include "puzzle/puzzle_object.h"

namespace zg {

void RegisterPuzzleBoardTypes() {
    for (const char* keyword : {"puzzle", "puzzlehidden", "puzzleclassic"}) {
        RegisterObjectType(keyword, MakeObject<PuzzleObject>);
    }
    RegisterObjectType("piemenu", MakeObject<PieMenuObject>);
    RegisterObjectType("pointsystem", MakeObject<PointSystemObject>);
}

}  // namespace zg
