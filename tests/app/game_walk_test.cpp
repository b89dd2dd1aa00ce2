// The game itself, run headless on a copy of the content pack and driven by recorded pointer
// actions: the intro, the Play button to the galaxy hall, the Back button, and what the run
// leaves in the game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_walk.h"
#include "support/golden_image.h"

namespace zg {
namespace {

using Action = test::RecordedAction;

class GameWalkTest : public test::GameWalk {};

const Action kToHall[] = {{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}};

TEST_F(GameWalkTest, PlayLeadsToTheHallAndBackReturns) {
    ASSERT_EQ(Play({}), 0);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(PlayButtonShown());

    ASSERT_EQ(Play({std::begin(kToHall), std::end(kToHall)}), 0);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(PlayButtonShown());

    // The hall's Back button returns to the screen before it.
    std::vector<Action> andBack(std::begin(kToHall), std::end(kToHall));
    andBack.push_back({"mm", 1, 60, 40});
    andBack.push_back({"mc", 1, 60, 40});
    andBack.push_back({"mm", 10, 300, 300});
    ASSERT_EQ(Play(andBack), 0);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(PlayButtonShown());
}

TEST_F(GameWalkTest, AnExitLeavesTheSavedGameHelpFlagsAndRunMarker) {
    ASSERT_EQ(Play({std::begin(kToHall), std::end(kToHall)}), 0);
    EXPECT_EQ(Read("GameRunning.txt"), "Off\r\n");
    EXPECT_EQ(Read("HelpSys.txt"), "False\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");
    const std::string saved = Read("userdata.txt");
    EXPECT_EQ(saved.rfind("begin\r\n", 0), 0u);
    EXPECT_NE(saved.find("\r\ngalaxyhall\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nintroscreen\r\n"), std::string::npos);

    // A second start that never visits the hall loads the saved game and keeps the hall's record.
    ASSERT_EQ(Play({}), 0);
    EXPECT_NE(Read("userdata.txt").find("\r\ngalaxyhall\r\n"), std::string::npos);
    EXPECT_EQ(Read("GameRunning.txt"), "Off\r\n");
}

// The recording format passes any other action type on as a message: "exitondemand" is what the
// Escape key sends. The dialog's Yes button (at 180, 336 on the cursor screen) ends the game;
// No closes the dialog and the game goes on to the end of the recording.
TEST_F(GameWalkTest, TheExitDialogEndsTheGameOnYesOnly) {
    std::vector<Action> ask(std::begin(kToHall), std::end(kToHall));
    ask.push_back({"exitondemand", 5, 0, 0});
    std::vector<Action> yes = ask, no = ask;
    yes.push_back({"mm", 5, 250, 370});
    yes.push_back({"mc", 1, 250, 370});
    yes.push_back({"mm", 30, 300, 300});
    no.push_back({"mm", 5, 490, 370});
    no.push_back({"mc", 1, 490, 370});
    no.push_back({"mm", 30, 300, 300});

    ASSERT_EQ(Play(no), 0);
    EXPECT_NE(output.find("IntelliTester has finished playing"), std::string::npos) << output;

    std::filesystem::remove(game / "userdata.txt");
    ASSERT_EQ(Play(yes), 0);
    EXPECT_EQ(output.find("IntelliTester has finished playing"), std::string::npos) << output;
    EXPECT_EQ(Read("GameRunning.txt"), "Off\r\n");
    EXPECT_NE(Read("userdata.txt").find("\r\ngalaxyhall\r\n"), std::string::npos);
}

// Each screen of the shell and the first puzzle, reached the way a child would, against its
// golden picture. The run
// is seeded and on the virtual clock, so the animations stand where they stood when the golden
// was made. After a change to the art, look at the new pictures and update them on purpose:
// ZG_UPDATE_GOLDEN=1.
TEST_F(GameWalkTest, EveryShellScreenLooksAsItShould) {
    const std::string goldens = std::string(ZG_FIXTURES) + "/app/shell/";
    struct Screen {
        const char* name;
        std::vector<Action> actions;
    };
    const std::vector<Action> hall(std::begin(kToHall), std::end(kToHall));
    auto then = [&](std::vector<Action> walk, std::initializer_list<Action> more) {
        walk.insert(walk.end(), more);
        return walk;
    };
    const Screen screens[] = {
        {"intro", {{"mm", 20, 300, 300}}},
        {"galaxyhall", hall},
        // The door for grown-ups at the intro's foot leads to the settings screen.
        {"settings", {{"mm", 5, 692, 544}, {"mc", 1, 692, 544}, {"mm", 10, 300, 560}}},
        // The Tip button asks for one of the three reminders; with the default seed, this one.
        {"reminder", then(hall, {{"mm", 1, 700, 60}, {"mc", 1, 700, 60}, {"mm", 20, 300, 300}})},
        {"exitdialog", then(hall, {{"exitondemand", 5, 0, 0}, {"mm", 10, 490, 370}})},
        // The first planet button leads to the first puzzle; its GO button starts the run, seen
        // here two seconds in, the comet on its way down.
        {"puzzle1", then(hall, {{"mm", 1, 265, 205}, {"mc", 1, 265, 205}, {"mm", 20, 400, 560}})},
        // A click on a planet opens its pie menu (and chooses none of its items); the move item
        // makes the planet follow the pointer, and a click drops it into the cell below.
        // The first puzzle's planet stands in the comet's way, at (374, 229); its menu holds
        // move (75 below its middle), delete and the fire.
        {"puzzle1menu", then(hall, {{"mm", 1, 265, 205},
                                    {"mc", 1, 265, 205},
                                    {"mm", 20, 398, 253},
                                    {"mc", 2, 398, 253},
                                    {"mm", 10, 398, 258},
                                    {"mm", 10, 399, 258}})},
        {"puzzle1moved", then(hall, {{"mm", 1, 265, 205},
                                     {"mc", 1, 265, 205},
                                     {"mm", 20, 398, 253},
                                     {"mc", 2, 398, 253},
                                     {"mm", 10, 398, 328},
                                     {"mc", 2, 398, 328},
                                     {"mm", 5, 500, 300},
                                     {"mm", 5, 500, 400},
                                     {"mc", 3, 500, 400},
                                     {"mm", 20, 510, 410}})},
        {"puzzle1run", then(hall, {{"mm", 1, 265, 205},
                                   {"mc", 1, 265, 205},
                                   {"mm", 20, 739, 245},
                                   {"mc", 1, 739, 245},
                                   {"mm", 20, 400, 560}})},
    };
    for (const auto& screen : screens) {
        std::filesystem::remove(game / "userdata.txt");
        ASSERT_EQ(Play(screen.actions), 0) << screen.name << ": " << output;
        ASSERT_TRUE(shot) << screen.name;
        EXPECT_TRUE(test::MatchesGolden(*shot, goldens + screen.name + ".png")) << screen.name;
    }
}

}  // namespace
}  // namespace zg
