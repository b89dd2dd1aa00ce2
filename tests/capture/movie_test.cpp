// The pictures of the movie: bitmaps of the captures, the rounded card, the video round trip
// and the player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/bitmap_file.h"
#include "capture/movie_file.h"
#include "capture/movie_frame.h"
#include "capture/movie_player.h"
#include "capture_fixture.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

Picture Filled(int w, int h, uint32_t argb) {
    Picture p;
    p.width = w;
    p.height = h;
    // The cast comes before the multiplication, so the pixel count is computed as size_t and not
    // as int.
    p.pixels.assign(static_cast<size_t>(w) * h, argb);
    return p;
}

fs::path TempFile(const std::string& name) {
    // The process id keeps two test runs at the same time from using one another's files. Only a
    // path is built here; nothing is created.
    return fs::temp_directory_path() / ("zg_movie_" + std::to_string(::getpid()) + "_" + name);
}

TEST(BitmapFile, KeepsEveryPixelOfAPictureWhoseRowsNeedPadding) {
    Picture p = Filled(5, 3, 0xFF000000u);
    // Red follows the column and green the row, so swapped rows, columns or channels would show in
    // the comparison. The largest values still fit a byte: at (4, 2) red is 160 and green 180,
    // giving 0xFFA0B407.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            p.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 40 << 16 | y * 90 << 8 | 7);
    }
    const fs::path file = TempFile("pad.bmp");
    ASSERT_TRUE(SaveBitmap(p, file));
    // The headers take 54 bytes. A row of 5 pixels at 3 bytes is 15 bytes, padded to the next
    // multiple of 4, so three rows take 48 and the file 102.
    EXPECT_EQ(fs::file_size(file), 54u + 3 * 16);
    const auto back = LoadBitmap(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(std::vector<uint32_t>(back->pixels.begin(), back->pixels.end()),
              std::vector<uint32_t>(p.pixels.begin(), p.pixels.end()));
    // Cutting at 60 bytes leaves the 54 bytes of headers whole with only 6 bytes of pixels, so the
    // loader has to notice the missing data and not merely a bad header.
    fs::resize_file(file, 60);
    EXPECT_FALSE(LoadBitmap(file)) << "a truncated capture is no picture";
    fs::remove(file);
    EXPECT_FALSE(LoadBitmap(file));
    EXPECT_FALSE(SaveBitmap(Picture{}, file));
}

TEST(MovieFrame, LaysTheCaptureIntoACardWithRoundedCornersOnWhite) {
    // The capture already has the size of the frame, so its colour can be compared exactly,
    // without any effect of scaling.
    const Picture frame = ComposeMovieFrame(Filled(800, 600, 0xFF102030u));
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    // Besides the four outermost pixels, (1, 1) and (2, 0) also lie outside the curve of the
    // corner and must be pure white.
    for (const auto& [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {1, 1}, {2, 0}}) {
        EXPECT_EQ(frame.At(x, y), 0xFFFFFFFFu) << x << "," << y;
    }
    // Along the edges between the corners, and inside, the capture shows unchanged.
    for (const auto& [x, y] : {std::pair{10, 0}, {0, 10}, {400, 300}, {789, 599}, {799, 589}, {5, 5}}) {
        EXPECT_EQ(frame.At(x, y), 0xFF102030u) << x << "," << y;
    }
    // The rounded edge is smoothed: a pixel it crosses lies between the two.
    const uint32_t edge = frame.At(2, 3);
    EXPECT_NE(edge, 0xFFFFFFFFu);
    EXPECT_NE(edge, 0xFF102030u);
    // A capture of another size fills the card all the same.
    const Picture scaled = ComposeMovieFrame(Filled(400, 300, 0xFF00FF00u));
    // The last column at half height is reached only if the 400 by 300 capture is stretched over
    // the whole card and not just placed in it.
    EXPECT_EQ(scaled.At(799, 300), 0xFF00FF00u);
    EXPECT_EQ(scaled.At(0, 0), 0xFFFFFFFFu);
}

TEST(MovieFile, DecodesBackOneFramePerPictureWithItsColours) {
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00C000u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u};
    const fs::path file = TempFile("round.mp4");
    MovieWriter writer;
    // The writer is used in a fixed order: Begin sets the size and frames per second, AddFrame
    // takes the pictures, and Finish names the file.
    ASSERT_TRUE(writer.Begin(800, 600, 1)) << writer.Error();
    for (uint32_t c : colours) ASSERT_TRUE(writer.AddFrame(ComposeMovieFrame(Filled(800, 600, c))));
    // The refused frame must not spoil the movie: Finish still succeeds below, and the reader
    // finds the five good frames and no sixth.
    EXPECT_FALSE(writer.AddFrame(Filled(640, 480, 0xFF000000u))) << "a frame of the wrong size";
    ASSERT_TRUE(writer.Finish(file)) << writer.Error();

    MovieReader reader;
    ASSERT_TRUE(reader.Open(file)) << reader.Error();
    // One frame per second was asked for in Begin, hence 1000 ms per frame.
    EXPECT_EQ(reader.FrameMilliseconds(), 1000);
    for (uint32_t c : colours) {
        const auto frame = reader.NextFrame();
        ASSERT_TRUE(frame);
        // Video compression does not keep colours exactly, so they are compared with a tolerance.
        // The centre shows the capture and (0, 0) the white outside the rounded corner.
        EXPECT_TRUE(test::NearColour(frame->At(400, 300), c, 12));
        EXPECT_TRUE(test::NearColour(frame->At(0, 0), 0xFFFFFF, 12));
    }
    EXPECT_FALSE(reader.NextFrame());
    fs::remove(file);
    // The same reader is opened again on a file that is gone: it must fail and give a reason,
    // although its earlier Open succeeded.
    EXPECT_FALSE(reader.Open(file));
    EXPECT_FALSE(reader.Error().empty());
}

