// The sprite path on a recording device and the CPU path into a picture.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace zg::test {
namespace {

// Every test starts with a walker and one child at (3, 4) inside it, both showing frame f1. Each
// frame drawn gives one strip, so the number of strips tells which of the two were drawn.
class DrawingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        walker = LoadWalker();
        ASSERT_NE(walker, nullptr);
        walker->SetCurrentFrames({"f1"});
        child = Load("\\Info\\Walker\\walker2header.txt");
        ASSERT_NE(child, nullptr);
        child->SetCurrentFrames({"f1"});
        child->SetXpos(3);
        child->SetYpos(4);
        walker->AddChildObject(child);
    }
    // The device keeps its calls until they are cleared, so a test that draws twice clears them in
    // between.
    std::vector<RecordingDevice::Call> Strips() const { return device.CallsOf(RecordingDevice::Op::Strip); }

    std::shared_ptr<GameObject> walker;
    std::shared_ptr<GameObject> child;
};

TEST_F(DrawingTest, FrameIsAQuadOfTheObjectsTextureAtItsPosition) {
    walker->SetXpos(100);
    walker->SetYpos(50);
    // The offset is added to the object's position: x = 100 + 10 and y = 50 + 20 for the top left
    // corner, and 16 more for the opposite one. Directive 2 leaves the child out, hence one strip.
    walker->RefreshDirectX(nullptr, 10, 20, 2);
    const auto strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].texture, walker->DirectDrawingSurface().texture.get());
    EXPECT_EQ(strips[0].blend, BlendMode::Alpha);
    const auto& v = strips[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // left-bottom, left-top, right-bottom, right-top
    EXPECT_FLOAT_EQ(v[0].x, 110);
    EXPECT_FLOAT_EQ(v[0].y, 86);
    EXPECT_FLOAT_EQ(v[1].y, 70);
    EXPECT_FLOAT_EQ(v[3].x, 126);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[3].u, 16.0f / 64);
    EXPECT_FLOAT_EQ(v[0].v, 16.0f / 32);
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu);
}

TEST_F(DrawingTest, FramesAreClippedToTheScreenWithShiftedTextureCoordinates) {
    // Five columns are cut off at the left, so u starts at 5 / 64. The bottom would be 590 + 16 =
    // 606; cut at 600 it leaves ten rows, so v ends at 10 / 32.
    walker->SetXpos(-5);
    walker->SetYpos(590);
    walker->RefreshDirectX(nullptr, 0, 0, 2);
    auto strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    const auto& v = strips[0].vertices;
    EXPECT_FLOAT_EQ(v[1].x, 0);
    EXPECT_FLOAT_EQ(v[1].u, 5.0f / 64);
    EXPECT_FLOAT_EQ(v[0].y, 600);
    EXPECT_FLOAT_EQ(v[0].v, 10.0f / 32);

    device.calls.clear();
    walker->SetXpos(900);  // wholly off the screen
    walker->RefreshDirectX(nullptr, 0, 0, 2);
    EXPECT_TRUE(Strips().empty());
}

TEST_F(DrawingTest, AbsoluteAndOffsetFrameCodes) {
    walker->SetXpos(100);
    walker->SetYpos(100);
    // The code replaces the object's own (100, 100), but the offset passed in still counts: 20 + 7
    // = 27.
    walker->SetCurrentFrames({"f3"});  // absolute (20, 30), still relative to the parent
    walker->RefreshDirectX(nullptr, 7, 0, 2);
    ASSERT_EQ(Strips().size(), 1u);
    EXPECT_FLOAT_EQ(Strips()[0].vertices[1].x, 27);
    EXPECT_FLOAT_EQ(Strips()[0].vertices[1].y, 30);

    device.calls.clear();
    walker->SetCurrentFrames({"f2"});  // -5: five pixels right of the object
    walker->RefreshDirectX(nullptr, 0, 0, 2);
    EXPECT_FLOAT_EQ(Strips()[0].vertices[1].x, 105);
}

TEST_F(DrawingTest, DirectivesChooseOwnFramesAndChildren) {
    walker->SetXpos(100);
    walker->SetYpos(200);
    struct Case {
        int16_t directive;
        size_t strips;
    };
    // Directive 2 draws only the object's own frames and 3 only its children, while 1 and 7 draw
    // both.
    for (const Case c : {Case{1, 2}, Case{2, 1}, Case{3, 1}, Case{7, 2}}) {
        device.calls.clear();
        walker->RefreshDirectX(nullptr, 0, 0, c.directive);
        EXPECT_EQ(Strips().size(), c.strips) << "directive " << c.directive;
    }
    device.calls.clear();
    // The walker draws nothing itself here, yet its position must still reach the child: 100 + 3
    // and 200 + 4.
    walker->RefreshDirectX(nullptr, 0, 0, 3);
    // The child sits at the accumulated offset: its parent's position plus its own.
    EXPECT_FLOAT_EQ(Strips()[0].vertices[1].x, 103);
    EXPECT_FLOAT_EQ(Strips()[0].vertices[1].y, 204);
}

