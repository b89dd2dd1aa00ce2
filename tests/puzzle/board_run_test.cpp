// A run from start to end: the update timer, the end-of-run rules, the verdicts, the hidden
// board's run-ahead, the reset, and run messages sent from inside a tick.
#include <algorithm>
#include <tuple>

#include "board_fixture.h"
#include "puzzle/keep_clear.h"

namespace zg::test {
namespace {

using BoardRunTest = BoardTest;

// HandleMessage takes its last argument by reference, so a variable is needed. Its value
// afterwards is not looked at; the tests judge by the board's state and by the parent's messages.
void Send(GameObject& board, const std::string& message) {
    bool isValid = true;
    board.HandleMessage(message, nullptr, false, isValid);
}

// Tick() advances the test clock and runs the due timers, so each 100 ms here makes one board
// tick. The timer's id is the link between board and globals: it is nonzero while the run lasts,
// and its text is the key in RunningPuzzles.
TEST_F(BoardRunTest, StartAndStopDriveTheBoardsOwnUpdateTimer) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 0, 0, 10}});
    Send(*board, "startpuzzle");
    const uint32_t id = board->PuzzleUpdateTimerID();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(Globals().RunningPuzzles.Contains(std::to_string(id)));
    EXPECT_TRUE(parent.Got("toobj_doctor_changestate_pondering"));
    EXPECT_TRUE(parent.Got("totype_puzzlehidden_startpuzzle"));
    Tick(100);
    Tick(100);
    EXPECT_EQ(board->TickCount(), 2);
    // Two ticks at velocity 10 move the comet 20 pixels.
    EXPECT_EQ(board->Piece("Matter0")->ypos(), 85 + 20);

    Send(*board, "stoppuzzle");
    EXPECT_EQ(board->PuzzleUpdateTimerID(), 0u);
    EXPECT_EQ(Globals().RunningPuzzles.Count(), 0u);
    EXPECT_FALSE(board->Running());
    EXPECT_FALSE(board->PreRun());
    EXPECT_TRUE(parent.Got("toobj_doctor_changestate_default"));
    // No launch velocity has been set here, and the direction announced is down.
    EXPECT_TRUE(parent.Got("toobj_start_changestate_down"));
    // More time passes after the stop to show that the timer itself is gone: the count stays at 2.
    Tick(100);
    EXPECT_EQ(board->TickCount(), 2);
}

// Only a launch along one axis has a message. The diagonal (1, 1) sends nothing at all, and the
// other rows send exactly one message, as the board was not running when it was stopped.
TEST_F(BoardRunTest, StopAnnouncesTheLaunchDirection) {
    struct Case {
        int16_t vx, vy;
        const char* message;
    };
    for (const Case& c :
         {Case{0, -3, "toobj_start_changestate_up"}, Case{2, 0, "toobj_start_changestate_right"},
          Case{-1, 0, "toobj_start_changestate_left"}, Case{1, 1, nullptr}}) {
        auto board = Scene("puzzle", "unused", 1, 1, {});
        board->SetLaunchVelocity(c.vx, c.vy);
        // Building the board may already have sent messages, so the list is emptied just before
        // the stop that is being tested.
        parent.messages.clear();
        Send(*board, "stoppuzzle");
        if (c.message == nullptr) {
            EXPECT_TRUE(parent.messages.empty());
        } else {
            EXPECT_EQ(parent.messages, std::vector<std::string>{c.message});
        }
    }
}

