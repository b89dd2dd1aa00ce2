// The puzzle runner on a copy of the content pack, played with the pointer only, as a child
// plays the second puzzle: the two planets in the comet's way are taken off their cells with their
// pie menus (the first follows the pointer) and put down away from its path, GO starts the run,
// the guide cheers, and the reward question the board then shows joins the planet menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlanetMenu = "Info/GlobalReferences/PieMenus/planetmenu/piemenuchildren.txt";
constexpr const char* kQuestion =
    "\\Info\\GlobalReferences\\RewardQuestions\\questioncometice\\questioncometiceitem.txt";

// The second puzzle's board starts at (182, 85) with cells 48 pixels square; two planets stand in
// the comet's way in column 6, rows 2 and 4, and each opens its menu with the move item 75 below
// its middle.
constexpr const char* kActions = R"(# The first planet off its cell with its pie menu ...
click 494 205
wait 2
click 494 280
wait 1
move 450 300
wait 1
pieces puzzle2
# ... and down on a cell far from the comet's way.
move 254 349
wait 1
click 254 349
wait 1
pieces puzzle2
# The second planet into the bottom right corner.
click 494 301
wait 2
click 494 376
wait 1
click 590 493
wait 1
click 739 245   # GO
run
wait 2
click 494 445   # the reward question, where the goal was
wait 10
)";

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == line) return i;
    }
    return lines.size();
}

TEST(RunnerPlayTest, APlanetMovedWithItsMenuWinsAndItsQuestionJoinsTheMenu) {
    const fs::path game = fs::temp_directory_path() / ("zg_runner_play_" + std::to_string(::getpid()));
    fs::remove_all(game);
    ASSERT_TRUE(fs::is_directory(ZG_GAME_DIR)) << "build the content first: content/build";
    fs::copy(ZG_GAME_DIR, game, fs::copy_options::recursive);
    const std::vector<std::string> menuBefore = LinesOf(ReadFile(game / kPlanetMenu));
    ASSERT_EQ(IndexOf(menuBefore, kQuestion), menuBefore.size());
    std::ofstream(game / "solve.txt", std::ios::binary) << kActions;

    std::string errors;
    const test::ProgramRun run = test::RunZindlesGeniusApart(
        "--data " + game.string() + " --simulate puzzle2 --actions " + (game / "solve.txt").string(),
        game / "stderr.txt", errors);
    ASSERT_EQ(run.exitCode, 0) << errors;
    const std::vector<std::string> lines = LinesOf(run.output);

    // The first planet followed the pointer, hanging by its middle, and went down where it was dropped.
    const size_t away = IndexOf(lines, "piece puzzle2 planet0 planet 426 276");
    ASSERT_LT(away, lines.size()) << run.output;
    const size_t back = IndexOf(lines, "piece puzzle2 planet0 planet 230 325", away);
    ASSERT_LT(back, lines.size()) << run.output;
    EXPECT_LT(IndexOf(lines, "parent puzzle2 selectitem"), away);

    // GO starts the run; the comet reaches the goal along the hidden board's path: the second
    // puzzle's own win reaction, then the reward question's sequence after the click on it.
    const size_t start = IndexOf(lines, "parent puzzle2 toobj_doctor_changestate_pondering", back);
    const size_t won = IndexOf(lines, "parent puzzle2 toobj_doctor_runstate_classictutorial2", start);
    const size_t end = IndexOf(lines, "end puzzle2 30", won);
    ASSERT_LT(end, lines.size()) << run.output;
    EXPECT_LT(start, won);
    EXPECT_EQ(IndexOf(lines, "parent puzzle2 toobj_doctor_runstate_followredpath"), lines.size());
    EXPECT_LT(IndexOf(lines, "parent puzzle2 toobj_doctor_enqueuestate_AddToplanet", end), lines.size());
    EXPECT_LT(IndexOf(lines, "parent puzzle2 toobj_doctor_enqueuestate_questioncometice", end), lines.size());

    // The question's item is appended to the live planet menu once, after what was there.
    std::vector<std::string> menuAfter = LinesOf(ReadFile(game / kPlanetMenu));
    ASSERT_EQ(menuAfter.size(), menuBefore.size() + 1);
    EXPECT_EQ(menuAfter.back(), kQuestion);
    menuAfter.pop_back();
    EXPECT_EQ(menuAfter, menuBefore);
    // The runner leaves no saved game behind.
    EXPECT_FALSE(fs::exists(game / "userdata.txt"));
    fs::remove_all(game);
}

}  // namespace
}  // namespace zg
