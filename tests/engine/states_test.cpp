// Entering states, sounds, animation timers and the return to remembered states.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace zg::test {
namespace {

class StatesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        walker = LoadWalker();
        ASSERT_NE(walker, nullptr);
        waveSound = AddSound(*walker, "wavesound");
        talkSound = AddSound(*walker, "talksound");
    }
    // An object has a timer exactly when it is listed under it.
    void ExpectRegistryMatchesTimer() {
        const uint32_t id = walker->TimerID();
        if (id == 0) {
            EXPECT_TRUE(Globals().AnimatedObjects.Empty());
        } else {
            EXPECT_EQ(Globals().AnimatedObjects.Count(), 1u);
            const auto* entry = Globals().AnimatedObjects.Find(std::to_string(id));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->lock(), walker);
            EXPECT_TRUE(timers.IsAlive(id));
        }
    }

    std::shared_ptr<GameObject> walker;
    std::shared_ptr<FakeSound> waveSound;
    std::shared_ptr<FakeSound> talkSound;
};

TEST_F(StatesTest, TurnOnStartsTheLoopingAnimationOnATimer) {
    walker->TurnOn();
    ASSERT_NE(walker->TimerID(), 0u);
    ExpectRegistryMatchesTimer();
    // The first step runs at once: f1 is "stable" on both axes.
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f1");
    EXPECT_EQ(walker->xpos(), 5);

    Tick(100);  // f3: absolute position (20, 30), frame-set size 100 x 50
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f3");
    EXPECT_EQ(walker->xpos(), 20);
    EXPECT_EQ(walker->ypos(), 30);
    EXPECT_EQ(walker->width(), 100);
    EXPECT_EQ(walker->height(), 50);
    EXPECT_EQ(walker->CurrentTextureXCoord(), 32);

    Tick(100);
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f1");
    EXPECT_EQ(walker->width(), 16);

    walker->TurnOff();
    EXPECT_EQ(walker->TimerID(), 0u);
    EXPECT_EQ(timers.Count(), 0u);
    ExpectRegistryMatchesTimer();
    walker->TurnOff();  // twice is harmless
    EXPECT_EQ(walker->TimerID(), 0u);
}

TEST_F(StatesTest, InactiveWindowFreezesAnimations) {
    walker->TurnOn();
    Globals().GameIsActive = false;
    Tick(100);
    Tick(100);
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f1");
    Globals().GameIsActive = true;
    Tick(100);
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f3");
}

TEST_F(StatesTest, RunStatePlaysOnceAndReturns) {
    walker->TurnOn();
    walker->RunState("wave");
    EXPECT_EQ(walker->CurrentState(), "wave");
    EXPECT_EQ(walker->StateStack(), (std::vector<std::string>{"default"}));
    EXPECT_EQ(waveSound->plays, 1);
    EXPECT_EQ(walker->PlayingSound(), "wavesound");
    ExpectRegistryMatchesTimer();
    // Two sets: the leading one (f1 f2 f3) decides the position.
    ASSERT_EQ(walker->CurrentFrames().size(), 2u);
    EXPECT_EQ(walker->xpos(), 5);

    Tick(50);  // f2 is "stable + 5": five pixels to the right per step
    EXPECT_EQ(walker->xpos(), 10);
    Tick(50);  // f3: the last frame of the longest set ends the state
    EXPECT_EQ(walker->xpos(), 20);
    EXPECT_EQ(walker->CurrentState(), "default");
    EXPECT_TRUE(walker->StateStack().empty());
    EXPECT_EQ(waveSound->stops, 1);
    // Back in "default", whose looping animation runs again.
    EXPECT_EQ(walker->CurrentAnimationState(), "idle");
    ExpectRegistryMatchesTimer();
    EXPECT_NE(walker->TimerID(), 0u);
}

TEST_F(StatesTest, SingleFrameAnimationNeedsNoTimerAndEndsAtOnce) {
    walker->TurnOn();
    walker->RunState("still");
    // "single" has one frame: shown, ended on the immediate step, back to "default".
    EXPECT_EQ(walker->CurrentState(), "default");
    EXPECT_TRUE(walker->StateStack().empty());
    ExpectRegistryMatchesTimer();
}

TEST_F(StatesTest, LoopingAnimationEndsWhenItsSoundEnds) {
    walker->TurnOn();
    walker->RunState("talk");
    EXPECT_EQ(talkSound->plays, 1);
    Tick(100);
    EXPECT_EQ(walker->CurrentState(), "talk");
    talkSound->playing = false;
    Tick(100);
    EXPECT_EQ(walker->CurrentState(), "default");
    // "default" names the animation that was already running, so it is not restarted.
    EXPECT_EQ(walker->TimerID(), 0u);
    ExpectRegistryMatchesTimer();
}

TEST_F(StatesTest, ReenteringAnAnimationRestartsItOnlyWhenTimed) {
    walker->TurnOn();
    const uint32_t idleTimer = walker->TimerID();
    walker->ProcessState("default");
    EXPECT_EQ(walker->TimerID(), idleTimer);

    walker->ProcessState("timed");
    const uint32_t timedTimer = walker->TimerID();
    EXPECT_NE(timedTimer, idleTimer);
    walker->ProcessState("timed");
    EXPECT_NE(walker->TimerID(), timedTimer);
    EXPECT_FALSE(timers.IsAlive(timedTimer));
    ExpectRegistryMatchesTimer();
}

