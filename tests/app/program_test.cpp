// The real program, run headless on the content folder and on small fixture folders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_picture.h"
#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

using RunResult = test::ProgramRun;

RunResult RunGame(const std::string& args) {
    return test::RunZindlesGenius(args);
}

// Binary mode keeps the \r\n that a test below compares, and lets PNG files be compared byte for
// byte. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a scratch folder named after itself with its own copy of the built content, so a
// test may delete content files without harming the others.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        out = fs::temp_directory_path() /
              ("zg_program_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left behind.
        fs::remove_all(out);
        fs::create_directories(out);
        // A copy, so the run marker and the event log land in a folder of the test's own.
        game = out / "game";
        // Checked before the copy, because fs::copy throws on a missing source. A fatal failure
        // here also keeps the test body from running.
        ASSERT_TRUE(fs::is_directory(ZG_GAME_DIR)) << "build the content first: content/build";
        fs::copy(ZG_GAME_DIR, game, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(out); }

    // Runs the game with `extra` and decodes the picture it wrote. The exit code is only expected,
    // as ASSERT cannot be used in a function that returns a value, so callers check the pointer
    // before they read pixels.
    std::shared_ptr<Picture> Shot(const std::string& name, const std::string& extra) {
        const fs::path file = out / name;
        const auto r =
            RunGame("--data " + game.string() + " --headless " + extra + " --screenshot " + file.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return SdlPictureDecoder().Decode(file);
    }

    // `game` lies inside `out`, so removing `out` clears both.
    fs::path out, game;
};

TEST_F(ProgramTest, DrawsTheIntroAndItsAnimationRepeatably) {
    const auto sixty = Shot("a.png", "--frames 60 --seed 5");
    const auto again = Shot("b.png", "--frames 60 --seed 5");
    const auto two = Shot("c.png", "--frames 2 --seed 5");
    ASSERT_TRUE(sixty && again && two);
    ASSERT_EQ(sixty->width, 800);
    ASSERT_EQ(sixty->height, 600);
    // Not blank: many different colours.
    std::set<uint32_t> colours(sixty->pixels.begin(), sixty->pixels.end());
    EXPECT_GT(colours.size(), 500u);
    EXPECT_EQ(ReadText(out / "a.png"), ReadText(out / "b.png"));
    // Same seed, but 2 frames against 60: the pictures must differ, which shows that the animation
    // moves.
    EXPECT_NE(sixty->pixels, two->pixels);
}

TEST_F(ProgramTest, LeavesTheRunMarkerOffAndAnEmptyEventLog) {
    const auto r = RunGame("--data " + game.string() + " --headless --frames 3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadText(game / "GameRunning.txt"), "Off\r\n");
    // Asserted, because file_size throws when the file is missing.
    ASSERT_TRUE(fs::exists(game / "general.txt"));
    EXPECT_EQ(fs::file_size(game / "general.txt"), 0u);
}

TEST_F(ProgramTest, ViewsOneObjectOnItsOwn) {
    const auto view = Shot("v.png", "--frames 5 --view Info/objects/twinklestar/twinklestar.txt");
    ASSERT_TRUE(view);
    // The star alone on black: its own pixels are lit, the rest of the screen is not.
    EXPECT_NE(view->At(48, 50) & 0xFFFFFF, 0u);
    // Opaque black is 0xFF000000, not zero. That is why the star's check above masks the alpha
    // off: unmasked, it would pass on the bare background too.
    EXPECT_EQ(view->At(400, 300), 0xFF000000u);
}

TEST_F(ProgramTest, MissingDataIsReportedNotFatal) {
    fs::remove(game / "Info" / "objects" / "comet" / "comet_frames.txt");
    fs::remove(game / "Info" / "objects" / "twinklestar" / "twinklestar.png");
    const auto r = RunGame("--data " + game.string() + " --headless --frames 3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("comet_frames.txt not found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("twinklestar.png"), std::string::npos) << r.output;
}

TEST(Program, AnswersHelpVersionAndBadOptions) {
    auto r = RunGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
    r = RunGame("--version");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("Zindle's Genius"), std::string::npos);
    r = RunGame("--bogus");
    EXPECT_EQ(r.exitCode, 2);
    r = RunGame("--data /nonexistent/folder --headless --frames 1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("does not exist"), std::string::npos);
}

// The folder exists but is empty, so the exit code is 1, unlike the 2 that a bad option or a
// missing folder gives above.
TEST(Program, NothingToShowEndsWithAnError) {
    const fs::path empty = fs::temp_directory_path() / "zg_program_empty";
    fs::remove_all(empty);
    fs::create_directories(empty);
    const auto r = RunGame("--data " + empty.string() + " --headless --frames 1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("screens.txt not found"), std::string::npos) << r.output;
    fs::remove_all(empty);
}

}  // namespace
}  // namespace zg
