/*
 * Records the game's picture at timed intervals and turns the recording into a movie with a
 * desktop launcher. StartThoughtExperiment creates the single recorder, whose timer calls
 * CaptureScreen to save numbered bitmaps. FinishThoughtExperiment stops the timer and runs
 * CreateScreensaver, which encodes the bitmaps, keeps a copy of the movie and writes the launcher.
 * ReleaseThoughtExperiment discards the recorder. The frame drawer, space probe and timer target
 * are shared process-wide rather than held per recorder.
 */
#include "capture/screen_saver.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "capture/bitmap_file.h"
#include "capture/desktop_launcher.h"
#include "capture/movie_file.h"
#include "capture/movie_frame.h"
#include "engine/globals.h"
#include "platform/platform.h"

namespace zg {

namespace fs = std::filesystem;

namespace {

constexpr int kMovieFramesPerSecond = 1;

// The recorder the one capture timer serves (the game's "process-wide reference").
ScreenSaver* s_timerTarget = nullptr;

std::function<void()>& FrameDrawer() {
    static std::function<void()> drawer;
    return drawer;
}

ScreenSaver::FreeSpaceProbe& SpaceProbe() {
    static ScreenSaver::FreeSpaceProbe probe;
    return probe;
}

std::optional<uintmax_t> FreeSpace(const fs::path& folder) {
    // An installed probe replaces the file system's answer; setting an empty one brings the real
    // query back.
    if (SpaceProbe()) return SpaceProbe()(folder);
    std::error_code ec;
    const fs::space_info info = fs::space(folder, ec);
    if (ec) return std::nullopt;
    return info.available;
}

bool FileExists(const fs::path& file) {
    std::error_code ec;
    // Looks at the link itself, so a link whose target is gone still counts as existing.
    return fs::exists(fs::symlink_status(file, ec));
}

}  // namespace

ScreenSaver::~ScreenSaver() {
    ScreenCaptureStop();
}

void ScreenSaver::SetFrameDrawer(std::function<void()> drawFrame) {
    FrameDrawer() = std::move(drawFrame);
}

void ScreenSaver::SetFreeSpaceProbe(FreeSpaceProbe probe) {
    SpaceProbe() = std::move(probe);
}

fs::path ScreenSaver::CaptureFile(int n) const {
    return m_captureFolder / ("screen" + std::to_string(n) + ".bmp");
}

void ScreenSaver::RemoveCaptures() const {
    if (m_captureFolder.empty()) return;
    // Includes m_nCapture itself, the next number to be used, whose file may not exist. The movie
    // in the same folder is left alone.
    for (int n = 0; n <= m_nCapture; ++n) DeleteFileIfExists(CaptureFile(n));
    if (PathResolver* files = Services().files) files->Invalidate();
}

void ScreenSaver::ScreenCaptureStart() {
    m_nCapture = 0;
    m_stoppedForSpace = false;
    PathResolver* files = Services().files;
    if (files) {
        // The captures and the movie live where the game writes (the user's folder when the
        // game folder is installed read-only), so they are read back from there too.
        m_captureFolder = WriteTarget(files->Resolve(kCaptureFolder));
        // Clears the previous recording, including its movie, so old bitmaps cannot mix with new
        // ones.
        DeleteFolderRecursive(m_captureFolder);
        std::error_code ec;
        fs::create_directories(m_captureFolder, ec);
        files->Invalidate();
    }
    // Must come before the target is set, because stopping clears the target when it is this
    // recorder.
    ScreenCaptureStop();
    s_timerTarget = this;
    if (TimerQueue* timers = Services().timers) {
        m_timerID = timers->SetTimer(kCaptureIntervalMs, [](uint32_t id) {
            // Captures no pointer: it goes through s_timerTarget, which is null once the recorder
            // has stopped. Comparing the id ignores a tick from an earlier timer.
            if (s_timerTarget && s_timerTarget->m_timerID == id) s_timerTarget->CaptureScreen();
        });
    }
}

void ScreenSaver::CaptureScreen() {
    if (m_captureFolder.empty() || FileExists(CaptureFile(m_nCapture))) return;
    // Past the 16-bit count (an hour of recording) the captures stop rather than wrap onto
    // the first ones.
    if (m_nCapture == INT16_MAX) return;
    if (const std::optional<uintmax_t> free = FreeSpace(m_captureFolder);
        free && *free < kCaptureSpaceMargin) {
        ScreenCaptureStop();
        // CreateScreensaver later finds no bitmaps and returns an empty result.
        RemoveCaptures();
        m_stoppedForSpace = true;
        const std::string note = "thought experiment: the recording stopped, as only " +
                                 std::to_string(*free >> 20) + " MB are free in " + m_captureFolder.string() +
                                 "; its captures are removed";
        LogGeneralWarning(note);
        std::fprintf(stderr, "zindles-genius: %s\n", note.c_str());
        return;
    }
    // Draws a current picture first, so the pixels read next show it.
    if (FrameDrawer()) FrameDrawer()();
    if (DrawDevice* device = Services().device) {
        const Picture frame = device->ReadPixels();
        if (frame.width > 0 && frame.height > 0) SaveBitmap(frame, CaptureFile(m_nCapture));
    }
    // Counts up even if nothing was saved. CreateScreensaver skips such gaps.
    ++m_nCapture;
}

void ScreenSaver::ScreenCaptureStop() {
    if (m_timerID != 0 && Services().timers) Services().timers->KillTimer(m_timerID);
    m_timerID = 0;
    // Leaves the target alone when another recorder has taken it over.
    if (s_timerTarget == this) s_timerTarget = nullptr;
}

ScreensaverFiles ScreenSaver::CreateScreensaver(const fs::path& program, const fs::path& desktop) {
    ScreensaverFiles result;
    if (m_captureFolder.empty()) return result;
    struct Cleanup {
        const ScreenSaver& recorder;
        // Deletes the bitmaps on every return below, whether or not a movie was made.
        ~Cleanup() { recorder.RemoveCaptures(); }
    } cleanup{*this};
    MovieWriter writer;
    bool begun = false;
    for (int n = 0; n <= m_nCapture; ++n) {
        const fs::path file = CaptureFile(n);
        if (!FileExists(file)) continue;
        const std::optional<Picture> capture = LoadBitmap(file);
        if (!capture) continue;
        if (!begun) {
            // The writer starts at the first readable capture, so a recording without any produces
            // no movie file.
            if (!writer.Begin(kMovieWidth, kMovieHeight, kMovieFramesPerSecond)) break;
            begun = true;
        }
        // After a failed frame, those already accepted still go on to Finish.
        if (!writer.AddFrame(ComposeMovieFrame(*capture))) break;
    }
    if (!begun || writer.FrameCount() == 0) {
        if (!writer.Error().empty()) LogGeneralWarning("thought experiment: " + writer.Error());
        return result;
    }
    result.frames = writer.FrameCount();
    const fs::path movie = m_captureFolder / kMovieFileName;
    if (!writer.Finish(movie)) {
        LogGeneralWarning("thought experiment: " + writer.Error());
        result.frames = 0;
        return result;
    }
    result.movie = movie;
    PathResolver* files = Services().files;
    if (!files || desktop.empty()) return result;
    files->Invalidate();
    // One number names both the kept movie and its launcher: k = 3 gives ThoughtExperiment3.mp4
    // and ThoughtExperiment3.desktop. Only the desktop is searched, so a number whose launcher was
    // deleted is used again.
    const int k = NextLauncherNumber(desktop);
    const fs::path kept = WriteTarget(
        files->Resolve(std::string(kKeptMoviesFolder) + "ThoughtExperiment" + std::to_string(k) + ".mp4"));
    std::ifstream in(movie, std::ios::binary);
    // An unreadable movie yields an empty string, caught below. The extra parentheses keep this
    // from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || !WriteFileWhole(kept, bytes)) {
        LogGeneralWarning("thought experiment: could not keep the movie as " + kept.string());
        return result;
    }
    files->Invalidate();
    result.keptMovie = kept;
    const fs::path launcher = LauncherPath(desktop, k);
    // Points at the kept copy, because the next recording deletes the capture folder.
    if (WriteLauncher(launcher, program, kept)) {
        result.launcher = launcher;
    } else {
        LogGeneralWarning("thought experiment: could not write " + launcher.string());
    }
    return result;
}

fs::path ThisProgram() {
    std::error_code ec;
    // Linux's link to the running executable gives a full path; if it cannot be read, the bare
    // name is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("zindles-genius") : exe;
}

namespace {

std::unique_ptr<ScreenSaver>& Recorder() {
    static std::unique_ptr<ScreenSaver> recorder;
    return recorder;
}

}  // namespace

void StartThoughtExperiment() {
    // Replacing the recorder destroys the old one, which stops its timer before the new one
    // starts.
    Recorder() = std::make_unique<ScreenSaver>();
    Recorder()->ScreenCaptureStart();
}

ScreensaverFiles FinishThoughtExperiment() {
    if (!Recorder()) return {};
    Recorder()->ScreenCaptureStop();
    // The recorder stays alive afterwards. A second call finds the bitmaps gone and returns an
    // empty result.
    return Recorder()->CreateScreensaver(ThisProgram(), DesktopFolder());
}

void ReleaseThoughtExperiment() {
    // Stops a running timer through the destructor. Bitmaps of an unfinished recording stay until
    // the next start clears the folder.
    Recorder().reset();
}

}  // namespace zg
