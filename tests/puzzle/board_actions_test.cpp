// What the child does on a board: picking, moving and dropping pieces, the menu choices and the
// board's messages around reward questions. Cell (c, r) of these boards has its corner at
// (182 + 48c, 85 + 48r); pieces are 48 wide.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace zg::test {
namespace {

// Takes cell indexes and gives board pixels: CellX(3) is 182 + 144 = 326. Nothing checks the
// range; the boards built here have columns 0 to 5, so the last column starts at 422 and ends at
// 470.
constexpr int CellX(int column) {
    return 182 + 48 * column;
}
// CellY(2) is 85 + 96 = 181. With four rows the indexes run from 0 to 3, and the bottom row starts
// at 229.
constexpr int CellY(int row) {
    return 85 + 48 * row;
}

// Drives a board the way the game does: pointer events go in through UpdateGameObject, menu
// choices and messages through HandleMessage. Results are read from the board itself or from the
// inherited parent, which gathers what the board sends up. That list keeps growing during a test,
// so tests clear it before a step whose messages they want to see alone.
class BoardActionsTest : public ParticleBoardTest {
  protected:
    // Builds a board of four rows and six columns from the listed pieces. The default name matters
    // where the next puzzle is looked up: puzzle3 leads on to puzzle4.
    std::shared_ptr<TestBoard> Board(const std::vector<PiecePlacement>& pieces,
                                     const std::string& name = "puzzle3") {
        return Scene("puzzle", "unused", 4, 6, pieces, name);
    }
    // Takes pixels, not cell indexes, so callers add an offset to CellX and CellY to land inside a
    // cell.
    static void Over(PuzzleObject& board, int x, int y) { board.UpdateGameObject(x, y, "mouseover_hand"); }
    static void Click(PuzzleObject& board, int x, int y) { board.UpdateGameObject(x, y, "mouseclick_hand"); }
    // Puts the prefix of a menu choice before the text, so "move" arrives as "selecteditem_move".
    // The false argument asks for the real action; with true the board only checks the message.
    // HandleMessage needs isValid as a variable, but the result is not looked at here.
    static void Choose(PuzzleObject& board, const std::string& choice) {
        bool isValid = true;
        board.HandleMessage("selecteditem_" + choice, nullptr, false, isValid);
    }
    // Sends the text as it stands, for messages that are not menu choices and must not get the
    // "selecteditem_" prefix.
    static void Message(PuzzleObject& board, const std::string& message) {
        bool isValid = true;
        board.HandleMessage(message, nullptr, false, isValid);
    }
    // Compares the type exactly, capitals included. The cast makes the signed result of count_if
    // comparable with the unsigned literals in the tests.
    static size_t CountType(const PuzzleObject& board, const std::string& type) {
        return static_cast<size_t>(std::count_if(board.Pieces().begin(), board.Pieces().end(),
                                                 [&type](const auto& p) { return p->ObjectType() == type; }));
    }
    // Keeps the board's own order, so comparing the result with a list checks order as well as
    // content.
    static std::vector<std::string> Names(const PuzzleObject& board) {
        std::vector<std::string> names;
        for (const auto& p : board.Pieces()) names.push_back(p->ObjectName());
        return names;
    }
    // Searching backwards from position 0 can only match at the very start, so a message that
    // holds the prefix further on is left out. The matches stay in the order they were sent, and
    // repeats are kept.
    std::vector<std::string> ParentGot(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& m : parent.messages) {
            if (m.rfind(prefix, 0) == 0) found.push_back(m);
        }
        return found;
    }
};

TEST_F(BoardActionsTest, AClickPicksThePieceUnderThePointerAndAnEmptyCellPicksNothing) {
    // Piece names are not the types: this first piece of type Matter1 is called Matter0. A second
    // one would be named Matter1, the same text as the type, so take care which of the two a check
    // means.
    auto board = Board({{"planet", 0, 0}, {"Matter1", 2, 1}});
    Click(*board, CellX(4) + 10, CellY(3) + 10);
    EXPECT_FALSE(board->SelectedPiece());
    EXPECT_FALSE(board->Dragging());

    Click(*board, CellX(2) + 20, CellY(1) + 20);
    ASSERT_TRUE(board->SelectedPiece());
    EXPECT_EQ(board->SelectedPiece()->ObjectName(), "Matter0");
    EXPECT_TRUE(board->Dragging());
    // Picking alone sets Dragging but not MoveMode. The piece follows the pointer only after the
    // "move" choice.
    EXPECT_FALSE(board->MoveMode());
    // The pickup point is the corner of the cell, (278, 133), although the click landed 20 pixels
    // further in on both axes.
    EXPECT_EQ(board->PickupX(), CellX(2));
    EXPECT_EQ(board->PickupY(), CellY(1));
    EXPECT_TRUE(board->Record("Matter0").m_bSelected);

    // A click beside the open menu closes it, ends the selection and picks what is there.
    Click(*board, CellX(0) + 5, CellY(0) + 5);
    ASSERT_TRUE(board->SelectedPiece());
    EXPECT_EQ(board->SelectedPiece()->ObjectName(), "planet0");
    EXPECT_FALSE(board->Record("Matter0").m_bSelected);
    // An empty cell clicked while a piece is selected ends the selection too, and no new one
    // begins.
    Click(*board, CellX(5) + 5, CellY(3) + 5);
    EXPECT_FALSE(board->SelectedPiece());
    EXPECT_FALSE(board->Dragging());
}

