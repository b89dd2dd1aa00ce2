// The content preview driven by recorded pointer actions: an object with regions, a script and a
// sound, inside a room, as a content author would try it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_picture.h"
#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

using Action = test::RecordedAction;

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("zg_view_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        game = dir / "game";
        fs::copy(std::string(ZG_FIXTURES) + "/view", game, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the recording, runs the preview of the room headless, returns what it printed.
    std::string Replay(const std::vector<Action>& actions) {
        test::WriteRecording(dir / "rec.txt", actions);
        const auto run = test::RunZindlesGenius(
            "--data " + game.string() + " --headless --view Info/room/room.txt --replay " +
                (dir / "rec.txt").string() + " --screenshot " + (dir / "shot.png").string() + "",
            false);
        const std::string& out = run.output;
        EXPECT_EQ(run.exitCode, 0) << out;
        shot = SdlPictureDecoder().Decode(dir / "shot.png");
        return out;
    }
    uint32_t Rgb(int x, int y) const { return shot->At(x, y) & 0xFFFFFF; }

    fs::path dir, game;
    std::shared_ptr<Picture> shot;
};

// The lamp stands at (300, 250) in the room: its left region covers x 300..349, its right one
// 350..394, and the last five columns are transparent.
TEST_F(ViewTest, ClicksReachRegionsAndScriptsAndMessagesClimbOut) {
    const std::string out = Replay({{"mm", 1, 310, 260},    // over the left region: the script ignores it
                                    {"mc", 1, 310, 260},    // left click: a message to the screen
                                    {"mc", 1, 397, 260},    // the transparent strip: on the lamp, no region
                                    {"mc", 1, 200, 100},    // beside the lamp
                                    {"mc", 1, 360, 260}});  // right click: the lit state and a message
    EXPECT_EQ(out, "message toscreen_main_lamp_left\nmessage lamp_lit_right\n");
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(320, 270), 0xFADC28u);  // lit: the left half yellow
    EXPECT_EQ(Rgb(370, 270), 0xFA8C28u);  // and the right half orange
    EXPECT_EQ(Rgb(397, 270), 0x000000u);  // the keyed strip shows the black behind
}

// A file given to --replay that is no recording (a picture, a saved game) is said to be one and
// the run ends with status 2, in the preview and in the game; so does a recording that is missing.
TEST_F(ViewTest, ReplayingAFileThatIsNoRecordingSaysSoAndEnds) {
    {
        std::ofstream(dir / "picture.png", std::ios::binary) << "\x89PNG\r\n\x1a\n"
                                                             << std::string(200, '\x01');
        std::ofstream(dir / "userdata.txt") << "begin\nscreen introscreen\nend\n";
    }
    struct Row {
        const char* file;
        const char* said;
    };
    for (const char* view : {"--view Info/room/room.txt ", ""}) {
        for (const Row row :
             {Row{"picture.png", "is not a recording"}, Row{"userdata.txt", "is not a recording"},
              Row{"missing.txt", "does not exist"}}) {
            const auto run = test::RunZindlesGenius("--data " + game.string() + " --headless " + view +
                                                    "--replay " + (dir / row.file).string());
            EXPECT_EQ(run.exitCode, 2) << view << row.file << "\n" << run.output;
            EXPECT_NE(run.output.find(std::string(row.file) + " " + row.said), std::string::npos)
                << view << row.file << "\n"
                << run.output;
        }
    }
}

TEST_F(ViewTest, TheLitStateEndsWithItsSound) {
    // The hum lasts 0.32 s; a second later the lamp is back in its remembered state.
    const std::string out = Replay({{"mc", 1, 360, 260}, {"mm", 10, 700, 500}});
    EXPECT_EQ(out, "message lamp_lit_right\n");
    ASSERT_TRUE(shot);
    EXPECT_EQ(Rgb(320, 270), 0x787878u);  // off: grey
    EXPECT_EQ(Rgb(370, 270), 0x283CA0u);  // and blue
}

}  // namespace
}  // namespace zg
