// Pointer events: the rectangle hit test, the region lookup with its pixel test, pointer events
// down the tree, and frames cut out as bitmaps.
//
// The doll (tests/fixtures/engine/Info/Doll) stands at (100, 50) and shows two frames: "face"
// (12 x 12 at the doll's position, regions "head" 0,0-7,7 and then "nose" 4,4-11,9, a
// transparent pixel at 3,3) and over it "hand" (12 x 12, 10 pixels to the right, no regions, a
// transparent pixel at 1,5).
#include <gtest/gtest.h>

#include <utility>

#include "engine/bitmap_object.h"
#include "engine/region.h"
#include "script_helpers.h"

namespace zg::test {
namespace {

// Each test starts with the doll loaded from its files and turned on. A failed ASSERT in SetUp
// keeps the test body from running, so the tests need not check the doll again.
class PointerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        doll = Load("\\Info\\Doll\\dollheader.txt");
        ASSERT_NE(doll, nullptr);
        doll->SetParent(&layer);
        doll->TurnOn();
        ASSERT_EQ(doll->CurrentFrames().size(), 2u);
    }
    RecordingReceiver layer;
    std::shared_ptr<GameObject> doll;
};

TEST_F(PointerTest, RegionFilesAreReadPerFrame) {
    const RegionList* face = doll->FrameRegions().Find("face");
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->size(), 2u);
    // The list keeps the order of the region file, which matters because a later region wins where
    // two overlap.
    EXPECT_EQ((*face)[1]->Name, "nose");
    EXPECT_EQ((*face)[1]->X2, 11);
    EXPECT_EQ(doll->QueryFrameState("face")->RegionName, "face");
    // A frame without regions carries the name "nothing" and has no entry in the table, rather
    // than an empty list.
    EXPECT_EQ(doll->QueryFrameState("hand")->RegionName, "nothing");
    EXPECT_FALSE(doll->FrameRegions().Contains("hand"));
}

TEST_F(PointerTest, RegionLookupPicksTheLastOpaqueFrameAndTheLastRegion) {
    struct Case {
        int x, y;
        const char* what;
        const char* text;
        const char* currentRegion;  // afterwards
    };
    // The rows run in order on one doll and build on each other, since the region is remembered. A
    // hit in a region sets it, a transparent pixel or the hand clears it, and a miss keeps it:
    // "nose" in the last rows is left from (111, 55). Take the doll's position off to get frame
    // coordinates: (105, 55) is 5,5, inside both head and nose.
    const Case cases[] = {
        {102, 52, "inside head only", "headmouseclick", "head"},
        {103, 53, "a transparent pixel: on the object, in no region", "mouseclick", ""},
        {105, 55, "head and nose overlap: the later region wins", "nosemouseclick", "nose"},
        {107, 51, "the right edge of head counts", "headmouseclick", "head"},
        {101, 57, "the bottom edge of head counts", "headmouseclick", "head"},
        {108, 60, "on the face outside its regions: the region stays", "mouseclick", "head"},
        {110, 55, "the opaque hand over the nose has no regions", "mouseclick", ""},
        {109, 59, "the corner of nose", "nosemouseclick", "nose"},
        {111, 55, "a transparent pixel of the hand shows the face", "nosemouseclick", "nose"},
        {90, 55, "off the object", "nothing", "nose"},
        {100, 55, "on the left edge of the frame: not strictly inside", "nothing", "nose"},
        {105, 62, "on the bottom edge of the frames", "nothing", "nose"},
    };
    for (const Case& c : cases) {
        // The lookup must come first, because it is the call that updates the current region.
        EXPECT_EQ(doll->PeekCurrentState(c.x, c.y, "mouseclick"), c.text) << c.what;
        EXPECT_EQ(doll->CurrentRegion(), c.currentRegion) << c.what;
    }
}

// This test leaves out the far edges, so 7 is outside a region from 0 to 7. The lookup above
// counts them: x = 107 is column 7 of the face and still on the head. The two rules must not be
// merged.
TEST_F(PointerTest, RegionRectanglesForTheBoardExcludeTheFarEdges) {
    Region r;
    r.X1 = 0;
    r.Y1 = 0;
    r.X2 = 7;
    r.Y2 = 7;
    EXPECT_TRUE(r.AreWeInRegion(0, 0));
    EXPECT_TRUE(r.AreWeInRegion(6, 6));
    EXPECT_FALSE(r.AreWeInRegion(7, 1));
    EXPECT_FALSE(r.AreWeInRegion(1, 7));
    EXPECT_FALSE(r.AreWeInRegion(-1, 1));
}

