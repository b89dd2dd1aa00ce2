// What a comet meets: Deflect's turning table, the point contacts and the shape contacts.
#include <algorithm>
#include <cmath>

#include "board_fixture.h"

namespace zg::test {
namespace {

using BoardContactTest = BoardTest;

TEST_F(BoardContactTest, DeflectTurnsASpeedTenCometExactlyAsTheTable) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 0, 0}, {"planet", 3, 2}});
    auto comet = board->Piece("Matter0");
    auto planet = board->Piece("planet0");
    struct Case {
        int vx, vy;
        int expected[4][2];  // +pi/2, -pi/2, star, link creature
    };
    const float angles[4] = {1.5707964f, -1.5707964f, 0.7853982f, 1.0471976f};
    const Case cases[] = {
        {10, 0, {{0, -10}, {0, 10}, {-7, -7}, {-5, -9}}}, {-10, 0, {{0, -10}, {0, 10}, {-7, -7}, {-5, -9}}},
        {0, 10, {{10, 0}, {-10, 0}, {7, -7}, {9, -5}}},   {0, -10, {{-10, 0}, {10, 0}, {-7, 7}, {-9, 5}}},
        {6, 8, {{8, -6}, {-8, 6}, {1, -10}, {4, -9}}},    {-6, 8, {{-8, -6}, {8, 6}, {-10, 1}, {-10, -1}}},
    };
    PuzzlePieceMemento& record = board->Record("Matter0");
    for (const Case& c : cases) {
        for (int a = 0; a < 4; ++a) {
            record.m_nVelocityX = static_cast<int16_t>(c.vx);
            record.m_nVelocityY = static_cast<int16_t>(c.vy);
            board->Deflect(*comet, *planet, angles[a]);
            EXPECT_EQ(record.m_nVelocityX, c.expected[a][0]) << c.vx << "," << c.vy << " angle " << a;
            EXPECT_EQ(record.m_nVelocityY, c.expected[a][1]) << c.vx << "," << c.vy << " angle " << a;
        }
    }
}

TEST_F(BoardContactTest, DeflectMovesTheCometByHalfItsSizeAlongTheNewHeading) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 0, 0}, {"planet", 3, 2}, {"Gravitas", 1, 1}});
    auto comet = board->Piece("Matter0");
    PuzzlePieceMemento& record = board->Record("Matter0");
    comet->SetXpos(200);
    comet->SetYpos(100);
    record.m_nVelocityX = 0;
    record.m_nVelocityY = 10;
    board->Deflect(*comet, *board->Piece("planet0"), 1.5707964f);
    EXPECT_EQ(comet->xpos(), 200 + 24 + 10);
    EXPECT_EQ(comet->ypos(), 100);
    // A ring throws from the midpoint of the comet and the ring: (200 + 230) / 2 = 215.
    auto ring = board->Piece("Gravitas0");
    record.m_nVelocityX = 0;
    record.m_nVelocityY = 10;
    comet->SetXpos(200);
    comet->SetYpos(100);
    board->Deflect(*comet, *ring, 1.5707964f);
    EXPECT_EQ(comet->xpos(), 215 + 24 + 10);
    EXPECT_EQ(comet->ypos(), 116);  // nearest((100 + 133) / 2) = 116
}

// The comet starts one cell above the piece and falls (0, 10) into it.
struct PointCase {
    const char* keyword;
    int expectX, expectY;  // comet position after the tick
    int expectVx, expectVy;
};

