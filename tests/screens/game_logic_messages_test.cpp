// The layer's message table, row by row and in order: verify mode, screen switches with their
// help, quote and level reactions, routing to screens, cursors, tools, sub-games, the exit dialog,
// music, reset and exit, and the messages that cannot be carried out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/random.h"
#include "screens_fixture.h"

namespace zg::test {
namespace {

// Start() is left to each test and is not part of SetUp, so that a test can first write a saved
// game or change a hook, as the sub-game test does with PersonalizeOn.
class GameLogicMessagesTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        WriteMusic(60.0);
        hooks.ShutdownGame = [this] { ++shutdowns; };
        // The hook reads the member at each lookup, so a test can change or empty the quote while
        // the layer is running. The names are collected to show which screens ask for a quote and
        // which do not.
        hooks.LookupQuoteState = [this](const std::string& name) {
            quoteLookups.push_back(name);
            return quote;
        };
    }
    void Start() { StartLayer(hooks); }
    // The guide back at rest, so that the next state it is sent shows.
    void CalmDoctor() {
        // The stack is emptied before the state is set, so that states left there by an earlier
        // reaction do not mix with the next one.
        Doctor()->StateStack().clear();
        Doctor()->ProcessState("default");
    }
    std::shared_ptr<GameObject> Lever(const std::shared_ptr<GameObject>& screen) const {
        return ChildOf(screen, "lever");
    }

    GameLogicHooks hooks;
    int shutdowns = 0;
    std::string quote = "quotehello";
    std::vector<std::string> quoteLookups;
};

TEST_F(GameLogicMessagesTest, VerifyModeOnlyAnswersWhetherAMessageIsUnderstood) {
    struct Case {
        const char* message;
        bool valid;
    };
    // Some rows look for their word anywhere in the message, as "x_resettools" shows, and
    // "CS_HALL1" shows that case does not matter. "subgame_won" answers false here although it
    // acts when it is really carried out, so a false answer does not mean that the message has no
    // effect.
    const Case cases[] = {
        {"cursor_arrow", true},
        {"cursor_nosuch", false},
        {"tool_yes_lever", true},
        {"toscreen_hall2_hideobj_lever", true},
        {"toscreen_nowhere_x", false},
        {"toscreen_currentscreen_hideobj_lever", false},  // not a name of the screen list
        {"subgame_catchgame", true},
        {"subgame_won", false},
        {"resetalltools_x", true},
        {"x_resettools", true},
        {"screenprevious", true},
        {"cs_hall1", true},
        {"CS_HALL1", true},
        {"cs_nowhere", false},
        {"cs", false},
        {"removeobj_x", true},
        {"toobj_doctor_runstate_toomany", true},  // asked of the current screen, which finds the guide
        {"toobj_doctor_runstate_nosuchstate", false},
        {"hideobj_x", true},
        {"playmusic", true},
        {"stopmusic", true},
        {"resetgame", true},
        {"exitondemand", true},
        {"endexitondemand", true},
        {"exitgame", true},
        {"bogus_message", false},
        {"", false},
    };
    Start();
    const std::string userdata = "begin\r\nend\r\n";
    WriteText("userdata.txt", userdata);
    // Half a second of play moves the position away from 0. Otherwise a "stopmusic" or "playmusic"
    // carried out by mistake could not be seen in the comparison at the end.
    clock.Advance(500);
    const double position = layer->BackgroundMusic()->OwnPlayer()->GetPosition();
    for (const Case& c : cases) {
        // The answer is preset to the opposite of what is expected. A row that forgets to write
        // isValid therefore fails instead of passing by luck.
        EXPECT_EQ(Send(c.message, true, nullptr, !c.valid), c.valid) << c.message;
    }
    // Nothing was carried out.
    EXPECT_EQ(CurrentName(), "introscreen");
    EXPECT_EQ(layer->CursorName(), "hand");
    EXPECT_FALSE(layer->DialogActive());
    EXPECT_FALSE(layer->SkipSaveOnExit());
    EXPECT_EQ(shutdowns, 0);
    EXPECT_EQ(ReadText("userdata.txt"), userdata);
    EXPECT_EQ(Doctor()->CurrentState(), "default");
    EXPECT_FALSE(layer->Help().ToolHelpShown());
    EXPECT_DOUBLE_EQ(layer->BackgroundMusic()->OwnPlayer()->GetPosition(), position);
}

