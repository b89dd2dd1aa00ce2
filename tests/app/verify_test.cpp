// The content checker on the content pack and on copies of it with faults planted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

class VerifyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zg_verify_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        ASSERT_TRUE(fs::is_directory(ZG_GAME_DIR)) << "build the content first: content/build";
        fs::copy(ZG_GAME_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Verify(std::string& out) {
        const auto run = test::RunZindlesGenius("--verify --data " + dir.string());
        out = run.output;
        return run.exitCode;
    }
    void Write(const fs::path& rel, const std::string& text) {
        std::ofstream(dir / rel, std::ios::binary) << text;
    }

    fs::path dir;
};

TEST_F(VerifyTest, TheContentPackHasNoProblems) {
    std::string out;
    EXPECT_EQ(Verify(out), 0) << out;
    EXPECT_NE(out.find("0 problem(s)"), std::string::npos) << out;
}

TEST_F(VerifyTest, ReportsPlantedFaultsWithTheirFiles) {
    // A missing picture, a state that names a sound the object does not have (on a screen
    // object and on a puzzle piece, which a board loads), a progress table with a line too
    // many, a screen list naming a header that is not there, a spoken line without its words.
    fs::remove(dir / "Info" / "objects" / "comet" / "comet.png");
    fs::remove(dir / "Info" / "GlobalReferences" / "doctor" / "speech" / "hello.wma.say");
    Write("Info/GlobalReferences/puzzlepieces/star/star_states.txt",
          "default\nnothing\nidle\nhover\nunused\nunused\nstar\nzingzong\nidle\nhover\nunused\nunused\n");
    Write("Info/objects/twinklestar/twinklestar_states.txt", "default\nchirp\ntwinkle\nnothing\nx\nx\n");
    {
        std::ofstream(dir / "Info" / "TimeToLoad.txt", std::ios::app) << "100\n";
        std::ofstream(dir / "Info" / "screens.txt", std::ios::app)
            << "\\Info\\screens\\nowhere\\nowhere.txt\n";
    }
    std::string out;
    EXPECT_EQ(Verify(out), 1) << out;
    for (const char* expected :
         {"comet.png", "chirp", "zingzong", "TimeToLoad.txt", "nowhere.txt", "hello.wma.say"}) {
        EXPECT_NE(out.find(expected), std::string::npos) << expected << " not reported in:\n" << out;
    }
}

}  // namespace
}  // namespace zg