TEST_F(BoardActionsTest, MoveMakesThePieceFollowThePointerUntilAClickDropsItIntoTheCell) {
    auto board = Board({{"planet", 0, 0}, {"Matter1", 1, 1}});
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    // The choice acts on the selected piece, so the click before it is required.
    Choose(*board, "move");
    EXPECT_TRUE(board->Dragging());
    EXPECT_TRUE(board->MoveMode());
    ASSERT_TRUE(board->SelectedPiece());

    Over(*board, CellX(3) + 30, CellY(2) + 10);
    auto planet = board->Piece("planet0");
    // The piece hangs with its centre under the pointer, half of 48 back from it: x is 326 + 30 -
    // 24 = 332 and y is 181 + 10 - 24 = 167. That is off the grid, unlike the record checked
    // below.
    EXPECT_EQ(planet->xpos(), CellX(3) + 30 - 24);
    EXPECT_EQ(planet->ypos(), CellY(2) + 10 - 24);
    ASSERT_TRUE(board->HoverCell());
    // The record already stands on the cell under the pointer.
    EXPECT_EQ(board->Record("planet0").m_nXPos, CellX(3));
    EXPECT_EQ(board->Record("planet0").m_nYPos, CellY(2));

    Click(*board, CellX(3) + 30, CellY(2) + 10);
    EXPECT_FALSE(board->Dragging());
    EXPECT_FALSE(board->MoveMode());
    // The drop snaps the piece from (332, 167) to the corner of the cell under the pointer, (326,
    // 181).
    EXPECT_EQ(planet->xpos(), CellX(3));
    EXPECT_EQ(planet->ypos(), CellY(2));
    // The start records must learn the new cell as well. They are searched by name, so the test
    // does not depend on their order.
    const auto& starts = board->StartRecords();
    const auto start =
        std::find_if(starts.begin(), starts.end(), [](const auto& r) { return r->m_strName == "planet0"; });
    // Stops the test here if the record is missing, since the next lines read through the
    // iterator.
    ASSERT_NE(start, starts.end());
    EXPECT_EQ((*start)->m_nGridPosX, 3);
    EXPECT_EQ((*start)->m_nGridPosY, 2);
}

TEST_F(BoardActionsTest, ADropOnACellThatHoldsAPieceReturnsItToWhereItWasPickedUp) {
    auto board = Board({{"planet", 0, 0}, {"planet", 2, 2}});
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    Choose(*board, "move");
    // The pointer is 30 pixels down in the cell, so the piece hangs at (278, 187), six below the
    // corner of the planet already there. The cell must count as taken without an exact match of
    // positions.
    Over(*board, CellX(2) + 24, CellY(2) + 30);
    Click(*board, CellX(2) + 24, CellY(2) + 30);
    auto planet = board->Piece("planet0");
    // Back at the pickup cell (0, 0), not at the nearest free one.
    EXPECT_EQ(planet->xpos(), CellX(0));
    EXPECT_EQ(planet->ypos(), CellY(0));
    // Its record (ring and collision shape) goes back with it.
    EXPECT_EQ(board->Record("planet0").m_nXPos, CellX(0));
    EXPECT_EQ(board->Record("planet0").m_nYPos, CellY(0));
    EXPECT_FALSE(board->Dragging());

    // A piece hanging exactly over the corner of a free cell is not blocked by itself.
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    Choose(*board, "move");
    // An offset of 24 on both axes puts the hanging piece exactly on the corner (230, 133), the
    // spot where a search for a piece in that cell could find the dragged one.
    Over(*board, CellX(1) + 24, CellY(1) + 24);
    Click(*board, CellX(1) + 24, CellY(1) + 24);
    EXPECT_EQ(planet->xpos(), CellX(1));
    EXPECT_EQ(planet->ypos(), CellY(1));
}

TEST_F(BoardActionsTest, ADropRebuildsTheCreaturesOfTheDroppedPiece) {
    auto board = Board({{"planet", 0, 0}, {"planet", 3, 0}});
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    // Puts a ring around planet0. The ring is a piece of its own in the board's list, of type
    // Gravitas.
    Choose(*board, "addgravitas_40");
    const auto ring = std::find_if(board->Pieces().begin(), board->Pieces().end(),
                                   [](const auto& p) { return p->ObjectType() == "Gravitas"; });
    ASSERT_NE(ring, board->Pieces().end());
    // Copies the shared pointer, because an iterator into the piece list may not outlast changes
    // to that list. The checks at the end therefore look at this same ring object.
    const std::shared_ptr<GameObject> gravitas = *ring;
    // The choice of a ring ended the selection, so the planet has to be picked again before it can
    // be moved.
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    Choose(*board, "move");
    Over(*board, CellX(1) + 24, CellY(2) + 24);
    Click(*board, CellX(1) + 24, CellY(2) + 24);
    // Planet and ring share a corner, so the ring must land on the corner of the cell where the
    // planet was dropped.
    EXPECT_EQ(gravitas->xpos(), CellX(1));
    EXPECT_EQ(gravitas->ypos(), CellY(2));
}