TEST_F(GameLogicMessagesTest, SomeRowsActEvenInVerifyMode) {
    Start();
    Send("cs_hall1");
    // A replayed press acts and leaves isValid as the caller had it.
    EXPECT_FALSE(Send("mouseclick_105_105", true, nullptr, false));
    // The second press is needed to see that both acted: each one toggles the lever, so it is back
    // at "default" afterwards. The hand's place after the move is 50 - 16 = 34 and 60 - 8 = 52.
    EXPECT_TRUE(Send("mouseclick_105_105", true, nullptr, true));
    EXPECT_EQ(Lever(layer->CurrentScreen())->CurrentState(), "default") << "pressed, then released";
    Send("mousemove_50_60", true);
    EXPECT_EQ(layer->HandCursor()->xpos(), 34);
    EXPECT_EQ(layer->HandCursor()->ypos(), 52);

    // The hall was entered from the intro screen, so that is the screen this message goes back to,
    // even though the call only asks whether it is valid.
    Send("subgamedone", true);
    EXPECT_EQ(CurrentName(), "introscreen");

    // The seed is set twice so that the layer's draw repeats the one made here. substr(3) cuts
    // "cs_" off the message and leaves the bare screen name.
    SeedRandom(3);
    const std::string expected = ValueScreenMessage(Rnd()).substr(3);
    SeedRandom(3);
    Send("valuescreen", true);
    EXPECT_EQ(CurrentName(), expected);
}

TEST_F(GameLogicMessagesTest, AScreenSwitchTurnsScreensOverAndMarksTheOneBeforeFree) {
    Start();
    auto intro = layer->CurrentScreen();
    Send("cs_hall1");
    EXPECT_EQ(CurrentName(), "hall1");
    EXPECT_EQ(layer->PreviousScreen(), intro);
    EXPECT_FALSE(intro->ObjectOn());
    EXPECT_TRUE(layer->CurrentScreen()->ObjectOn());
    // The cache entry's flag means that the screen may be evicted, not that it is gone. The
    // previous screen must stay unmarked, because "screenprevious" may still ask for it.
    const auto& cache = layer->GetScreenKeeper()->Cache();
    EXPECT_FALSE(cache.Find("introscreen")->m_bIsReleased);

    Send("cs_hall2");
    EXPECT_EQ(PreviousName(), "hall1");
    EXPECT_TRUE(cache.Find("introscreen")->m_bIsReleased) << "freed by the second switch";
    EXPECT_FALSE(cache.Find("hall1")->m_bIsReleased);

    // A screen that cannot be had: the current one stays and the message is dropped.
    for (const char* message : {"cs_nowhere", "subgame_nowhere"}) {
        // A failed switch must change nothing: not the current screen, not the previous one, and
        // the screen shown must not have been turned off in advance. The dropped message appears
        // in the log.
        Send(message);
        EXPECT_EQ(CurrentName(), "hall2") << message;
        EXPECT_EQ(PreviousName(), "hall1") << message;
        EXPECT_TRUE(layer->CurrentScreen()->ObjectOn()) << message;
        EXPECT_NE(EventLogText().find(message), std::string::npos) << EventLogText();
    }
}

TEST_F(GameLogicMessagesTest, TheTraineeHelpIsGivenOnceAndPuzzleScreensGetTheirQuote) {
    Start();
    Send("cs_traineehall");
    EXPECT_EQ(Doctor()->CurrentState(), "helptrainee");
    EXPECT_TRUE(layer->Help().TraineeHelpShown());
    CalmDoctor();
    // Going by way of another hall makes the next message a real second visit. The guide was
    // calmed before, so a repeated help would show as "helptrainee".
    Send("cs_hall1");
    Send("cs_traineehall");
    EXPECT_EQ(Doctor()->CurrentState(), "default");

    EXPECT_TRUE(quoteLookups.empty());
    Send("cs_puzzleroom");
    EXPECT_EQ(quoteLookups, std::vector<std::string>{"puzzleroom"});
    EXPECT_EQ(Doctor()->CurrentState(), "quotehello");
    CalmDoctor();
    quote.clear();  // no quote to be had: nothing is sent
    Send("cs_puzzleroom");
    EXPECT_EQ(Doctor()->CurrentState(), "default");
}

