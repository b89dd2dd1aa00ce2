// The game played as a family plays it, headless, from recordings: the exit dialog over the hall
// and over a puzzle, the reward card under an open pie menu, the game ended at awkward moments,
// and the way back from the break card. Each case is what a child or a parent did.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/game_walk.h"
#include "support/golden_image.h"

namespace zg {
namespace {

using Action = test::RecordedAction;
using Walk = std::vector<Action>;

Walk Then(Walk walk, std::initializer_list<Action> more) {
    walk.insert(walk.end(), more);
    return walk;
}

const Walk kToHall = {{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}};
// The first planet button of the hall opens puzzle 1.
const Walk kToPuzzle1 = Then(kToHall, {{"mm", 1, 265, 205}, {"mc", 1, 265, 205}, {"mm", 20, 400, 560}});
// GO, then long enough for the comet to reach the goal: the puzzle is solved as it stands, and
// the reward card (a comet) waits on the goal's cell with the critter above it.
const Walk kSolved = Then(kToPuzzle1, {{"mm", 1, 739, 245}, {"mc", 1, 739, 245}, {"mm", 200, 400, 560}});
// The card's middle.
constexpr int kCardX = 362, kCardY = 217;

// Escape and Return as the window delivers them.
constexpr Action kEscape = {"keypress", 5, 27, 0};
constexpr Action kReturn = {"keypress", 5, 13, 0};

class FamilyPlayTest : public test::GameWalk {
  protected:
    // These walks play on a first puzzle that is solved as it stands (three planets turn the
    // comet home), so that the reward sequence is one press of GO away.
    void Prepare() override {
        const std::filesystem::path from = std::filesystem::path(ZG_FIXTURES) / "app" / "family" / "puzzle1";
        for (const char* file : {"puzzle1_layout.txt", "puzzle1hidden.txt"}) {
            std::filesystem::copy_file(from / file, game / "Info" / "screens" / "puzzle1" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // The exit dialog's cream card is on the screen.
    bool DialogShown() const { return Near(At(400, 310), 0xFFF8EC); }
    // The green GO button of a puzzle screen.
    bool OnPuzzle() const { return Near(At(700, 245), 0x3AD070, 30); }
    // The hall's orange Tip button.
    bool InHall() const { return Near(At(745, 45), 0xFFC178, 30); }
    // The reward card's comet, flying across it.
    bool CardShown() const { return Near(At(kCardX - 10, kCardY - 9), 0x7DAAD9, 30); }

    static bool Near(uint32_t rgb, uint32_t want, int tolerance = 16) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int d = static_cast<int>((rgb >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
            if (d > tolerance || d < -tolerance) return false;
        }
        return true;
    }
    std::string Where() const {
        char text[96];
        std::snprintf(text, sizeof text, "dialog %06X, go %06X, tip %06X, card %06X", At(400, 310),
                      At(700, 245), At(745, 45), At(kCardX - 10, kCardY - 9));
        return text;
    }
};

// While the exit dialog is up, only its two buttons answer the pointer: a press beside them
// does nothing under it, whatever lies there; a second Escape closes it as "No" does, and
// Return answers as the inviting button, "No".
TEST_F(FamilyPlayTest, TheExitDialogIsModal) {
    struct Case {
        const char* what;
        Walk walk;
        bool dialog, hall, puzzle;
    };
    const Case cases[] = {
        {"a press beside the buttons, over the first planet",
         Then(kToHall, {kEscape, {"mm", 5, 265, 205}, {"mc", 1, 265, 205}, {"mm", 20, 266, 206}}), true,
         false, false},
        {"a second Escape", Then(kToHall, {kEscape, {"mm", 5, 265, 205}, {"mc", 1, 265, 205}, kEscape}),
         false, true, false},
        {"Return", Then(kToHall, {kEscape, kReturn, {"mm", 10, 300, 300}}), false, true, false},
        // GO under the dialog starts no run: the dialog closed, the board is still at rest, so
        // the press that follows on GO starts it and the game is on the puzzle.
        {"GO under the dialog",
         Then(kToPuzzle1, {kEscape, {"mm", 5, 610, 245}, {"mc", 1, 610, 245}, {"mm", 5, 610, 250}, kEscape}),
         false, false, true},
    };
    for (const Case& c : cases) {
        Fresh();
        ASSERT_EQ(Play(c.walk), 0) << c.what << ": " << output;
        EXPECT_NE(output.find("IntelliTester has finished playing"), std::string::npos) << c.what << output;
        EXPECT_EQ(DialogShown(), c.dialog) << c.what << ": " << Where();
        if (c.hall) {
            EXPECT_TRUE(InHall()) << c.what << ": " << Where();
        }
        if (c.puzzle) {
            EXPECT_TRUE(OnPuzzle()) << c.what << ": " << Where();
        }
    }
}

// The press on GO under the dialog must not have started a run: the guide does not ponder and
// the comet stands where it started.
TEST_F(FamilyPlayTest, GoUnderTheExitDialogStartsNoRun) {
    const Walk atRest = Then(kToPuzzle1, {{"mm", 30, 610, 250}});
    ASSERT_EQ(Play(atRest), 0) << output;
    const auto rest = shot;
    Fresh();
    ASSERT_EQ(Play(Then(kToPuzzle1, {{"exitondemand", 5, 0, 0},
                                     {"mm", 1, 739, 245},
                                     {"mc", 1, 739, 245},
                                     kEscape,
                                     {"mm", 23, 610, 250}})),
              0)
        << output;
    ASSERT_TRUE(rest && shot);
    // The comet's cell and the guide.
    for (const auto& [x, y] : {std::pair{255, 108}, std::pair{90, 450}}) {
        EXPECT_EQ(At(x, y), rest->At(x, y) & 0xFFFFFF) << x << "," << y;
    }
}

// The reward sequence blocks the pointer; the exit dialog still answers it, and "No" closes it.
TEST_F(FamilyPlayTest, TheExitDialogAnswersWhileTheRewardSequenceBlocksThePointer) {
    const Walk walk = Then(kSolved, {{"mm", 1, kCardX, kCardY},
                                     {"mc", 1, kCardX, kCardY},
                                     {"exitondemand", 2, 0, 0},
                                     {"mm", 2, 520, 384},
                                     {"mc", 1, 520, 384},
                                     {"mm", 150, 300, 300}});
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_FALSE(DialogShown()) << Where();
}

// A pie-menu item over the reward card: the press is the item's choice alone. The card stays,
// unplayed, and the board is free: a later press on the card plays it.
TEST_F(FamilyPlayTest, APressOnAMenuItemOverTheRewardCardIsTheItemsAlone) {
    // The comet's menu opens over the card; its right-hand item lies on the card's left half.
    const Walk item = Then(kSolved, {{"mm", 1, 255, 108},
                                     {"mc", 1, 255, 108},
                                     {"mm", 10, 338, 200},
                                     {"mc", 1, 338, 200},
                                     {"mm", 10, 450, 560}});
    ASSERT_EQ(Play(item), 0) << output;
    EXPECT_TRUE(CardShown()) << Where();
    EXPECT_TRUE(OnPuzzle()) << Where();
}

// Ended at an awkward moment, the game starts again as after a clean exit: the intro with the
// guide at rest, no dialog, nothing following the pointer.
TEST_F(FamilyPlayTest, EndingTheGameAtAnAwkwardMomentLeavesNoTraceOnTheNextStart) {
    const Walk clean = Then(kToPuzzle1, {{"mm", 1, 60, 40},
                                         {"mc", 1, 60, 40},
                                         {"exitondemand", 10, 0, 0},
                                         {"mm", 2, 250, 370},
                                         {"mc", 1, 250, 370}});
    ASSERT_EQ(Play(clean), 0) << output;
    ASSERT_EQ(Play({}), 0) << output;
    ASSERT_TRUE(shot);
    const auto afterCleanExit = shot;

    struct Case {
        const char* what;
        Walk walk;
    };
    const Case cases[] = {
        {"during a run", Then(kToPuzzle1, {{"mm", 1, 739, 245}, {"mc", 1, 739, 245}, {"mm", 15, 400, 560}})},
        {"with a menu open",
         Then(kToPuzzle1, {{"mm", 1, 590, 205}, {"mc", 1, 590, 205}, {"mm", 5, 600, 210}})},
        {"a piece following the pointer", Then(kToPuzzle1, {{"mm", 1, 590, 205},
                                                            {"mc", 1, 590, 205},
                                                            {"mm", 5, 628, 268},
                                                            {"mc", 1, 628, 268},
                                                            {"mm", 5, 500, 300}})},
        {"during the reward sequence", Then(kSolved, {{"mm", 1, kCardX, kCardY}, {"mc", 1, kCardX, kCardY}})},
        {"with the exit dialog open", Then(kToHall, {kEscape, {"mm", 5, 300, 300}})},
        {"with the exit dialog open on a puzzle", Then(kToPuzzle1, {kEscape, {"mm", 5, 300, 300}})},
    };
    for (const Case& c : cases) {
        Fresh();
        ASSERT_EQ(Play(c.walk), 0) << c.what << ": " << output;
        ASSERT_EQ(Play({}), 0) << c.what << ": " << output;
        ASSERT_TRUE(shot) << c.what;
        int differing = 0;
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < shot->width; ++x) differing += shot->At(x, y) != afterCleanExit->At(x, y);
        }
        EXPECT_EQ(differing, 0) << c.what;
        EXPECT_TRUE(PlayButtonShown()) << c.what;
        const std::string saved = Read("userdata.txt");
        EXPECT_EQ(saved.find("\r\ndoctor\r\n"), std::string::npos) << c.what;
    }
}

// The Tip button shows a break card whose OK leads back to the hall; the hall's Back then goes
// to the intro, not to the break card again.
TEST_F(FamilyPlayTest, BackFromTheHallGoesToTheIntroAfterTheTip) {
    const Walk walk = Then(kToHall, {{"mm", 1, 700, 60},
                                     {"mc", 1, 700, 60},
                                     {"mm", 20, 470, 520},
                                     {"mc", 1, 470, 520},
                                     {"mm", 10, 60, 40},
                                     {"mc", 1, 60, 40},
                                     {"mm", 10, 300, 300}});
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_TRUE(PlayButtonShown()) << Where();
}

// Each arrow of the comet's menu sits on the side it points to; what belongs to the board stays
// inside its frame: a comet sent right with its trail on leaves the board over the side panel,
// where neither it nor its trail is drawn.
TEST_F(FamilyPlayTest, TheCometMenuAndARunOffTheBoardLookAsTheyShould) {
    const std::string goldens = std::string(ZG_FIXTURES) + "/app/shell/";
    const Walk cometMenu = Then(kToPuzzle1, {{"mm", 1, 255, 108}, {"mc", 1, 255, 108}, {"mm", 10, 420, 560}});
    ASSERT_EQ(Play(cometMenu), 0) << output;
    ASSERT_TRUE(shot);
    EXPECT_TRUE(test::MatchesGolden(*shot, goldens + "puzzle1cometmenu.png"));

    // The trail item (lower left of the comet's menu), then the menu again and the right arrow.
    Fresh();
    const Walk offBoard = Then(kToPuzzle1, {{"mm", 1, 255, 108},
                                            {"mc", 1, 255, 108},
                                            {"mm", 10, 230, 273},
                                            {"mc", 1, 230, 273},
                                            {"mm", 5, 255, 108},
                                            {"mc", 1, 255, 108},
                                            {"mm", 10, 343, 209},
                                            {"mc", 1, 343, 209},
                                            {"mm", 5, 739, 245},
                                            {"mc", 1, 739, 245},
                                            {"mm", 50, 420, 560}});
    ASSERT_EQ(Play(offBoard), 0) << output;
    ASSERT_TRUE(shot);
    EXPECT_TRUE(test::MatchesGolden(*shot, goldens + "puzzle1offboard.png"));
}

}  // namespace
}  // namespace zg