TEST_F(BoardActionsTest, CreateTypeMakesAPieceInTheFirstFreeCellUpToTwentySixPieces) {
    std::vector<PiecePlacement> pieces;
    for (int i = 0; i < 24; ++i) {
        // Index 19 is column 19 % 6 = 1 and row 19 / 6 = 3. Skipping it leaves 23 planets and one
        // hole in the grid.
        if (i != 19) pieces.push_back({"planet", i % 6, i / 6});  // (1, 3) stays free
    }
    // The two stars stand on cells that already hold planets. They raise the count to 25 without
    // filling the hole, so one more piece is allowed and has just one free cell to go to.
    pieces.push_back({"star", 0, 0});
    pieces.push_back({"star", 2, 2});
    auto board = Board(pieces);
    ASSERT_EQ(board->Pieces().size(), 25u);

    Choose(*board, "createtype_planet");
    ASSERT_EQ(board->Pieces().size(), 26u);
    // New pieces are added at the end of the list.
    const auto made = board->Pieces().back();
    EXPECT_EQ(board->SelectedPiece(), made);
    EXPECT_EQ(made->xpos(), CellX(1));
    EXPECT_EQ(made->ypos(), CellY(3));
    EXPECT_TRUE(made->PuzzlePieceInfo()->m_bMovable);
    // A new piece is selected and in move mode at once, with no click and no "move" choice.
    EXPECT_TRUE(board->Dragging());
    EXPECT_TRUE(board->MoveMode());
    EXPECT_TRUE(board->JustCreated());
    // The first movement ends "just created"; the piece follows.
    Over(*board, CellX(5) + 24, CellY(3) + 24);
    EXPECT_FALSE(board->JustCreated());
    EXPECT_EQ(made->xpos(), CellX(5));

    parent.messages.clear();
    // With 26 pieces the request is refused: the list stays as it is and the guide is told through
    // the parent. The list of messages was cleared first so that the check sees this answer.
    Choose(*board, "createtype_planet");
    EXPECT_EQ(board->Pieces().size(), 26u);
    EXPECT_TRUE(parent.Got("toobj_doctor_runstate_toomanypieces"));
}

TEST_F(BoardActionsTest, ACreatedCometGetsItsCollisionCircle) {
    auto board = Board({{"planet", 0, 0}});
    // The type is written in small letters here, yet the piece made has the type Matter1.
    Choose(*board, "createtype_matter1");
    const auto comet = board->Pieces().back();
    ASSERT_EQ(comet->ObjectType(), "Matter1");
    const Shape& shape = comet->PuzzlePieceInfo()->m_ptrShape;
    EXPECT_TRUE(shape.IsCircle());
    EXPECT_EQ(shape.m_strStyle, "comet");
    // Half the width of a piece, so the circle just fits the 48 pixel cell.
    EXPECT_EQ(shape.m_nRadius, 24);
    EXPECT_EQ(comet->PuzzlePieceInfo()->m_nMass, 15);
}

TEST_F(BoardActionsTest, DeleteRemovesTheFirstPieceWhoseNameContainsTheSelectedName) {
    auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}, {"star", 2, 0}});
    // Selects planet1. Its name is not contained in planet0 or star0, so the search passes over
    // the piece before it.
    Click(*board, CellX(1) + 20, CellY(0) + 20);
    Choose(*board, "delete");
    // The remaining pieces keep their names and order; nothing is renumbered.
    EXPECT_EQ(Names(*board), (std::vector<std::string>{"planet0", "star0"}));
    EXPECT_FALSE(board->SelectedPiece());
    EXPECT_FALSE(board->Dragging());
}

