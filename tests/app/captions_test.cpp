// The guide's spoken lines as a child meets them: the line shows as a caption while it is
// spoken, the family's setting hides it, and a click on the guide says the last line again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/game_walk.h"
#include "app/spoken_captions.h"

namespace zg {
namespace {

using Action = test::RecordedAction;

// The first planet button of the hall opens puzzle 1, whose guide explains the comet as it opens.
const std::vector<Action> kToPuzzle1 = {
    {"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}, {"mm", 1, 265, 205}, {"mc", 1, 265, 205}};

class CaptionsTest : public test::GameWalk {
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
    static std::vector<Action> Then(std::vector<Action> walk, std::initializer_list<Action> more) {
        walk.insert(walk.end(), more);
        return walk;
    }
};

TEST(LineFiles, ASoundsWordsAreTheFirstLineOfTheLineFileBesideIt) {
    EXPECT_EQ(LineFileOf("C:\\game\\Info\\doctor\\speech\\introcomet.wav"),
              "C:\\game\\Info\\doctor\\speech\\introcomet.wma.say");
    EXPECT_EQ(LineFileOf("\\Info\\v1.0\\speech\\hello.WMA"), "\\Info\\v1.0\\speech\\hello.wma.say");
    const std::string folder = ::testing::TempDir() + "zg_line_files";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/hello.wma.say") << "  Hi there!  \nvoice en\n";
    EXPECT_EQ(SpokenWords(folder + "/hello.wav"), "Hi there!");
    EXPECT_EQ(SpokenWords(folder + "/silent.wav"), "") << "a sound without a line file has no caption";
    std::filesystem::remove_all(folder);
}

TEST_F(CaptionsTest, TheGuidesLineShowsWhileSpokenUnlessTheFamilyTurnedCaptionsOff) {
    Captions(true);
    ASSERT_EQ(Play(Then(kToPuzzle1, {{"mm", 10, 600, 300}})), 0) << output;
    EXPECT_TRUE(CaptionShown()) << "a second into the guide's explanation";

    Captions(false);
    ASSERT_EQ(Play(Then(kToPuzzle1, {{"mm", 10, 600, 300}})), 0) << output;
    EXPECT_FALSE(CaptionShown());
}

TEST_F(CaptionsTest, AClickOnTheGuideSaysTheLastLineAgainWithItsCaption) {
    Captions(true);
    // Long after the explanation ended, nothing is shown; a click on the guide brings it back.
    ASSERT_EQ(Play(Then(kToPuzzle1, {{"mm", 200, 600, 300}})), 0) << output;
    EXPECT_FALSE(CaptionShown());
    ASSERT_EQ(Play(Then(kToPuzzle1, {{"mm", 200, 90, 470}, {"mc", 1, 90, 470}, {"mm", 10, 600, 300}})), 0)
        << output;
    EXPECT_TRUE(CaptionShown());
}

}  // namespace
}  // namespace zg