TEST_F(BoardRunTest, CometLeavingTheScreenEndsTheRunAndEveryCometGoesBackToItsCell) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 4, 2, 0, 10}, {"matter1", 0, 1, 10, 0}});
    // The launch velocity takes effect when the comets go back, not at the start. Matter1 still
    // flies with its own 10 to the right, which the second tick below relies on, and both records
    // hold (-10, 0) only after the run.
    board->SetLaunchVelocity(-10, 0);
    Send(*board, "startpuzzle");
    // The screen is 800 by 600. The first tick takes Matter0 to 605, which is out, and Matter1 to
    // 710, which is not; the second takes Matter1 from 795 to 805.
    board->Piece("Matter0")->SetYpos(595);
    board->Piece("Matter1")->SetXpos(700);
    Tick(100);  // Matter1 is still flying: the run goes on
    ASSERT_TRUE(board->Running());
    board->Piece("Matter1")->SetXpos(795);
    Tick(100);  // both are out
    EXPECT_FALSE(board->Running());
    EXPECT_EQ(board->PuzzleUpdateTimerID(), 0u);
    for (const auto& [name, x, y] : {std::tuple{"Matter0", 374, 181}, std::tuple{"Matter1", 182, 133}}) {
        const auto comet = board->Piece(name);
        const PuzzlePieceMemento& record = board->Record(name);
        EXPECT_EQ(comet->xpos(), x) << name;
        EXPECT_EQ(comet->ypos(), y) << name;
        EXPECT_EQ(record.m_nVelocityX, -10) << name;
        EXPECT_EQ(record.m_nVelocityY, 0) << name;
        EXPECT_EQ(record.m_ptrShape.m_strStyle, "comet");
        // The circle is rebuilt at the comet's cell with radius 12, not the 24 it has after
        // loading.
        EXPECT_EQ(record.m_ptrShape.m_nRadius, 12);
        EXPECT_EQ(record.m_ptrShape.m_nX1, x);
    }
    // No verdict for a run that ends off the screen.
    for (const auto& m : parent.messages) EXPECT_EQ(m.find("runstate_goodjob"), std::string::npos);
}

// Neither comet moves, so Matter1 can never leave and only the limit can end this run. Matter0 is
// put off the screen by hand because the limit asks for a comet out there.
TEST_F(BoardRunTest, TheTickLimitEndsARunOnceACometIsOffTheScreen) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 0, 0, 0, 0}, {"matter1", 2, 2, 0, 0}});
    // PrepareRun() starts no timer, so the loop below calls UpdateGameData() itself and controls
    // the exact number of ticks. The count must start from 0 for 600 and 601 to mean what they
    // say.
    board->PrepareRun();
    board->Piece("Matter0")->SetXpos(900);
    for (int i = 0; i < 600; ++i) board->UpdateGameData();
    // After 600 ticks the comet still lies where it was put; going back to 182 is the sign that
    // the run has ended.
    EXPECT_EQ(board->Piece("Matter0")->xpos(), 900);
    EXPECT_FALSE(parent.Got("toobj_start_changestate_down"));
    board->UpdateGameData();  // the 601st tick
    EXPECT_EQ(board->Piece("Matter0")->xpos(), 182);
    EXPECT_TRUE(parent.Got("toobj_start_changestate_down"));
}

TEST_F(BoardRunTest, AnObstacleStoppingTheLastCometEndsTheRun) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 0, 0, 10}, {"ObstacleBasic", 1, 1}});
    Send(*board, "startpuzzle");
    // The obstacle is in the cell right below the comet's. Moved down to 95, the comet reaches
    // into that cell, so the first tick brings the contact.
    board->Piece("Matter0")->SetYpos(95);
    Tick(100);
    EXPECT_FALSE(board->Running());
    EXPECT_EQ(board->Piece("Matter0")->ypos(), 85);
    EXPECT_EQ(board->Record("Matter0").m_nVelocityY, 10);
}

// Classic: Matter0 reaches the goal on `goalTick`; Matter1 leaves the screen on `leaveTick`.
struct ClassicCase {
    int goalTick;
    int leaveTick;
    const char* verdict;  // null: none
};