TEST_F(BoardActionsTest, GravitySetsTheLaunchVelocityOfEveryCometAndAnnouncesItsDirection) {
    struct Case {
        const char* choice;
        int vx, vy;
        const char* announced;  // null: none
    };
    // The sign of the velocity picks the direction and its size does not matter: 1 and 10 are both
    // along an axis. A slanted launch such as (3, 4) still sets the velocity but announces
    // nothing.
    const Case cases[] = {
        {"gravity_1_0", 1, 0, "toobj_start_changestate_right"},
        {"gravity_-10_0", -10, 0, "toobj_start_changestate_left"},
        {"gravity_0_-10", 0, -10, "toobj_start_changestate_up"},
        {"gravity_0_10", 0, 10, "toobj_start_changestate_down"},
        {"gravity_3_4", 3, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // The parent is shared by the rounds of the loop, so messages of the previous case have to
        // go before the new ones are counted.
        parent.messages.clear();
        auto board = Board({{"Matter1", 0, 0}, {"Matter1", 1, 0}, {"planet", 2, 2}});
        Choose(*board, c.choice);
        EXPECT_EQ(board->LaunchVelocityX(), c.vx);
        EXPECT_EQ(board->LaunchVelocityY(), c.vy);
        // Both names belong to pieces of type Matter1; the second only looks like the type.
        for (const char* comet : {"Matter0", "Matter1"}) {
            EXPECT_EQ(board->Record(comet).m_nVelocityX, c.vx);
            EXPECT_EQ(board->Record(comet).m_nVelocityY, c.vy);
        }
        const auto announced = ParentGot("toobj_start_changestate_");
        if (c.announced == nullptr) {
            EXPECT_TRUE(announced.empty());
        } else {
            // Once per comet.
            EXPECT_EQ(announced, (std::vector<std::string>{c.announced, c.announced}));
        }
    }
}

TEST_F(BoardActionsTest, MenuChoicesChangeTheSelectedPieceAndEndTheSelection) {
    auto board = Board({{"planet", 0, 0}});
    // Needed before each choice that works on a piece, because the choice before it ended the
    // selection.
    const auto pick = [&] { Click(*board, CellX(0) + 20, CellY(0) + 20); };
    // A reference to the live record, so the checks below see the changes made by later choices
    // without fetching it again.
    PuzzlePieceMemento& record = board->Record("planet0");

    pick();
    // The text after the prefix is split at the underscore: stareffect2 is the effect and twinkle
    // the sound.
    Choose(*board, "specialeffect_stareffect2_twinkle");
    EXPECT_EQ(record.m_strSpecialEffectName, "stareffect2");
    EXPECT_EQ(record.m_strSoundName, "twinkle");
    EXPECT_FALSE(board->SelectedPiece());
    pick();
    // An effect without a sound part clears the sound, so the twinkle of the previous choice does
    // not linger.
    Choose(*board, "specialeffect_wormholeeffect1");
    EXPECT_EQ(record.m_strSoundName, "");

    pick();
    Choose(*board, "galaxyquake_on");
    EXPECT_TRUE(record.m_bQuakeOn);
    pick();
    Choose(*board, "galaxyquake_off");
    EXPECT_FALSE(record.m_bQuakeOn);

    pick();
    Choose(*board, "afterglow_on");
    EXPECT_TRUE(record.m_bGlowTrailOn);
    EXPECT_EQ(board->GlowTrailCount(), 1u);
    pick();
    Choose(*board, "afterglow_off");
    EXPECT_FALSE(record.m_bGlowTrailOn);
    EXPECT_EQ(board->GlowTrailCount(), 0u);

    pick();
    Choose(*board, "addlayer_spots");
    EXPECT_EQ(record.m_ptrLayers.Count(), 1);
    pick();
    Choose(*board, "removelayer_spots");
    EXPECT_EQ(record.m_ptrLayers.Count(), 0);

    // Settings of the board, and a choice that only plays a sound.
    Choose(*board, "cowstorm_on");
    EXPECT_TRUE(board->CowStorm());
    Choose(*board, "planetcounterclockwise_on");
    EXPECT_TRUE(board->CounterClockwise());
    Choose(*board, "starsparkles_on");
    EXPECT_TRUE(board->StarSparkles());
    pick();
    // The name of the sound holds a whole gravity choice. It must be taken as a sound, so the
    // launch velocity stays 0 instead of becoming 1.
    Choose(*board, "sound_gravity_1_0");
    EXPECT_EQ(board->LaunchVelocityX(), 0);
    EXPECT_FALSE(board->SelectedPiece());
}

TEST_F(BoardActionsTest, ToObjSendsTheRestOfTheChoiceUpWithThePiecesType) {
    auto board = Board({{"star", 0, 0}});
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    // The placeholder gives way to the type of the selected piece, star, and the rest goes up
    // unchanged. Without a selection there would be no type to put in.
    Choose(*board, "toobj_doctor_runstate_OBJTYPE");
    EXPECT_TRUE(parent.Got("toobj_doctor_runstate_star"));
    // Written in any case, as every keyword of the game; only the first is replaced.
    parent.messages.clear();
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    Choose(*board, "toobj_doctor_objtype_OBJTYPE");
    EXPECT_TRUE(parent.Got("toobj_doctor_star_OBJTYPE"));
}

TEST_F(BoardActionsTest, PiecesChangeKindWholesale) {
    auto board = Board({{"planet", 0, 0}, {"ObstacleBasic", 1, 0}, {"planet", 2, 0}, {"star", 3, 0}});
    // Works on the whole board, so no piece needs to be selected.
    Choose(*board, "planetstoobstacles");
    EXPECT_EQ(CountType(*board, "planet"), 0u);
    // The two former planets plus the obstacle that was there from the start.
    EXPECT_EQ(CountType(*board, "ObstacleBasic"), 3u);
    EXPECT_FALSE(board->Pieces().back()->PuzzlePieceInfo()->m_bMovable);
    Choose(*board, "obstaclestoplanets");
    EXPECT_EQ(CountType(*board, "ObstacleBasic"), 0u);
    // No origin plays a part here: the obstacle that never was a planet becomes one too. The stars
    // below behave differently.
    EXPECT_EQ(CountType(*board, "planet"), 3u);

    // Stars become planets that remember they were stars, and back.
    Choose(*board, "starstoplanets_on");
    EXPECT_EQ(CountType(*board, "star"), 0u);
    ASSERT_EQ(CountType(*board, "planet"), 4u);
    const auto former = board->Pieces().back();
    // The remembered type is what lets the way back find this one among four planets. Afterwards
    // there are one star and three planets again.
    EXPECT_EQ(former->PuzzlePieceInfo()->m_strOriginalType, "star");
    EXPECT_EQ(former->xpos(), CellX(3));
    Choose(*board, "starstoplanets_off");
    EXPECT_EQ(CountType(*board, "star"), 1u);
    EXPECT_EQ(CountType(*board, "planet"), 3u);
    EXPECT_EQ(board->Pieces().back()->xpos(), CellX(3));
}

TEST_F(BoardActionsTest, PlanetsToStarsTakesTheGravityRingsAway) {
    auto board = Board({{"planet", 0, 0}, {"planet", 3, 0}});
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    Choose(*board, "addgravitas_30");
    ASSERT_EQ(CountType(*board, "Gravitas"), 1u);
    Choose(*board, "planetstostars_on");
    // The ring is a separate piece, so turning its planet into a star has to remove it from the
    // list as well.
    EXPECT_EQ(CountType(*board, "Gravitas"), 0u);
    EXPECT_EQ(CountType(*board, "star"), 2u);
    Choose(*board, "planetstostars_off");
    EXPECT_EQ(CountType(*board, "star"), 0u);
    EXPECT_EQ(CountType(*board, "planet"), 2u);
}

TEST_F(BoardActionsTest, CreatureChoicesSwitchTheirKinds) {
    auto board = Board({{"planet", 0, 0}, {"planet", 2, 0}, {"wormhole", 4, 2}});
    // Two planets and a wormhole give one Tikitaki but two Sacky below. Switching one kind off
    // must leave the pieces of the other alone.
    Choose(*board, "tikitaki_on");
    EXPECT_EQ(CountType(*board, "Tikitaki"), 1u);
    Choose(*board, "sacky_on");
    EXPECT_EQ(CountType(*board, "Sacky"), 2u);
    Choose(*board, "tikitaki_off");
    EXPECT_EQ(CountType(*board, "Tikitaki"), 0u);
    EXPECT_EQ(CountType(*board, "Sacky"), 2u);
}

TEST_F(BoardActionsTest, StartAgainPutsTheBoardBackAsLoaded) {
    // Read from its puzzle file: pieces on row 0 and 1, the comet on (4, 2), cells free below.
    auto board = Loaded("puzzle", "mixed");
    board->TurnOn();
    // Writes each piece as name and corner, so a planet0 in cell (0, 2) reads "planet0@182,181".
    // Comparing two layouts checks names, places, order and number at once.
    const auto layout = [&board] {
        std::vector<std::string> pieces;
        for (const auto& p : board->Pieces()) {
            pieces.push_back(p->ObjectName() + "@" + std::to_string(p->xpos()) + "," +
                             std::to_string(p->ypos()));
        }
        return pieces;
    };
    const std::vector<std::string> asLoaded = layout();
    // Two empty layouts would be equal, and the comparison after the restart would prove nothing.
    ASSERT_FALSE(asLoaded.empty());

    // The child moves the planet, makes a new one, turns the launch and links the planets.
    Message(*board, "chooseitem_planet0");
    Choose(*board, "move");
    Over(*board, CellX(0) + 24, CellY(2) + 24);
    Click(*board, CellX(0) + 24, CellY(2) + 24);
    // The new piece is in move mode already, so a movement and a click are enough to set it down
    // in cell (1, 2).
    Choose(*board, "createtype_planet");
    Over(*board, CellX(1) + 24, CellY(2) + 24);
    Click(*board, CellX(1) + 24, CellY(2) + 24);
    Choose(*board, "gravity_10_0");
    Choose(*board, "tikitaki_on");
    // Makes sure the changes took hold; otherwise the board would match its loaded state without
    // any restart.
    ASSERT_NE(layout(), asLoaded);
    ASSERT_EQ(CountType(*board, "Tikitaki"), 1u);

    // Removes the announcement of the launch to the right, so that only the one sent by the
    // restart is counted.
    parent.messages.clear();
    Choose(*board, "startagain");
    EXPECT_EQ(layout(), asLoaded);
    // The launch is back to (0, 10), downwards, from the (10, 0) chosen above. The restart also
    // announces it again.
    EXPECT_EQ(board->LaunchVelocityX(), 0);
    EXPECT_EQ(board->LaunchVelocityY(), 10);
    EXPECT_EQ(ParentGot("toobj_start_changestate_"),
              std::vector<std::string>{"toobj_start_changestate_down"});
    EXPECT_FALSE(board->CreatureOn("tikitaki"));
    EXPECT_FALSE(board->SelectedPiece());
    EXPECT_FALSE(board->Dragging());
    // The pieces are the file's again, each its own live record: a run starts from the cells.
    for (const auto& p : board->Pieces()) {
        ASSERT_TRUE(p->PuzzlePieceInfo()) << p->ObjectName();
        EXPECT_EQ(p->PuzzlePieceInfo()->m_nGridPosX, board->XToGrid(p->xpos())) << p->ObjectName();
    }
    // New pieces are numbered from the start again, as when the board was loaded.
    Choose(*board, "createtype_planet");
    // The file's board has planet0 only. If the numbering went on from the planet made before the
    // restart, this one would be planet2.
    EXPECT_EQ(board->Pieces().back()->ObjectName(), "planet1");
}

TEST_F(BoardActionsTest, FlipMirrorsTheFixedObstaclesTopToBottom) {
    auto board = Board({{"ObstacleBasic", 2, 0}, {"planet", 1, 0}});
    // Only fixed pieces are mirrored, so the obstacle is fixed by hand. The planet stays movable
    // and serves as the counterpart that must not move.
    board->Record("ObstacleBasic0").m_bMovable = false;
    Choose(*board, "flippuzzle");
    EXPECT_TRUE(board->Flipped());
    const auto obstacle = board->Piece("ObstacleBasic0");
    ASSERT_TRUE(obstacle);
    // Row 0 of four becomes 4 - 1 - 0 = 3, with its corner at 85 + 144 = 229. Grid row, piece and
    // record must all agree on it.
    EXPECT_EQ(board->Record("ObstacleBasic0").m_nGridPosY, 3);
    EXPECT_EQ(obstacle->ypos(), CellY(3));
    EXPECT_EQ(board->Record("ObstacleBasic0").m_nYPos, CellY(3));
    EXPECT_EQ(board->Piece("planet0")->ypos(), CellY(0));
}

// A piece just shown by type (its menu opened) keeps the first click from closing the board's
// menus; the flag goes with that click.
TEST_F(BoardActionsTest, AClickOnAnEmptyCellClosesTheMenusUnlessOneWasJustShown) {
    auto board = Board({{"planet", 0, 0}});
    // Set by hand in place of opening a menu. The first click uses the flag up and the second, at
    // the same spot, closes the menus.
    Globals().TypeJustShown = true;
    Click(*board, CellX(3) + 10, CellY(3) + 10);
    EXPECT_FALSE(parent.Got("hidetype_piemenu"));
    EXPECT_FALSE(Globals().TypeJustShown);
    Click(*board, CellX(3) + 10, CellY(3) + 10);
    EXPECT_TRUE(parent.Got("hidetype_piemenu"));
    EXPECT_FALSE(board->SelectedPiece());
    EXPECT_FALSE(board->Dragging());
}

TEST_F(BoardActionsTest, ChooseItemSelectsThePieceNamedIgnoringCase) {
    auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}});
    Message(*board, "chooseitem_PLANET1");
    ASSERT_TRUE(board->SelectedPiece());
    EXPECT_EQ(board->SelectedPiece()->ObjectName(), "planet1");
    // No piece has this name, and the selection made before is kept rather than cleared.
    Message(*board, "chooseitem_comet7");
    EXPECT_EQ(board->SelectedPiece()->ObjectName(), "planet1");
}

