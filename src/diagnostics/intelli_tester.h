// The user-action recorder and player: records pointer moves and clicks with their timing into
// "session" + N + ".txt" in the game folder, and plays such a file back, one timer tick at a
// time, as "mousemove_X_Y" / "mouseclick_X_Y" messages to its parent.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zg {

struct UserActionObj {
    std::string m_strType;    // "mousemove" or "mouseclick"
    std::string m_strAction;  // the same word
    int16_t m_nCounter = 0;   // timer ticks since the previous action
    int16_t m_nX = 0;
    int16_t m_nY = 0;
};

class IntelliTesterObj {
  public:
    // Receives the played actions (the parent's message handler).
    using Parent = std::function<void(const std::string& message)>;
    enum class Mode { Idle = 0, Recording = 1, Playing = 2 };

    IntelliTesterObj() = default;
    ~IntelliTesterObj();
    IntelliTesterObj(const IntelliTesterObj&) = delete;
    IntelliTesterObj& operator=(const IntelliTesterObj&) = delete;

    // Bit 0 of `options` sets loop mode. `folder` is the game folder the recordings live in.
    void Initialize(int16_t interval, Parent parent, int options, std::filesystem::path folder);
    // Starts recording.
    bool RunTester() { return Record(); }
    // Creates the first "session" + N + ".txt" (N >= 1) that does not exist and starts the timer.
    bool Record();
    // Loads `fileName` (a path, or a name in the game folder) and starts playing it; loop mode when
    // the name contains "loop" (any case). False when the file does not exist, or when it holds
    // something but no action record (not a recording: a picture or a saved game given by
    // mistake); PlayProblem() then says which.
    bool Play(const std::string& fileName);
    const std::string& PlayProblem() const { return m_playProblem; }
    // While recording: "mouseclick_X_Y" and "mousemove_X_Y" are recorded; others are ignored.
    void RecordUserAction(const std::string& action);
    // One timer tick.
    void Update();
    // Kills the timer; a recording file is closed.
    void StopTesting();
    void Release();

    Mode GetMode() const { return m_mode; }
    const std::vector<UserActionObj>& Actions() const { return m_actions; }
    const std::filesystem::path& RecordingFile() const { return m_fileName; }
    // Called when a non-looping playback has played its last action (the message box of the
    // original; the program ends a replay run there).
    std::function<void()> onFinished;

    // Whether the game is the active application: the tester ticks only then. Unset counts as
    // active; the program points it at the game's flag.
    static std::function<bool()> isGameActive;

    // Reads a recording; unreadable lines are reported on standard error and skipped.
    static std::vector<UserActionObj> ReadRecording(const std::filesystem::path& file);

  private:
    void Load();
    void StartTimer();

    int16_t m_nInterval = 100;
    Parent m_parent;
    Mode m_mode = Mode::Idle;
    bool m_bLoop = false;
    int16_t m_nTickCounter = 0;
    std::vector<UserActionObj> m_actions;
    std::filesystem::path m_folder;
    std::filesystem::path m_fileName;
    std::string m_playProblem;
    uint32_t m_timerId = 0;
};

}  // namespace zg