TEST_F(BoardContactTest, PointContactsActByThePieceType) {
    const PointCase cases[] = {
        // Planet: the comet jumps onto it, turns to (10, 0) and leaves by 24 + 10.
        {"planet", 230 + 34, 133, 10, 0},
        // Star: onto it, turned to (7, -7), offset (nearest(24 * 0.707), nearest(-24 * 0.707)).
        {"star", 230 + 17 + 7, 133 - 17 - 7, 7, -7},
        // Wormhole: thrown 8 velocities past it (10 for a negative component).
        {"wormhole", 230, 133 + 80, 0, 10},
        // Obstacle: stops.
        {"ObstacleBasic", 230, 95 + 10, 0, 0},
    };
    for (const PointCase& c : cases) {
        auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 0, 0, 10}, {c.keyword, 1, 1}});
        board->PrepareRun();
        board->m_nMatterCount = 2;  // the run goes on after an obstacle stops this comet
        auto comet = board->Piece("Matter0");
        // Start just above the piece so that one step brings the comet onto it.
        comet->SetYpos(95);
        board->UpdateGameData();
        const PuzzlePieceMemento& record = board->Record("Matter0");
        EXPECT_EQ(comet->xpos(), c.expectX) << c.keyword;
        EXPECT_EQ(comet->ypos(), c.expectY) << c.keyword;
        EXPECT_EQ(record.m_nVelocityX, c.expectVx) << c.keyword;
        EXPECT_EQ(record.m_nVelocityY, c.expectVy) << c.keyword;
        EXPECT_EQ(board->LastHitName(), board->Pieces()[1]->ObjectName()) << c.keyword;
    }
}

TEST_F(BoardContactTest, WormholeThrowsFartherForNegativeVelocities) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 2, 0, -10}, {"wormhole", 1, 1}});
    board->PrepareRun();
    auto comet = board->Piece("Matter0");
    comet->SetYpos(143);
    board->UpdateGameData();
    EXPECT_EQ(comet->xpos(), 230);
    EXPECT_EQ(comet->ypos(), 133 - 100);
}

TEST_F(BoardContactTest, BouncingObstacleReversesInDefaultAndVanishesOtherwise) {
    for (const bool inDefault : {true, false}) {
        auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 0, 0, 10}, {"ObstacleBounce", 1, 1}});
        board->PrepareRun();
        auto obstacle = board->Piece("ObstacleBounce0");
        if (inDefault) obstacle->ProcessState("default");
        board->Piece("Matter0")->SetYpos(95);
        board->UpdateGameData();
        const PuzzlePieceMemento& record = board->Record("Matter0");
        EXPECT_EQ(record.m_nVelocityY, inDefault ? -10 : 10);
        EXPECT_EQ(obstacle->Visible(), inDefault);
    }
}

TEST_F(BoardContactTest, QuestionBoxBecomesVisible) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 0, 0, 10}, {"questionobject", 1, 1}});
    board->PrepareRun();
    auto question = board->Piece("question0");
    ASSERT_FALSE(question->Visible());
    board->Piece("Matter0")->SetYpos(95);
    board->UpdateGameData();
    EXPECT_TRUE(question->Visible());
}

TEST_F(BoardContactTest, TouchingTheSamePieceAgainEndsTheTickAtOnce) {
    // A resting comet turned by a planet lands 24 pixels to its left, still touching it: only
    // the first contact acts, so the guide smiles once.
    auto board =
        Scene("puzzle", "unused", 3, 5, {{"planet", 1, 1}, {"matter1", 1, 1}, {"matter1", 4, 0, 0, 10}});
    board->PrepareRun();
    const auto smiles = [this] {
        return std::count(parent.messages.begin(), parent.messages.end(), "toobj_doctor_runstate_smileyface");
    };
    board->UpdateGameData();
    EXPECT_EQ(board->Piece("Matter0")->xpos(), 230 - 24);
    EXPECT_EQ(smiles(), 1);
    board->UpdateGameData();
    board->UpdateGameData();
    EXPECT_EQ(smiles(), 1);
    EXPECT_EQ(board->LastHitName(), "planet0");
    // A tick without any contact forgets the name.
    board->Piece("Matter0")->SetXpos(600);
    board->UpdateGameData();
    EXPECT_EQ(board->LastHitName(), "");
}

