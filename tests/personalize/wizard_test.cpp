// The four stages of the photo wizard on a headless desktop: the picture and its preview, the
// outline's points, undo and scrolling, the cut into "face.bmp", the head on the suit into
// "doctor.bmp", and the ways back and out.
#include <gtest/gtest.h>

#include <filesystem>

#include "personalize/bmp_file.h"
#include "personalize/personalize_wizard.h"
#include "support/golden_image.h"
#include "wizard_fixture.h"

namespace zg {
namespace {

namespace fs = std::filesystem;
using test::PersonalizeFixture;

// Answers every request with one path (or cancels when it is empty).
class FixedChooser final : public FileChooser {
  public:
    explicit FixedChooser(std::string& path) : m_path(path) {}
    void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) override {
        ++asked;
        title = request.title;
        if (!m_path.empty()) chosen(m_path);
    }
    int asked = 0;
    std::string title;

  private:
    std::string& m_path;
};

class WizardTest : public test::WizardFolder {
  protected:
    void SetUp() override {
        WizardFolder::SetUp();
        auto chooser = std::make_unique<FixedChooser>(answer);
        fixed = chooser.get();
        wizard = std::make_unique<PersonalizeWizard>(desktop, std::move(chooser));
        wizard->showPrompt = [this] { ++promptShown; };
        wizard->turnOn = [this] { ++turnedOn; };
    }
    void TearDown() override {
        wizard.reset();
        WizardFolder::TearDown();
    }

    // Presses the centre of image button `index` of `form`.
    static void Press(DialogForm& form, int index) {
        const Rect r = form.ImageButton(index)->NormalRect();
        form.PointerDown(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Stage 1 with the fixture photo chosen, then on to stage 2.
    void ToStage2(const char* photo = "photo.jpg") {
        answer = PersonalizeFixture(photo).string();
        wizard->Start();
        Press(wizard->stage1(), 5);
        Press(wizard->stage1(), 3);
    }
    // A press on stage 2's picture at picture pixel (x, y).
    void Click(int x, int y) {
        frmPartitionPicture& s = wizard->stage2();
        s.PointerDown(s.PictureLeft() + x, s.PictureTop() + y);
    }
    // Around the fixture's face.
    void OutlineTheFace() {
        for (auto [x, y] : {std::pair{36, 12}, {84, 12}, {86, 50}, {60, 72}, {34, 50}}) Click(x, y);
    }

    std::string answer;
    FixedChooser* fixed = nullptr;
    std::unique_ptr<PersonalizeWizard> wizard;
    int promptShown = 0;
    int turnedOn = 0;
};

TEST_F(WizardTest, Stage1PreviewsEachPictureFormatAndSaysSoWhenAFileCannotBeRead) {
    wizard->Start();
    frmSelectPicture& s = wizard->stage1();
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(s.Caption(), "Personalize Zindle's Genius") << "the window names this game";
    for (const char* name : {"photo.jpg", "photo.bmp", "photo.gif", "photo.png"}) {
        answer = PersonalizeFixture(name).string();
        Press(s, 5);
        EXPECT_TRUE(s.PreviewShown()) << name;
        EXPECT_EQ(s.ChosenPath(), answer);
        EXPECT_EQ(s.preview->picture->width, 120) << name;
        EXPECT_TRUE(s.note->text.empty());
    }
    EXPECT_EQ(fixed->title, "Personalize Zindle's Genius");
    answer = PersonalizeFixture("broken.jpg").string();
    Press(s, 5);
    EXPECT_FALSE(s.PreviewShown());
    EXPECT_EQ(s.note->text, frmSelectPicture::kUnreadable);
    // A cancelled chooser changes nothing.
    answer = PersonalizeFixture("photo.png").string();
    Press(s, 5);
    answer.clear();
    Press(s, 5);
    EXPECT_TRUE(s.PreviewShown());
    EXPECT_EQ(s.ChosenPath(), PersonalizeFixture("photo.png").string());
    // The preview is the picture stretched to 160 x 120.
    const Picture shown = s.Render(*std::make_unique<DialogFonts>());
    const Rect box = s.preview->rect;
    EXPECT_EQ(shown.At(box.x + 2, box.y + 2) | 0xFF000000u, s.preview->picture->At(1, 1) | 0xFF000000u);
}

TEST_F(WizardTest, UndoLineTakesOneOrTwoPointsWholeAndLaterOnlyTheLast) {
    ToStage2();
    frmPartitionPicture& s = wizard->stage2();
    ASSERT_TRUE(s.Visible());
    ASSERT_TRUE(s.Image());
    const struct {
        int clicks;
        int left;
    } cases[] = {{1, 0}, {2, 0}, {3, 2}, {5, 4}};
    for (const auto& c : cases) {
        s.ResetLines();
        for (int i = 0; i < c.clicks; ++i) Click(10 + 10 * i, 20 + 5 * i);
        s.UndoLine();
        EXPECT_EQ(s.PointCount(), c.left) << c.clicks << " clicks";
    }
    // The points are kept in 1/1440 inch; each segment runs back to the point before.
    s.ResetLines();
    Click(10, 20);
    Click(30, 25);
    const auto& lines = s.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_nTrueX1, 150);
    EXPECT_EQ(lines[0].m_nTrueX2, 150);
    EXPECT_EQ(lines[1].m_nTrueX1, 450);
    EXPECT_EQ(lines[1].m_nTrueY1, 375);
    EXPECT_EQ(lines[1].m_nTrueX2, 150);
    EXPECT_EQ(lines[1].x2, lines[0].x1);
    // At most 99 points: the 100th press adds nothing.
    for (int i = 0; i < 120; ++i) Click(i % 100, (i * 7) % 80);
    EXPECT_EQ(s.PointCount(), frmPartitionPicture::kMaxPoints);
}

TEST_F(WizardTest, AScrollStepMovesThePictureAndTheOutlineByTwentyPixels) {
    wizard->Start();
    frmPartitionPicture& s = wizard->stage2();
    s.Show();
    s.LoadImage(std::make_shared<const Picture>(MakePicture(1500, 1000, 0xFF336699)));
    ASSERT_TRUE(s.hbar->enabled);
    ASSERT_TRUE(s.vbar->enabled);
    // Picture wider than the dialog less the bar: (1500 + 17 - 760) / 20 = 37.85 -> 38 steps.
    EXPECT_EQ(s.hbar->maximum, 38);
    EXPECT_EQ(s.vbar->maximum, Nearest((1000 + 17 + 156 - 580) / 20.0));
    Click(100, 100);
    Click(200, 120);
    Click(150, 200);
    const auto before = s.Lines();
    const int left = s.PictureLeft();
    s.hbar->SetValue(1);
    EXPECT_EQ(s.PictureLeft(), left - 20);
    s.vbar->SetValue(1);
    const int top = s.PictureTop();
    s.vbar->SetValue(2);
    EXPECT_EQ(s.PictureTop(), top - 20);
    const auto& after = s.Lines();
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x1, before[i].x1 - 20);
        EXPECT_EQ(after[i].x2, before[i].x2 - 20);
        EXPECT_EQ(after[i].y1 - before[i].y1, s.PictureTop() - frmPartitionPicture::kHeadingsHeight);
        // The outline stays on the picture: its points in the picture do not change.
        EXPECT_EQ(after[i].m_nTrueX1, before[i].m_nTrueX1);
        EXPECT_EQ(after[i].x1 - s.PictureLeft(), after[i].m_nTrueX1 / 15);
    }
    // A press on the scrolled picture lands on the picture's own pixel.
    Click(300, 300);
    EXPECT_EQ(s.Lines().back().m_nTrueX1, 300 * 15);
}