TEST_F(StatesTest, NothingUnchangedAndTerminate) {
    walker->TurnOn();
    Tick(100);
    walker->ProcessState("freeze");  // sound "unchanged", animation "nothing"
    EXPECT_EQ(walker->TimerID(), 0u);
    EXPECT_EQ(walker->CurrentFrames().front()->Name, "f3");  // the frames shown stay
    ExpectRegistryMatchesTimer();

    walker->ProcessState("default");
    EXPECT_EQ(walker->TimerID(), 0u);  // "idle" is still the animation by name
    walker->ProcessState("stop");      // "terminate" stops the timer and names nothing
    EXPECT_EQ(walker->CurrentAnimationState(), "idle");
    walker->ProcessState("nosuchstate");
    EXPECT_EQ(walker->CurrentState(), "stop");
}

TEST_F(StatesTest, StartSoundStopsThePreviousStatesSound) {
    walker->TurnOn();
    walker->ProcessState("wave");
    walker->ProcessState("talk");
    EXPECT_EQ(waveSound->stops, 1);
    EXPECT_EQ(talkSound->plays, 1);
    EXPECT_EQ(walker->PrevSoundState(), "wavesound");
}

TEST_F(StatesTest, OnlyTheDoctorSpeaksWhileOff) {
    walker->ProcessState("wave");
    EXPECT_EQ(waveSound->plays, 0);
    walker->SetObjectName("Doctor");
    walker->ProcessState("wave");
    EXPECT_EQ(waveSound->plays, 1);
    EXPECT_EQ(walker->TimerID(), 0u);
}

TEST_F(StatesTest, RunStateRemembersOnlyWhenItShould) {
    walker->RunState("default");  // its own state: nothing remembered
    EXPECT_TRUE(walker->StateStack().empty());
    walker->RunState("questionprelude");
    EXPECT_TRUE(walker->StateStack().empty());
    walker->SetObjectName("doctor");
    walker->RunState("default");
    EXPECT_EQ(walker->StateStack(), (std::vector<std::string>{"default"}));
    walker->RunState("wave");  // something is remembered already
    EXPECT_EQ(walker->StateStack().size(), 1u);
}

TEST_F(StatesTest, RunstateMessageRunsTheState) {
    bool isValid = true;
    walker->HandleMessage("runstate_wave", nullptr, false, isValid);
    EXPECT_EQ(walker->CurrentState(), "wave");
    EXPECT_EQ(walker->StateStack(), (std::vector<std::string>{"default"}));
}

TEST_F(StatesTest, AddtoStateTellsTheParentAndLeavesThePendingLevelToTheHall) {
    RecordingReceiver layer;
    walker->SetParent(&layer);
    walker->TurnOn();
    Globals().PointerInputBlocked = true;
    Globals().FinishedLevelPending = true;
    walker->RunState("addtoquote");
    EXPECT_EQ(layer.messages, (std::vector<std::string>{"totype_puzzle_afterquestionquote2"}));
    EXPECT_EQ(layer.senders.front(), walker.get());
    EXPECT_FALSE(Globals().PointerInputBlocked);
    // The hall says the level's cheer when the child goes back to it.
    EXPECT_TRUE(Globals().FinishedLevelPending);
    EXPECT_EQ(walker->CurrentState(), "default");
}

TEST_F(StatesTest, IncrementState) {
    EXPECT_EQ(GameObject::IncrementState("default"), "better1");
    EXPECT_EQ(GameObject::IncrementState("Default"), "better1");
    EXPECT_EQ(GameObject::IncrementState("better3"), "better4");
    EXPECT_EQ(GameObject::IncrementState("better"), "better1");
    EXPECT_EQ(GameObject::IncrementState("worse"), "worse");
}

TEST_F(StatesTest, MotionPathMovesTheObjectUntilItIsDone) {
    walker->TurnOn();
    walker->ProcessState("walk");
    EXPECT_EQ(walker->xpos(), 10);
    for (int step = 2; step <= 9; ++step) Tick(100);
    EXPECT_EQ(walker->xpos(), 90);
    EXPECT_NE(walker->TimerID(), 0u);
    Tick(100);
    EXPECT_EQ(walker->xpos(), 100);
    // Frames and path are both done: the state ended with nothing to return to.
    EXPECT_EQ(walker->TimerID(), 0u);
    EXPECT_EQ(walker->CurrentState(), "walk");
}

TEST_F(StatesTest, ADroppedObjectTakesItsTimerWithIt) {
    walker->TurnOn();
    const uint32_t id = walker->TimerID();
    waveSound.reset();
    talkSound.reset();
    walker.reset();
    EXPECT_FALSE(timers.IsAlive(id));
    EXPECT_TRUE(Globals().AnimatedObjects.Empty());
}

}  // namespace
}  // namespace zg::test
