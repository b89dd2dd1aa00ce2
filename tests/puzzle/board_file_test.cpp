// Loading a board: the grid, the puzzle file reader and the piece factory.
#include "puzzle/puzzle_file.h"

#include "board_fixture.h"
#include "puzzle/pieces.h"

namespace zg::test {
namespace {

using BoardFileTest = BoardTest;

// Column x is 134 + 48 * (c + 1) and row y is 85 + 48 * r, so only the columns are shifted by a
// cell: column 4 gives 134 + 240 = 374 and row 2 gives 85 + 96 = 181.
TEST_F(BoardFileTest, GridCellsStartOneCellRightOfTheOrigin) {
    auto board = Loaded("puzzle", "empty");
    ASSERT_EQ(board->Rows(), 3);
    ASSERT_EQ(board->Columns(), 5);
    EXPECT_EQ(board->GridToX(0), 182);
    EXPECT_EQ(board->GridToY(0), 85);
    EXPECT_EQ(board->GridToX(4), 374);
    EXPECT_EQ(board->GridToY(2), 181);
    // 15 cells row by row; the last spans to the grid's far corner (422, 229).
    const auto& cells = board->CellRegions();
    // The size is asserted first because the lines below index the list directly. A cell's index
    // is row * columns + column: 5 is the first cell of row 1, and 14 = 2 * 5 + 4 is the last one.
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_EQ(cells[1]->X1, 230);
    EXPECT_EQ(cells[5]->Y1, 133);
    EXPECT_EQ(cells[14]->X2, 422);
    EXPECT_EQ(cells[14]->Y2, 229);
}

// The conversion picks the nearest cell corner, not the cell that contains the pixel: 207 lies
// inside column 0, but (207 - 182) / 48 is about 0.52 and gives column 1. Code that needs the
// containing cell can't use it as it stands.
TEST_F(BoardFileTest, PixelToCellRoundsHalvesToEven) {
    auto board = Loaded("puzzle", "empty");
    struct Case {
        int pixel;
        int16_t cell;
    };
    // Column (x - 182) / 48 and row (y - 85) / 48; halves go to the even neighbour.
    for (const Case& c :
         {Case{182, 0}, Case{206, 0}, Case{207, 1}, Case{254, 2}, Case{158, 0}, Case{374, 4}}) {
        // The halves are 206 (0.5 gives 0), 254 (1.5 gives 2) and 158 (-0.5 gives 0). Plain
        // half-up rounding would turn 206 into 1.
        EXPECT_EQ(board->XToGrid(c.pixel), c.cell) << c.pixel;
    }
    for (const Case& c : {Case{85, 0}, Case{109, 0}, Case{110, 1}, Case{157, 2}, Case{61, 0}, Case{181, 2}}) {
        EXPECT_EQ(board->YToGrid(c.pixel), c.cell) << c.pixel;
    }
}

// The run-ahead mark is already set by loading alone, before the board is turned on.
TEST_F(BoardFileTest, FirstEndTestEndingTheDefinitionsGivesAnEmptyBoard) {
    auto board = Loaded("puzzle", "empty");
    EXPECT_TRUE(board->Pieces().empty());
    EXPECT_TRUE(board->StartRecords().empty());
    EXPECT_TRUE(board->PreRun());
    EXPECT_TRUE(dataErrors.empty());
}

// The failure is reported once and loading still returns. The fixture turns a fatal error into an
// exception, so a fatal report here would fail the test.
TEST_F(BoardFileTest, MissingPuzzleFileLeavesTheBoardWithoutPiecesAndIsReported) {
    auto board = Loaded("puzzle", "missing");
    EXPECT_TRUE(board->Pieces().empty());
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("missing.txt"), std::string::npos);
}

TEST_F(BoardFileTest, NothingAsPuzzleLineGivesNoPiecesAndNoReport) {
    auto board = std::make_shared<TestBoard>();
    // Loaded() is tied to boarddata.txt, so a test that needs another data file builds its board
    // by hand.
    board->Load("puzzle", "plain", "nopuzzledata.txt", "unused", &parent);
    EXPECT_TRUE(board->Pieces().empty());
    EXPECT_TRUE(dataErrors.empty());
}

// The whole list is compared, so the order of the pieces and their number count as much as the
// names.
TEST_F(BoardFileTest, RecordsMakeNamedPiecesAndUnknownKeywordsAreSkipped) {
    auto board = Loaded("puzzle", "mixed");
    std::vector<std::string> names;
    for (const auto& p : board->Pieces()) names.push_back(p->ObjectName());
    // Wormhole and special force share one counter; goals have none.
    EXPECT_EQ(names, (std::vector<std::string>{"wormhole0", "specialforce1", "wormhole2", "goal", "goal",
                                               "planet0", "Matter0"}));
    EXPECT_EQ(board->Piece("specialforce1")->ObjectType(), "specialforce");
    // The digit in the type belongs to the type itself, while the one in the name is a running
    // number from 0. The two therefore differ for the first comet.
    EXPECT_EQ(board->Piece("Matter0")->ObjectType(), "Matter1");
    // The unknown record is reported with its file and line, and the records after it load.
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("mixed.txt:34"), std::string::npos) << dataErrors[0];
    EXPECT_NE(dataErrors[0].find("Spaceship"), std::string::npos);
}

