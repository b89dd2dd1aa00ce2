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

// Gives the piece a pie menu of one item for each choice, whose click makes it.
void GiveMenu(GameObject& piece, const std::vector<std::string>& choices) {
    auto menu = std::make_shared<PieMenuObject>();
    menu->SetObjectName("menu");
    menu->SetObjectType("piemenu");
    for (const std::string& choice : choices) {
        auto item = std::make_shared<ConcreteGameObject>();
        // Children are keyed by name: each item its own.
        item->SetObjectName("item" + std::to_string(menu->Children().Count()));
        auto script = std::make_shared<ScriptState>();
        script->Parse(
            std::vector<std::string>{"begin", "if action = *mouseclick", "mtp " + choice, "endif", "end"});
        item->ScriptStates().Add("item", script);
        menu->AddChildObject(item);
    }
    piece.AddChildObject(menu);
}

// Loads the fixture "links" (a comet falling between two planets on one row) through a data
// file of "\Info\Boards\".
std::shared_ptr<TestBoard> LoadLinks(const std::string& type, const std::string& dataFile,
                                     ParentLink parent) {
    auto board = std::make_shared<TestBoard>();
    int16_t width = 0;
    int16_t height = 0;
    board->LoadObject(type, "links", Globals().AppPath + "\\Info\\Boards\\" + dataFile, 1, std::move(parent),
                      width, height, "nothing", "unused", 0);
    board->TurnOn();
    return board;
}

TEST_F(PlacementSearchTest, OnlyPiecesWhoseMenuOffersMoveAreMoved) {
    // Every record of these scenes says movable.
    auto board = Scene("puzzle", "unused", 3, 5,
                       {{"planet", 0, 0}, {"ObstacleBounce", 1, 0}, {"star", 2, 0}, {"Matter1", 4, 2}});
    GiveMenu(*board->Piece("planet0"), {"selecteditem_move"});
    GiveMenu(*board->Piece("star0"), {"selecteditem_delete"});
    GiveMenu(*board->Piece("Matter0"), {"selecteditem_gravity_10_0"});
    for (const auto& piece : board->Pieces()) ASSERT_TRUE(piece->PuzzlePieceInfo()->m_bMovable);

    PlacementSearch search(*board);
    EXPECT_EQ(search.MovablePieces(), std::vector<std::string>{"planet0"});
}

TEST_F(PlacementSearchTest, TriesTheCreatureSwitchesTheMenusOfferAndPutsTheBoardBack) {
    // The hidden board runs ahead with the music links on (its script), so only a run with the
    // link across the comet's way wins; nothing on the player's board may be moved.
    auto hidden = LoadLinks("puzzlehidden", "scripteddata.txt", &parent);
    auto board = LoadLinks("puzzle", "boarddata.txt", &parent);
    ASSERT_EQ(ReferencePaths().size(), 1u);
    // Wormhole links would find no wormhole to link: they make nothing and are not tried.
    GiveMenu(*board->Piece("planet0"), {"selecteditem_tikitaki_on", "selecteditem_tikitaki_off",
                                        "selecteditem_sacky_on", "selecteditem_addgravitas_40"});
    GiveMenu(*board->Piece("planet1"), {"selecteditem_tikitaki_on"});
    const size_t loaded = board->Pieces().size();

    PlacementSearch search(*board);
    const std::vector<MenuSwitch> expected = {
        {"planet0", "selecteditem_tikitaki_on", "selecteditem_tikitaki_off"},
        {"planet0", "selecteditem_addgravitas_40", "selecteditem_removegravitas"}};
    EXPECT_EQ(search.Switches(), expected);
    // None, each alone, both together.
    EXPECT_EQ(search.SwitchSets().size(), 4u);
    const SearchResult result = search.SearchAll(PuzzleObject::kTickLimit);
    EXPECT_EQ(result.tried, 4);
    // The link alone, and the link with the ring, which lies out of the comet's way.
    EXPECT_EQ(result.wins, 2);
    ASSERT_TRUE(result.firstWin);
    EXPECT_TRUE(result.firstWin->moves.empty());
    EXPECT_EQ(result.firstWin->switches, std::vector<MenuSwitch>{expected[0]});

    // Every try started from the board as loaded, and the search leaves it so.
    EXPECT_EQ(board->Pieces().size(), loaded);
    EXPECT_FALSE(board->CreatureOn("Tikitaki"));

    // A board whose script switched the kind on is offered the switch off instead.
    auto scripted = LoadLinks("puzzle", "scripteddata.txt", &parent);
    GiveMenu(*scripted->Piece("planet1"), {"selecteditem_tikitaki_on", "selecteditem_tikitaki_off"});
    PlacementSearch offSearch(*scripted);
    EXPECT_EQ(
        offSearch.Switches(),
        (std::vector<MenuSwitch>{{"planet1", "selecteditem_tikitaki_off", "selecteditem_tikitaki_on"}}));
    EXPECT_EQ(offSearch.SearchAll(PuzzleObject::kTickLimit).wins, 1);
    EXPECT_TRUE(scripted->CreatureOn("Tikitaki"));
}

}  // namespace
}  // namespace zg::test