// A window whose user waits a number of frames' time and then does something.
class PatientUser final : public Window {
  public:
    PatientUser(VirtualClock& clock, int waits, WindowEvent::Kind action) : m_clock(clock), m_waits(waits) {
        m_action.kind = action;
        m_action.key = 'x';
    }
    void PollEvents(std::vector<WindowEvent>& out) override {
        // The action is sent again on each poll once enough waits have passed. With a wait count
        // of 0 it would come on the very first poll.
        if (m_waited >= m_waits) out.push_back(m_action);
        // Moving the pointer does not end the playback.
        out.push_back({.kind = WindowEvent::Kind::MouseMove, .x = 10, .y = 10});
    }
    // Nothing really sleeps: each wait counts once and moves the virtual clock by exactly the
    // timeout asked for, so five waits of 1000 ms make 5000 ms.
    void WaitEvent(int timeoutMs) override {
        ++m_waited;
        m_clock.Advance(static_cast<uint32_t>(timeoutMs));
    }
    void ShowSystemPointer(bool) override {}
    void SetVisible(bool) override {}

  private:
    // Held by reference, and the player must be given this same clock, or it would not see the
    // time of the waits go by.
    VirtualClock& m_clock;
    int m_waits;
    int m_waited = 0;
    WindowEvent m_action;
};

class MoviePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name of the running test goes into the file name, so each test of the fixture has a
        // movie of its own.
        file =
            TempFile(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".mp4");
        MovieWriter writer;
        ASSERT_TRUE(writer.Begin(800, 600, 1));
        // The movie is one second of red followed by one second of blue.
        ASSERT_TRUE(writer.AddFrame(ComposeMovieFrame(Filled(800, 600, 0xFFFF0000u))));
        ASSERT_TRUE(writer.AddFrame(ComposeMovieFrame(Filled(800, 600, 0xFF0000FFu))));
        ASSERT_TRUE(writer.Finish(file));
    }
    void TearDown() override { fs::remove(file); }
    fs::path file;
    VirtualClock clock;
    RecordingDevice device;
};

TEST_F(MoviePlayerTest, ShowsAFramePerSecondOverAndOverUntilAKeyOrAClick) {
    for (const auto kind : {WindowEvent::Kind::KeyPress, WindowEvent::Kind::MouseDown}) {
        // The device and the clock live through both rounds of the loop, so the recorded calls are
        // cleared and the time is measured as a difference from the start.
        device.calls.clear();
        PatientUser user(clock, 5, kind);
        std::string error;
        const uint32_t start = clock.Now();
        EXPECT_EQ(PlayMovie(file, user, device, clock, error), 0) << error;
        // Five seconds of a two-frame movie, started again at its end: frames at 0 to 4 seconds.
        EXPECT_EQ(clock.Now() - start, 5000u);
        EXPECT_EQ(device.CallsOf(RecordingDevice::Op::Present).size(), 5u);
        const auto quads = device.CallsOf(RecordingDevice::Op::Strip);
        // Each shown frame draws exactly one strip, so the number of strips equals the number of
        // presents.
        ASSERT_EQ(quads.size(), 5u);
        // The quad reaches 800 and 600, one past the last pixel, and so covers the full picture.
        EXPECT_EQ(quads[0].vertices[3].x, 800);
        EXPECT_EQ(quads[0].vertices[0].y, 600);
        EXPECT_EQ(quads[0].blend, BlendMode::Opaque);
    }
}

TEST_F(MoviePlayerTest, AMissingMovieEndsAtOnceWithTheReason) {
    // With 1000 waits before the key, a quick return can only come from the failed opening, not
    // from the user.
    PatientUser user(clock, 1000, WindowEvent::Kind::KeyPress);
    std::string error;
    EXPECT_EQ(PlayMovie(file.string() + ".gone", user, device, clock, error), 1);
    EXPECT_NE(error.find(".gone"), std::string::npos) << error;
    // The movie is opened before anything is drawn, so a failure leaves the device untouched.
    EXPECT_TRUE(device.calls.empty());
}

}  // namespace
}  // namespace zg