// The win sets the flag; the hall says the cheer once, however the child gets there.
TEST_F(GameLogicMessagesTest, TheLevelReactionClearsItsFlagOnASwitchAndOnTheWayBack) {
    struct Case {
        const char* name;
        bool finished, final;
        const char* route;  // "cs" or "back"
        const char* state;
        bool finishedAfter, finalAfter;
    };
    // When both flags are set, one switch handles the finished level and leaves the final one
    // pending for a later switch. The last two rows show that the way back reacts just as a
    // forward switch does.
    const Case cases[] = {
        {"finished level", true, false, "cs", "finishedlevel", false, false},
        {"final level", false, true, "cs", "finallevel", false, false},
        {"both: finished first", true, true, "cs", "finishedlevel", false, true},
        {"neither", false, false, "cs", "default", false, false},
        {"finished, going back", true, false, "back", "finishedlevel", false, false},
        {"final, going back", false, true, "back", "finallevel", false, false},
    };
    Start();
    for (const Case& c : cases) {
        Send("cs_hall1");
        // The order matters: the switch to hall1 may itself use up a flag left over from the case
        // before, such as the final level after "both". The guide is calmed and both flags are set
        // only after that switch.
        CalmDoctor();
        Globals().FinishedLevelPending = c.finished;
        Globals().FinalLevelPending = c.final;
        Send(std::string(c.route) == "cs" ? "cs_hall2" : "screenprevious");
        EXPECT_EQ(Doctor()->CurrentState(), c.state) << c.name;
        EXPECT_EQ(Globals().FinishedLevelPending, c.finishedAfter) << c.name;
        EXPECT_EQ(Globals().FinalLevelPending, c.finalAfter) << c.name;
    }
}

TEST_F(GameLogicMessagesTest, ScreenPreviousGoesBackAndLeavesNoPreviousScreen) {
    Start();
    Send("cs_hall1");
    auto hall1 = layer->CurrentScreen();
    // The row looks for its word anywhere in the message, so the words around it do no harm. Going
    // back uses up the previous screen: it is null afterwards, and the hall just left is marked
    // free at once.
    Send("hall1_screenprevious_x");  // any message that contains it
    EXPECT_EQ(CurrentName(), "introscreen");
    EXPECT_EQ(layer->PreviousScreen(), nullptr);
    EXPECT_FALSE(hall1->ObjectOn());
    EXPECT_TRUE(layer->CurrentScreen()->ObjectOn());
    EXPECT_TRUE(layer->GetScreenKeeper()->Cache().Find("hall1")->m_bIsReleased);

    // No previous screen is left after the step back, so the message is dropped and logged, and
    // the intro screen stays.
    Send("screenprevious");  // nowhere to go back to
    EXPECT_EQ(CurrentName(), "introscreen");
    EXPECT_NE(EventLogText().find("screenprevious"), std::string::npos);

    // A "toscreen" message that names it is routed, not a way back.
    Send("cs_hall1");
    Send("toscreen_hall2_showobj_screenprevious");
    EXPECT_EQ(CurrentName(), "hall1");
    EXPECT_TRUE(layer->GetScreenKeeper()->Cache().Contains("hall2"));
}

TEST_F(GameLogicMessagesTest, AScreenSwitchedToItselfIsNotEvictedWhileShownAgain) {
    Start();
    Send("cs_hall1");
    // Going back from here leads to the same screen. If the step back marked the screen it leaves
    // as free without noticing this, it would mark the one being shown.
    Send("cs_hall1");  // the previous screen is now the current one
    Send("screenprevious");
    EXPECT_EQ(CurrentName(), "hall1");
    EXPECT_FALSE(layer->GetScreenKeeper()->Cache().Find("hall1")->m_bIsReleased);
    // Five further screens are loaded through messages to them, which puts pressure on the cache.
    // If hall1 had been marked free, it could be evicted here while still on show.
    for (const char* name : {"hall2", "galaxyhall", "traineehall", "reminderscreen1", "reminderscreen2"}) {
        Send(std::string("toscreen_") + name + "_x");
    }
    EXPECT_FALSE(layer->CurrentScreen()->IsReleased());
    EXPECT_TRUE(layer->CurrentScreen()->ObjectOn());
}