TEST_F(DrawingTest, AnInvisibleObjectHidesItsChildren) {
    walker->SetVisible(false);
    walker->RefreshDirectX(nullptr, 0, 0, 1);
    EXPECT_TRUE(Strips().empty());
    walker->SetVisible(true);
    child->SetVisible(false);
    walker->RefreshDirectX(nullptr, 0, 0, 1);
    EXPECT_EQ(Strips().size(), 1u);
}

TEST_F(DrawingTest, ObjectWithoutPictureDrawsOnlyChildren) {
    // No picture has this name, so the walker's own frame is dropped; the one strip left is the
    // child's.
    walker->SetPictureName("nothing");
    walker->RefreshDirectX(nullptr, 0, 0, 1);
    EXPECT_EQ(Strips().size(), 1u);
}

TEST_F(DrawingTest, LayersStepTheirHitAnimationAndDrawRotated) {
    // With no children and no current frames, any strip must come from the puzzle piece's layers.
    walker->Children().Clear();
    walker->SetCurrentFrames({});
    walker->SetXpos(100);
    walker->SetYpos(100);
    PuzzlePieceMemento piece;
    piece.AddLayer("layer");
    // A layer whose frame is unknown is passed over without stopping the others, so one strip is
    // expected.
    piece.AddLayer("no such frame");
    walker->SetPuzzlePieceInfo(piece);
    AnimationFrame* layer = walker->QueryFrameState("layer");
    layer->UpdateFrameData("gothit");  // h_4_f_r_d: four steps, a full turn, to the right

    // Each draw advances the hit animation by one step, here a quarter turn.
    walker->RefreshDirectX(nullptr, 0, 0, 1);
    auto strips = Strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].texture, walker->DirectDrawingSurface().texture.get());
    EXPECT_FLOAT_EQ(walker->CurrentAngle(), kUprightAngle + kUprightAngle);
    EXPECT_EQ(layer->GetXCoord(), 14);  // -1 + 15: the layer is drawn at its absolute code
    // Turned by a quarter: the 16-pixel square stays a square around its centre.
    const auto& v = strips[0].vertices;
    // Only multiples of a quarter turn keep this width; at 45 degrees the square would span about
    // 22.6 pixels.
    EXPECT_FLOAT_EQ(std::max({v[0].x, v[1].x, v[2].x, v[3].x}) - std::min({v[0].x, v[1].x, v[2].x, v[3].x}),
                    16.0f);

    // Together with the draw above this makes four steps, which ends the animation and brings the
    // angle back to upright.
    for (int i = 0; i < 3; ++i) walker->RefreshDirectX(nullptr, 0, 0, 1);
    EXPECT_FALSE(layer->processingFrame);
    EXPECT_FLOAT_EQ(walker->CurrentAngle(), kUprightAngle);
}

TEST_F(DrawingTest, RefreshCopiesFrameRectanglesWithoutTheColourKey) {
    Picture surface;
    surface.width = 40;
    surface.height = 40;
    surface.pixels.assign(40 * 40, 0xFF000000u);
    walker->SetXpos(5);
    walker->SetYpos(7);
    // Hidden so that only the walker's pixels are checked: 16 by 16 from (5, 7), with (20, 22) the
    // last one inside.
    child->SetVisible(false);
    walker->Refresh(surface, 0, 0);
    EXPECT_EQ(surface.At(5, 7), 0xFF000000u);  // the key-grey texel is left out
    EXPECT_EQ(surface.At(6, 7), 0xFFFF0000u);
    EXPECT_EQ(surface.At(20, 22), 0xFFFF0000u);
    EXPECT_EQ(surface.At(21, 23), 0xFF000000u);

    // The child is placed by its parent's own position, (5, 7), plus its own (3, 4).
    Picture second = surface;
    second.pixels.assign(40 * 40, 0xFF000000u);
    child->SetVisible(true);
    // Without frames of its own the walker copies nothing, so the red pixel can only be the
    // child's. The offset (10, 10) does not move it: its corner is at 5 + 3 = 8, 7 + 4 = 11, and
    // that corner texel has the key colour.
    walker->SetCurrentFrames({});
    walker->Refresh(second, 10, 10);
    EXPECT_EQ(second.At(8, 11), 0xFF000000u);
    EXPECT_EQ(second.At(9, 11), 0xFFFF0000u);
}

}  // namespace
}  // namespace zg::test