TEST_F(BoardActionsTest, AllItemsMassGrowsEveryPlanetsRingAndLeavesTheOtherPieces) {
    auto board = Board({{"planet", 0, 0}, {"star", 2, 0}, {"planet", 4, 2}});
    // The amount is added to the mass of 15 that the pieces start with, and the radius of the ring
    // follows the mass.
    Message(*board, "allitems_mass_2.5");  // 17.5 rounds to the even 18
    for (const char* name : {"planet0", "planet1"}) {
        SCOPED_TRACE(name);
        const PuzzlePieceMemento& record = board->Record(name);
        EXPECT_EQ(record.m_nMass, 18);
        EXPECT_TRUE(record.m_ptrShape.IsCircle());
        EXPECT_EQ(record.m_ptrShape.m_strStyle, "normal");
        EXPECT_EQ(record.m_ptrShape.m_nRadius, 18);
        // Centred on the planet.
        EXPECT_EQ(record.m_ptrShape.m_nX1, board->Piece(name)->xpos() + 24);
    }
    // Stars keep their mass; only the planets were meant.
    EXPECT_EQ(board->Record("star0").m_nMass, 15);
    EXPECT_TRUE(parent.Got("hidetype_piemenu"));
    // Counts from the mass reached before: 18 - 1.5 = 16.5. From the original 15 it would have
    // been 13.5.
    Message(*board, "allitems_mass_-1.5");  // 16.5 rounds to the even 16
    EXPECT_EQ(board->Record("planet0").m_nMass, 16);
}