// What counts is the event that ends the run. In the first row Matter1 leaves on tick 1 and
// Matter0 then ends the run at the goal, which earns a verdict. In the second row Matter0 arrives
// first and the run ends with an exit, so there is none. Neither row earns "goodjob", as one comet
// missed the goal.
TEST_F(BoardRunTest, ClassicBoardsJudgeByTheCometsAtTheGoal) {
    const ClassicCase cases[] = {
        {2, 1, "toobj_doctor_runstate_AllBeamsToQuestionBox"},
        {1, 2, nullptr},
    };
    for (const ClassicCase& c : cases) {
        parent.messages.clear();
        auto board = Scene("puzzleclassic", "classic", 3, 5,
                           {{"goal", 1, 1}, {"matter1", 1, 0, 0, 10}, {"matter1", 3, 0, 10, 0}});
        Send(*board, "startpuzzle");
        // One step of 10 makes the contact at y 95 and leaves the screen past x 800.
        board->Piece("Matter0")->SetYpos(static_cast<int16_t>(95 - 10 * c.goalTick));
        // With leaveTick 2 the comet starts at 781, stands at 791 after one tick and is out at 801
        // after two. With goalTick 2 the other starts at 75 and reaches 95 on the second tick.
        board->Piece("Matter1")->SetXpos(static_cast<int16_t>(801 - 10 * c.leaveTick));
        // Three ticks are one more than the later of the two events needs.
        for (int i = 0; i < 3; ++i) Tick(100);
        for (const char* verdict :
             {"toobj_doctor_runstate_AllBeamsToQuestionBox", "toobj_doctor_runstate_goodjob"}) {
            // Both verdicts are checked in each case, so a null verdict demands that neither was
            // sent. The null test has to come first, because a std::string must not be built from
            // a null pointer.
            EXPECT_EQ(parent.Got(verdict), c.verdict != nullptr && std::string(c.verdict) == verdict)
                << c.goalTick << " " << verdict;
        }
    }
}

TEST_F(BoardRunTest, AWonClassicRunPutsCritterAndRewardQuestionWhereTheGoalWas) {
    // The lookup answers for the board name "scene" only, so the board must ask with its own name
    // to get a reward question.
    BoardServices().FindQuestionEntry = [](const std::string& board) -> std::optional<std::string> {
        if (board == "scene") return "bluequestion";
        return std::nullopt;
    };
    auto critter = std::make_shared<ConcreteGameObject>();
    critter->SetObjectName("critter");
    critter->SetWidth(40);
    critter->SetHeight(60);
    // The critter is registered before the board is turned on, and the board then returns this
    // same object from Critter().
    Globals().GlobalObjects.Add("critter", critter);
    // The parent must be a real game object here, since critter and question are added to its
    // children. The recorder can't serve for that, so the messages are caught through the
    // ParentMessage hook instead.
    auto screen = std::make_shared<ConcreteGameObject>();
    screen->SetObjectName("screen");
    // Declared before the board, the list is destroyed after it, so the hook's reference holds for
    // the board's whole life.
    std::vector<std::string> sent;
    BoardServices().ParentMessage = [&sent](PuzzleObject&, const std::string& m) { sent.push_back(m); };

    auto board = std::make_shared<TestBoard>();
    board->Load("puzzleclassic", "scene", "nopuzzledata.txt", "classic", ParentLink(screen));
    board->Read(PuzzleText(3, 5, {{"matter1", 1, 0, 0, 10}, {"goal", 2, 1}}));
    board->TurnOn();
    ASSERT_NE(board->RewardQuestion(), nullptr);
    EXPECT_EQ(board->RewardQuestion()->ObjectName(), "rewardquestion");
    ASSERT_EQ(board->Critter(), critter);

    board->PrepareRun();
    // The goal's cell (2, 1) has its corner at (278, 133). The comet is put one cell above it, and
    // the single step of 10 to y 95 makes the contact.
    board->Piece("Matter0")->SetXpos(278);
    board->Piece("Matter0")->SetYpos(85);
    board->UpdateGameData();
    // The cheer, the invitation to touch the card after it, and the win counted at once: the
    // next puzzle opened and this one finished in the hall.
    const auto cheer = std::find(sent.begin(), sent.end(), "toobj_doctor_runstate_goodjob");
    ASSERT_NE(cheer, sent.end());
    // Everything from the cheer to the end is compared, so an extra message or another order fails
    // as well.
    EXPECT_EQ(std::vector<std::string>(cheer + 1, sent.end()),
              (std::vector<std::string>{"toobj_doctor_thenstate_touchcard",
                                        "toscreen_screenprevious_showobj_puzzle1",
                                        "toscreen_screenprevious_toobj_puzzle1_changestate_default",
                                        "toscreen_screenprevious_toobj_scene_changestate_finished"}));
    // The goal is both hidden and switched off, which are two separate states of an object.
    EXPECT_FALSE(board->Piece("goal")->Visible());
    EXPECT_FALSE(board->Piece("goal")->ObjectOn());
    // The goal stood at (278, 133): the critter sits a quarter of its width left of it and
    // half its height above; the question takes the goal's place.
    EXPECT_EQ(critter->xpos(), 278 - 10);
    EXPECT_EQ(critter->ypos(), 133 - 30);
    EXPECT_TRUE(screen->Children().Contains("critter"));
    EXPECT_EQ(board->RewardQuestion()->xpos(), 278);
    EXPECT_EQ(board->RewardQuestion()->ypos(), 133);
    EXPECT_TRUE(board->RewardQuestion()->Visible());
    EXPECT_TRUE(screen->Children().Contains("rewardquestion"));
}

