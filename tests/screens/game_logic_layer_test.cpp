// The game logic layer's life: start-up with the saved game and help flags, the frame tick and its
// counters, the pointer and the cursors, activation and the music, shutdown, and the recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostics/intelli_tester.h"
#include "platform/random.h"
#include "screens_fixture.h"
#include "support/failing_calls.h"

namespace zg::test {
namespace {

using Op = RecordingDevice::Op;

// Lever() and MusicPosition() look their object up anew at each call, because a switch changes the
// current screen and a restart starts the layer over. A pointer taken earlier would go on naming
// the old object.
class GameLogicLayerTest : public ScreensTest {
  protected:
    // One frame tick of the 35 ms frame timer; the device forgets what came before.
    void Frame() {
        device.calls.clear();
        Tick(GameLogicLayer::kFramePeriodMs);
    }
    std::shared_ptr<GameObject> Lever() const { return ChildOf(layer->CurrentScreen(), "lever"); }
    double MusicPosition() const { return layer->BackgroundMusic()->OwnPlayer()->GetPosition(); }
};

TEST_F(GameLogicLayerTest, StartUpShowsTheIntroScreenUnderTheCursorsWithMusicAndAFrameTimer) {
    WriteMusic(10.0);
    // The false stops start-up between Initialize and TurnOn so that the two steps can be told
    // apart: the pointer is already hidden, but there is no current screen until TurnOn.
    StartLayer({}, false);
    EXPECT_FALSE(window.pointerShown) << "hidden from Initialize on";
    EXPECT_EQ(layer->ObjectType(), "GameLogic");
    EXPECT_EQ(layer->CurrentScreen(), nullptr);
    layer->TurnOn();

    EXPECT_EQ(CurrentName(), "introscreen");
    EXPECT_TRUE(layer->CurrentScreen()->ObjectOn());
    ASSERT_NE(layer->CursorScreen(), nullptr);
    EXPECT_EQ(layer->CursorScreen()->ObjectName(), "cursors");
    EXPECT_TRUE(layer->CursorScreen()->ObjectOn());
    EXPECT_EQ(layer->CursorName(), "hand");
    EXPECT_EQ(layer->HandCursor(), FindGlobalObject("handcursor"));
    EXPECT_EQ(ChildOf(layer->CursorScreen(), "handcursor"), layer->HandCursor());
    EXPECT_TRUE(layer->HandCursor()->ObjectOn());
    EXPECT_EQ(layer->PersonCursor(), nullptr) << "personalization is off";
    EXPECT_TRUE(timers.IsAlive(layer->FrameTimerID()));

    MediaSoundState* music = layer->BackgroundMusic();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->Playable());
    EXPECT_TRUE(music->DoWeLoop());
    EXPECT_EQ(music->OwnPlayer()->GetVolume(), -1500);
    EXPECT_DOUBLE_EQ(music->OwnPlayer()->GetRate(), 1.0);
    // Two seconds on the test clock must show as 2.0 in the player, which proves that the track
    // has been running since start-up and not merely been loaded.
    clock.Advance(2000);
    EXPECT_NEAR(MusicPosition(), 2.0, 1e-9);
}

TEST_F(GameLogicLayerTest, WithPersonalizationThePersonCursorJoinsTheCursorScreenAndFollows) {
    GameLogicHooks hooks;
    hooks.PersonalizeOn = true;
    StartLayer(hooks);
    ASSERT_EQ(layer->PersonCursor(), FindGlobalObject("personcursor"));
    EXPECT_EQ(ChildOf(layer->CursorScreen(), "personcursor"), layer->PersonCursor());
    // Each cursor has its own offset from the pointer. The person cursor lies 82 left and 50 up,
    // so (100, 60) gives (18, 10); the hand lies 16 left and 8 up, which gives (84, 52).
    layer->MapMouseCoords(100, 60);
    EXPECT_EQ(layer->PersonCursor()->xpos(), 18);
    EXPECT_EQ(layer->PersonCursor()->ypos(), 10);
    EXPECT_EQ(layer->HandCursor()->xpos(), 84);
    EXPECT_EQ(layer->HandCursor()->ypos(), 52);
}

// The figure leaves what the child must see or click in sight: beside the pointer where nothing
// is, elsewhere when the piece under the pointer or an open menu's item lies there.
TEST_F(GameLogicLayerTest, ThePersonCursorKeepsClearOfWhatTheScreenNamesUnderThePointer) {
    std::vector<DrawDevice::ClipRect> keepOut;
    GameLogicHooks hooks;
    hooks.PersonalizeOn = true;
    // The hook captures the vector by reference, so each case below changes the answer without a
    // new start of the layer.
    hooks.FigureKeepOut = [&keepOut](const GameObject&, int, int) { return keepOut; };
    StartLayer(hooks);
    Send("cs_hall1");
    const std::shared_ptr<GameObject> figure = layer->PersonCursor();
    ASSERT_TRUE(figure);
    // The strict comparisons let rectangles that merely share an edge count as clear: a figure
    // ending at x 380 does not overlap a piece that begins there.
    const auto overlaps = [&figure](const DrawDevice::ClipRect& r) {
        return figure->xpos() < r.x + r.w && r.x < figure->xpos() + figure->width() &&
               figure->ypos() < r.y + r.h && r.y < figure->ypos() + figure->height();
    };
    struct Case {
        const char* what;
        std::vector<DrawDevice::ClipRect> keepOut;
    };
    const Case cases[] = {
        {"a piece left of the pointer", {{380, 280, 48, 48}}},
        {"a piece and menu items on both sides",
         {{380, 280, 48, 48}, {300, 240, 64, 64}, {420, 240, 64, 64}}},
        {"a menu ring all around",
         {{330, 230, 48, 48}, {420, 230, 48, 48}, {330, 320, 48, 48}, {420, 320, 48, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keepOut = c.keepOut;
        // The pointer goes to the same place in each case, so the rectangles alone decide where
        // the figure ends up. They must be set before this call, because the figure is placed
        // within it and no frame tick follows.
        layer->MapMouseCoords(400, 300);
        for (const auto& r : keepOut) EXPECT_FALSE(overlaps(r)) << figure->xpos() << "," << figure->ypos();
    }
    // With the list empty again the plain offset is back: 400 - 82 = 318 and 300 - 50 = 250. The
    // detours of the cases before leave nothing behind.
    keepOut.clear();
    layer->MapMouseCoords(400, 300);
    EXPECT_EQ(figure->xpos(), 318) << "nothing to keep clear of: left of the pointer as ever";
    EXPECT_EQ(figure->ypos(), 250);
}

TEST_F(GameLogicLayerTest, AFrameClearsDrawsTheScreenThenTheCursorsAndPresents) {
    StartLayer();
    Send("cs_hall1");
    layer->MapMouseCoords(400, 300);
    Frame();
    // The size is asserted first because the checks below index from both ends of the list. Clear,
    // BeginScene, one draw, EndScene and Present make the five.
    ASSERT_GE(device.calls.size(), 5u);
    EXPECT_EQ(device.calls.front().op, Op::Clear);
    EXPECT_EQ(device.calls.front().colour, 0xFF000000u);
    EXPECT_EQ(device.calls[1].op, Op::BeginScene);
    EXPECT_EQ(device.calls[device.calls.size() - 2].op, Op::EndScene);
    EXPECT_EQ(device.calls.back().op, Op::Present);
    // Strips are recorded in drawing order, so the last one lies on top. Vertex 1 is the upper
    // left corner: x 100 for the lever, and 400 - 16 = 384 and 300 - 8 = 292 for the hand.
    const auto strips = device.CallsOf(Op::Strip);
    ASSERT_EQ(strips.size(), 3u) << "lever, arrow button, hand cursor";
    EXPECT_FLOAT_EQ(strips.front().vertices[1].x, 100.0f);
    EXPECT_FLOAT_EQ(strips.back().vertices[1].x, 384.0f) << "the cursor lies on top";
    EXPECT_FLOAT_EQ(strips.back().vertices[1].y, 292.0f);

    // The program may present itself (and let pending events run).
    int presented = 0;
    GameLogicHooks hooks;
    hooks.PresentFrame = [&presented] { ++presented; };
    // The hooks are handed over at start-up, hence the restart. With PresentFrame set, the layer
    // calls it in place of the device's Present, so one frame gives one call and no recorded
    // Present.
    Restart(hooks);
    Frame();
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(device.CallsOf(Op::Present).empty());
}

TEST_F(GameLogicLayerTest, NothingIsDrawnWhileTheGameIsNotActive) {
    StartLayer();
    Globals().GameIsActive = false;
    // The timer still ticks for both frames, but the tick draws and counts nothing. That is why
    // the first frame after activation brings the idle counter to 1 and not to 3.
    Frame();
    Frame();
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(layer->IdleCounter(), 0) << "the counters stand still too";
    Globals().GameIsActive = true;
    Frame();
    EXPECT_FALSE(device.calls.empty());
    EXPECT_EQ(layer->IdleCounter(), 1);
}

TEST_F(GameLogicLayerTest, TheGuideIdlesAfter1500FramesAndTheMusicRestartsAfter1200) {
    WriteMusic(10.0);
    StartLayer();
    auto doctor = Doctor();
    // A frame lasts 35 ms, so the ten-second track ends during frame 286 and stays silent from
    // then on. What starts it again is the counter, at frame 1200, which is 42 seconds in.
    for (int frame = 1; frame <= 1199; ++frame) Frame();
    EXPECT_EQ(layer->MusicRestartCounter(), 1199);
    EXPECT_FALSE(layer->BackgroundMusic()->IsPlaying()) << "ten seconds of music ended long ago";
    Frame();  // 1200
    EXPECT_EQ(layer->MusicRestartCounter(), 0);
    EXPECT_TRUE(layer->BackgroundMusic()->IsPlaying());
    EXPECT_DOUBLE_EQ(MusicPosition(), 0.0);

    // The two counters wrap at different points. The music counter is back at 0 on the 1200th
    // frame itself, while the idle counter still reads 1500 after frame 1500 and the guide moves
    // on frame 1501.
    for (int frame = 1201; frame <= 1500; ++frame) Frame();
    EXPECT_EQ(layer->IdleCounter(), 1500);
    EXPECT_EQ(doctor->CurrentState(), "default");
    Frame();  // 1501
    EXPECT_EQ(layer->IdleCounter(), 0);
    EXPECT_TRUE(IContains(doctor->CurrentState(), "winning")) << doctor->CurrentState();
}

TEST_F(GameLogicLayerTest, APressEvery1400FramesKeepsTheGuideFromIdling) {
    StartLayer();
    for (int frame = 1; frame <= 3000; ++frame) {
        // The press comes before its frame, so that frame already counts towards the new idle
        // time. Presses fall at frames 1400 and 2800, the count never gets to 1500, and at the end
        // it is 3000 - 2800 + 1 = 201.
        if (frame % 1400 == 0) layer->MapMouseClick(700, 500);
        Frame();
    }
    EXPECT_EQ(Doctor()->CurrentState(), "default");
    EXPECT_EQ(layer->IdleCounter(), 3000 - 2800 + 1) << "frames 2800 to 3000 since the last press";
}

TEST_F(GameLogicLayerTest, TheIdleAnimationFollowsTheRoundedDraw) {
    struct Case {
        double r;
        const char* state;
    };
    // The draw is multiplied by 6 and rounded, a half going to the even neighbour, so the result
    // runs from 0 to 6. Results 0, 5 and 6 share the dance: 0.9999 gives 5.9994, hence 6. Together
    // they take a third of the range, while each other state takes a sixth.
    const Case cases[] = {
        {0.0, "winningdance"},           {0.5 / 6, "winningdance"},   // 0.5 rounds to 0
        {0.51 / 6, "winningsmileyface"}, {1.5 / 6, "winninghairup"},  // 1.5 rounds to 2
        {2.5 / 6, "winninghairup"},      {3.0 / 6, "winninghairleft"}, {4.49 / 6, "winninghairright"},
        {5.0 / 6, "winningdance"},       {5.5 / 6, "winningdance"},    {0.9999, "winningdance"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleAnimationMessage(c.r), std::string("toobj_doctor_runstate_") + c.state) << c.r;
    }
    // On the screen: the guide plays what the generator's next draw picks.
    StartLayer();
    // The same seed is set twice because Rnd() uses up a draw. The second call rewinds the
    // generator, so RunIdleAnimation draws the very number from which the expected message was
    // made.
    SeedRandom(7);
    const std::string expected = IdleAnimationMessage(Rnd());
    SeedRandom(7);
    layer->RunIdleAnimation();
    EXPECT_EQ("toobj_doctor_runstate_" + Doctor()->CurrentState(), expected);
}

TEST_F(GameLogicLayerTest, DeactivationPausesTheMusicAndActivationStartsItAgain) {
    WriteMusic(10.0);
    StartLayer();
    clock.Advance(3000);
    layer->PauseSound();
    clock.Advance(4000);
    // Four seconds pass while paused, yet the position stays at the 3.0 where PauseSound caught
    // it. PlaySound below does not resume from there but rewinds.
    EXPECT_NEAR(MusicPosition(), 3.0, 1e-9);
    layer->PlaySound();
    EXPECT_DOUBLE_EQ(MusicPosition(), 0.0) << "from its beginning";
    clock.Advance(500);
    EXPECT_NEAR(MusicPosition(), 0.5, 1e-9);
    EXPECT_EQ(layer->BackgroundMusic()->OwnPlayer()->GetVolume(), -1500);
}

TEST_F(GameLogicLayerTest, WithoutAMusicFileTheMusicCallsDoNothing) {
    StartLayer();
    ASSERT_NE(layer->BackgroundMusic(), nullptr);
    EXPECT_FALSE(layer->BackgroundMusic()->Playable());
    layer->PauseSound();
    layer->PlaySound();
    Send("playmusic");
    Send("stopmusic");
    // These 1200 frames bring the music counter to its restart point, so that path is also run
    // with a sound state that exists but has nothing to play.
    for (int i = 0; i < 1200; ++i) Frame();
    EXPECT_TRUE(dialogs.boxes.size() <= 1u) << "only the missing screen header of the list";
}

// The large pointer: the hand is drawn twice as large about its tip, so the texel under the
// pointer (where presses land) is the same at either size, and it is drawn once, over the rest.
TEST_F(GameLogicLayerTest, TheLargePointerGrowsAboutTheHandsTip) {
    int scale = 1;
    GameLogicHooks hooks;
    // The layer asks for the scale through the hook while it runs, so changing the variable
    // between two frames is enough and no restart is needed.
    hooks.PointerScale = [&scale] { return scale; };
    StartLayer(hooks);
    Send("cs_hall1");
    layer->MapMouseCoords(400, 300);
    // The strips are copied out because Frame() clears the device's list. Without the copy the
    // normal-sized frame would be gone when the large one is compared with it.
    auto strips = [this] {
        std::vector<RecordingDevice::Call> out;
        for (const auto& c : device.calls)
            if (c.op == Op::Strip) out.push_back(c);
        return out;
    };
    Frame();
    const auto normal = strips();
    scale = 2;
    Frame();
    const auto large = strips();
    ASSERT_FALSE(normal.empty());
    ASSERT_EQ(large.size(), normal.size()) << "the hand is drawn once";
    const auto& hand = normal.back().vertices;
    const auto& big = large.back().vertices;
    ASSERT_EQ(big.size(), hand.size());
    // The normal hand's corner is the tip's offset up and left of the pointer.
    EXPECT_EQ(hand[1].x, 400 - GameLogicLayer::kHandHotSpotX);
    EXPECT_EQ(hand[1].y, 300 - GameLogicLayer::kHandHotSpotY);
    // Each corner must lie twice as far from (400, 300) as before: the upper left one goes from
    // (384, 292) to (368, 284). Equal u and v mean that the same part of the picture is stretched,
    // not a larger part shown.
    for (size_t i = 0; i < hand.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(big[i].x, 400 + 2 * (hand[i].x - 400));
        EXPECT_FLOAT_EQ(big[i].y, 300 + 2 * (hand[i].y - 300));
        EXPECT_EQ(big[i].u, hand[i].u);
        EXPECT_EQ(big[i].v, hand[i].v);
    }
    // The bound leaves out the last strip, which is the hand. It is written as i + 1 < size()
    // because size() is unsigned and size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < large.size(); ++i) {
        EXPECT_EQ(large[i].vertices[1].x, normal[i].vertices[1].x) << "the screen stays as it was";
    }
}

TEST_F(GameLogicLayerTest, PressesReachTheScreenUnlessTheCursorJustChanged) {
    StartLayer();
    Send("cs_hall1");
    auto lever = Lever();

    // A press toggles the lever, so its state tells after each click whether the press arrived:
    // changed means yes, unchanged means no. The press moves the hand as well, to 105 - 16 = 89
    // and 105 - 8 = 97.
    layer->MapMouseClick(105, 105);
    EXPECT_EQ(lever->CurrentState(), "pressed");
    EXPECT_EQ(layer->HandCursor()->xpos(), 89);
    EXPECT_EQ(layer->HandCursor()->ypos(), 97);

    // A change made outside any press: the next press skips the screen once.
    Send("cursor_arrow");
    // This press finds the flag set by the cursor message, uses it up and does not reach the
    // screen, so the lever stays pressed. The next identical press gets through and releases it.
    layer->MapMouseClick(105, 105);
    EXPECT_EQ(lever->CurrentState(), "pressed");
    layer->MapMouseClick(105, 105);
    EXPECT_EQ(lever->CurrentState(), "default");

    // A change made by the screen while it handles a press: later presses are not affected.
    layer->MapMouseClick(305, 105);  // the arrow button asks for the arrow cursor
    // The arrow was already in use, so asking for it again makes it the previous cursor too, which
    // shows that the button did get the press. The flag is down again when the click returns.
    EXPECT_EQ(layer->PreviousCursorName(), "arrow");
    EXPECT_FALSE(layer->CursorJustChanged());
    layer->MapMouseClick(105, 105);
    EXPECT_EQ(lever->CurrentState(), "pressed");

    // In the exit dialog (over the lever): its cursor change keeps the press from the screen.
    Send("exitondemand");
    // The dialog sits on the cursor screen, which gets the press before the current screen does.
    // The flag raised there stops the press and is cleared within the same call, so the first
    // press after the dialog closes works the lever.
    layer->MapMouseClick(105, 105);
    EXPECT_EQ(lever->CurrentState(), "pressed");
    EXPECT_FALSE(layer->CursorJustChanged());
    Send("endexitondemand");
    layer->MapMouseClick(105, 105);
    EXPECT_EQ(lever->CurrentState(), "default");
}

TEST_F(GameLogicLayerTest, AScreenThatSwitchesAwayWhileAPressWalksItStaysAliveUntilTheWalkEnds) {
    StartLayer();
    Send("cs_hall1");
    Send("cs_puzzleroom");
    // A weak pointer keeps the test itself from holding the screen alive. The layer has to hold it
    // while the press is still walking its children, and expired() then shows that this hold ended
    // with the click.
    std::weak_ptr<GameObject> puzzle = layer->CurrentScreen();
    // The back button goes to the previous screen: nothing holds the puzzle screen afterwards.
    layer->MapMouseClick(305, 105);
    EXPECT_EQ(CurrentName(), "hall1");
    EXPECT_EQ(layer->PreviousScreen(), nullptr);
    EXPECT_TRUE(puzzle.expired());
}

TEST_F(GameLogicLayerTest, TheSavedGameAndTheHelpFlagsComeBackAtTheNextStart) {
    StartLayer();
    // These are the values the layer starts from here. The visit to the trainee hall turns the
    // third one on, which is the third line of the file checked after TurnOff; the other four are
    // written back unchanged.
    EXPECT_EQ(layer->Help().flags, (std::array<bool, 5>{true, false, false, true, false}));
    Send("cs_traineehall");
    Send("cs_hall1");
    // The state is set on the screen that is still showing, so TurnOff must store the current
    // screen too and not rely on those already stored when a switch left them.
    Lever()->ProcessState("pressed");
    layer->TurnOff();
    EXPECT_TRUE(window.pointerShown);
    EXPECT_FALSE(timers.IsAlive(layer->FrameTimerID()));
    EXPECT_EQ(ReadText("HelpSys.txt"), "True\r\nFalse\r\nTrue\r\nTrue\r\nFalse\r\n");
    EXPECT_NE(ReadText("userdata.txt").find("hall1"), std::string::npos);

    Restart();
    EXPECT_TRUE(layer->Help().TraineeHelpShown());
    Send("cs_hall1");
    EXPECT_EQ(Lever()->CurrentState(), "pressed");
    EXPECT_TRUE(EventLogText().empty()) << EventLogText();
}

// A finished puzzle reaches its hall as a message to the hall (the hall's button changes state);
// it is in the saved game at once, with no exit, so a killed game loses none of it. A move of the
// pointer or a frame changes nothing lasting and writes nothing; a write that fails is said and
// tried again at the next change.
TEST_F(GameLogicLayerTest, ALastingChangeIsSavedAsItHappensAndAFailedSaveIsSaidAndTriedAgain) {
    int failures = 0;
    GameLogicHooks hooks;
    hooks.SaveFailed = [&failures] { ++failures; };
    StartLayer(hooks);
    Send("cs_galaxyhall");
    Send("cs_puzzleroom");
    Send("toscreen_galaxyhall_toobj_lever_changestate_pressed");
    const std::string saved = ReadText("userdata.txt");
    EXPECT_NE(saved.find("begin\r\ngalaxyhall\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("lever\r\npressed"), std::string::npos) << saved;

    // Overwriting the saved game with a marker makes any write visible: as long as the marker is
    // there, the layer has not saved.
    WriteText("userdata.txt", "untouched");
    layer->MapMouseCoords(10, 10);
    Frame();
    Send("toobj_lever_changestate_pressed");  // the puzzle room's own lever: not kept
    EXPECT_EQ(ReadText("userdata.txt"), "untouched");

    {
        // The block limits the failing open to this one message, so later saves work again. The
        // hook must report the failure once, and the old file must survive it with its contents
        // whole.
        FailingCalls failing({Call::Open, 1, ENOSPC});
        Send("toscreen_galaxyhall_toobj_lever_changestate_default");
    }
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ReadText("userdata.txt"), "untouched");
    layer->MapMouseCoords(20, 20);
    EXPECT_EQ(failures, 1) << "a failed save is tried again at the next change, not at every event";
    // Hiding the lever is the next lasting change and triggers the retry. The file then also holds
    // the state "default" from the message whose save failed, so that change was kept in memory
    // and not lost.
    Send("toscreen_galaxyhall_hideobj_lever");
    EXPECT_EQ(failures, 1);
    EXPECT_NE(ReadText("userdata.txt").find("lever\r\ndefault"), std::string::npos)
        << ReadText("userdata.txt");

    // After a reset nothing is written again: the reset's fresh start stands.
    Send("resetgame");
    // The same message wrote the file earlier in this test. After the reset it must not bring the
    // deleted file back.
    Send("toscreen_galaxyhall_toobj_lever_changestate_pressed");
    EXPECT_FALSE(fs::exists(Real("userdata.txt")));
}

TEST_F(GameLogicLayerTest, ACursorInUseAtExitDoesNotComeBackFrozenOnTheCursorScreen) {
    GameLogicHooks hooks;
    hooks.PersonalizeOn = true;
    StartLayer(hooks);
    Send("cursor_arrow");
    layer->TurnOff();  // the cursor screen is saved with the arrow and person cursors on it

    Restart();  // personalization off now
    // The whole list is compared, order included, so a stray arrow or person cursor restored from
    // the saved cursor screen would fail the test even if it were switched off.
    std::vector<std::string> children;
    for (const auto& child : layer->CursorScreen()->Children()) children.push_back(child->ObjectName());
    EXPECT_EQ(children, (std::vector<std::string>{"exitdialog", "handcursor"}));
    EXPECT_FALSE(FindGlobalObject("arrowcursor")->ObjectOn());
    EXPECT_FALSE(FindGlobalObject("personcursor")->ObjectOn());
}

TEST_F(GameLogicLayerTest, MissingOrDamagedFilesStillStartTheGame) {
    fs::remove(Real("HelpSys.txt"));
    StartLayer();
    EXPECT_EQ(layer->Help().flags, (std::array<bool, 5>{}));

    WriteText("HelpSys.txt", "True\r\nperhaps\r\n");
    // The fifth line should hold a number but says "ten". The log must name that line, and the
    // start must still get as far as the intro screen.
    WriteText("userdata.txt", "begin\r\nbegin\r\nhall1\r\n\r\nten\r\n0\r\nTrue\r\nend\r\nend\r\n");
    Restart();
    EXPECT_EQ(layer->Help().flags, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_EQ(CurrentName(), "introscreen");
    const std::string log = EventLogText();
    EXPECT_NE(log.find("HelpSys.txt:2: \"perhaps\" is not True or False"), std::string::npos) << log;
    EXPECT_NE(log.find("HelpSys.txt:3: the file ends early"), std::string::npos) << log;
    EXPECT_NE(log.find("userdata.txt:5: the x position \"ten\" is not a number"), std::string::npos) << log;
}

TEST_F(GameLogicLayerTest, ResetAsksTurnOffNotToSave) {
    StartLayer();
    Send("cs_hall1");
    Send("resetgame");
    EXPECT_TRUE(layer->SkipSaveOnExit());
    layer->TurnOff();
    EXPECT_FALSE(fs::exists(Real("userdata.txt")));
    // The reset concerns the saved game alone; the file with the help flags is still there after
    // TurnOff.
    EXPECT_TRUE(fs::exists(Real("HelpSys.txt")));
}

TEST_F(GameLogicLayerTest, ReleaseStoresTheCurrentScreenAndLetsGoOfEverything) {
    StartLayer();
    Send("cs_galaxyhall");
    // This shared pointer keeps the object in existence after the layer has let go of it, so that
    // IsReleased() can still be asked below.
    auto galaxy = layer->CurrentScreen();
    ChildOf(galaxy, "lever")->ProcessState("pressed");
    layer->Release();
    EXPECT_EQ(layer->CurrentScreen(), nullptr);
    EXPECT_EQ(layer->CursorScreen(), nullptr);
    EXPECT_EQ(layer->GetScreenKeeper(), nullptr);
    // The frame timer must be gone as well, since a tick after Release would find neither a screen
    // nor a keeper.
    EXPECT_EQ(timers.Count(), 0u);
    EXPECT_TRUE(galaxy->IsReleased()) << "released with the keeper's cache";
    EXPECT_FALSE(FindGlobalObject("handcursor")->IsReleased()) << "global objects survive";
}

TEST_F(GameLogicLayerTest, TheRecorderRecordsPressesAndMovesOnlyWhenSwitchedOn) {
    StartLayer();
    layer->MapMouseClick(10, 20);
    EXPECT_EQ(layer->Tester(), nullptr);
    EXPECT_FALSE(fs::exists(Real("session1.txt")));

    GameLogicHooks hooks;
    hooks.tester = GameLogicHooks::Tester::Record;
    Restart(hooks);
    ASSERT_NE(layer->Tester(), nullptr);
    EXPECT_EQ(layer->Tester()->GetMode(), IntelliTesterObj::Mode::Recording);
    layer->MapMouseClick(10, 20);
    // One 100 ms tick lies between press and move, and it is what gives the second action the
    // counter 1. The pointer calls themselves do not advance the counter.
    Tick(100);
    layer->MapMouseCoords(30, 40);
    layer->TurnOff();
    const auto actions = IntelliTesterObj::ReadRecording(Real("session1.txt"));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].m_strType, "mouseclick");
    EXPECT_EQ(actions[0].m_nX, 10);
    EXPECT_EQ(actions[1].m_strType, "mousemove");
    EXPECT_EQ(actions[1].m_nCounter, 1);
    EXPECT_EQ(actions[1].m_nY, 40);
}

TEST_F(GameLogicLayerTest, AReplayedPressReachesTheScreenThroughTheMessageRows) {
    // The row carries 2, 105 and 105: the press falls on the second 100 ms tick at (105, 105). The
    // first tick therefore leaves the lever alone, and the third finds nothing more to play and
    // reports the end.
    WriteText("replay.txt", "B\r\nmc\r\nmc\r\n2\r\n105\r\n105\r\nE\r\n");
    GameLogicHooks hooks;
    hooks.tester = GameLogicHooks::Tester::Replay;
    hooks.replayFile = "replay.txt";
    int finished = 0;
    hooks.TesterFinished = [&finished] { ++finished; };
    StartLayer(hooks);
    ASSERT_EQ(layer->Tester()->GetMode(), IntelliTesterObj::Mode::Playing);
    // The hall must be showing before the ticks begin, because a replayed press goes to whatever
    // screen is current at that moment.
    Send("cs_hall1");
    Tick(100);
    EXPECT_EQ(Lever()->CurrentState(), "default");
    Tick(100);
    EXPECT_EQ(Lever()->CurrentState(), "pressed");
    EXPECT_EQ(layer->HandCursor()->xpos(), 89);
    Tick(100);
    EXPECT_EQ(finished, 1);

    // The hooks still ask for a replay, so a tester is made all the same. Without a file to play
    // it stays idle.
    hooks.replayFile = "nosuchfile.txt";
    Restart(hooks);
    EXPECT_EQ(layer->Tester()->GetMode(), IntelliTesterObj::Mode::Idle) << "the program ends the run";
}

}  // namespace
}  // namespace zg::test