TEST_F(PointerTest, HitTestNeedsSomethingToHit) {
    EXPECT_TRUE(doll->AreWeOnTheObject(105, 55));
    // y = -1 tests the columns only.
    EXPECT_TRUE(doll->AreWeOnTheObject(100, -1));
    EXPECT_TRUE(doll->AreWeOnTheObject(111, -1));
    EXPECT_FALSE(doll->AreWeOnTheObject(112, -1));
    EXPECT_FALSE(doll->AreWeOnTheObject(99, -1));
    // Beyond the bounding box (12 x 12) even where the hand frame is.
    EXPECT_FALSE(doll->AreWeOnTheObject(118, 55));

    auto bare = MakeObject("button", "bare");
    // Only a size is given to this object, and a size alone is not enough to be hit.
    bare->SetWidth(50);
    bare->SetHeight(50);
    EXPECT_FALSE(bare->AreWeOnTheObject(10, 10));
}

TEST_F(PointerTest, PointerEventsRunTheCurrentScript) {
    auto room = Load("\\Info\\Room\\roomheader.txt");
    ASSERT_NE(room, nullptr);
    room->SetParent(&layer);
    room->TurnOn();
    // The events enter at the room and find their way to its doll. A miss is an event too: the
    // click at (400, 400) makes the script answer "heard_missed".
    room->UpdateGameObject(102, 52, "mouseclick");
    room->UpdateGameObject(103, 53, "mouseclick");
    room->UpdateGameObject(400, 400, "mouseclick");
    room->UpdateGameObject(102, 52, "mouseover");
    EXPECT_EQ(layer.messages,
              (std::vector<std::string>{"heard_head", "heard_plain", "heard_missed", "heard_head"}));

    // The doll's script uses the region found by the last event.
    bool isValid = true;
    // This is the room's own doll, not the one from the fixture, which is outside the room and got
    // none of these events.
    auto doll2 = *room->Children().Find("doll");
    layer.messages.clear();
    doll2->Interpret("mtp said_<currentregion>", false, isValid);
    EXPECT_EQ(layer.messages, std::vector<std::string>{"said_head"});
}

// Records where it was asked about the pointer, and the commands its script gives.
class Probe : public RecordingObject {
  public:
    // The answer is set by the test, so hits do not depend on pictures. The record also shows
    // whether the question was asked: an empty list means the hit test was skipped.
    bool AreWeOnTheObject(int x, int y) override {
        seen.emplace_back(x, y);
        return hit;
    }
    std::vector<std::pair<int, int>> seen;
    bool hit = false;
};

// A tree of three probes with the same script. The script tells a hit from a miss by its action
// text, where a miss has "not" added to the action, and the recorded statements show which branch
// ran.
class PointerTreeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = Make<Probe>("hall", "root");
        child = Make<Probe>("button", "child");
        grandchild = Make<Probe>("button", "grandchild");
        root->AddChildObject(child);
        child->AddChildObject(grandchild);
        // The root stays at its starting position, and only the lower two are moved, so each level
        // has an offset of its own to take off.
        child->SetXpos(100);
        child->SetYpos(40);
        grandchild->SetXpos(10);
        grandchild->SetYpos(5);
        for (const auto& p : {root, child, grandchild}) {
            AddScript(*p, "s",
                      {"if action = mouseover", "mtp plain", "elseif action = mouseovernot", "mtp missed",
                       "else", "mtp other", "endif"});
            AddState(*p, "default", "s");
            p->ProcessState("default");
        }
    }
    std::shared_ptr<Probe> root, child, grandchild;
};

TEST_F(PointerTreeTest, ChildrenGetCoordinatesRelativeToTheirParent) {
    root->UpdateGameObject(150, 60, "mouseover");
    EXPECT_EQ(root->seen, (std::vector<std::pair<int, int>>{{150, 60}}));
    EXPECT_EQ(child->seen, (std::vector<std::pair<int, int>>{{150, 60}}));
    // An object is asked in its parent's coordinates and takes off its own position before passing
    // the point down: 150 - 100 = 50 and 60 - 40 = 20. Moving the root to x = 7 later shifts both
    // lower levels by 7.
    EXPECT_EQ(grandchild->seen, (std::vector<std::pair<int, int>>{{50, 20}}));

    root->SetXpos(7);
    root->UpdateGameObject(150, 60, "mouseover");
    EXPECT_EQ(child->seen.back(), (std::pair<int, int>{143, 60}));
    EXPECT_EQ(grandchild->seen.back(), (std::pair<int, int>{43, 20}));
}

TEST_F(PointerTreeTest, ChildrenGetTheActionNotTheParentsActionText) {
    child->hit = true;
    root->UpdateGameObject(150, 60, "mouseover");
    // The root is missed, but the child still gets plain "mouseover" and judges the hit for
    // itself. If the parent's "mouseovernot" were passed on, the child would take the wrong
    // branch.
    EXPECT_EQ(root->statements, std::vector<std::string>{"mtp missed"});
    EXPECT_EQ(child->statements, std::vector<std::string>{"mtp plain"});
    EXPECT_EQ(grandchild->statements, std::vector<std::string>{"mtp missed"});
}