TEST_F(BoardActionsTest, CurrentQuoteRepeatsTheQuoteOfTheScreen) {
    // Stands in for the guide's last state. The choice puts this text behind
    // "toobj_doctor_runstate_", and no piece has to be selected for it.
    BoardServices().LastQuoteState = [] { return std::string("quotewelcome"); };
    auto board = Board({{"planet", 0, 0}});
    Choose(*board, "currentquote");
    EXPECT_TRUE(parent.Got("toobj_doctor_runstate_quotewelcome"));
}

// The screen saver's run: the recorder starts with the run and the pointer is blocked until
// the run stops, which stops the recorder. A hidden board records nothing and does not start.
TEST_F(BoardActionsTest, TheScreenSaverChoiceRecordsARunWithThePointerBlocked) {
    // The two services below write into this list by reference. It is declared before the boards,
    // so it is destroyed after them.
    std::vector<std::string> calls;
    BoardServices().StartScreenCapture = [&calls](PuzzleObject& b) {
        calls.push_back("start " + b.ObjectName());
    };
    BoardServices().StopScreenCapture = [&calls](PuzzleObject& b) {
        calls.push_back("stop " + b.ObjectName());
    };
    auto hidden = Scene("puzzlehidden", "unused", 4, 6, {{"Matter1", 0, 0}}, "puzzle3hidden");
    Choose(*hidden, "screensaver");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Globals().PointerInputBlocked);
    EXPECT_EQ(hidden->PuzzleUpdateTimerID(), 0u);

    auto board = Board({{"Matter1", 0, 0, 0, 10}});
    // Selects the comet first, so that the check below shows the choice ending the selection.
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    Choose(*board, "screensaver");
    EXPECT_EQ(calls, (std::vector<std::string>{"start puzzle3"}));
    EXPECT_TRUE(Globals().PointerInputBlocked);
    EXPECT_TRUE(board->Running());
    EXPECT_FALSE(board->SelectedPiece());
    // The comet falls off the board; the end of the run ends the recording.
    for (int i = 0; i < 100 && board->Running(); ++i) Tick(100);
    EXPECT_FALSE(board->Running());
    EXPECT_EQ(calls, (std::vector<std::string>{"start puzzle3", "stop puzzle3"}));
    EXPECT_FALSE(Globals().PointerInputBlocked);
    // A later stop records nothing more.
    Message(*board, "stoppuzzle");
    EXPECT_EQ(calls.size(), 2u);

    // Asked first: a No plays the run unrecorded, the pointer free.
    calls.clear();
    int asked = 0;
    // The answer No skips only the recording and the blocking of the pointer. The run itself still
    // starts, and its end must not call the stop service, as nothing was started.
    BoardServices().AskScreenCapture = [&asked] {
        ++asked;
        return false;
    };
    Choose(*board, "screensaver");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(board->Running());
    EXPECT_FALSE(Globals().PointerInputBlocked);
    for (int i = 0; i < 100 && board->Running(); ++i) Tick(100);
    EXPECT_TRUE(calls.empty());
}

