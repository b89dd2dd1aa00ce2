// The headless puzzle runner on a small game: a hidden and a player board running the same
// puzzle, where the comet falls onto a planet, turns right and reaches the goal. Started by
// itself, and played from action files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
        // A recorded run puts its launcher on the desktop: the test's own.
        ::setenv("XDG_DESKTOP_DIR", (root / "Desktop").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    std::vector<std::string> Lines(const std::string& args, int exitCode = 0) {
        const ProgramRun run =
            RunZindlesGeniusApart("--data " + root.string() + " " + args, root / "stderr.txt", errors);
        EXPECT_EQ(run.exitCode, exitCode) << errors;
        std::vector<std::string> lines;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Plays the actions (one a line) on the race screen.
    std::vector<std::string> Play(const std::string& actions, int exitCode = 0) {
        std::ofstream(root / "actions.txt", std::ios::binary) << actions;
        return Lines("--simulate race --actions " + (root / "actions.txt").string(), exitCode);
    }
    std::string Read(const char* name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
        size_t n = 0;
        for (const auto& line : lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    static size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line) return i;
        }
        return lines.size();
    }

    fs::path root;
    std::string errors;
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
    // The run is cut off, not over: no end line, and a note for the author.
    const std::vector<std::string> lines = Lines("--simulate race --ticks 3");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "tick 3 race Matter0 182 115 0 10");
    EXPECT_EQ(Count(lines, "end "), 0u);
    EXPECT_NE(errors.find("a run still goes on after 3 ticks"), std::string::npos) << errors;

    const ProgramRun missing = RunZindlesGenius("--data " + root.string() + " --simulate nosuchscreen");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("nosuchscreen"), std::string::npos);
}

TEST_F(SimulateTest, AnActionFileStartsNothingByItself) {
    const std::vector<std::string> lines = Play(
        "pieces race\n"
        "send race startpuzzle\n"
        "wait 3   # three ticks of the run\n"
        "pieces RACE\n"
        "run\n"
        "pieces race\n");
    // The hidden board ran ahead when the screen was entered; the player's board waited.
    const std::vector<std::string> first = {"piece race Matter0 Matter1 182 85",
                                            "piece race planet0 planet 182 181",
                                            "piece race goal goal 374 181"};
    const size_t start = IndexOf(lines, first[0]);
    ASSERT_LT(start + 2, lines.size());
    EXPECT_EQ(Count(std::vector<std::string>(lines.begin(), lines.begin() + start), "tick "), 0u);
    EXPECT_EQ(lines[start + 1], first[1]);
    EXPECT_EQ(lines[start + 2], first[2]);

    // Three ticks, then the pieces as they stand; the run is not over yet.
    const size_t third = IndexOf(lines, "tick 3 race Matter0 182 115 0 10");
    ASSERT_LT(third + 1, lines.size());
    EXPECT_EQ(lines[third + 1], "piece race Matter0 Matter1 182 115");
    EXPECT_EQ(IndexOf(lines, "tick 4 race Matter0 182 125 0 10"), third + 4);
    // `run` plays it out to the win, as the board started by itself does.
    const size_t end = IndexOf(lines, "end race 18");
    ASSERT_LT(end, lines.size());
    EXPECT_LT(IndexOf(lines, "parent race toobj_doctor_runstate_goodjob"), end);
    EXPECT_EQ(Count(lines, "end "), 1u);
    EXPECT_EQ(lines.back(), "piece race goal goal 374 181");
    EXPECT_EQ(Count(lines, "piece race Matter0 Matter1 182 85"), 2u);
}

TEST_F(SimulateTest, AFaultyActionFileRunsNothing) {
    const std::vector<std::string> lines = Play("send race startpuzzle\nrun 3\nwait soon\n", 2);
    EXPECT_TRUE(lines.empty());
    const std::string file = (root / "actions.txt").string();
    EXPECT_NE(errors.find(file + ":2: 'run' is written run"), std::string::npos) << errors;
    EXPECT_NE(errors.find(file + ":3: 'soon' is not a number of ticks"), std::string::npos) << errors;

    const std::vector<std::string> missing =
        Lines("--simulate race --actions " + (root / "nosuchfile.txt").string(), 2);
    EXPECT_TRUE(missing.empty());
    EXPECT_NE(errors.find("nosuchfile.txt: the action file cannot be read"), std::string::npos) << errors;
}

TEST_F(SimulateTest, ABoardThatIsNotOnTheScreenStopsThePlayWhereItIsNamed) {
    for (const char* action : {"send racetrack startpuzzle", "pieces racetrack"}) {
        SCOPED_TRACE(action);
        const std::vector<std::string> lines =
            Play(std::string("pieces race\n") + action + "\nsend race startpuzzle\nrun\n", 2);
        EXPECT_EQ(Count(lines, "piece race "), 3u);
        EXPECT_EQ(Count(lines, "tick "), 0u);
        EXPECT_NE(errors.find("actions.txt:2: there is no board named 'racetrack' on the screen 'race'"),
                  std::string::npos)
            << errors;
    }
}

TEST_F(SimulateTest, AScreenActionEntersTheScreenOrStopsThePlayWhereItIsNamed) {
    Play("send race startpuzzle\nwait 2\nscreen RACE\nrun\nscreen nowhere\nwait 1\n", 2);
    EXPECT_EQ(errors.find("actions.txt:3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("actions.txt:5: no screen named 'nowhere' could be shown"), std::string::npos)
        << errors;
}

// The screen saver's run: the run is played with the pointer blocked (a click is ignored) and
// recorded from the frames the runner draws; the end of the run frees the pointer and leaves a
// launcher of the movie on the desktop.
TEST_F(SimulateTest, TheScreenSaverChoiceIsARunWithThePointerBlocked) {
    const std::vector<std::string> lines = Play(
        "send race selecteditem_screensaver\n"
        "click 206 109\n"
        "run\n"
        "click 206 109\n");
    EXPECT_LT(IndexOf(lines, "end race 18"), lines.size());
    EXPECT_LT(IndexOf(lines, "parent race toobj_doctor_runstate_goodjob"), lines.size());
    EXPECT_NE(errors.find("line 2: the click at 206 109 is ignored: the pointer is blocked"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("line 4:"), std::string::npos) << errors;
    // The movie is made, and the captures it was made of are gone.
    EXPECT_TRUE(fs::exists(root / "Info" / "Screencapture" / "thoughtexperiment.mp4"));
    EXPECT_FALSE(fs::exists(root / "Info" / "Screencapture" / "screen0.bmp"));
    EXPECT_TRUE(fs::exists(root / "Desktop" / "ThoughtExperiment1.desktop"));
}

}  // namespace
}  // namespace zg::test
