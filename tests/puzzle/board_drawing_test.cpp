// Drawing a board on the recording device: the grid, the board quad and the shake.
#include "puzzle/board_drawing.h"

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

}  // namespace
}  // namespace zg::test