// Shape contacts: the comet's circle touches the piece's shape.
TEST_F(BoardContactTest, ShapeContactsActByThePieceType) {
    struct Case {
        const char* keyword;
        int vx, vy;    // after
        int dx, dy;    // comet moved by
        bool jitters;  // the piece's ring jitters
    };
    const Case cases[] = {
        {"planet", 6, -5, 12, -10, false},       // vy negated, vx + 1, pushed by twice that
        {"StarryStoppy", 15, 5, 30, 10, false},  // vx + 10
        {"ZiggyZaggy", 15, 5, 30, 10, false},   {"Middleway", 15, 5, 30, 10, false},
        {"GlobbyGloba", 15, 5, 30, 10, false},  {"Sacky", 15, 5, 30, 10, false},
        {"Stapey", 15, -5, 30, -10, false},  // vy negated, vx + 10
        {"Sagey", 5, 5, 0, 0, false},        // nothing
        {"Tikitaki", 2, -7, 0, 0, true},     // deflected by 60 degrees (position checked elsewhere)
    };
    for (const Case& c : cases) {
        auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 0, 0}, {c.keyword, 2, 2}});
        auto comet = board->Piece("Matter0");
        auto piece = board->Piece(std::string(c.keyword) + "0");
        PuzzlePieceMemento& cr = board->Record("Matter0");
        cr.m_nVelocityX = 5;
        cr.m_nVelocityY = 5;
        comet->SetXpos(300);
        comet->SetYpos(150);
        board->OnShapeContact(*comet, *piece);
        EXPECT_EQ(cr.m_nVelocityX, c.vx) << c.keyword;
        EXPECT_EQ(cr.m_nVelocityY, c.vy) << c.keyword;
        if (!c.jitters) {
            EXPECT_EQ(comet->xpos(), 300 + c.dx) << c.keyword;
            EXPECT_EQ(comet->ypos(), 150 + c.dy) << c.keyword;
        }
        EXPECT_EQ(piece->PuzzlePieceInfo()->m_bRandomOn, c.jitters) << c.keyword;
        // Every contact leaves the comet's record at its new position.
        EXPECT_EQ(cr.m_nXPos, comet->xpos()) << c.keyword;
    }
}

TEST_F(BoardContactTest, RingsJitterAndTinkintasThrowsToItsFartherEnd) {
    auto board =
        Scene("puzzle", "unused", 3, 5, {{"matter1", 0, 0}, {"Gravitas", 2, 2}, {"Tinkintas", 3, 1}});
    auto comet = board->Piece("Matter0");
    PuzzlePieceMemento& cr = board->Record("Matter0");
    cr.m_nVelocityX = 0;
    cr.m_nVelocityY = 10;
    board->OnShapeContact(*comet, *board->Piece("Gravitas0"));
    EXPECT_EQ(cr.m_nVelocityX, 7);
    EXPECT_EQ(cr.m_nVelocityY, -7);
    EXPECT_EQ(board->Record("Gravitas0").m_bRandomTicks, 200);

    PuzzlePieceMemento& line = board->Record("Tinkintas0");
    line.m_ptrShape.LoadLine(100.4f, 100.0f, 400.0f, 300.6f, false, "standard");
    cr.UpdatePosition(120, 120);  // shape centre (144, 144): the second end is farther
    board->OnShapeContact(*comet, *board->Piece("Tinkintas0"));
    EXPECT_EQ(comet->xpos(), 400);
    EXPECT_EQ(comet->ypos(), 301);
    cr.UpdatePosition(380, 280);  // now the first end is farther
    board->OnShapeContact(*comet, *board->Piece("Tinkintas0"));
    EXPECT_EQ(comet->xpos(), 100);
    EXPECT_EQ(comet->ypos(), 100);
}

TEST_F(BoardContactTest, ShapeContactsOnlyTestPiecesAfterTheComet) {
    // The planet before the comet in the list is never tested against it.
    auto board = Scene("puzzle", "unused", 3, 5, {{"planet", 0, 0}, {"matter1", 0, 0}});
    PuzzlePieceMemento& cr = board->Record("Matter0");
    board->Record("planet0").m_ptrShape.LoadCircle(0, 0, 15, "normal");
    board->Record("planet0").UpdatePosition(182, 85);
    cr.UpdatePosition(182, 85);
    cr.m_nVelocityY = 5;
    board->ComputeCollisions();
    EXPECT_EQ(cr.m_nVelocityY, 5);

    auto after = Scene("puzzle", "unused", 3, 5, {{"matter1", 0, 0}, {"planet", 0, 0}});
    PuzzlePieceMemento& ar = after->Record("Matter0");
    after->Record("planet0").m_ptrShape.LoadCircle(0, 0, 15, "normal");
    after->Record("planet0").UpdatePosition(182, 85);
    ar.UpdatePosition(182, 85);
    ar.m_nVelocityY = 5;
    after->ComputeCollisions();
    EXPECT_EQ(ar.m_nVelocityY, -5);
}

}  // namespace
}  // namespace zg::test