TEST_F(GameLogicMessagesTest, ToScreenRoutesTheRestToTheNamedScreen) {
    Start();
    Send("cs_galaxyhall");
    auto galaxy = layer->CurrentScreen();
    // The lever is hidden first so that the later "showobj" has something to change. The screen is
    // then left, which makes it the previous one.
    Lever(galaxy)->SetVisible(false);
    Send("cs_hall1");

    // The previous screen comes through the keeper and is stored afterwards ("galaxy").
    Send("toscreen_screenprevious_showobj_lever_7");
    EXPECT_TRUE(Lever(galaxy)->Visible());
    // The keeper's stored copy must show the lever visible as well. If only the live object had
    // changed, the message would be lost once the screen is evicted and restored.
    auto stored = layer->GetScreenKeeper()->FindMemento("galaxyhall");
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE((*stored->m_ptrMementoChildren.Find("lever"))->m_bIsVisible);
    EXPECT_EQ(CurrentName(), "hall1");

    Send("toscreen_currentscreen_hideobj_lever");
    EXPECT_FALSE(Lever(layer->CurrentScreen())->Visible());
    Send("toscreen_cursors_hideobj_handcursor");
    EXPECT_FALSE(layer->HandCursor()->Visible());
    Send("toscreen_hall2_x");
    // A message to a screen that is not loaded brings it into the cache but does not switch to it,
    // so hall1 remains current.
    EXPECT_TRUE(layer->GetScreenKeeper()->Cache().Contains("hall2"));
    EXPECT_EQ(CurrentName(), "hall1");

    for (const char* message : {"toscreen_tools_x", "toscreen_nowhere_x"}) {
        Send(message);
        EXPECT_NE(EventLogText().find(message), std::string::npos) << message;
    }
    EXPECT_EQ(CurrentName(), "hall1");
}

TEST_F(GameLogicMessagesTest, ACursorChangeSwapsTheObjectOnTheCursorScreen) {
    Start();
    auto hand = layer->HandCursor();
    Send("cursor_arrow");
    EXPECT_EQ(layer->CursorName(), "arrow");
    EXPECT_EQ(layer->PreviousCursorName(), "hand");
    EXPECT_TRUE(layer->CursorJustChanged());
    // HandCursor() returns whichever cursor is following the pointer, not the hand in particular.
    // The cursors are global objects: the swap moves them on and off the cursor screen, and the
    // same hand object comes back later.
    EXPECT_EQ(layer->HandCursor(), FindGlobalObject("arrowcursor"));
    EXPECT_TRUE(layer->HandCursor()->ObjectOn());
    EXPECT_EQ(ChildOf(layer->CursorScreen(), "arrowcursor"), layer->HandCursor());
    EXPECT_EQ(ChildOf(layer->CursorScreen(), "handcursor"), nullptr);
    EXPECT_FALSE(hand->ObjectOn());

    // No such cursor: none follows the pointer until the next change.
    Send("cursor_nosuch");
    EXPECT_EQ(layer->HandCursor(), nullptr);
    EXPECT_EQ(ChildOf(layer->CursorScreen(), "arrowcursor"), nullptr);
    // With no cursor object at all, moves and presses must still go through, since the pointer
    // keeps moving whatever the last message named.
    layer->MapMouseCoords(10, 10);
    layer->MapMouseClick(10, 10);
    Send("cursor_hand");
    EXPECT_EQ(layer->HandCursor(), hand);

    // Without a name the cursor stays, and the message is reported.
    const size_t errors = dataErrors.size();
    Send("cursor");
    EXPECT_EQ(layer->CursorName(), "hand");
    EXPECT_EQ(layer->HandCursor(), hand);
    EXPECT_EQ(dataErrors.size(), errors + 1);
}

