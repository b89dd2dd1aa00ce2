// ScreenSaver: the recorder of a thought experiment. While recording it saves the frame the
// game drew last, ten times a second, as numbered bitmaps in the capture folder; at the end it
// makes them into a movie and puts a launcher for it on the user's desktop.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zg {

// The capture folder below the game folder (a game path).
inline constexpr const char* kCaptureFolder = "\\Info\\Screencapture\\";
inline constexpr const char* kMovieFileName = "thoughtexperiment.mp4";
inline constexpr uint32_t kCaptureIntervalMs = 100;
// Where each launcher's own copy of its movie is kept (a game path): the capture folder is
// emptied by the next recording, and a launcher must still play its own run then.
inline constexpr const char* kKeptMoviesFolder = "\\Info\\ThoughtExperiments\\";
// A recording stops when the free space where its captures go falls below this (a second of
// captures takes some 15 MB): the disk the family's files live on is never filled by it.
inline constexpr uintmax_t kCaptureSpaceMargin = uintmax_t{256} << 20;

// What CreateScreensaver wrote; empty paths for what it could not write.
struct ScreensaverFiles {
    std::filesystem::path movie;      // in the capture folder
    std::filesystem::path keptMovie;  // the launcher's own copy
    std::filesystem::path launcher;
    int frames = 0;
};

class ScreenSaver {
  public:
    ScreenSaver() = default;
    // Kills a running capture timer.
    ~ScreenSaver();
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Next capture number 0; the capture folder is deleted (a link in it is removed, never
    // followed) and made anew; an earlier timer of this recorder stops; this recorder becomes
    // the one the capture timer serves, and a 100 ms timer starts.
    void ScreenCaptureStart();
    // One timer tick: unless "screen" + n + ".bmp" exists already, the frame drawn last is read
    // back from the drawing device and saved under that name, and n goes up by one. A failed
    // capture (no device, no frame, a write error) leaves that number without a file. When the
    // free space there is below kCaptureSpaceMargin, the recording stops instead: the timer is
    // killed, the captures are removed (no movie is made of them) and the event log and
    // standard error say why.
    void CaptureScreen();
    // Kills the timer; the timer then serves no recorder.
    void ScreenCaptureStop();
    // The movie of the captures, one per second in number order (numbers without a file are
    // skipped), as "thoughtexperiment.mp4" in the capture folder; then the next launcher
    // "ThoughtExperiment" + k + ".desktop" in the `desktop` folder, which plays with `program`
    // the copy "ThoughtExperiment" + k + ".mp4" of the movie kept for it in the kept-movies
    // folder. Nothing is written without a capture. The captures are removed at the end, movie
    // or not: they take some 15 MB a second, and nothing else reads them.
    ScreensaverFiles CreateScreensaver(const std::filesystem::path& program,
                                       const std::filesystem::path& desktop);

    // The number the next capture takes (16-bit, as the game counts it).
    int16_t NextCaptureNumber() const { return m_nCapture; }
    // The capture folder on disk (set by ScreenCaptureStart).
    const std::filesystem::path& CaptureFolder() const { return m_captureFolder; }
    uint32_t TimerID() const { return m_timerID; }
    // The recording was stopped because the disk was running full.
    bool StoppedForSpace() const { return m_stoppedForSpace; }

    // For runs without a frame loop of their own (the headless runner): draws the frame that a
    // capture then reads back. Unset, a capture reads what the game's frame loop drew last.
    static void SetFrameDrawer(std::function<void()> drawFrame);
    // How much space is free in a folder (tests give a disk that is running full). Unset: what
    // the file system says; nothing known counts as enough.
    using FreeSpaceProbe = std::function<std::optional<uintmax_t>(const std::filesystem::path& folder)>;
    static void SetFreeSpaceProbe(FreeSpaceProbe probe);

  private:
    std::filesystem::path CaptureFile(int n) const;
    void RemoveCaptures() const;

    std::filesystem::path m_captureFolder;
    int16_t m_nCapture = 0;
    uint32_t m_timerID = 0;
    bool m_stoppedForSpace = false;
};

// The program's own file, as a launcher must name it.
std::filesystem::path ThisProgram();

// The game's one recording: the puzzle board's hooks. Start makes a new recorder and starts
// it; Finish stops it and builds the movie and the desktop launcher (in DesktopFolder()).
void StartThoughtExperiment();
ScreensaverFiles FinishThoughtExperiment();
// Drops the recorder (shutdown, tests).
void ReleaseThoughtExperiment();

}  // namespace zg
