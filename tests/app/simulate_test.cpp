// The headless puzzle runner on a small game: a hidden and a player board running the same
// puzzle, where the comet falls onto a planet, turns right and reaches the goal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace zg::test {
namespace {

namespace fs = std::filesystem;

class SimulateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zg_simulate_" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The board fixture's piece files, with a screen list and a puzzle screen over them.
        fs::copy(fs::path(ZG_FIXTURES) / "puzzle" / "board", root, fs::copy_options::recursive);
        fs::copy(fs::path(ZG_FIXTURES) / "simulate", root,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<std::string> Lines(const std::string& args) {
        const ProgramRun run = RunZindlesGenius("--data " + root.string() + " " + args, false);
        EXPECT_EQ(run.exitCode, 0);
        std::vector<std::string> lines;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) return i;
        }
        return lines.size();
    }

    fs::path root;
};

TEST_F(SimulateTest, PrintsTheRunTickByTickAndItsVerdict) {
    const std::vector<std::string> lines = Lines("--simulate RACE");
    ASSERT_FALSE(lines.empty());
    // The hidden board ran ahead when the screen was turned on, before the player's run.
    const size_t hiddenDone = IndexOf(lines, "parent racehidden toobj_starthidden_changestate_default");
    const size_t firstTick = IndexOf(lines, "tick 1 race Matter0 182 95 0 10");
    ASSERT_LT(hiddenDone, lines.size());
    ASSERT_LT(firstTick, lines.size());
    EXPECT_LT(hiddenDone, firstTick);
    EXPECT_LT(IndexOf(lines, "parent race toobj_doctor_changestate_pondering"), firstTick);

    // Down the first column onto the planet, which sends the comet right along the last row.
    // The sixth step reaches the planet: the comet takes its place, turns, and leaves it by
    // half its width plus one step.
    EXPECT_LT(IndexOf(lines, "tick 5 race Matter0 182 135 0 10"), lines.size());
    EXPECT_LT(IndexOf(lines, "tick 6 race Matter0 216 181 10 0"), lines.size());
    EXPECT_LT(IndexOf(lines, "parent race toobj_doctor_runstate_smileyface"), lines.size());

    // The goal ends the run with the same path as the hidden board's: a win.
    const size_t verdict = IndexOf(lines, "parent race toobj_doctor_runstate_goodjob");
    ASSERT_LT(verdict, lines.size());
    EXPECT_EQ(IndexOf(lines, "parent race toobj_doctor_runstate_followredpath"), lines.size());
    // After the run the comet stands on its cell again, with the launch velocity.
    EXPECT_EQ(lines[lines.size() - 2], "tick 18 race Matter0 182 85 0 10");
    EXPECT_EQ(lines.back(), "end race 18");
    EXPECT_LT(verdict, lines.size() - 1);
}

TEST_F(SimulateTest, TickLimitAndUnknownScreen) {
    const std::vector<std::string> lines = Lines("--simulate race --ticks 3");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "end race 3");
    EXPECT_EQ(IndexOf(lines, "tick 4 race Matter0 182 125 0 10"), lines.size());

    const ProgramRun missing = RunZindlesGenius("--data " + root.string() + " --simulate nosuchscreen");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("nosuchscreen"), std::string::npos);
}

}  // namespace
}  // namespace zg::test