TEST_F(GameLogicMessagesTest, ToolMessages) {
    struct Case {
        const char* message;
        const char* lever;   // the tool's state afterwards ("toolwon" presses it)
        const char* doctor;  // the guide's state afterwards
        bool helpAfter;
    };
    // The order of the rows matters, because the help flag is not reset between them. The last two
    // send the same message: the first turns the flag on and brings the help, the second presses
    // the lever again but leaves the guide quiet.
    const Case cases[] = {
        {"tool_yes_medicalbook", "default", "default", false},
        {"tool_yes_lever_extra", "default", "default", false},  // four words: nothing
        {"tool_alreadyhavetool_lever", "default", "default", false},
        {"tool_toomany", "default", "toomany", false},
        {"tool_yes_lever", "pressed", "helptoolitem", true},
        {"tool_yes_lever", "pressed", "default", true},  // the help only once
    };
    Start();
    Send("cs_hall1");
    for (const Case& c : cases) {
        // The lever and the guide are put back before each message, so a row's result cannot be
        // left over from the row before.
        Lever(layer->CurrentScreen())->ProcessState("default");
        CalmDoctor();
        EXPECT_TRUE(Send(c.message));
        EXPECT_EQ(Lever(layer->CurrentScreen())->CurrentState(), c.lever) << c.message;
        EXPECT_EQ(Doctor()->CurrentState(), c.doctor) << c.message;
        EXPECT_EQ(layer->Help().ToolHelpShown(), c.helpAfter) << c.message;
    }
}

TEST_F(GameLogicMessagesTest, ASubgameWonBringsBackTheScreenTheCursorAndThePersonCursor) {
    hooks.PersonalizeOn = true;
    Start();
    Send("cs_hall1");
    auto hall1 = layer->CurrentScreen();
    auto person = layer->PersonCursor();
    Send("subgame_catchgame");
    EXPECT_EQ(CurrentName(), "catchgame");
    EXPECT_FALSE(person->Visible());
    // This change also raises the flag that makes the next press skip the screen. It gives the
    // return two things to undo, the cursor and the flag, and both are checked below.
    Send("cursor_arrow");  // the sub-game's own cursor

    Send("subgame_won");
    EXPECT_TRUE(person->Visible());
    EXPECT_EQ(layer->CurrentScreen(), hall1);
    // Unlike "screenprevious", which leaves no previous screen, coming back from a sub-game keeps
    // the sub-game's screen as the previous one.
    EXPECT_EQ(PreviousName(), "catchgame");
    EXPECT_EQ(layer->CursorName(), "hand");
    EXPECT_EQ(layer->HandCursor(), FindGlobalObject("handcursor"));
    EXPECT_FALSE(layer->CursorJustChanged()) << "the next press reaches the screen";
    EXPECT_EQ(ChildOf(hall1, "patient1")->CurrentState(), "won");

    // A second round shows that the return can be repeated. The second word of the message becomes
    // the state of patient1: "won" before, "lost" now.
    Send("subgame_catchgame");
    Send("subgame_lost");
    EXPECT_EQ(layer->CurrentScreen(), hall1);
    EXPECT_EQ(ChildOf(hall1, "patient1")->CurrentState(), "lost");
}

TEST_F(GameLogicMessagesTest, SubgameDoneWithoutAPreviousScreenIsDropped) {
    Start();
    Send("subgamedone");
    // With nowhere to go back to, the whole message is dropped and logged: the screen stays and
    // the cursor is left as it was.
    EXPECT_EQ(CurrentName(), "introscreen");
    EXPECT_EQ(layer->CursorName(), "hand");
    EXPECT_NE(EventLogText().find("subgamedone"), std::string::npos);
}

TEST_F(GameLogicMessagesTest, ToobjAndHideobjReachTheCurrentScreen) {
    Start();
    Send("cs_hall1");
    auto lever = Lever(layer->CurrentScreen());
    Send("toobj_lever_changestate_pressed");
    EXPECT_EQ(lever->CurrentState(), "pressed");

    // "hideobj" from the screen itself has been done there; from anyone else it is passed on.
    Send("hideobj_lever", false, layer->CurrentScreen().get());
    EXPECT_TRUE(lever->Visible());
    Send("hideobj_lever");
    EXPECT_TRUE(lever->Visible());
    // The lever is still visible at this point, so the message from the guide is the first of the
    // three to hide it.
    Send("hideobj_lever", false, Doctor().get());
    EXPECT_FALSE(lever->Visible());
    // A screen's own "hideobj" climbs to the layer and stops there.
    layer->CurrentScreen()->SetVisible(true);
    // The lever was hidden just above and has to show again, or the last check would pass without
    // the screen having done anything.
    lever->SetVisible(true);
    bool isValid = false;
    // The screen hides the lever itself and then hands the message up to the layer. If the layer
    // passed it back down, the two would go on handing it to each other.
    layer->CurrentScreen()->HandleMessage("hideobj_lever", nullptr, false, isValid);
    EXPECT_FALSE(lever->Visible());
}

