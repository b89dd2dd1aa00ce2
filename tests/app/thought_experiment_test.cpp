// A thought experiment played the way a child would: the comet's pie menu, its thought-cloud
// item, the recorded run, and the launcher it leaves on the desktop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "capture/movie_file.h"
#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

TEST(ThoughtExperimentTest, TheCometMenusItemRecordsTheRunIntoAMovieWithALauncherOnTheDesktop) {
    const fs::path root = fs::temp_directory_path() / ("zg_thought_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path game = root / "game";
    const fs::path desktop = root / "Desk top";
    ASSERT_TRUE(fs::is_directory(ZG_GAME_DIR)) << "build the content first: content/build";
    fs::copy(ZG_GAME_DIR, game, fs::copy_options::recursive);

    // Play, the first planet button of the hall, a click on the comet (its menu opens) and one
    // on the thought cloud; the run then plays on its own and ends in about ten seconds.
    test::WriteRecording(game / "walk.txt", {{"mm", 2, 400, 500},
                                             {"mc", 1, 400, 500},
                                             {"mm", 10, 300, 300},
                                             {"mm", 1, 265, 205},
                                             {"mc", 1, 265, 205},
                                             {"mm", 20, 398, 109},
                                             {"mc", 1, 398, 109},
                                             {"mm", 10, 282, 208},
                                             {"mc", 1, 282, 208},
                                             {"mm", 110, 400, 560}});
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    const auto run = test::RunZindlesGenius("--data " + game.string() + " --headless --replay walk.txt");
    unsetenv("XDG_DESKTOP_DIR");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The grown-up is asked first and told where the movie went.
    EXPECT_NE(run.output.find("Make a movie of this run for your desktop? -> Yes"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("The movie of this run is on your desktop: ThoughtExperiment1.desktop"),
              std::string::npos)
        << run.output;

    // The captures are gone once the movie is made: they take some 15 MB a second.
    int captures = 0;
    for (const auto& entry : fs::directory_iterator(game / "Info" / "Screencapture")) {
        captures += entry.path().extension() == ".bmp";
    }
    EXPECT_EQ(captures, 0);

    const fs::path launcher = desktop / "ThoughtExperiment1.desktop";
    ASSERT_TRUE(fs::exists(launcher));
    EXPECT_NE(fs::status(launcher).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::ifstream in(launcher);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const fs::path movie = game / "Info" / "ThoughtExperiments" / "ThoughtExperiment1.mp4";
    EXPECT_NE(text.find("--play-movie \"" + movie.string() + "\""), std::string::npos) << text;

    // One frame a capture, ten captures a second while the comet flies; the frames are the
    // screen as drawn: the puzzle, not an empty frame.
    MovieReader reader;
    ASSERT_TRUE(reader.Open(movie)) << reader.Error();
    int frames = 0;
    while (const auto frame = reader.NextFrame()) {
        if (frames++ == 0) {
            EXPECT_NE(frame->At(frame->width / 2, frame->height / 2) & 0xFFFFFF, 0u);
        }
    }
    EXPECT_GT(frames, 20);
    fs::remove_all(root);
}

}  // namespace
}  // namespace zg