TEST_F(WizardTest, APhotoBeyondTheOutlinesUnitsIsShownScaledDownToFit) {
    frmPartitionPicture& s = wizard->stage2();
    s.Show();
    s.LoadImage(std::make_shared<const Picture>(MakePicture(4000, 3000, 0xFF336699)));
    ASSERT_TRUE(s.Image());
    EXPECT_EQ(s.Image()->width, frmPartitionPicture::kMaxPicturePixels);
    EXPECT_EQ(s.Image()->height, frmPartitionPicture::kMaxPicturePixels * 3 / 4);
    // Its far corner is still a point the outline can keep.
    s.hbar->SetValue(s.hbar->maximum);
    s.vbar->SetValue(s.vbar->maximum);
    const int x = s.Image()->width - 1;
    s.AddPoint(x * 15.0, 0);
    EXPECT_EQ(s.OutlinePixels().back().x, x);
}

TEST_F(WizardTest, GoingBackToStage1AndForwardAgainClearsTheOutline) {
    ToStage2();
    OutlineTheFace();
    ASSERT_EQ(wizard->stage2().PointCount(), 5);
    Press(wizard->stage2(), 1);
    EXPECT_FALSE(wizard->stage2().Visible());
    EXPECT_TRUE(wizard->stage1().Visible());
    EXPECT_TRUE(wizard->stage1().Enabled());
    Press(wizard->stage1(), 3);
    EXPECT_TRUE(wizard->stage2().Visible());
    EXPECT_EQ(wizard->stage2().PointCount(), 0);
    EXPECT_TRUE(wizard->stage2().Image());
}