TEST_F(BoardFileTest, RecordFieldsAreReadIntoTheSharedStartRecord) {
    auto board = Loaded("puzzle", "mixed");
    ASSERT_EQ(board->StartRecords().size(), 7u);
    const auto wormhole = board->Piece("wormhole0");
    const PuzzlePieceMemento& r = *wormhole->PuzzlePieceInfo();
    // The addresses are compared, not the contents: piece and start list hold the same record, so
    // a change made through one is seen through the other.
    EXPECT_EQ(board->StartRecords()[0].get(), &r);
    EXPECT_EQ(r.m_strType, "wormhole");
    EXPECT_EQ(r.m_strOriginalType, "wormhole");
    EXPECT_EQ(r.m_nAccelerationX, 1);
    EXPECT_EQ(r.m_nAccelerationY, 2);
    EXPECT_EQ(r.m_nMass, 15);
    // The record's position and the piece's position are separate values: the record has 134 + 10
    // = 144 across, while the piece stands at 182, the corner of column 0.
    EXPECT_TRUE(r.m_bMovable);
    // The offsets are added to the origin (134, 85) and rounded half to even: 104.5 gives 104.
    EXPECT_EQ(r.m_nXPos, 144);
    EXPECT_EQ(r.m_nYPos, 104);
    EXPECT_EQ(r.m_nTemperature, 7);
    EXPECT_EQ(r.m_strState, "somestate");
    ASSERT_EQ(r.m_ptrLayers.Count(), 2u);
    EXPECT_TRUE(r.m_ptrLayers.Contains("rim"));
    // The piece itself stands on its grid cell.
    EXPECT_EQ(wormhole->xpos(), 182);
    EXPECT_EQ(wormhole->ypos(), 85);
    EXPECT_EQ(wormhole->CurrentState(), "wormhole");

    const PuzzlePieceMemento& planet = board->Record("planet0");
    EXPECT_FALSE(planet.m_bMovable);  // "0"
    EXPECT_FALSE(planet.m_bVisible);  // "false"
}

TEST_F(BoardFileTest, CometsGetACometCircleAndStayVisibleOnHiddenBoards) {
    for (const char* type : {"puzzle", "puzzlehidden"}) {
        auto board = Loaded(type, "mixed");
        const auto comet = board->Piece("Matter0");
        const PuzzlePieceMemento& record = board->Record("Matter0");
        // The comet is the last record of the file, hence back(). Again the very same object is
        // expected, not an equal one.
        EXPECT_EQ(board->StartRecords().back().get(), &record);
        EXPECT_EQ(record.m_ptrShape.m_strStyle, "comet");
        // 24 is half a cell of 48, so the circle fills the cell. After a run has ended the comet's
        // record holds radius 12 instead.
        EXPECT_EQ(record.m_ptrShape.m_nRadius, 24);
        EXPECT_EQ(record.m_ptrShape.m_nX1, comet->xpos());
        EXPECT_EQ(record.m_nVelocityY, 10);
        EXPECT_TRUE(comet->Visible());
        const bool hidden = board->IsHidden();
        // The cast is to a reference, so a piece of another class would throw here rather than
        // give a null pointer.
        EXPECT_EQ(dynamic_cast<matter1&>(*comet).m_bIsHidden, hidden);
        // Two pieces are named "goal", and Piece() returns the first of them.
        EXPECT_EQ(board->Piece("goal")->Visible(), !hidden) << type;
        EXPECT_EQ(board->CellRegions().empty(), hidden);
    }
}

