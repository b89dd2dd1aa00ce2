// The photo wizard joined to the start: the prompt's hidden entry and the options dialog's
// button open it, stage 4 switches the figure on whichever way it is left, the options show the
// photo frame once a face was cut; and end to end, a wizard driven from a fixture photo to stage
// 4, after which the game's person cursor follows the pointer.
#include <gtest/gtest.h>

#include "app/personalize_entry.h"
#include "personalize/bmp_file.h"
#include "platform/sdl/sdl_picture.h"
#include "prompt_fixture.h"
#include "support/run_program.h"

namespace zg::test {
namespace {

// Always answers with the fixture photo.
class FixturePhoto final : public FileChooser {
  public:
    void Choose(const ChooserRequest&, std::function<void(const std::string&)> chosen) override {
        chosen((fs::path(ZG_FIXTURES) / "personalize" / "photo.jpg").string());
    }
};

class PersonalizeTest : public PromptTest {
  protected:
    void SetUp() override {
        PromptTest::SetUp();
        // The whole pack: the suit, the figure and what the game needs to run.
        fs::copy(ZG_GAME_DIR, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(root / "Info" / "GlobalReferences" / "images" / "person" / "face.bmp");
        services.resolver.Invalidate();
        start = std::make_unique<StartPrompt>(desktop, Preferences(), LoadMakerLinks());
        wizard = AttachPersonalizeWizard(*start, desktop, Preferences(), std::make_unique<FixturePhoto>());
        start->Load(false);
    }
    void TearDown() override {
        wizard.reset();
        start.reset();
        PromptTest::TearDown();
    }

    // From stage 1 to stage 4: the photo, an outline around its face, the head moved a little.
    void ThroughTheStages() {
        ASSERT_TRUE(wizard->stage1().Visible());
        Press(wizard->stage1(), 5);
        Press(wizard->stage1(), 3);
        frmPartitionPicture& outline = wizard->stage2();
        for (auto [x, y] : {std::pair{36, 12}, {84, 12}, {86, 50}, {60, 72}, {34, 50}}) {
            outline.PointerDown(outline.PictureLeft() + x, outline.PictureTop() + y);
        }
        Press(outline, 3);
        Press(wizard->stage3(), 17);
        Press(wizard->stage3(), 3);
        ASSERT_TRUE(wizard->stage4().Visible());
    }

    HeadlessDesktop desktop;
    std::unique_ptr<StartPrompt> start;
    std::unique_ptr<PersonalizeWizard> wizard;
};

TEST_F(PersonalizeTest, ThePromptKeepsItsEntryHiddenAndTheOptionsOpenTheWizard) {
    EXPECT_FALSE(start->prompt().ImageButton(3)->normalShown);
    EXPECT_FALSE(start->options().photoFrame->visible);
    // The options dialog's own button: the options are applied and the wizard stands in front.
    Press(start->prompt(), 5);
    ASSERT_TRUE(start->options().Visible());
    Choose(start->options(), start->options().hard);
    Press(start->options(), 9);
    EXPECT_FALSE(start->options().Visible());
    EXPECT_FALSE(start->prompt().Visible());
    EXPECT_TRUE(wizard->stage1().Visible());
    EXPECT_EQ(Preferences().DifficultyLevel, "Hard");
    // Its close button leads back to the prompt.
    Press(wizard->stage1(), 11);
    EXPECT_TRUE(start->prompt().Visible());
    EXPECT_FALSE(wizard->Active());
}

TEST_F(PersonalizeTest, Stage4SwitchesTheFigureOnAsDoneDoesAndTheOptionsShowThePhotoFrame) {
    for (int button : {7, 1}) {  // the close button, then Done
        Preferences().PersonalizeOn = false;
        OpenPersonalization(*start);
        EXPECT_FALSE(start->prompt().Visible());
        ThroughTheStages();
        Press(wizard->stage4(), button);
        EXPECT_TRUE(Preferences().PersonalizeOn) << button;
        EXPECT_TRUE(start->prompt().Visible());
        EXPECT_TRUE(start->prompt().Enabled());
    }
    // Now that a face was cut, the options let the parent turn the figure off again.
    Press(start->prompt(), 5);
    EXPECT_TRUE(start->options().photoFrame->visible);
    EXPECT_TRUE(start->options().photoOn->selected);
    Choose(start->options(), start->options().photoOff);
    Press(start->options(), 1);
    EXPECT_FALSE(Preferences().PersonalizeOn);
    Press(start->prompt(), 5);
    Choose(start->options(), start->options().photoOn);
    Press(start->options(), 1);
    // The choice is written with the options when the game starts.
    start->processGameState("normalMode", false);
    EXPECT_EQ(Read("personalize.txt"), "On\r\n");
}

TEST(PersonalizeDrawingTest, DialogDrawsEachStageAtItsOwnSize) {
    const fs::path out = fs::temp_directory_path() / ("zg_stage_" + std::to_string(getpid()) + ".png");
    const struct {
        const char* name;
        int w, h;
    } stages[] = {{"stage1", frmSelectPicture::kWidth, frmSelectPicture::kHeight},
                  {"stage2", frmPartitionPicture::kWidth, frmPartitionPicture::kHeight},
                  {"stage3", frmEditDoctorCursor::kWidth, frmEditDoctorCursor::kHeight},
                  {"stage4", frmDone::kWidth, frmDone::kHeight}};
    for (const auto& stage : stages) {
        const auto run = RunZindlesGenius(std::string("--data ") + ZG_GAME_DIR + " --headless --dialog " +
                                          stage.name + " --screenshot " + out.string());
        ASSERT_EQ(run.exitCode, 0) << stage.name << ": " << run.output;
        const auto picture = SdlPictureDecoder().Decode(out);
        ASSERT_TRUE(picture) << stage.name;
        EXPECT_EQ(picture->width, stage.w) << stage.name;
        EXPECT_EQ(picture->height, stage.h) << stage.name;
        if (std::string(stage.name) != "stage3") continue;
        // Stage 3 shows the suit of the pack (its blue trousers) below the empty head band.
        int blue = 0;
        for (uint32_t p : picture->pixels) blue += (p & 0xFFFFFF) == 0x3B5BDB;
        EXPECT_GT(blue, 200);
    }
    fs::remove(out);
}

// Where the figure is drawn in a screenshot: its top-left corner, and how many of its own
// (not grey) pixels are found there within a small tolerance.
int FigurePixelsAt(const Picture& shot, const Picture& figure, int left, int top) {
    int found = 0;
    for (int y = 0; y < figure.height; ++y) {
        for (int x = 0; x < figure.width; ++x) {
            const uint32_t f = figure.At(x, y);
            if ((f & 0xFFFFFF) == kTransparentColour) continue;
            if (left + x < 0 || top + y < 0 || left + x >= shot.width || top + y >= shot.height) continue;
            const uint32_t s = shot.At(left + x, top + y);
            bool close = true;
            for (int shift : {0, 8, 16}) {
                close = close && std::abs(static_cast<int>((f >> shift) & 0xFF) -
                                          static_cast<int>((s >> shift) & 0xFF)) <= 8;
            }
            found += close;
        }
    }
    return found;
}

TEST_F(PersonalizeTest, EndToEndTheChildsFigureFollowsThePointerInTheGame) {
    OpenPersonalization(*start);
    ThroughTheStages();
    Press(wizard->stage4(), 1);
    Write("DialogMode.txt", "On\r\n");
    Press(start->prompt(), 1);  // Play Game: the options are saved
    ASSERT_EQ(start->outcome(), StartPrompt::Outcome::PlayGame);
    ASSERT_EQ(Read("personalize.txt"), "On\r\n");
    const auto figure =
        SdlPictureDecoder().Decode(root / "Info" / "GlobalReferences" / "images" / "person" / "doctor.bmp");
    ASSERT_TRUE(figure);
    int opaque = 0;
    for (uint32_t p : figure->pixels) opaque += (p & 0xFFFFFF) != kTransparentColour;

    // The game, with the pointer moved across the screen; the figure keeps 82 pixels left of
    // and 50 above the pointer.
    WriteRecording(root / "walk.txt", {{"mm", 3, 300, 300}, {"mm", 3, 420, 330}, {"mm", 6, 520, 360}});
    const auto run =
        RunZindlesGenius("--data " + root.string() + " --headless --replay walk.txt --screenshot " +
                         (root / "shot.png").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto shot = SdlPictureDecoder().Decode(root / "shot.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(FigurePixelsAt(*shot, *figure, 520 - 82, 360 - 50), opaque * 9 / 10);
    EXPECT_LT(FigurePixelsAt(*shot, *figure, 300 - 82, 300 - 50), opaque / 2);

    // Switched off, the figure is not drawn.
    Write("personalize.txt", "Off\r\n");
    const auto off =
        RunZindlesGenius("--data " + root.string() + " --headless --replay walk.txt --screenshot " +
                         (root / "shot_off.png").string());
    ASSERT_EQ(off.exitCode, 0) << off.output;
    const auto shotOff = SdlPictureDecoder().Decode(root / "shot_off.png");
    ASSERT_TRUE(shotOff);
    EXPECT_LT(FigurePixelsAt(*shotOff, *figure, 520 - 82, 360 - 50), opaque / 2);
}

}  // namespace
}  // namespace zg::test
