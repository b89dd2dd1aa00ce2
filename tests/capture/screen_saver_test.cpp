// The recorder: numbered captures of the drawn frame, the movie made of them and the launcher.
#include "capture/screen_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "capture/bitmap_file.h"
#include "capture/movie_file.h"
#include "capture_fixture.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

class ScreenSaverTest : public test::CaptureFixture {
  protected:
    // The recorder is given no path in these tests, so this must name the same folder that it
    // picks for itself.
    fs::path Folder() const { return game / "Info" / "Screencapture"; }
};

TEST_F(ScreenSaverTest, CapturesTheDrawnFrameTenTimesASecondAndAFailedCaptureOnlySkipsItsNumber) {
    ScreenSaver recorder;
    recorder.ScreenCaptureStart();
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_TRUE(timers.IsAlive(recorder.TimerID()));

    DrawFrame(0xFFFF0000u);
    // 99 ms and then 1 ms more test both sides of the 100 ms limit.
    Advance(99);
    EXPECT_FALSE(fs::exists(Folder() / "screen0.bmp")) << "the first capture comes 100 ms after the start";
    Advance(1);
    ASSERT_TRUE(fs::exists(Folder() / "screen0.bmp"));

    // No device this tick: the capture fails, and its number is used up all the same.
    Services().device = nullptr;
    Advance(100);
    Services().device = device.get();
    // The blue frame is drawn only after the device is back, so the third tick captures it under
    // number 2.
    DrawFrame(0xFF0000FFu);
    Advance(100);
    EXPECT_FALSE(fs::exists(Folder() / "screen1.bmp"));
    EXPECT_TRUE(fs::exists(Folder() / "screen2.bmp"));
    // Three ticks have used the numbers 0, 1 and 2, the failed one included.
    EXPECT_EQ(recorder.NextCaptureNumber(), 3);

    const auto first = LoadBitmap(Folder() / "screen0.bmp");
    const auto third = LoadBitmap(Folder() / "screen2.bmp");
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->width, 800);
    EXPECT_EQ(first->height, 600);
    EXPECT_EQ(first->At(400, 300), 0xFFFF0000u);
    // The last pixel of the last row shows that the capture takes in the whole frame.
    EXPECT_EQ(third->At(799, 599), 0xFF0000FFu);

    recorder.ScreenCaptureStop();
    // Stopping removes the timer itself, so the 500 ms that follow can add no capture.
    EXPECT_EQ(timers.Count(), 0u);
    Advance(500);
    EXPECT_FALSE(fs::exists(Folder() / "screen3.bmp"));

    // The movie skips the missing number: one frame per capture, in order, on white corners.
    const ScreensaverFiles files = recorder.CreateScreensaver("/opt/zg/zindles-genius", desktop);
    // Two frames come from the numbers 0 and 2: the movie must go on past the gap and not end at
    // the first missing file.
    EXPECT_EQ(files.frames, 2);
    ASSERT_EQ(files.movie, Folder() / "thoughtexperiment.mp4");
    MovieReader reader;
    ASSERT_TRUE(reader.Open(files.movie)) << reader.Error();
    // Captures are taken every 100 ms but shown for 1000 ms each, so the movie runs at a tenth of
    // the recorded speed.
    EXPECT_EQ(reader.FrameMilliseconds(), 1000);
    const auto red = reader.NextFrame();
    const auto blue = reader.NextFrame();
    ASSERT_TRUE(red && blue);
    EXPECT_FALSE(reader.NextFrame());
    EXPECT_EQ(red->width, 800);
    EXPECT_EQ(red->height, 600);
    EXPECT_TRUE(test::NearColour(red->At(400, 300), 0xFF0000, 24));
    EXPECT_TRUE(test::NearColour(blue->At(400, 300), 0x0000FF, 24));
    for (const auto& [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}}) {
        EXPECT_TRUE(test::NearColour(red->At(x, y), 0xFFFFFF, 16)) << x << "," << y;
    }

    ASSERT_EQ(files.launcher, desktop / "ThoughtExperiment1.desktop");
    EXPECT_NE(fs::status(files.launcher).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(files.keptMovie, game / "Info" / "ThoughtExperiments" / "ThoughtExperiment1.mp4");
    // Both files exist with the same size, so the kept movie is a copy and the one in the capture
    // folder stays in place.
    EXPECT_EQ(fs::file_size(files.keptMovie), fs::file_size(files.movie));
}