// The rows vary upper and lower case on purpose: "PuzzleHidden" still makes a hidden board and
// "Puzzle2" the second tutorial. "puzzle2hidden" shows that the tutorial's name may carry a
// suffix, and the flag can be set together with the hidden one.
TEST_F(BoardFileTest, BoardFlagsComeFromTypeNameAndPreferences) {
    struct Case {
        const char* type;
        const char* name;
        const char* preferences;
        bool hidden, classic, play, tutorialTwo;
        const char* folder;
    };
    for (const Case& c :
         {Case{"puzzle", "empty", "unused", false, false, false, false, "puzzlepieces\\"},
          Case{"PuzzleHidden", "empty", "visible_on", true, false, false, false, "puzzlepieces\\"},
          Case{"puzzleclassic", "playempty", "x_CLASSIC", false, true, true, false, "playpuzzlepieces\\"},
          Case{"puzzle", "Puzzle2", "unused", false, false, false, true, "puzzlepieces\\"},
          Case{"puzzlehidden", "puzzle2hidden", "unused", true, false, false, true, "puzzlepieces\\"}}) {
        auto board = std::make_shared<TestBoard>();
        board->Load(c.type, c.name, "nopuzzledata.txt", c.preferences, &parent);
        EXPECT_EQ(board->IsHidden(), c.hidden) << c.name;
        EXPECT_EQ(board->IsClassic(), c.classic) << c.name;
        EXPECT_EQ(board->UsesPlayPieces(), c.play) << c.name;
        EXPECT_EQ(board->IsTutorialTwo(), c.tutorialTwo) << c.name;
        // The backslash at the end is part of the folder, so a file name can be appended directly.
        EXPECT_EQ(board->PiecesFolder(), c.folder) << c.name;
    }
}

TEST_F(BoardFileTest, FactoryKnowsEveryKeywordIgnoringCase) {
    // Equal pointers mean that both spellings find the same table entry. The type below is a C
    // string and needs STREQ, as EXPECT_EQ would compare addresses.
    EXPECT_EQ(FindPieceKind("MATTER1"), FindPieceKind("matter1"));
    EXPECT_STREQ(FindPieceKind("obstaclebasic")->objectType, "ObstacleBasic");
    EXPECT_EQ(FindPieceKind("comet"), nullptr);
    auto board = Loaded("puzzle", "empty");
    EXPECT_EQ(board->CreatePiece("comet"), nullptr);
    // A question box is made invisible; every kind is loaded with the board as parent.
    auto question = board->CreatePiece("QuestionObject");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->ObjectName(), "question0");
    EXPECT_FALSE(question->Visible());
    EXPECT_EQ(question->Parent().Object().get(), board.get());
    // The number is counted per kind and not per spelling of the keyword, so the second obstacle
    // becomes 1 although it was asked for in other letters.
    EXPECT_EQ(board->CreatePiece("obstaclebasic")->ObjectName(), "ObstacleBasic0");
    EXPECT_EQ(board->CreatePiece("ObstacleBasic")->ObjectName(), "ObstacleBasic1");
}

// An empty optional means the line is no boolean at all, which a caller can tell from a plain
// false. Blanks around a word are ignored, and any of the numbers here other than 0 counts as
// true, negative and fractional ones included.
TEST_F(BoardFileTest, BooleanLinesAcceptWordsAndNumbers) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    for (const Case& c :
         {Case{"True", true}, Case{"FALSE", false}, Case{" true ", true}, Case{"-1", true}, Case{"0", false},
          Case{"2.5", true}, Case{"yes", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(ParseBooleanLine(c.text), c.value) << c.text;
    }
}

// The text stops right after the record's visible flag, where the layers would begin. The planet
// read so far stays on the board, so a cut-off file costs the rest of the file but not the piece
// being read.
TEST_F(BoardFileTest, ARecordWithoutEndlayersEndsTheFileAndIsReported) {
    auto board = std::make_shared<TestBoard>();
    board->Load("puzzle", "scene", "nopuzzledata.txt", "unused", &parent);
    board->Read("a\nb\n1\n1\nc\nd\nobjects\nbegin\nplanet\n0\n0\n0\n0\n15\nTrue\n0\n0\n0\n0\n0\ns\nTrue\n");
    EXPECT_EQ(board->Pieces().size(), 1u);
    EXPECT_FALSE(dataErrors.empty());
}

}  // namespace
}  // namespace zg::test