TEST_F(BoardRunTest, TheRewardCardKeepsOutFromUnderTheScreensButtonsAndOnTheScreen) {
    BoardServices().FindQuestionEntry = [](const std::string&) -> std::optional<std::string> {
        return "bluequestion";
    };
    struct Case {
        // In the first case the goal's corner is (614, 229), so a card placed there would reach x
        // 678 and lie under the button that starts at 660. In the last case the corner is (758,
        // 565), and an unmoved card would end at 822 by 629, outside the screen. Its button has no
        // area and so blocks nothing.
        const char* where;
        int goalColumn, goalRow;
        ScreenRect button;
    };
    // The goal's cell (c, r) has its corner at (182 + 48c, 85 + 48r); the card is 64 wide.
    const Case cases[] = {
        {"a button just right of the goal", 9, 3, {660, 200, 110, 110}},
        {"a button over the goal", 4, 2, {350, 160, 80, 60}},
        {"the last cell of a wide board", 12, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto screen = std::make_shared<ConcreteGameObject>();
        screen->SetObjectName("screen");
        auto go = std::make_shared<ConcreteGameObject>();
        go->SetObjectName("start");
        go->SetObjectType("button");
        go->SetXpos(static_cast<int16_t>(c.button.x));
        go->SetYpos(static_cast<int16_t>(c.button.y));
        go->SetWidth(static_cast<int16_t>(c.button.w));
        go->SetHeight(static_cast<int16_t>(c.button.h));
        // The button belongs to the same screen that is the board's parent, and it is there before
        // the board is loaded.
        screen->AddChildObject(go);
        auto board = std::make_shared<TestBoard>();
        board->Load("puzzleclassic", "scene", "nopuzzledata.txt", "classic", ParentLink(screen));
        // 11 rows and 13 columns are needed for the last case, whose goal is in column 12 and row
        // 10.
        board->Read(PuzzleText(11, 13, {{"matter1", 0, 0, 0, 10}, {"goal", c.goalColumn, c.goalRow}}));
        board->TurnOn();
        const auto card = board->RewardQuestion();
        ASSERT_NE(card, nullptr);
        // The size is set before the card is shown, and the checks below count on 64 by 64.
        card->SetWidth(64);
        card->SetHeight(64);
        // The card has to end up near the goal's cell, not near these two numbers: in the first
        // case the goal is more than 200 pixels to the right of 400.
        board->ShowReward(400, 250);
        const int x = card->xpos();
        const int y = card->ypos();
        EXPECT_TRUE(x >= 0 && y >= 0 && x + 64 <= 800 && y + 64 <= 600) << c.where << " " << x << "," << y;
        const ScreenRect& b = c.button;
        // Two rectangles overlap when each starts before the other ends, on both axes. The
        // comparisons are strict, so a card that just touches the button's edge passes.
        EXPECT_FALSE(x < b.x + b.w && b.x < x + 64 && y < b.y + b.h && b.y < y + 64)
            << c.where << " " << x << "," << y;
        // Near where the goal was.
        EXPECT_LE(std::abs(x - (182 + 48 * c.goalColumn)) + std::abs(y - (85 + 48 * c.goalRow)), 130)
            << c.where;
        board->TurnOff();
    }
}

// The board is still turned on and simply has no reward question, so code that uses
// RewardQuestion() must expect null. The ordinary board here shows that the lookup isn't limited
// to classic ones.
TEST_F(BoardRunTest, AMissingRewardQuestionIsReportedAndLeftOut) {
    BoardServices().FindQuestionEntry = [](const std::string&) -> std::optional<std::string> {
        return "nosuch";
    };
    auto board = Scene("puzzle", "unused", 3, 5, {});
    EXPECT_EQ(board->RewardQuestion(), nullptr);
    ASSERT_EQ(dataErrors.size(), 1u);
    EXPECT_NE(dataErrors[0].find("nosuch.txt"), std::string::npos);
}

Timeline Path(const std::string& name, std::vector<std::pair<int, int>> points) {
    Timeline path{name, {}};
    for (const auto& [x, y] : points) {
        // Steps are numbered from 1: the size is read before the new step is added. The casts are
        // required, as braces don't allow narrowing from int.
        path.m_ptrTimesteps.push_back(Timestep{static_cast<int16_t>(path.m_ptrTimesteps.size() + 1),
                                               static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
    return path;
}

// A step may differ by less than 100 pixels: 281 - 182 = 99 still passes, 282 - 182 = 100 does
// not. Names match whatever their case. A recorded path with more steps than its reference fails
// even if the extra step repeats the last position, and a run with no recorded path has nothing
// that could fail.
TEST_F(BoardRunTest, OrdinaryBoardsJudgeTheRecordedPathsAgainstTheReferencePaths) {
    const Timeline reference = Path("Matter0", {{182, 95}, {182, 105}, {182, 115}});
    struct Case {
        const char* what;
        PathList recorded;
        const char* verdict;
    };
    const Case cases[] = {
        {"same path", {Path("matter0", {{182, 95}, {182, 105}, {182, 115}})}, "goodjob"},
        {"close enough", {Path("Matter0", {{182, 95}, {182, 105}, {281, 115}})}, "goodjob"},
        {"too far", {Path("Matter0", {{182, 95}, {182, 105}, {282, 115}})}, "followredpath"},
        {"one step more",
         {Path("Matter0", {{182, 95}, {182, 105}, {182, 115}, {182, 115}})},
         "followredpath"},
        {"no reference of that name", {Path("Matter1", {{182, 95}})}, "followredpath"},
        {"nothing recorded", {}, "goodjob"},
    };
    for (const Case& c : cases) {
        PublishReferencePaths(std::make_shared<PathList>(PathList{reference}));
        auto board = Scene("puzzle", "unused", 3, 5, {});
        // The paths are put in directly, so EvaluateRun() is tested without flying a run. This
        // comes after Scene(), which loads the board and turns it on.
        board->m_ptrPaths = std::make_shared<PathList>(c.recorded);
        parent.messages.clear();
        board->EvaluateRun();
        // Exactly one message is expected, so a board can't send two verdicts for a run.
        EXPECT_EQ(parent.messages,
                  std::vector<std::string>{std::string("toobj_doctor_runstate_") + c.verdict})
            << c.what;
    }
    // The second tutorial has its own praise.
    auto tutorial = Scene("puzzle", "unused", 3, 5, {}, "puzzle2");
    parent.messages.clear();
    // Nothing has been recorded on this board, which counts as success as in the last row above;
    // only the wording of the praise differs.
    tutorial->EvaluateRun();
    EXPECT_EQ(parent.messages, std::vector<std::string>{"toobj_doctor_runstate_classictutorial2"});
}

TEST_F(BoardRunTest, TheHiddenBoardRunsAheadAndPublishesItsPaths) {
    // A comet that never finishes: exactly 300 ticks, and the run-ahead mark stays.
    auto idle = Scene("puzzlehidden", "unused", 3, 5, {{"matter1", 1, 1, 0, 0}});
    // Turning a hidden board on runs it through these ticks at once, without the test clock. The
    // limit of 300 stops a comet that would never end its run.
    EXPECT_EQ(idle->TickCount(), 300);
    EXPECT_TRUE(idle->PreRun());
    ASSERT_EQ(ReferencePaths().size(), 1u);
    EXPECT_EQ(ReferencePaths()[0].m_ptrTimesteps.size(), 300u);
    // Still marked, the board records on; the published paths stay as they were.
    idle->UpdateGameData();
    // The published list is a copy taken at the end of the run-ahead: the board's own path grows
    // to 301 steps while the published one keeps 300.
    EXPECT_EQ(idle->RecordedPaths()[0].m_ptrTimesteps.size(), 301u);
    EXPECT_EQ(ReferencePaths()[0].m_ptrTimesteps.size(), 300u);

    // A comet that leaves the screen ends the run-ahead early, back on its cell.
    auto falling = Scene("puzzlehidden", "unused", 3, 5, {{"matter1", 4, 2, 0, 10}});
    EXPECT_EQ(falling->TickCount(), 42);  // 181 + 42 * 10 > 600
    EXPECT_FALSE(falling->PreRun());
    EXPECT_EQ(falling->Piece("Matter0")->ypos(), 181);
    // Publishing replaces the earlier list, so the idle board's path is gone and the size is 1,
    // not 2.
    ASSERT_EQ(ReferencePaths().size(), 1u);
    EXPECT_EQ(ReferencePaths()[0].m_ptrTimesteps.size(), 42u);
    // The step that leaves the screen is recorded too, before the comet is put back: 181 + 420 =
    // 601, although the comet itself is at 181 again.
    EXPECT_EQ(ReferencePaths()[0].m_ptrTimesteps.back().m_nY, 601);
    EXPECT_TRUE(parent.Got("toobj_starthidden_changestate_default"));
    EXPECT_FALSE(parent.Got("toobj_doctor_runstate_tongueout"));
}

TEST_F(BoardRunTest, ABoardShownAgainSetsUpItsPiecesAndRunsAheadAgain) {
    // The screen cache turns a screen off and on again without loading it anew.
    auto hidden = Loaded("puzzlehidden", "falling");
    hidden->TurnOn();
    EXPECT_EQ(hidden->TickCount(), 42);
    hidden->TurnOff();
    ASSERT_EQ(hidden->Pieces().size(), 1u);
    // Turning off releases the pieces but leaves them in the list, so a released piece can still
    // be found there.
    EXPECT_TRUE(hidden->Pieces()[0]->IsReleased());
    // The paths of the first showing are cleared, so that the check at the end can only be met by
    // a second run-ahead.
    ResetReferencePaths();

    hidden->TurnOn();
    ASSERT_EQ(hidden->Pieces().size(), 1u);
    const auto& comet = hidden->Pieces()[0];
    EXPECT_FALSE(comet->IsReleased());
    // The name is Matter0 again and the lists still hold one entry, so the second showing starts
    // the numbering anew and doesn't add to the old pieces.
    EXPECT_EQ(comet->ObjectName(), "Matter0");
    EXPECT_EQ(hidden->StartRecords().size(), 1u);
    EXPECT_EQ(hidden->TickCount(), 42);
    ASSERT_EQ(ReferencePaths().size(), 1u);
    EXPECT_EQ(ReferencePaths()[0].m_ptrTimesteps.size(), 42u);
}

TEST_F(BoardRunTest, StopAndResetInsideATickLetTheTickCarryOn) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 4, 2, 0, 10}, {"matter1", 0, 0, 0, 10}});
    Send(*board, "startpuzzle");
    // With the count lowered to 1, the first comet to leave ends the run while the second has not
    // been moved yet in the same tick.
    board->m_nMatterCount = 1;
    board->Piece("Matter0")->SetYpos(595);
    Tick(100);
    // Matter0's exit stopped and reset the run within the tick; Matter1, not yet visited, was
    // reset first and then moved on from its cell.
    EXPECT_EQ(board->PuzzleUpdateTimerID(), 0u);
    EXPECT_FALSE(board->Running());
    EXPECT_EQ(board->Piece("Matter0")->ypos(), 181);
    EXPECT_EQ(board->Piece("Matter1")->ypos(), 85 + 10);
    // A further 100 ms moves nothing, as the timer was removed inside the first tick; Matter1
    // keeps the single step it made after the reset.
    Tick(100);
    EXPECT_EQ(board->Piece("Matter1")->ypos(), 95);
}

