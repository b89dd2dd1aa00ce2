// The campaign on the built content pack: every puzzle screen of the screen list has a solution
// file of pointer actions that wins it when played by the runner, no puzzle is won as loaded,
// and the solver finds a puzzle's winning placements and writes one as a playable action file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace zg::test {
namespace {

namespace fs = std::filesystem;

class CampaignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(ZG_GAME_DIR)) << "build the content first: content/build";
        // The runs write the event log into the game folder: play on a copy.
        game = fs::temp_directory_path() / ("zg_campaign_" + std::to_string(::getpid()));
        fs::remove_all(game);
        fs::copy(ZG_GAME_DIR, game, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(game); }

    // The puzzle screens of the screen list, in list order.
    std::vector<std::string> PuzzleScreens() const {
        std::vector<std::string> names;
        std::ifstream in(game / "Info" / "screens.txt");
        const std::regex puzzle(R"(\\puzzle(\d+)\.txt\s*$)", std::regex::icase);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, puzzle)) names.push_back("puzzle" + m[1].str());
        }
        return names;
    }
    std::string Run(const std::string& args) {
        std::string errors;
        const ProgramRun run =
            RunZindlesGeniusApart("--data " + game.string() + " " + args, game / "err.txt", errors);
        EXPECT_EQ(run.exitCode, 0) << args << "\n" << errors;
        return run.output;
    }
    static bool Won(const std::string& output, const std::string& screen) {
        return output.find("parent " + screen + " toobj_doctor_runstate_goodjob") != std::string::npos ||
               output.find("parent " + screen + " toobj_doctor_runstate_classictutorial2") !=
                   std::string::npos;
    }

    fs::path game;
};

TEST_F(CampaignTest, TheScreenListHoldsFortyPuzzles) {
    EXPECT_GE(PuzzleScreens().size(), 40u);
}

// One puzzle a test, so that each run of the game stays well inside a test's time limit and the
// puzzles are played side by side.
class CampaignPuzzleTest : public CampaignTest, public ::testing::WithParamInterface<int> {};

TEST_P(CampaignPuzzleTest, TheSolutionFileWinsThePuzzleAndThePuzzleIsNotWonAsLoaded) {
    const std::string screen = "puzzle" + std::to_string(GetParam());
    const std::vector<std::string> screens = PuzzleScreens();
    ASSERT_NE(std::find(screens.begin(), screens.end(), screen), screens.end()) << screen;
    const fs::path solution = fs::path(ZG_CONTENT_SOURCE) / "solutions" / (screen + ".actions");
    ASSERT_TRUE(fs::is_regular_file(solution)) << solution;
    // Pointer actions only: what a child's hands can do.
    std::ifstream in(solution);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string action;
        if (!(words >> action) || action[0] == '#') continue;
        EXPECT_TRUE(action == "move" || action == "click" || action == "wait" || action == "run") << line;
    }
    EXPECT_TRUE(Won(Run("--simulate " + screen + " --actions " + solution.string()), screen));
    // As loaded, GO alone flies no winning path.
    EXPECT_FALSE(Won(Run("--simulate " + screen), screen));
}

INSTANTIATE_TEST_SUITE_P(EveryPuzzle, CampaignPuzzleTest, ::testing::Range(1, 41),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "puzzle" + std::to_string(info.param);
                         });

TEST_F(CampaignTest, TheSolverCountsTheWinningPlacementsAndWritesOneAsAPlayableActionFile) {
    // The seventh puzzle (a planet to place): one movable planet, 86 free cells and its own,
    // four launch directions: only the planet's one cell with the comet falling down wins. The
    // gravity ring joins the planet's menu only at the puzzle that brings it, so its switch is
    // not tried (it doubled the count).
    const std::string output = Run("--solve puzzle7");
    std::istringstream lines(output);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, "solve puzzle7 1 348");
    std::ofstream(game / "found.actions") << lines.rdbuf();
    const std::string played = Run("--simulate puzzle7 --actions " + (game / "found.actions").string());
    EXPECT_TRUE(Won(played, "puzzle7")) << played;
}

}  // namespace
}  // namespace zg::test
