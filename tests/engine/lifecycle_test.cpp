// TurnOn, TurnOff, Release, AddChildObject and RemoveChild on small trees.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace zg::test {
namespace {

// Gives each test a hall with one child, the walker, both loaded from fixture files and not yet
// turned on.
class LifecycleTest : public EngineTest {
  protected:
    // The base part must run first, because Load needs the application path and the services it
    // sets up. A failed assertion here keeps the test body from running, so tests can use both
    // pointers unchecked.
    void SetUp() override {
        EngineTest::SetUp();
        hall = Load("\\Info\\Hall\\hallheader.txt");
        ASSERT_NE(hall, nullptr);
        ASSERT_EQ(hall->Children().Count(), 1u);
        walker = hall->Children().Item(1);
    }
    std::shared_ptr<GameObject> hall;
    // A second owner besides the hall's child list, so a test can still inspect the walker after
    // the hall has dropped it.
    std::shared_ptr<GameObject> walker;
};

TEST_F(LifecycleTest, TurnOnSetsTheWholeTreeOnAndLinksParents) {
    RecordingReceiver layer;
    hall->SetParent(&layer);
    // Loading already linked the walker to the hall. Clearing the link means the check below
    // passes only if TurnOn sets it again.
    walker->SetParent(nullptr);
    hall->TurnOn();
    EXPECT_TRUE(hall->ObjectOn());
    EXPECT_TRUE(walker->ObjectOn());
    EXPECT_EQ(walker->Parent().Object(), hall);
    EXPECT_EQ(hall->Parent().Receiver(), &layer);
    // The child loaded in "wave": turning on started that state's animation.
    EXPECT_EQ(walker->CurrentAnimationState(), "waving");
    EXPECT_NE(walker->TimerID(), 0u);
}

TEST_F(LifecycleTest, TurnOffAndOnRestartsAnimationsAndReturnsToTheRememberedState) {
    // The walker loads in "wave"; this makes "default" the state to come back to.
    walker->ProcessState("default");
    hall->TurnOn();
    Tick(100);
    // The animation has to have left f1 by now, or finding f1 after the second TurnOn would not
    // prove a restart.
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f3");
    // Plays "timed" on top of "default", which waits on the state stack. TurnOff has to drop the
    // one and go back to the other.
    walker->RunState("timed");

    hall->TurnOff();
    EXPECT_FALSE(walker->ObjectOn());
    EXPECT_EQ(walker->TimerID(), 0u);
    // The global list and the timer queue are shared by all objects. An entry left in either could
    // let a later tick reach an object that is off.
    EXPECT_TRUE(Globals().AnimatedObjects.Empty());
    EXPECT_EQ(timers.Count(), 0u);
    EXPECT_EQ(walker->CurrentState(), "default");
    EXPECT_TRUE(walker->StateStack().empty());

    hall->TurnOn();
    EXPECT_EQ(walker->CurrentAnimationState(), "idle");
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f1");
    EXPECT_NE(walker->TimerID(), 0u);
}

TEST_F(LifecycleTest, TurnOffReleasesPuzzleChildrenButKeepsThemListed) {
    auto board = CreateGameObject("puzzle");
    // This object has no header file to read, so its name and type are set by hand.
    board->SetObjectName("board");
    board->SetObjectType("Puzzle");
    hall->AddChildObject(board);
    hall->TurnOn();
    hall->TurnOff();
    EXPECT_TRUE(board->IsReleased());
    EXPECT_FALSE(walker->IsReleased());
    // The walker and the released board make 2: releasing a child does not take it out of the
    // list.
    EXPECT_EQ(hall->Children().Count(), 2u);
}

TEST_F(LifecycleTest, AddChildObjectRefusesADuplicateNameAndTurnsOnWhenOn) {
    auto other = CreateGameObject("button");
    // Differs from the loaded child's name only in letter case, which is enough to count as a
    // duplicate. The first entry stays and the newcomer is dropped.
    other->SetObjectName("WALKER");
    hall->AddChildObject(other);
    EXPECT_EQ(hall->Children().Count(), 1u);
    EXPECT_EQ(hall->Children().Item(1), walker);

    auto off = CreateGameObject("button");
    off->SetObjectName("late");
    hall->AddChildObject(off);
    EXPECT_FALSE(off->ObjectOn());

    hall->TurnOn();
    auto on = CreateGameObject("button");
    on->SetObjectName("later");
    hall->AddChildObject(on);
    EXPECT_TRUE(on->ObjectOn());
    hall->AddChildObject(nullptr);
    // Walker, "late" and "later" make 3; the null child was ignored.
    EXPECT_EQ(hall->Children().Count(), 3u);
}

TEST_F(LifecycleTest, RemoveChildTurnsOffWithoutReleasing) {
    hall->TurnOn();
    hall->RemoveChild("Walker");
    EXPECT_TRUE(hall->Children().Empty());
    EXPECT_FALSE(walker->ObjectOn());
    EXPECT_FALSE(walker->IsReleased());
    EXPECT_TRUE(Globals().AnimatedObjects.Empty());
    // Removing an unknown name has to pass quietly, so there is nothing to check afterwards.
    hall->RemoveChild("nobody");
}

TEST_F(LifecycleTest, ReleaseSparesGlobalObjectsUnlessFinal) {
    Globals().GlobalObjects.Add("walker", walker);
    walker->Release(false);
    EXPECT_FALSE(walker->IsReleased());

    // A concrete type passes false to its common part: a global object survives even that.
    walker->Release(true);
    EXPECT_FALSE(walker->IsReleased());
    // The qualified call bypasses the override and hands true straight to the common part, which
    // then frees even a registered object.
    walker->GameObject::Release(true);
    EXPECT_TRUE(walker->IsReleased());
    EXPECT_TRUE(walker->ObjStates().Empty());
    EXPECT_TRUE(walker->Frames().Empty());
}

TEST_F(LifecycleTest, ReleaseFreesTheSubtreeButNotSharedGlobals) {
    auto cursor = CreateGameObject("button");
    cursor->SetObjectName("handcursor");
    Globals().GlobalObjects.Add("handcursor", cursor);
    // The cursor is now both a registered global and a child of the hall, so releasing the hall
    // comes across it.
    hall->AddChildObject(cursor);

    hall->Release(false);
    EXPECT_TRUE(hall->IsReleased());
    EXPECT_TRUE(hall->Children().Empty());
    EXPECT_TRUE(walker->IsReleased());
    EXPECT_FALSE(cursor->IsReleased());

    // During shutdown the globals let go too.
    Globals().ShuttingDown = true;
    cursor->Release(false);
    EXPECT_TRUE(cursor->IsReleased());
}

TEST_F(LifecycleTest, ParentLinkNeitherOwnsNorDangles) {
    auto screen = std::make_shared<ConcreteGameObject>();
    walker->SetParent(screen);  // a concrete type's pointer links as a game object
    EXPECT_EQ(walker->Parent().Object(), screen);
    EXPECT_EQ(walker->Parent().Receiver(), nullptr);
    // This was the only owner. The link does not keep the object alive, so it dies here and the
    // link reads as unset.
    screen.reset();
    EXPECT_FALSE(walker->Parent().IsSet());
    bool isValid = true;
    walker->NotifyParent("dropped", false, isValid);  // no parent: the message is dropped
}

TEST_F(LifecycleTest, DerivedNames) {
    walker->SetObjectName("ToolPenCursorObject");
    // The leading "Tool" and the trailing "Cursor" and "Object" are cut, which leaves "Pen".
    EXPECT_EQ(walker->RootObjectName(), "Pen");
    walker->ProcessState("wave");
    EXPECT_EQ(walker->CurrentRootState(), "wave");
    auto* highlighted = walker->ObjStates().Find("wave")->get();
    highlighted->Name = "wave-highlight";
    EXPECT_EQ(walker->CurrentRootState(), "wave");
}

TEST_F(LifecycleTest, WalksSurviveATreeChangedByTheCallee) {
    // A child that removes its siblings while being turned on.
    class Remover final : public ConcreteGameObject {
      public:
        void TurnOn() override {
            GameObject::TurnOn();
            // Runs while the hall is still walking its children, so the list shrinks in the middle
            // of that walk.
            if (auto parent = Parent().Object()) parent->RemoveChild("walker");
        }
    };
    auto remover = std::make_shared<Remover>();
    remover->SetObjectName("remover");
    auto tail = CreateGameObject("button");
    tail->SetObjectName("tail");
    // The list is rebuilt so that the remover comes before the walker and the tail after it.
    hall->Children().Clear();
    hall->AddChildObject(remover);
    hall->AddChildObject(walker);
    hall->AddChildObject(tail);
    hall->TurnOn();
    EXPECT_EQ(hall->Children().Count(), 2u);
    // With the walker gone, the tail slides from position 3 to 2. A walk that counted along the
    // live list would go on to position 3 and leave the tail off.
    EXPECT_TRUE(tail->ObjectOn());
}

}  // namespace
}  // namespace zg::test
