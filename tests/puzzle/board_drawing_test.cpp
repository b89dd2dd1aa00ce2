// Drawing a board on the recording device: the grid, the board quad, the shake, the cell under
// a piece that follows the pointer, and the reference path after a failed run.
#include "puzzle/board_drawing.h"

#include <cmath>
#include <functional>

#include "board_fixture.h"

namespace zg::test {
namespace {

using BoardDrawingTest = BoardTest;

TEST_F(BoardDrawingTest, GridVertexListHoldsLinesSpareAndHighlightVertices) {
    const auto v = MakeGridVertices(134, 85, 48, 48, 3, 5, 0x7FC0FFC0);
    ASSERT_EQ(v.size(), 2u * (3 + 5) + 13);
    EXPECT_EQ(GridLineVertexCount(3, 5), 20);
    EXPECT_EQ(GridHighlightIndex(3, 5), 22);
    // Vertical lines first: x 182 .. 422 from y 85 to 229; then horizontal: y 85 .. 229.
    EXPECT_EQ(v[0].x, 182);
    EXPECT_EQ(v[0].y, 85);
    EXPECT_EQ(v[1].y, 229);
    EXPECT_EQ(v[10].x, 422);
    EXPECT_EQ(v[12].x, 182);
    EXPECT_EQ(v[12].y, 85);
    EXPECT_EQ(v[13].x, 422);
    EXPECT_EQ(v[19].y, 229);
    for (const ScreenVertex& vertex : v) EXPECT_EQ(vertex.diffuse, 0x7FC0FFC0u);
}

TEST_F(BoardDrawingTest, ClassicAndHiddenBoardsDrawQuadAndGridOrdinaryBoardsNeither) {
    struct Case {
        const char* type;
        const char* preferences;
        bool grid;
    };
    for (const Case& c : {Case{"puzzleclassic", "classic", true}, Case{"puzzlehidden", "unused", true},
                          Case{"puzzle", "unused", false}}) {
        auto board = Scene(c.type, c.preferences, 3, 5, {});
        device.calls.clear();
        board->RefreshDirectX(nullptr, 0, 0, 1);
        const auto lines = device.CallsOf(RecordingDevice::Op::Lines);
        ASSERT_EQ(lines.size(), c.grid ? 1u : 0u) << c.type;
        if (!c.grid) continue;
        // 6 vertical and 4 horizontal lines, in the colour chosen when the board was turned on.
        ASSERT_EQ(lines[0].vertices.size(), 20u);
        EXPECT_EQ(lines[0].vertices[0].diffuse, board->GridColour());
        EXPECT_EQ(lines[0].texture, nullptr);
        const auto strips = device.CallsOf(RecordingDevice::Op::Strip);
        ASSERT_FALSE(strips.empty());
        const auto& quad = strips[0].vertices;
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_EQ(quad[0].x, 182);
        EXPECT_EQ(quad[0].y, 229);
        EXPECT_EQ(quad[3].x, 422);
        EXPECT_EQ(quad[3].y, 85);
        EXPECT_EQ(quad[0].diffuse, 0xAFFFFFFFu);
    }
}

TEST_F(BoardDrawingTest, AShakeLastsTwelveFramesAndOnlyMovesTheBoardDown) {
    auto board = Scene("puzzleclassic", "classic", 3, 5, {});
    bool isValid = true;
    board->HandleMessage("shakeon", nullptr, false, isValid);
    EXPECT_TRUE(parent.Got("totype_puzzlehidden_shakeon"));
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_TRUE(board->Shaking()) << frame;
        device.calls.clear();
        board->RefreshDirectX(nullptr, 0, 0, 1);
        const auto strips = device.CallsOf(RecordingDevice::Op::Strip);
        ASSERT_FALSE(strips.empty());
        const auto& quad = strips[0].vertices;
        EXPECT_GE(quad[1].y, 85);
        EXPECT_LE(quad[1].y, 85 + 25);
        EXPECT_LE(std::abs(quad[1].x - 182), 25);
    }
    EXPECT_FALSE(board->Shaking());
}

// The strips drawn in one colour (every vertex of it).
std::vector<RecordingDevice::Call> StripsOf(const RecordingDevice& device, uint32_t colour) {
    std::vector<RecordingDevice::Call> found;
    for (const auto& call : device.CallsOf(RecordingDevice::Op::Strip)) {
        if (call.vertices.empty()) continue;
        bool all = true;
        for (const ScreenVertex& v : call.vertices) all = all && v.diffuse == colour;
        if (all) found.push_back(call);
    }
    return found;
}

constexpr uint32_t kTaken = 0xAFFF0000;
constexpr uint32_t kFree = 0x7040E070;
constexpr uint32_t kCrossEdge = 0xF0FFFFFF;
constexpr uint32_t kCross = 0xFFE01818;
constexpr uint32_t kPathRed = 0xE0FF3030;

TEST_F(BoardDrawingTest, TheCellUnderAFollowingPieceShowsWhetherTheDropWouldHold) {
    // Planets on (0, 0) and (2, 2); cell (c, r) has its corner at (182 + 48c, 85 + 48r).
    auto board = Scene("puzzle", "unused", 4, 6, {{"planet", 0, 0}, {"planet", 2, 2}});
    bool isValid = true;
    board->UpdateGameObject(182 + 20, 85 + 20, "mouseclick_hand");
    board->HandleMessage("selecteditem_move", nullptr, false, isValid);
    ASSERT_TRUE(board->MoveMode());
    struct Case {
        const char* where;
        int x, y;
        uint32_t colour;
        size_t crossBars;
    };
    const Case cases[] = {
        {"over the other planet", 182 + 96 + 30, 85 + 96 + 10, kTaken, 2},
        {"over a free cell", 182 + 48 + 30, 85 + 48 + 10, kFree, 0},
        // Its own cell is free for it: the piece does not block itself.
        {"back over its own cell", 182 + 24, 85 + 24, kFree, 0},
    };
    for (const Case& c : cases) {
        board->UpdateGameObject(c.x, c.y, "mouseover_hand");
        device.calls.clear();
        board->RefreshDirectX(nullptr, 0, 0, 1);
        const auto cell = StripsOf(device, c.colour);
        ASSERT_EQ(cell.size(), 1u) << c.where;
        const int cellX = 182 + 48 * ((c.x - 182) / 48);
        const int cellY = 85 + 48 * ((c.y - 85) / 48);
        EXPECT_EQ(cell[0].vertices[1].x, cellX) << c.where;
        EXPECT_EQ(cell[0].vertices[1].y, cellY) << c.where;
        // The cross: two white-edged red bars, drawn over the pieces (after them).
        const auto bars = StripsOf(device, kCross);
        ASSERT_EQ(bars.size(), c.crossBars) << c.where;
        EXPECT_EQ(StripsOf(device, kCrossEdge).size(), c.crossBars) << c.where;
        for (const auto& bar : bars) {
            for (const ScreenVertex& v : bar.vertices) {
                EXPECT_TRUE(v.x > cellX && v.x < cellX + 48 && v.y > cellY && v.y < cellY + 48) << c.where;
            }
        }
    }
    // What the picture says is what the drop does: over the other planet it goes back.
    board->UpdateGameObject(182 + 96 + 30, 85 + 96 + 10, "mouseover_hand");
    board->UpdateGameObject(182 + 96 + 30, 85 + 96 + 10, "mouseclick_hand");
    EXPECT_EQ(board->Piece("planet0")->xpos(), 182);
    EXPECT_EQ(board->Piece("planet0")->ypos(), 85);
}

TEST_F(BoardDrawingTest, ARunNotWonLeavesTheReferencePathDrawnInRedDotsUntilTheNextRun) {
    Timeline reference{"Matter0", {}};
    for (int16_t i = 0; i < 5; ++i)
        reference.m_ptrTimesteps.push_back(
            {static_cast<int16_t>(i + 1), 182, static_cast<int16_t>(95 + 10 * i)});
    bool isValid = true;
    struct Case {
        const char* what;
        std::function<void(TestBoard&)> run;
        bool shown;
    };
    const Case cases[] = {
        {"the comet falls off the board",
         [&](TestBoard& board) {
             board.HandleMessage("startpuzzle", nullptr, false, isValid);
             for (int t = 0; t < 100 && board.Running(); ++t) Tick(100);
             ASSERT_FALSE(board.Running());
         },
         true},
        {"the goal reached on another path",
         [&](TestBoard& board) {
             board.m_ptrPaths = std::make_shared<PathList>(PathList{Timeline{"Matter0", {{1, 300, 95}}}});
             board.EvaluateRun();
         },
         true},
        {"a won run",
         [&](TestBoard& board) {
             board.HandleMessage("startpuzzle", nullptr, false, isValid);
             board.HandleMessage("stoppuzzle", nullptr, false, isValid);
             board.m_ptrPaths = std::make_shared<PathList>(PathList{reference});
             board.EvaluateRun();
         },
         false},
    };
    for (const Case& c : cases) {
        PublishReferencePaths(std::make_shared<PathList>(PathList{reference}));
        auto board = Scene("puzzle", "unused", 4, 6, {{"Matter1", 0, 0, 0, 10}});
        c.run(*board);
        EXPECT_EQ(board->ShowsReferencePath(), c.shown) << c.what;
        device.calls.clear();
        board->RefreshDirectX(nullptr, 0, 0, 1);
        const auto dots = StripsOf(device, kPathRed);
        if (!c.shown) {
            EXPECT_TRUE(dots.empty()) << c.what;
            continue;
        }
        // A dot on every other step, centred on the comet's middle: steps 1, 3 and 5.
        ASSERT_EQ(dots.size(), 1u) << c.what;
        // Each dot an octagon of eight corners plus the two that join it to the strip.
        ASSERT_EQ(dots[0].vertices.size(), 3u * 10) << c.what;
        for (size_t d = 0; d < 3; ++d) {
            float sumX = 0;
            float sumY = 0;
            for (size_t k = 1; k <= 8; ++k) {
                sumX += dots[0].vertices[d * 10 + k].x;
                sumY += dots[0].vertices[d * 10 + k].y;
            }
            EXPECT_NEAR(sumX / 8, 182 + 24, 0.01) << d;
            EXPECT_NEAR(sumY / 8, 95 + 20 * static_cast<int>(d) + 24, 0.01) << d;
            // Large enough to see: ten pixels across.
            EXPECT_NEAR(std::hypot(dots[0].vertices[d * 10 + 1].x - sumX / 8,
                                   dots[0].vertices[d * 10 + 1].y - sumY / 8),
                        5.0, 0.01)
                << d;
        }
        // The next run takes it away while it flies.
        board->HandleMessage("startpuzzle", nullptr, false, isValid);
        EXPECT_FALSE(board->ShowsReferencePath());
        device.calls.clear();
        board->RefreshDirectX(nullptr, 0, 0, 1);
        EXPECT_TRUE(StripsOf(device, kPathRed).empty());
        board->HandleMessage("stoppuzzle", nullptr, false, isValid);
    }
}

}  // namespace
}  // namespace zg::test
