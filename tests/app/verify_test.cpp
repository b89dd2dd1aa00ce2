// The content checker on the content pack and on copies of it with faults planted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

TEST_F(VerifyTest, AMalformedLineComesFirstWithItsFileAndLine) {
    // The missing picture is found on the first screen; the malformed velocity (line 10 of a
    // puzzle file) is read with a later screen, yet is listed first.
    fs::remove(dir / "Info" / "objects" / "comet" / "comet.png");
    const fs::path layout = dir / "Info" / "screens" / "puzzle12" / "puzzle12_layout.txt";
    std::ifstream in(layout, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const size_t at = text.find("begin\nMatter1\n0\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 14, 1, "ten");
    Write("Info/screens/puzzle12/puzzle12_layout.txt", text);
    std::string out;
    EXPECT_EQ(Verify(out), 1) << out;
    const std::string first = out.substr(0, out.find('\n'));
    EXPECT_NE(first.find("puzzle12_layout.txt:10: \"ten\" is not a number"), std::string::npos) << out;
    EXPECT_NE(out.find("comet.png"), std::string::npos) << out;
}

}  // namespace
}  // namespace zg