TEST_F(WizardTest, NextStageWantsThreePointsAroundAnArea) {
    ToStage2();
    frmPartitionPicture& s = wizard->stage2();
    Click(10, 10);
    Click(50, 10);
    Press(s, 3);
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(s.instruction->text, frmPartitionPicture::kNeedThreePoints);
    Click(90, 10);  // three points on one line enclose nothing either
    Press(s, 3);
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(fs::exists(Person("face.bmp")));
    Click(50, 60);
    EXPECT_EQ(s.instruction->text, frmPartitionPicture::kInstruction);
    Press(s, 3);
    EXPECT_FALSE(s.Visible());
    EXPECT_TRUE(wizard->stage3().Visible());
}

TEST_F(WizardTest, TheWholeWayMakesTheFaceAndTheFigure) {
    ToStage2();
    OutlineTheFace();
    Press(wizard->stage2(), 3);
    const auto face = LoadPictureFile(Person("face.bmp"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width, 32);
    EXPECT_EQ(face->height, 32);
    EXPECT_EQ(face->At(0, 31) & 0xFFFFFF, kTransparentColour);  // outside the outline
    for (size_t i = 0; i < face->pixels.size(); ++i) {
        ASSERT_EQ(face->pixels[i] | 0xFF000000u, wizard->stage2().Face().pixels[i]) << i;
    }

    frmEditDoctorCursor& edit = wizard->stage3();
    ASSERT_TRUE(edit.Visible());
    EXPECT_EQ(edit.HeadX(), 0);
    Press(edit, 15);
    Press(edit, 15);
    Press(edit, 17);
    Press(edit, 13);
    Press(edit, 5);
    Press(edit, 5);
    EXPECT_EQ(edit.HeadX(), 1);
    EXPECT_EQ(edit.HeadY(), -1);
    // Back to stage 2 clears the outline; forward again starts the head at (0, 0).
    Press(edit, 1);
    EXPECT_TRUE(wizard->stage2().Visible());
    EXPECT_EQ(wizard->stage2().PointCount(), 0);
    OutlineTheFace();
    Press(wizard->stage2(), 3);
    EXPECT_EQ(edit.HeadX(), 0);
    Press(edit, 17);
    Press(edit, 17);
    Press(edit, 3);
    EXPECT_FALSE(edit.Visible());
    EXPECT_TRUE(wizard->stage4().Visible());
    const auto figure = LoadPictureFile(Person("doctor.bmp"));
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->width, 64);
    EXPECT_EQ(figure->height, 128);
    for (size_t i = 0; i < figure->pixels.size(); ++i) {
        ASSERT_EQ(figure->pixels[i] | 0xFF000000u, edit.Figure().pixels[i]) << i;
    }
    EXPECT_TRUE(test::MatchesGolden(edit.Figure(), PersonalizeFixture("figure_golden.png")));
    EXPECT_EQ(turnedOn, 0);
}

TEST_F(WizardTest, Stage4SwitchesTheFigureOnWhicheverWayItIsLeft) {
    for (int button : {1, 7}) {  // Done, and the close button
        turnedOn = 0;
        promptShown = 0;
        ToStage2();
        OutlineTheFace();
        Press(wizard->stage2(), 3);
        Press(wizard->stage3(), 3);
        ASSERT_TRUE(wizard->stage4().Visible());
        Press(wizard->stage4(), button);
        EXPECT_EQ(turnedOn, 1) << button;
        EXPECT_EQ(promptShown, 1) << button;
        EXPECT_FALSE(wizard->Active());
    }
    // Closing stage 3 ends the wizard without a figure and without switching it on.
    ToStage2();
    OutlineTheFace();
    fs::remove(Person("doctor.bmp"));
    Press(wizard->stage2(), 3);
    Press(wizard->stage3(), 11);
    EXPECT_FALSE(wizard->Active());
    EXPECT_FALSE(wizard->stage3().Enabled());
    EXPECT_FALSE(fs::exists(Person("doctor.bmp")));
    EXPECT_EQ(turnedOn, 1);
}

TEST_F(WizardTest, EveryStageCloseReturnsToThePrompt) {
    wizard->Start();
    Press(wizard->stage1(), 1);  // Previous Stage of stage 1 is the prompt too
    EXPECT_EQ(promptShown, 1);
    EXPECT_TRUE(wizard->stage1().Enabled());
    wizard->Start();
    Press(wizard->stage1(), 11);
    EXPECT_EQ(promptShown, 2);
    EXPECT_FALSE(wizard->stage1().Enabled());
    ToStage2();
    Press(wizard->stage2(), 11);
    EXPECT_EQ(promptShown, 3);
    EXPECT_FALSE(wizard->Active());
    // The window closed by the desktop ends a stage as its close button does.
    ToStage2();
    wizard->stage2().Unload();
    EXPECT_EQ(promptShown, 4);
    EXPECT_FALSE(wizard->Active());
}

}  // namespace
}  // namespace zg
