// The start before the game, driven through the dialogs' own buttons on a desktop without
// windows: the first start, the safe-mode offer, the options with their reset, the age question,
// how the prompt ends; and how each dialog looks.
#include "app/start_prompt.h"

#include <gtest/gtest.h>

#include "app/object_registration.h"
#include "app/personalize_entry.h"
#include "dialogs/dialog_text.h"
#include "engine/object_types.h"
#include "prompt_fixture.h"
#include "support/golden_image.h"
#include "support/run_program.h"

namespace zg::test {
namespace {

// Each test drives a StartPrompt through its dialogs' own buttons, then checks the preferences in
// memory and the files under root. SetUp builds the start but leaves Load to the test, so that a
// test can first write the files Load is to find. A later start of the game is played by putting a
// new StartPrompt over the same folder.
class StartPromptTest : public PromptTest {
  protected:
    void SetUp() override {
        PromptTest::SetUp();
        start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
    }
    // The start goes before the base's TearDown, in the reverse order of SetUp, so it never
    // outlives what the base set up for it.
    void TearDown() override {
        start.reset();
        PromptTest::TearDown();
    }

    // Declared before start and therefore destroyed after it, since start works on this desktop.
    // When a test replaces start, the new one is built before the old one is destroyed, so for a
    // moment both share the desktop.
    HeadlessDesktop desktop;
    std::unique_ptr<StartPrompt> start;
};

TEST_F(StartPromptTest, FirstStartAsksTheAgeAndWithoutAChoicePlaysNormal) {
    start->Load(false);
    // Held by reference: the level reads "normal" after Load and "Normal" once the age is
    // answered, and the later check must see that change.
    const PreferenceState& state = Preferences();
    EXPECT_FALSE(state.PersonalizeOn);
    EXPECT_EQ(state.GraphicsMode, 32);
    EXPECT_EQ(state.DifficultyLevel, "normal");
    EXPECT_EQ(Read("GameMode.txt"), "Normal\r\n");
    EXPECT_TRUE(start->prompt().Visible());
    EXPECT_FALSE(start->safeMode().Visible());
    EXPECT_TRUE(start->options().normal->selected);

    Press(start->prompt(), 1);  // Play Game
    EXPECT_FALSE(start->prompt().Visible());
    EXPECT_TRUE(start->age().Visible());
    // Play Game alone decides nothing while the age is still unknown. The outcome is set when the
    // age dialog is answered.
    EXPECT_EQ(start->outcome(), StartPrompt::Outcome::Undecided);
    Press(start->age(), 1);  // OK with no age chosen
    EXPECT_EQ(start->outcome(), StartPrompt::Outcome::PlayGame);
    EXPECT_EQ(state.DifficultyLevel, "Normal");
    EXPECT_EQ(Read("DialogMode.txt"), "On\r\n");
    EXPECT_EQ(Read("DifficultyLevel.txt"), "Normal\r\n");
    EXPECT_EQ(Read("GraphicsMode.txt"), "32\r\n");
    EXPECT_EQ(Read("personalize.txt"), "Off\r\n");
    EXPECT_FALSE(start->age().Visible());
}

// Every round is made a first start again and answers with another age group. The start after the
// loop keeps the files of the last round, so Play Game goes straight to the outcome.
TEST_F(StartPromptTest, TheAgeGroupsGiveEasyNormalAndHardAndALaterStartPlaysAtOnce) {
    struct Case {
        // A pointer to member, because start is rebuilt in each round and a plain pointer to a
        // button would still point into the dialog of the round before.
        OptionButton* frmDifficultyMenu::*option;
        const char* level;
    };
    for (const Case c : {Case{&frmDifficultyMenu::age34, "Easy"}, Case{&frmDifficultyMenu::age57, "Normal"},
                         Case{&frmDifficultyMenu::age8, "Hard"}}) {
        // An answered age leaves "On" in DialogMode.txt, and with it the question would be
        // skipped. The file is deleted directly on disk, so the resolver is told to forget what it
        // knew.
        fs::remove(root / "DialogMode.txt");
        services.resolver.Invalidate();
        start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
        start->Load(false);
        Press(start->prompt(), 1);
        Choose(start->age(), start->age().*c.option);
        Press(start->age(), 7);  // the close button answers as OK does
        EXPECT_EQ(Read("DifficultyLevel.txt"), std::string(c.level) + "\r\n");
    }
    start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
    start->Load(false);
    Press(start->prompt(), 1);
    EXPECT_FALSE(start->age().Visible());
    EXPECT_EQ(start->outcome(), StartPrompt::Outcome::PlayGame);
}

TEST_F(StartPromptTest, AFrozenRunOffersSafeModeWhichForcesEasyOnceSaved) {
    Write("GameRunning.txt", "on\r\n");
    // With "On" here the age question does not come up, so the one press on Play Game after the
    // safe-mode dialog reaches the outcome.
    Write("DialogMode.txt", "On\r\n");
    Write("DifficultyLevel.txt", "Hard\r\n");
    start->Load(false);
    EXPECT_FALSE(start->prompt().Visible());
    EXPECT_FALSE(start->prompt().Enabled());
    ASSERT_TRUE(start->safeMode().Visible());
    EXPECT_TRUE(start->safeMode().safeMode->selected);
    Press(start->safeMode(), 1);
    EXPECT_TRUE(Preferences().SafeModeOn);
    EXPECT_EQ(Read("GameMode.txt"), "Safe\r\n");
    EXPECT_TRUE(start->prompt().Visible());
    EXPECT_TRUE(start->prompt().Enabled());
    Press(start->prompt(), 1);
    EXPECT_EQ(start->outcome(), StartPrompt::Outcome::PlayGame);
    // Safe mode changes the level in memory only: the game plays Easy while the file keeps the
    // chosen "Hard".
    EXPECT_EQ(Preferences().DifficultyLevel, "Easy");
    EXPECT_EQ(Read("DifficultyLevel.txt"), "Hard\r\n");

    // Safe mode stays for every later start, and the freeze check is not made then.
    start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
    start->Load(false);
    EXPECT_TRUE(Preferences().SafeModeOn);
    EXPECT_FALSE(start->safeMode().Visible());
}

TEST_F(StartPromptTest, NormalModeInTheSafeModeDialogLeavesGameModeAlone) {
    // Upper case here and lower case in the test before: both must count as a run that never
    // ended.
    Write("GameRunning.txt", "ON\r\n");
    // Written in lower case on purpose. A first start writes "Normal", so finding "normal"
    // afterwards shows that the file was not written again.
    Write("GameMode.txt", "normal\r\n");
    start->Load(false);
    Choose(start->safeMode(), start->safeMode().normalMode);
    Press(start->safeMode(), 7);  // close
    EXPECT_FALSE(Preferences().SafeModeOn);
    EXPECT_EQ(Read("GameMode.txt"), "normal\r\n");
    EXPECT_TRUE(start->prompt().Visible());
}

// Closing the question, by its close button or by its window's, answers "No", though "Safe Mode"
// is chosen when it opens: safe mode is for good, and nobody chose it.
TEST_F(StartPromptTest, ClosingTheSafeModeQuestionAnswersNo) {
    for (const bool byWindow : {false, true}) {
        // Both files are written anew in each round, so that closing by the window starts from the
        // same state as closing by the button.
        Write("GameRunning.txt", "on\r\n");
        Write("GameMode.txt", "Normal\r\n");
        start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
        start->Load(false);
        ASSERT_TRUE(start->safeMode().Visible());
        ASSERT_TRUE(start->safeMode().safeMode->selected);
        if (byWindow) {
            start->safeMode().Unload();
        } else {
            Press(start->safeMode(), 7);
        }
        EXPECT_FALSE(Preferences().SafeModeOn) << byWindow;
        EXPECT_EQ(Read("GameMode.txt"), "Normal\r\n") << byWindow;
        EXPECT_FALSE(start->safeMode().Visible());
        EXPECT_TRUE(start->prompt().Visible());
        EXPECT_TRUE(start->prompt().Enabled());
    }
}

TEST_F(StartPromptTest, TheOptionsApplyOnOkAndResetAgainOnALaterOkWithYesStillChosen) {
    // The reset restores the menus from the IntroPieMenus copy into PieMenus, so the test lays
    // down a copy with a known text and later looks for that text in the other folder.
    // userdata.txt stands for the saved game that the reset deletes.
    fs::create_directories(root / "Info/GlobalReferences/IntroPieMenus/planetmenu");
    Write("Info/GlobalReferences/IntroPieMenus/planetmenu/children.txt", "pristine\r\n");
    Write("userdata.txt", "saved\r\n");
    start->Load(false);
    Press(start->prompt(), 5);  // Game Options
    frmOptionsMenu& options = start->options();
    EXPECT_TRUE(options.Visible());
    EXPECT_FALSE(start->prompt().Visible());
    EXPECT_TRUE(options.resetNo->selected);
    EXPECT_FALSE(options.photoFrame->Shown());
    EXPECT_FALSE(options.graphicsFrame->Shown());
    Choose(options, options.hard);
    Choose(options, options.resetYes);
    // The wipe is asked once more; No keeps the child's game.
    services.dialogs.answer = false;
    Press(options, 1);  // OK
    ASSERT_EQ(services.dialogs.boxes.size(), 1u);
    EXPECT_NE(services.dialogs.boxes[0].text.find("Start over?"), std::string::npos);
    EXPECT_EQ(services.dialogs.boxes[0].title, "Zindle's Genius");
    // Answering No refuses only the wipe. The difficulty chosen in the same dialog is applied all
    // the same.
    EXPECT_EQ(Preferences().DifficultyLevel, "Hard");
    EXPECT_TRUE(Exists("userdata.txt"));
    // "Yes" is not chosen again here: the options keep their choices while hidden, so OK alone
    // asks for the reset a second time. The answer stays true for the last round below as well.
    Press(start->prompt(), 5);
    services.dialogs.answer = true;
    Press(options, 1);
    EXPECT_FALSE(Exists("userdata.txt"));
    EXPECT_EQ(Read("Info/GlobalReferences/PieMenus/planetmenu/children.txt"), "pristine\r\n");
    EXPECT_FALSE(Exists("DifficultyLevel.txt"));  // only saving the options writes the files
    EXPECT_TRUE(start->prompt().Visible());

    Write("userdata.txt", "saved again\r\n");
    Press(start->prompt(), 5);
    EXPECT_TRUE(options.hard->selected);
    Press(options, 7);  // close applies as OK does: "Yes" is still chosen
    EXPECT_FALSE(Exists("userdata.txt"));
}

// Both ways out give Quit, and only the difficulty file tells them apart. The button comes first,
// because the unloading writes the file whose absence is checked here.
TEST_F(StartPromptTest, TheCloseButtonEndsWithoutSavingAndUnloadingSavesFirst) {
    start->Load(false);
    Press(start->prompt(), 11);
    EXPECT_EQ(start->outcome(), StartPrompt::Outcome::Quit);
    EXPECT_FALSE(Exists("DifficultyLevel.txt"));

    start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
    start->Load(false);
    start->prompt().Unload();
    EXPECT_EQ(start->outcome(), StartPrompt::Outcome::Quit);
    EXPECT_EQ(Read("DifficultyLevel.txt"), "Normal\r\n");
}

TEST_F(StartPromptTest, ThePhotoEntryIsNeverShownAndTheLinksOpenTheMakersPage) {
    start->Load(false);
    PobbletonPrompt& prompt = start->prompt();
    // The pointer visits every eighth pixel both ways, so no area of 8 by 8 pixels or more inside
    // the prompt is missed. If entry 3 reacted to hovering anywhere, one of its two pictures would
    // be left shown.
    for (int x = 0; x < prompt.Width(); x += 8) {
        for (int y = 0; y < prompt.Height(); y += 8) prompt.PointerMove(x, y);
    }
    EXPECT_FALSE(prompt.ImageButton(3)->normalShown);
    EXPECT_FALSE(prompt.ImageButton(3)->highlightShown);
    prompt.PointerDown(prompt.webLabel->rect.x + prompt.webLabel->rect.w / 2, prompt.webLabel->rect.y + 4);
    prompt.PointerDown(prompt.visitLabel->rect.x + prompt.visitLabel->rect.w / 2,
                       prompt.visitLabel->rect.y + 4);
    EXPECT_EQ(desktop.openedUrls,
              (std::vector<std::string>{"https://www.pemberlux.example/", "https://www.pemberlux.example/"}));
    Press(prompt, 9);
    EXPECT_EQ(desktop.beeps, 1);
}

TEST_F(StartPromptTest, TheMascotTakesItsObjectsSizeAndThePromptStandsAtItsRightEdge) {
    // The mascot is drawn from a game object, so the types must be registered before Load(true).
    // They are reset at the end, because the registration would otherwise carry over into later
    // tests of the same process.
    RegisterGameObjectTypes();
    start->Load(true);
    RoleModel& mascot = start->mascot();
    ASSERT_TRUE(mascot.Loaded());
    EXPECT_TRUE(mascot.shaped);
    EXPECT_GT(mascot.Width(), 1);
    // The prompt touches the mascot without a gap: a mascot at left 100 and 200 wide puts the
    // prompt at left 300.
    EXPECT_EQ(start->prompt().left, mascot.left + mascot.Width());
    EXPECT_EQ(start->prompt().top, mascot.top);
    // Redrawn every 100 ms; the grey around the figure is what the window's shape cuts away.
    const uint64_t before = mascot.Revision();
    // The test's clock stands still until it is advanced, and RunDue then fires what has fallen
    // due, so the redraw comes without real waiting.
    services.clock.Advance(RoleModel::kRedrawMs);
    services.timers.RunDue();
    EXPECT_GT(mascot.Revision(), before);
    DialogFonts fonts;
    const Picture picture = mascot.Render(fonts);
    EXPECT_EQ(picture.At(0, 0), kMaskGrey);
    int figure = 0;
    // The top byte is masked off so that only the colour is compared. More than a tenth of the
    // pixels must differ from the transparent colour: in a picture of 200 by 300, more than 6000
    // of 60000. An empty window would fail this.
    for (uint32_t p : picture.pixels) figure += (p & 0xFFFFFFu) != kTransparentColour;
    EXPECT_GT(figure, picture.width * picture.height / 10);
    Press(start->prompt(), 11);
    EXPECT_FALSE(mascot.Loaded());
    ResetObjectTypes();
}

TEST_F(StartPromptTest, EachDialogLooksAsItsGoldenAndAHoveredButtonShowsItsHighlight) {
    start->Load(false);
    DialogFonts fonts;
    // Stops here when the font is missing, since text drawn without it would make the comparisons
    // below fail for a reason that has nothing to do with the dialogs.
    ASSERT_TRUE(fonts.Available()) << "Liberation Sans is missing (fonts-liberation2)";
    const fs::path golden = fs::path(ZG_FIXTURES) / "app" / "dialogs";
    EXPECT_TRUE(MatchesGolden(start->prompt().Render(fonts), golden / "prompt.png"));
    // The options, age and safe-mode dialogs are rendered while hidden: Render needs no visible
    // window.
    EXPECT_TRUE(MatchesGolden(start->options().Render(fonts), golden / "options.png"));
    EXPECT_TRUE(MatchesGolden(start->age().Render(fonts), golden / "age.png"));
    EXPECT_TRUE(MatchesGolden(start->safeMode().Render(fonts), golden / "safemode.png"));
    PobbletonPrompt& prompt = start->prompt();
    prompt.PointerMove(120, 120);
    prompt.PointerMove(prompt.webLabel->rect.x + prompt.webLabel->rect.w / 2, prompt.webLabel->rect.y + 4);
    prompt.PointerMove(120, 120);  // the play button lights; the link keeps its look until the form
    EXPECT_TRUE(MatchesGolden(prompt.Render(fonts), golden / "prompt-hover.png"));
}

// Runs the real program as a separate process, so it uses the base fixture and builds no
// StartPrompt here, whose Load would write GameMode.txt itself and spoil the check at the end.
TEST_F(PromptTest, DialogByNameDrawsOneDialogAtItsOwnSizeWithoutTouchingTheFolder) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case c :
         {Case{"prompt", PobbletonPrompt::kWidth, PobbletonPrompt::kHeight},
          Case{"options", frmOptionsMenu::kWidth, frmOptionsMenu::kHeight + kOptionsGrowthForPhoto},
          Case{"age", frmDifficultyMenu::kWidth, frmDifficultyMenu::kHeight},
          Case{"safemode", frmSafeMode::kWidth, frmSafeMode::kHeight}}) {
        const fs::path file = root / (std::string(c.name) + ".png");
        const auto run = RunZindlesGenius("--data " + root.string() + " --headless --dialog " + c.name +
                                          " --screenshot " + file.string());
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        const auto picture = SdlPictureDecoder().Decode(file);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.width) << c.name;
        EXPECT_EQ(picture->height, c.height) << c.name;
    }
    EXPECT_FALSE(Exists("GameMode.txt"));
    const auto unknown = RunZindlesGenius(
        "--data " + root.string() + " --headless --dialog nosuch --screenshot " + (root / "x.png").string());
    // An unknown name is answered with the list of the names that are accepted.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("prompt options age safemode start"), std::string::npos) << unknown.output;
    EXPECT_EQ(RunZindlesGenius("--dialog age --screenshot x.png").exitCode, 2);  // not without --headless
}

}  // namespace
}  // namespace zg::test