// Counts only the .bmp files, since the movie lies in the same folder; each comparison adds 0 or
// 1. The folder must exist, as directory_iterator throws otherwise.
int Captures(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().extension() == ".bmp";
    return n;
}

// A second of captures takes some 15 MB: once the movie is made they are gone, and a failed movie
// leaves none behind either.
TEST_F(ScreenSaverTest, TheCapturesAreRemovedOnceTheMovieIsWritten) {
    ScreenSaver recorder;
    recorder.ScreenCaptureStart();
    DrawFrame(0xFF00FF00u);
    for (int i = 0; i < 4; ++i) Advance(100);
    recorder.ScreenCaptureStop();
    ASSERT_EQ(Captures(Folder()), 4);
    const ScreensaverFiles files = recorder.CreateScreensaver("/opt/zg/zindles-genius", desktop);
    EXPECT_EQ(files.frames, 4);
    EXPECT_TRUE(fs::exists(files.movie));
    EXPECT_TRUE(fs::exists(files.keptMovie));
    EXPECT_EQ(Captures(Folder()), 0);

    // The movie cannot be written (its name taken by a folder): the captures go all the same.
    recorder.ScreenCaptureStart();
    Advance(100);
    recorder.ScreenCaptureStop();
    // This must come after the start, which empties the folder: the first movie would otherwise
    // still be a file of this name and create_directories would throw. The inner folder keeps it
    // from being empty, so a plain remove cannot clear it away.
    fs::create_directories(Folder() / "thoughtexperiment.mp4" / "x");
    ASSERT_EQ(Captures(Folder()), 1);
    EXPECT_TRUE(recorder.CreateScreensaver("/opt/zg/zindles-genius", desktop).movie.empty());
    EXPECT_EQ(Captures(Folder()), 0);
}

// On a disk running full the recording stops before the margin is reached, removes what it
// captured, makes no movie and says why; it never fills the disk to the last byte.
TEST_F(ScreenSaverTest, ARecordingStopsAndRemovesItsCapturesWhenSpaceRunsLow) {
    uintmax_t free = 10 * kCaptureSpaceMargin;
    // The probe reads the local variable by reference, so the test can lower the free space while
    // the recorder is running.
    ScreenSaver::SetFreeSpaceProbe([&](const fs::path&) { return std::optional<uintmax_t>(free); });
    ScreenSaver recorder;
    recorder.ScreenCaptureStart();
    DrawFrame(0xFF00FF00u);
    for (int i = 0; i < 3; ++i) Advance(100);
    ASSERT_EQ(Captures(Folder()), 3);
    // One byte under the margin is the smallest shortfall that must stop the recording.
    free = kCaptureSpaceMargin - 1;
    // Error output is caught around this one tick only, so the text checked below is what the
    // recorder said on stopping.
    testing::internal::CaptureStderr();
    Advance(100);
    const std::string said = testing::internal::GetCapturedStderr();
    // The probe is set on the class and refers to a local variable, so it is taken off before that
    // variable goes out of scope.
    ScreenSaver::SetFreeSpaceProbe({});
    EXPECT_TRUE(recorder.StoppedForSpace());
    EXPECT_FALSE(timers.IsAlive(recorder.TimerID()));
    // The test never calls ScreenCaptureStop here: the recorder has to remove its own timer when
    // it gives up.
    EXPECT_EQ(timers.Count(), 0u);
    EXPECT_EQ(Captures(Folder()), 0);
    EXPECT_NE(said.find("the recording stopped, as only 255 MB are free"), std::string::npos) << said;
    Advance(500);
    EXPECT_EQ(Captures(Folder()), 0);
    const ScreensaverFiles files = recorder.CreateScreensaver("/opt/zg/zindles-genius", desktop);
    EXPECT_EQ(files.frames, 0);
    // The desktop folder is not even created when there is no launcher to put in it.
    EXPECT_FALSE(fs::exists(desktop));
}