TEST_F(GameLogicMessagesTest, TheExitDialogComesAndGoes) {
    Start();
    // The dialog is a child of the cursor screen and not of a hall, so it can come up over
    // whichever screen is current.
    auto dialog = ChildOf(layer->CursorScreen(), "exitdialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->Visible());
    Send("exitondemand");
    EXPECT_TRUE(layer->DialogActive());
    EXPECT_TRUE(dialog->Visible());
    Send("endexitondemand");
    EXPECT_FALSE(layer->DialogActive());
}

TEST_F(GameLogicMessagesTest, MusicMessagesStopAndRestartTheMusic) {
    Start();
    clock.Advance(1000);
    Send("stopmusic");
    // A second passes after the stop, so the 0.0 below shows that the music stands still at its
    // beginning and was not just rewound while playing on.
    clock.Advance(1000);
    EXPECT_DOUBLE_EQ(layer->BackgroundMusic()->OwnPlayer()->GetPosition(), 0.0);
    Send("playmusic");
    clock.Advance(1500);
    EXPECT_NEAR(layer->BackgroundMusic()->OwnPlayer()->GetPosition(), 1.5, 1e-9);
}

TEST_F(GameLogicMessagesTest, ResetThenExitLeavesNoSavedGameAndTheIntroPieMenus) {
    WriteText("userdata.txt", "begin\r\nend\r\n");
    Start();
    Send("cs_hall1");
    Send("resetgame");
    EXPECT_FALSE(fs::exists(Real("userdata.txt")));
    // The music has to be away from 0 before the exit message, or the check that it was stopped
    // would prove nothing.
    clock.Advance(1000);
    Send("exitgame");
    // The hook only counts here and shuts nothing down, so TurnOff has to be called by hand below.
    // By then the music is already back at 0.
    EXPECT_EQ(shutdowns, 1);
    EXPECT_DOUBLE_EQ(layer->BackgroundMusic()->OwnPlayer()->GetPosition(), 0.0) << "stopped first";
    layer->TurnOff();  // what the program's shutdown does
    EXPECT_FALSE(fs::exists(Real("userdata.txt")));
    EXPECT_EQ(ReadText("Info/GlobalReferences/PieMenus/puzzlemenu/piemenuchildren.txt"),
              ReadText("Info/GlobalReferences/IntroPieMenus/puzzlemenu/piemenuchildren.txt"));
}

TEST_F(GameLogicMessagesTest, ValueScreenPicksAReminderScreenOneTwoOrThree) {
    struct Case {
        double r;
        const char* message;
    };
    // The draw is doubled, rounded with a half going to the even neighbour, and 1 is added. So
    // 0.2501 gives 0.5002, hence 1 and screen 2, while 0.75 gives 1.5, hence 2 and screen 3.
    // Screen 2 gets about half of all draws, the other two a quarter each.
    const Case cases[] = {
        {0.0, "cs_reminderscreen1"},    {0.25, "cs_reminderscreen1"},  // 0.5 rounds to 0
        {0.2501, "cs_reminderscreen2"}, {0.75, "cs_reminderscreen3"},  // 1.5 rounds to 2
        {0.7499, "cs_reminderscreen2"}, {0.9999, "cs_reminderscreen3"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueScreenMessage(c.r), c.message) << c.r;
}

TEST_F(GameLogicMessagesTest, RowsAreTriedInOrder) {
    Start();
    Send("cs_hall1");
    // Contains "resettools": taken by that row before "toobj" could forward it.
    Send("toobj_lever_changestate_pressed_resettools");
    // Had the message been forwarded, the lever would be "pressed". Putting the "toobj" row before
    // the "resettools" row would therefore break this check.
    EXPECT_EQ(Lever(layer->CurrentScreen())->CurrentState(), "default");
    // "subgamedone" anywhere in a message goes back, whatever its first word.
    Send("toobj_x_subgamedone");
    // Hall1 was entered from the intro screen, so the way back leads there; forwarding the message
    // to an object called x would have left hall1 on show.
    EXPECT_EQ(CurrentName(), "introscreen");
    // Unknown messages are ignored without a word in the log.
    Send("nonsense_words");
    EXPECT_TRUE(EventLogText().empty()) << EventLogText();
}

}  // namespace
}  // namespace zg::test