TEST_F(BoardRunTest, MessagesOtherThanRunMessagesWaitForTheRunToEnd) {
    auto board = Scene("puzzle", "unused", 3, 5, {{"matter1", 1, 1, 0, 10}});
    Send(*board, "startpuzzle");
    // A message sent during a run is not kept for later: it hasn't reached the parent even after
    // the stop and the next message.
    Send(*board, "toscreen_during");
    Send(*board, "stoppuzzle");
    Send(*board, "toscreen_after");
    EXPECT_FALSE(parent.Got("toscreen_during"));
    EXPECT_TRUE(parent.Got("toscreen_after"));
}

TEST_F(BoardRunTest, ManyStartsAndResetsBringAPersistenceQuote) {
    // A fixed quote makes the message predictable: its name is appended to
    // "toobj_doctor_runstate_".
    BoardServices().PickRandomPersistenceQuote = [] { return std::string("keeptrying"); };
    // Runs of messages, each letter one message: 's' start, 'r' reset. The quote comes at a
    // reset once both counts are above 6, and both counts then start again from 0.
    struct Case {
        const char* type;
        std::string messages;
        int quotes;
    };
    // In the sixth row the 7th reset brings the first quote and clears both counts; 7 more resets
    // and 7 starts bring nothing until the closing reset. The seventh row ends on a start, so its
    // second quote never comes. A hidden board gives none, however many messages it gets.
    const Case cases[] = {
        {"puzzle", std::string(6, 's') + std::string(10, 'r'), 0},
        {"puzzle", std::string(10, 's') + std::string(6, 'r'), 0},
        {"puzzle", std::string(7, 'r') + std::string(7, 's'), 0},
        {"puzzle", std::string(7, 'r') + std::string(7, 's') + "r", 1},
        {"puzzle", std::string(7, 's') + std::string(7, 'r'), 1},
        {"puzzle", std::string(7, 's') + std::string(14, 'r') + std::string(7, 's') + "r", 2},
        {"puzzle", std::string(7, 's') + std::string(13, 'r') + std::string(7, 's'), 1},
        {"puzzlehidden", std::string(20, 's') + std::string(20, 'r'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.messages);
        parent.messages.clear();
        // The counts start from 0 with a new board. Otherwise the 6 starts and 10 resets of the
        // first row would bring a quote in the second.
        auto board = Scene(c.type, "unused", 3, 5, {});
        for (const char m : c.messages) Send(*board, m == 's' ? "startpuzzle" : "resetpuzzle");
        EXPECT_EQ(
            std::count(parent.messages.begin(), parent.messages.end(), "toobj_doctor_runstate_keeptrying"),
            c.quotes);
    }
}

}  // namespace
}  // namespace zg::test
