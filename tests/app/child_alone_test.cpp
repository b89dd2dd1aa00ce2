// A child alone with the game, played headless as a five-year-old plays it: a win counts when it
// happens, whatever the child clicks next; Back always acts at once, also while the guide
// speaks, and no screen changes by itself; the break reminder is read aloud; a piece carried
// off the board goes back; the settings door's lock note is not kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/campaign_walk.h"
#include "app/spoken_captions.h"

namespace zg {
namespace {

class ChildAloneTest : public test::CampaignWalk {
  protected:
    void Captions(bool on) {
        std::ofstream(game / "settings.txt") << "captions " << (on ? "true" : "false") << "\n";
    }
    // The caption box's night blue along its lowest rows, right of the guide.
    bool CaptionShown() const {
        int blue = 0, all = 0;
        for (int x = 300; x < 680; x += 4, ++all) {
            const uint32_t p = At(x, SpokenCaptions::kBottom - 6);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r < 0x50 && g < 0x40 && b > 0x40 && b < 0xA0) ++blue;
        }
        return blue * 10 > all * 9;
    }
    // The hall is on the screen (its orange Tip button, where a puzzle shows the moon) with its
    // second planet open: coloured low on the left of the planet, clear of the number and the
    // lock, where a locked planet is grey.
    bool HallShown() const {
        const uint32_t tip = At(750, 60);
        return (tip >> 16) > 0xE0 && ((tip >> 8) & 0xFF) > 0x80 && ((tip >> 8) & 0xFF) < 0xC0 &&
               (tip & 0xFF) < 0x60;
    }
    bool HallShowsPuzzle2Open() const {
        const auto [x, y] = Centre("galaxyhall", "puzzle2");
        const uint32_t p = At(x - 20, y + 20);
        const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return HallShown() && std::max({r, g, b}) - std::min({r, g, b}) > 0x40;
    }
    // The first puzzle solved by the child's pointer, from the intro.
    std::vector<Action> SolvePuzzle1() const {
        std::vector<Action> walk = IntoTheHall();
        Click(walk, Centre("galaxyhall", "puzzle1"), 20);
        Append(walk, Solution("puzzle1"));
        return walk;
    }
};

TEST_F(ChildAloneTest, AWinCountsAtOnceWithoutTheCardAndBackPressedRightAfterTheCheer) {
    std::vector<Action> walk = SolvePuzzle1();
    Click(walk, kBack, 20);
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_FALSE(PlayButtonShown()) << "one Back leads to the hall, not the title";
    EXPECT_TRUE(HallShowsPuzzle2Open())
        << std::hex
        << At(Centre("galaxyhall", "puzzle2").first - 20, Centre("galaxyhall", "puzzle2").second + 20);
    EXPECT_EQ(SavedStates("puzzle1"), std::vector<std::string>{"finished"});
    EXPECT_EQ(SavedStates("puzzle2"), std::vector<std::string>{"default"});
    // The card was never taken: its question stays out of the planet's menu.
    EXPECT_EQ(Read("Info/GlobalReferences/PieMenus/planetmenu/piemenuchildren.txt").find("question"),
              std::string::npos);
}

TEST_F(ChildAloneTest, BackDuringTheRewardTalkActsAtOnceAndTheTalkNeverChangesTheScreen) {
    // Two seconds into the guide's talk after the card, Back: the hall at once.
    std::vector<Action> walk = SolvePuzzle1();
    Click(walk, kCard1, 20);
    Click(walk, kBack, 10);
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_TRUE(HallShowsPuzzle2Open()) << "Back during the talk leaves the puzzle at once";
    EXPECT_NE(Read("Info/GlobalReferences/PieMenus/planetmenu/piemenuchildren.txt").find("question"),
              std::string::npos)
        << "the card taken joins its menu";

    // Left alone after the card, the child is still on the puzzle thirty seconds later: the
    // end of the talk changes no screen (a child's next Back would leave the hall instead).
    walk = SolvePuzzle1();
    Click(walk, kCard1, 300);
    Fresh();
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_FALSE(HallShown());
    EXPECT_FALSE(PlayButtonShown());
}

TEST_F(ChildAloneTest, TheBreakReminderIsReadAloudWithItsCaption) {
    Captions(true);
    std::vector<Action> walk = IntoTheHall();
    walk.push_back({"mm", 100, 300, 300});  // the hall's own words have ended
    Click(walk, {660, 50}, 15);             // the Tip button
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_TRUE(CaptionShown()) << "the guide reads the break card";
}

TEST_F(ChildAloneTest, APieceCarriedOffTheBoardGoesBackWhereItWas) {
    // The first puzzle's planet, "move" from its menu, carried over the top-left cell and on
    // past the board's right edge, where the click falls.
    std::vector<Action> walk = IntoTheHall();
    Click(walk, Centre("galaxyhall", "puzzle1"), 20);
    ASSERT_EQ(Play(walk), 0) << output;
    const uint32_t empty = At(206, 109);
    const uint32_t planet = At(398, 253);
    Click(walk, {398, 253}, 10);
    Click(walk, {398, 328}, 10);
    walk.push_back({"mm", 2, 206, 109});
    walk.push_back({"mm", 2, 790, 590});
    walk.push_back({"mc", 1, 790, 590});
    walk.push_back({"mm", 10, 300, 560});
    ASSERT_EQ(Play(walk), 0) << output;
    EXPECT_EQ(At(398, 253), planet) << std::hex << At(398, 253) << " " << planet;
    EXPECT_EQ(At(206, 109), empty) << std::hex << At(206, 109) << " " << empty;
}

TEST_F(ChildAloneTest, TheLockNoteIsGoneOnceTheLockIsOffAndIsNeverSaved) {
    std::ofstream(game / "settings.txt") << "captions false\nparentlock true\n";
    const std::vector<Action> press = {{"mm", 2, 640, 540}, {"mc", 1, 640, 540}, {"mm", 10, 300, 300}};
    ASSERT_EQ(Play(press), 0) << output;
    const uint32_t note = At(700, 330);
    ASSERT_EQ(Play({{"mm", 2, 300, 300}}), 0) << output;
    const uint32_t shut = At(700, 330);
    ASSERT_NE(note, shut) << "the note shows over the door while the lock is on";

    // The game ends while the note shows; the lock is switched off; the game starts again.
    ASSERT_EQ(Play(press), 0) << output;
    EXPECT_EQ(Read("userdata.txt").find("settings\r\nlocked"), std::string::npos);
    std::ofstream(game / "settings.txt") << "captions false\nparentlock false\n";
    ASSERT_EQ(Play({{"mm", 10, 300, 300}}), 0) << output;
    EXPECT_EQ(At(700, 330), shut) << std::hex << At(700, 330);
}

}  // namespace
}  // namespace zg