// The runner's observer sees every message that climbs out of a board: its own and those its
// common part passes up; content checks are not shown.
TEST_F(BoardActionsTest, TheObserverSeesEveryMessageThatLeavesTheBoard) {
    std::vector<std::string> seen;
    BoardServices().ParentMessage = [&seen](PuzzleObject& b, const std::string& m) {
        seen.push_back(b.ObjectName() + " " + m);
    };
    auto board = Board({{"planet", 0, 0}});
    Message(*board, "shownextpuzzle");
    Choose(*board, "toobj_doctor_runstate_goodjob");
    // The order counts: the choice first closes the menu and then sends its own message up.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "puzzle3 toscreen_screenprevious_showobj_puzzle4",
                        "puzzle3 toscreen_screenprevious_toobj_puzzle4_changestate_default",
                        "puzzle3 hidetype_piemenu", "puzzle3 toobj_doctor_runstate_goodjob"}));
    // Equal numbers mean that nothing reached the parent past the observer.
    EXPECT_EQ(seen.size(), parent.messages.size());
    seen.clear();
    bool isValid = true;
    board->HandleMessage("cs_galaxyhall", nullptr, true, isValid);
    EXPECT_TRUE(seen.empty());
}

TEST_F(BoardActionsTest, ARunInProgressIgnoresThePointer) {
    auto board = Board({{"planet", 0, 0}});
    // Set by hand, without starting a run. The click lands on the planet, which would otherwise be
    // selected.
    board->m_bRunning = true;
    Click(*board, CellX(0) + 20, CellY(0) + 20);
    EXPECT_FALSE(board->SelectedPiece());
    // No run was started whose end would clear the flag, so the test puts it back itself.
    board->m_bRunning = false;
}

