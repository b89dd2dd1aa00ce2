// The placement search moves only what a child can move: a piece whose record says movable and
// whose pie menu offers "move". A bouncing obstacle has no menu at all; a placement that moved
// it would be a solution no child could play (it was found by choosing the piece by name, a
// message the pointer never sends).
#include "puzzle/placement_search.h"

#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/script_state.h"
#include "puzzle/pie_menu.h"

namespace zg::test {
namespace {

using PlacementSearchTest = BoardTest;

// Gives the piece a pie menu of one item whose click makes `choice`.
void GiveMenu(GameObject& piece, const std::string& choice) {
    auto menu = std::make_shared<PieMenuObject>();
    menu->SetObjectName("menu");
    menu->SetObjectType("piemenu");
    auto item = std::make_shared<ConcreteGameObject>();
    item->SetObjectName("item");
    auto script = std::make_shared<ScriptState>();
    script->Parse(
        std::vector<std::string>{"begin", "if action = *mouseclick", "mtp " + choice, "endif", "end"});
    item->ScriptStates().Add("item", script);
    menu->AddChildObject(item);
    piece.AddChildObject(menu);
}

TEST_F(PlacementSearchTest, OnlyPiecesWhoseMenuOffersMoveAreMoved) {
    // Every record of these scenes says movable.
    auto board = Scene("puzzle", "unused", 3, 5,
                       {{"planet", 0, 0}, {"ObstacleBounce", 1, 0}, {"star", 2, 0}, {"Matter1", 4, 2}});
    GiveMenu(*board->Piece("planet0"), "selecteditem_move");
    GiveMenu(*board->Piece("star0"), "selecteditem_delete");
    GiveMenu(*board->Piece("Matter0"), "selecteditem_gravity_10_0");
    for (const auto& piece : board->Pieces()) ASSERT_TRUE(piece->PuzzlePieceInfo()->m_bMovable);

    PlacementSearch search(*board);
    EXPECT_EQ(search.MovablePieces(), std::vector<std::string>{"planet0"});
}

}  // namespace
}  // namespace zg::test
