// --play-movie: the program the desktop launcher of a thought experiment runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "capture/movie_file.h"
#include "capture/movie_frame.h"
#include "platform/sdl/sdl_picture.h"
#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and removes it afterwards.
class PlayMovieTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name holds a blank, so the paths passed to the program need their quotes; the
        // process id keeps runs at the same time apart.
        out = fs::temp_directory_path() / ("zg_play movie " + std::to_string(::getpid()));
        fs::remove_all(out);
        fs::create_directories(out);
    }
    void TearDown() override { fs::remove_all(out); }

    // Writes one 800 by 600 frame of a single colour for each value given. It returns void because
    // ASSERT_TRUE leaves the function with a bare return.
    void WriteMovie(const fs::path& file, std::initializer_list<uint32_t> colours) {
        MovieWriter writer;
        ASSERT_TRUE(writer.Begin(800, 600, 1)) << writer.Error();
        for (uint32_t c : colours) {
            Picture p;
            p.width = 800;
            p.height = 600;
            p.pixels.assign(800 * 600, c);
            ASSERT_TRUE(writer.AddFrame(ComposeMovieFrame(p)));
        }
        ASSERT_TRUE(writer.Finish(file)) << writer.Error();
    }
    static std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path out;
};

TEST_F(PlayMovieTest, HeadlessItWritesTheMoviesFirstFrame) {
    const fs::path movie = out / "thought experiment.mp4";
    // Blue first, then yellow: a screenshot of the second frame would fail the check in the
    // middle.
    WriteMovie(movie, {0xFF2040C0u, 0xFFFFFF00u});
    const fs::path shot = out / "first.png";
    const auto run =
        test::RunZindlesGenius("--play-movie " + Quoted(movie) + " --headless --screenshot " + Quoted(shot));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto picture = SdlPictureDecoder().Decode(shot);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 800);
    ASSERT_EQ(picture->height, 600);
    // Compares blue, green and red but not alpha, and lets each differ by up to 12, since encoding
    // a movie can shift colours: a blue of 0xC0 (192) passes from 180 to 204.
    auto near = [](uint32_t argb, uint32_t want) {
        for (int shift = 0; shift <= 16; shift += 8) {
            if (std::abs(static_cast<int>((argb >> shift) & 0xFF) -
                         static_cast<int>((want >> shift) & 0xFF)) > 12)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(near(picture->At(400, 300), 0x2040C0)) << std::hex << picture->At(400, 300);
    // Neither colour given is white, so the white corner comes from how the movie frame is
    // composed.
    EXPECT_TRUE(near(picture->At(0, 0), 0xFFFFFF)) << std::hex << picture->At(0, 0);
}

TEST_F(PlayMovieTest, AMovieThatIsNotThereEndsWithAReason) {
    // The folder exists and only the file is missing; the output has to name it.
    const auto run = test::RunZindlesGenius("--play-movie " + Quoted(out / "gone.mp4") + " --headless");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("gone.mp4"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace zg