TEST_F(BoardActionsTest, TheWayOnAfterASolvedPuzzle) {
    std::vector<std::string> added;
    // The three services fix what the question is: the menu type planet gives the state
    // AddToplanet, and the entry whyround is queued under its own name.
    BoardServices().AddQuestionToPieMenu = [&added](const std::string& name) { added.push_back(name); };
    BoardServices().QuestionMenuType = [](const std::string&) {
        return std::optional<std::string>("planet");
    };
    BoardServices().FindQuestionEntry = [](const std::string&) {
        return std::optional<std::string>("whyround");
    };
    auto board = Board({{"planet", 0, 0}}, "puzzle3");

    // Blocked by hand, so that the check below shows the message freeing the pointer.
    Globals().PointerInputBlocked = true;
    Message(*board, "totype_puzzle_playrewardquestion");
    EXPECT_EQ(added, (std::vector<std::string>{"puzzle3"}));
    EXPECT_FALSE(Globals().PointerInputBlocked);
    // The states are queued to play in this order: the menu is filled before the question is put,
    // and "run" comes last.
    EXPECT_EQ(
        ParentGot("toobj_doctor_"),
        (std::vector<std::string>{"toobj_doctor_enqueuestate_start", "toobj_doctor_enqueuestate_AddToplanet",
                                  "toobj_doctor_enqueuestate_whyround", "toobj_doctor_enqueuestate_run"}));

    parent.messages.clear();
    // The short form runs the AddToplanet state at once and leaves out whyround, although the
    // service would still supply it.
    Message(*board, "showrewardquestion");
    EXPECT_EQ(ParentGot("toobj_doctor_"),
              (std::vector<std::string>{"toobj_doctor_runstate_AddToplanet", "toobj_doctor_enqueue_off"}));

    // The next puzzle of the hall is shown and this one marked finished.
    parent.messages.clear();
    Message(*board, "totype_puzzle_afterquestionquote1");
    EXPECT_TRUE(parent.Got("toscreen_screenprevious_showobj_puzzle4"));
    EXPECT_TRUE(parent.Got("toscreen_screenprevious_toobj_puzzle4_changestate_default"));
    EXPECT_TRUE(parent.Got("toscreen_screenprevious_toobj_puzzle3_changestate_finished"));
    EXPECT_FALSE(Globals().FinishedLevelPending);

    // The end of the guide's talk leaves the child on the puzzle: no screen changes by itself.
    parent.messages.clear();
    Message(*board, "totype_puzzle_afterquestionquote2");
    // Looks at the whole list, not just at screen changes: this message sends nothing up at all.
    EXPECT_TRUE(parent.messages.empty());
}

TEST_F(BoardActionsTest, ATransitionPuzzleShowsTheKeyAndMarksTheLevel) {
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final);
        // Clears the pending flags of the first round. The path is set again before the board is
        // built, as it belongs to the same globals.
        ResetGlobals();
        Globals().AppPath = BoardFixtureRoot();
        BoardServices().IsTransitionPuzzle = [](const std::string&) { return true; };
        BoardServices().IsFinalTransitionPuzzle = [final](const std::string&) { return final; };
        parent.messages.clear();
        auto board = Board({{"planet", 0, 0}}, "puzzle3");
        Message(*board, "shownextpuzzle");
        // A transition puzzle leads to the key instead of the next puzzle, so puzzle4 is not what
        // appears here.
        EXPECT_TRUE(parent.Got("toscreen_screenprevious_showobj_keybutton"));
        EXPECT_TRUE(parent.Got("toscreen_screenprevious_toobj_keybutton_changestate_default"));
        // Exactly one of the two flags is set in each round: the final level for the last
        // transition puzzle, the finished level for the others.
        EXPECT_EQ(Globals().FinalLevelPending, final);
        EXPECT_EQ(Globals().FinishedLevelPending, !final);
    }
}

TEST_F(BoardActionsTest, ContentChecksAcceptTheBoardsMessagesAndChangeNothing) {
    auto board = Board({{"planet", 0, 0}, {"star", 1, 0}});
    for (const char* message : {"selecteditem_createtype_planet", "selecteditem_planetstoobstacles",
                                "totype_puzzle_playrewardquestion", "shownextpuzzle"}) {
        SCOPED_TRACE(message);
        // Starts as true, so the check afterwards shows that the board did not reject the message.
        bool isValid = true;
        board->HandleMessage(message, nullptr, true, isValid);
        EXPECT_TRUE(isValid);
    }
    // The first two messages would add a planet or turn one into an obstacle if they were carried
    // out. The unchanged names and the empty message list show that checking has no effect.
    EXPECT_EQ(Names(*board), (std::vector<std::string>{"planet0", "star0"}));
    EXPECT_TRUE(parent.messages.empty());
}

}  // namespace
}  // namespace zg::test