TEST_F(PointerTreeTest, InvisibleObjectsRunTheirScriptButPassNothingOn) {
    // A visible parent passes over an invisible child completely: no hit test, no script, and
    // nothing for the grandchild either.
    child->SetVisible(false);
    root->UpdateGameObject(150, 60, "mouseover");
    EXPECT_TRUE(child->seen.empty());
    EXPECT_TRUE(child->statements.empty());
    EXPECT_TRUE(grandchild->seen.empty());

    child->SetVisible(true);
    // The root is called directly, so its script does run while invisible, but its now visible
    // child is not reached.
    root->SetVisible(false);
    root->hit = true;  // on it, but invisible: the script sees a miss
    root->UpdateGameObject(150, 60, "mouseover");
    EXPECT_EQ(root->statements.back(), "mtp missed");
    EXPECT_TRUE(child->seen.empty());
}

TEST_F(PointerTreeTest, UserActionSkipsTheHitTestOfAVisibleObject) {
    // The position (-1, -1) stands for no real pointer: a visible object counts as hit without
    // being asked, even though this probe would answer no.
    child->UpdateGameObject(-1, -1, "mouseover");
    EXPECT_TRUE(child->seen.empty());
    EXPECT_EQ(child->statements, std::vector<std::string>{"mtp plain"});
    child->SetVisible(false);
    child->UpdateGameObject(-1, -1, "mouseover");
    // Once invisible, the object takes the normal path: it is asked once, and the script sees a
    // miss.
    EXPECT_EQ(child->seen.size(), 1u);
    EXPECT_EQ(child->statements.back(), "mtp missed");
}

// An object whose picture a test supplies.
class PictureObject : public ConcreteGameObject {
  public:
    // Builds the mask straight from a picture in memory, so a test can choose single pixels
    // without an image file.
    void SetPicture(const Picture& picture) { m_ptrOpacity = std::make_shared<const OpacityMask>(picture); }
};

TEST_F(PointerTest, AnAlphaChannelOfItsOwnMarksTransparentPixelsToo) {
    auto object = Make<PictureObject>("button", "glass");
    auto frame = std::make_shared<AnimationFrame>();
    frame->Name = "f";
    // This name links the frame to its region list, which is added under the same key below.
    frame->RegionName = "f";
    frame->ScreenX = -1;
    frame->ScreenY = -1;
    frame->width = 4;
    frame->height = 4;
    object->Frames().Add("f", frame);
    auto all = std::make_shared<Region>();
    all->Name = "all";
    // The region covers the whole 4 x 4 frame, so an empty result can only come from the pixel
    // test.
    all->X2 = 4;
    all->Y2 = 4;
    object->FrameRegions().Add("f", RegionList{all});
    object->SetCurrentFrames({"f"});

    auto picture = std::make_shared<Picture>();
    picture->width = 4;
    picture->height = 4;
    picture->pixels.assign(16, 0xFF112233u);
    // The colour is the same as everywhere else and only the alpha byte is 0, so alpha alone can
    // make this pixel transparent.
    picture->At(1, 1) = 0x00112233u;
    picture->hasAlpha = true;
    object->SetPicture(*picture);
    EXPECT_EQ(object->LookupRegion(1, 1), "");
    EXPECT_EQ(object->LookupRegion(2, 2), "all");

    // Without an alpha channel of its own, only the colour key is transparent.
    auto opaque = std::make_shared<Picture>(*picture);
    opaque->hasAlpha = false;
    object->SetPicture(*opaque);
    EXPECT_EQ(object->LookupRegion(1, 1), "all");
}

TEST_F(PointerTest, GetFrameAsObjectCopiesTheFramesPixels) {
    // Frame names are matched in any letter case here as well.
    std::unique_ptr<BitmapObject> hand = doll->GetFrameAsObject("HAND");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->width, 12);
    EXPECT_EQ(hand->height, 12);
    EXPECT_EQ(hand->GetPixelRGB(0, 0), 0x0000FFu);
    // The transparent pixel is copied as the key colour, so the cut-out bitmap can still be tested
    // for it.
    EXPECT_EQ(hand->GetPixelRGB(1, 5), kTransparentColour);
    // Columns run from 0 to 11, so x = 12 is outside and gives the marker value instead of a
    // colour.
    EXPECT_EQ(hand->GetPixelRGB(12, 0), BitmapObject::kInvalidPixel);
    EXPECT_EQ(hand->GetRed(), 0);
    // Pixels are counted from the frame's own corner: 0,0 is a different pixel with another colour
    // for the face than for the hand.
    EXPECT_EQ(doll->GetFrameAsObject("face")->GetPixelRGB(0, 0), 0xFF0000u);
    EXPECT_EQ(doll->GetFrameAsObject("nosuch"), nullptr);
}

}  // namespace
}  // namespace zg::test