TEST_F(ScreenSaverTest, ASecondRecordingDeletesTheFirstsCapturesWithoutFollowingALinkOut) {
    ScreenSaver first;
    first.ScreenCaptureStart();
    DrawFrame(0xFF00FF00u);
    // Five ticks give the numbers 0 to 4, hence the check for screen4.bmp.
    for (int i = 0; i < 5; ++i) Advance(100);
    first.ScreenCaptureStop();
    ASSERT_TRUE(fs::exists(Folder() / "screen4.bmp"));

    // Something the child keeps elsewhere, linked into the capture folder.
    const fs::path keep = root / "keep";
    fs::create_directories(keep);
    std::ofstream(keep / "drawing.txt") << "mine";
    // Emptying the capture folder must remove this link itself and not go through it: the folder
    // has to end up empty while drawing.txt, reached through the link, survives.
    fs::create_directory_symlink(keep, Folder() / "link");

    ScreenSaver second;
    second.ScreenCaptureStart();
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_TRUE(fs::is_empty(Folder()));
    EXPECT_TRUE(fs::exists(keep / "drawing.txt"));
    Advance(100);
    EXPECT_TRUE(fs::exists(Folder() / "screen0.bmp"));
    // Numbering starts again at 0, so one tick gives screen0.bmp alone. A screen1.bmp could only
    // be left over from the first recorder.
    EXPECT_FALSE(fs::exists(Folder() / "screen1.bmp"));
}

TEST_F(ScreenSaverTest, TheTimerServesOnlyTheRecorderStartedLast) {
    // Held by pointer so that it can be destroyed in mid-test while the second recorder goes on.
    auto first = std::make_unique<ScreenSaver>();
    first->ScreenCaptureStart();
    // The id is read now because it is needed after the first recorder is gone.
    const uint32_t firstTimer = first->TimerID();
    ScreenSaver second;
    second.ScreenCaptureStart();
    Advance(100);
    // Both recorders have been started, yet the tick raises only the number of the later one.
    EXPECT_EQ(second.NextCaptureNumber(), 1);
    EXPECT_EQ(first->NextCaptureNumber(), 0);
    // A recorder that goes away stops its own timer.
    first.reset();
    EXPECT_FALSE(timers.IsAlive(firstTimer));
    Advance(100);
    // Destroying the first recorder must not disturb the second, whose number goes on from 1 to 2.
    EXPECT_EQ(second.NextCaptureNumber(), 2);
}

TEST_F(ScreenSaverTest, NoCaptureMakesNoMovieAndNoLauncher) {
    ScreenSaver recorder;
    recorder.ScreenCaptureStart();
    // Stopped before the first 100 ms have passed, so not a single capture was taken.
    recorder.ScreenCaptureStop();
    const ScreensaverFiles files = recorder.CreateScreensaver("/opt/zg/zindles-genius", desktop);
    EXPECT_EQ(files.frames, 0);
    EXPECT_TRUE(files.movie.empty());
    EXPECT_FALSE(fs::exists(Folder() / "thoughtexperiment.mp4"));
    EXPECT_FALSE(fs::exists(desktop));
}

TEST_F(ScreenSaverTest, EachRecordingOfTheGamePutsALauncherOfItsOwnOnTheUsersDesktop) {
    // Sends the launchers to the test's own folder and not to the real desktop. The variable
    // belongs to the whole process, so it is unset after the last run.
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    for (int run = 1; run <= 2; ++run) {
        StartThoughtExperiment();
        DrawFrame(0xFF808080u);
        // The first run takes one capture and the second two, so the frame count tells the two
        // movies apart at the end.
        for (int i = 0; i < run; ++i) Advance(100);
        FinishThoughtExperiment();
        EXPECT_EQ(timers.Count(), 0u);
    }
    ReleaseThoughtExperiment();
    unsetenv("XDG_DESKTOP_DIR");

    // The second recording emptied the capture folder; the first launcher still has its movie.
    for (int k = 1; k <= 2; ++k) {
        const fs::path launcher = desktop / ("ThoughtExperiment" + std::to_string(k) + ".desktop");
        // The launcher must name the numbered copy, because the movie in the capture folder is
        // deleted by the next recording.
        const fs::path movie =
            game / "Info" / "ThoughtExperiments" / ("ThoughtExperiment" + std::to_string(k) + ".mp4");
        ASSERT_TRUE(fs::exists(launcher));
        std::ifstream in(launcher);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Searching up to the closing quote and the line end makes sure that the path is complete
        // and is the last thing on its line.
        EXPECT_NE(text.find(" --play-movie \"" + movie.string() + "\"\n"), std::string::npos) << text;
        MovieReader reader;
        ASSERT_TRUE(reader.Open(movie)) << reader.Error();
        int frames = 0;
        while (reader.NextFrame()) ++frames;
        EXPECT_EQ(frames, k);
    }
}

}  // namespace
}  // namespace zg
