/*
 * Plays one screen of the game without a window and prints what its boards do. RunSimulation
 * checks the action file, then takes a Runner through Start, Play or StartEveryBoard,
 * SaveScreenshot and Stop, in that order. The virtual clock is moved here only by Pass, which
 * fires the timers; the tick and parent lines are printed from hooks called inside the game, while
 * the end lines come from NoteRuns, which has to be called after whatever may begin or end a run.
 * The hooks hold the Runner's address, so Stop clears them before it goes.
 */
#include "app/simulate.h"

#include <memory>
#include <vector>

#include "app/action_file.h"
#include "app/headless_game.h"
#include "app/registries.h"
#include "app/tables.h"
#include "capture/screen_saver.h"
#include "diagnostics/testing_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "platform/sdl/png_io.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"
#include "render/textures.h"
#include "screens/game_logic_layer.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

// The unit of waits and of the --ticks limit: a wait of 3 passes three times this many
// milliseconds.
constexpr uint32_t kTickMs = PuzzleObject::kUpdateIntervalMs;

// A static inside a function is built on first use and outlives each Runner, so the observer can
// be set before a simulation starts.
std::function<void(const SimulationFrame&)>& FrameObserver() {
    static std::function<void(const SimulationFrame&)> observer;
    return observer;
}

// Goes depth first, a board before the boards inside it, so the list follows the object tree. A
// released child is left out together with all below it. The shared pointers keep the boards alive
// while the caller works through the list.
void CollectBoards(const std::shared_ptr<GameObject>& object,
                   std::vector<std::shared_ptr<PuzzleObject>>& boards) {
    if (auto board = std::dynamic_pointer_cast<PuzzleObject>(object)) boards.push_back(board);
    for (const auto& child : object->Children().Snapshot()) {
        if (child && !child->IsReleased()) CollectBoards(child, boards);
    }
}

// Good for one run: Start once, then play, then Stop. It cannot be copied, because the hooks
// capture `this`.
class Runner {
  public:
    Runner(const Options& options, std::string dataDir, std::FILE* out)
        : m_options(options), m_dataDir(std::move(dataDir)), m_out(out) {
        // Set on the Runner's own copy; the caller's options stay as they were.
        m_options.headless = true;
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() { Stop(); }

    // Starts the game and enters the screen; the exit code when that fails.
    int Start();
    // Plays the actions in order; the exit code.
    int Play(const std::vector<RunnerAction>& actions, const std::string& fileName);
    // Starts every board of the screen that is not hidden and plays the runs out.
    void StartEveryBoard();
    // Writes the last frame drawn to the --screenshot file; false when that fails.
    bool SaveScreenshot();
    // Does its work once; the destructor calls it again for the case that nobody else did.
    void Stop();

  private:
    void InstallObservers();
    // Lets `ms` pass on the virtual clock, firing every timer that falls due in time order, one
    // pass of the timer queue for each due time, as the main loop does.
    void Pass(uint32_t ms);
    // Lets ticks pass until no board of the screen runs; at most --ticks of them.
    void RunToEnd(int line);
    void Pointer(const RunnerAction& action);
    std::vector<std::shared_ptr<PuzzleObject>> ScreenBoards() const;
    std::shared_ptr<PuzzleObject> FindBoard(const std::string& name) const;
    // Prints "end" for every watched run that is over, and watches runs that have begun.
    void NoteRuns();
    void PrintPieces(const PuzzleObject& board);
    void SendLayer(const std::string& message);

    Options m_options;
    std::string m_dataDir;
    std::FILE* m_out;
    HeadlessGame m_game;
    // The boards that are not hidden whose runs go on, by the name they had when they began.
    struct Watched {
        // Weak, so that watching a run does not keep its board alive after the screen has dropped
        // it.
        std::weak_ptr<GameObject> board;
        std::string name;
        // The count last seen, printed when the board is gone and can no longer be asked.
        int16_t ticks = 0;
    };
    std::vector<Watched> m_runs;
    int m_framesDrawn = 0;
    bool m_quit = false;  // "exitgame" ends the play
    bool m_started = false;
    bool m_stopped = false;
};

int Runner::Start() {
    // Set before anything can fail, so that Stop also cleans up after a start that broke off
    // halfway.
    m_started = true;
    GameLogicHooks hooks;
    // Only raises a flag: the game is in the middle of a call here, and the loops in Play, Pass
    // and RunToEnd stop once they see it.
    hooks.ShutdownGame = [this] { m_quit = true; };
    hooks.PresentFrame = [this] {
        ++m_framesDrawn;
        if (DrawDevice* device = Services().device) device->Present();
        if (FrameObserver()) {
            SimulationFrame frame;
            // A frame may be drawn before there is a layer or a screen; the name then stays empty
            // and the count 0.
            if (const GameLogicLayer* layer = m_game.Layer()) {
                if (layer->CurrentScreen()) frame.screen = layer->CurrentScreen()->ObjectName();
                frame.screensEntered = layer->ScreensEntered();
            }
            FrameObserver()(frame);
        }
    };
    if (const int code = m_game.Start(m_options, m_dataDir, m_options.simulate, std::move(hooks),
                                      [this] { InstallObservers(); }))
        return code;
    // Entering the screen may already have set boards running; they are watched from here, before
    // any time passes.
    NoteRuns();
    return 0;
}

void Runner::InstallObservers() {
    PuzzleServices& hooks = BoardServices();
    // Unlike the tick lines below, messages are printed for hidden boards too.
    hooks.ParentMessage = [this](PuzzleObject& board, const std::string& message) {
        std::fprintf(m_out, "parent %s %s\n", board.ObjectName().c_str(), message.c_str());
    };
    hooks.AfterTick = [this](PuzzleObject& board) {
        if (board.IsHidden()) return;
        for (const auto& piece : board.Pieces()) {
            const auto& record = piece->PuzzlePieceInfo();
            // The record is tested here because the print below reads the velocities from it.
            if (!IEquals(piece->ObjectType(), "matter1") || !record) continue;
            std::fprintf(m_out, "tick %d %s %s %d %d %d %d\n", board.TickCount(), board.ObjectName().c_str(),
                         piece->ObjectName().c_str(), piece->xpos(), piece->ypos(), record->m_nVelocityX,
                         record->m_nVelocityY);
        }
    };
}

void Runner::SendLayer(const std::string& message) {
    bool isValid = false;
    m_game.Layer()->HandleMessage(message, nullptr, false, isValid);
}

// Gathered anew on each call, since a message or a tick may have changed the screen. Empty when
// there is no layer or no screen.
std::vector<std::shared_ptr<PuzzleObject>> Runner::ScreenBoards() const {
    std::vector<std::shared_ptr<PuzzleObject>> boards;
    if (const std::shared_ptr<GameObject> screen =
            m_game.Layer() ? m_game.Layer()->CurrentScreen() : nullptr) {
        CollectBoards(screen, boards);
    }
    return boards;
}

// Ignores case and takes the first match in tree order; hidden boards are found as well.
std::shared_ptr<PuzzleObject> Runner::FindBoard(const std::string& name) const {
    for (const auto& board : ScreenBoards()) {
        if (IEquals(board->ObjectName(), name)) return board;
    }
    return nullptr;
}

// First closes the runs that are over, then adds new ones. A run goes on as long as its board has
// an update timer. If a screen switch destroys a board last seen at tick 41, the lock fails and
// "end NAME 41" is printed from the stored name and count.
void Runner::NoteRuns() {
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        const std::shared_ptr<GameObject> object = it->board.lock();
        const auto* board = dynamic_cast<const PuzzleObject*>(object.get());
        if (board != nullptr && !board->IsReleased() && board->PuzzleUpdateTimerID() != 0) {
            it->ticks = board->TickCount();
            ++it;
            continue;
        }
        std::fprintf(m_out, "end %s %d\n", it->name.c_str(),
                     board != nullptr ? board->TickCount() : it->ticks);
        it = m_runs.erase(it);
    }
    for (const auto& weak : Globals().RunningPuzzles.Snapshot()) {
        const std::shared_ptr<GameObject> object = weak.lock();
        const auto* board = dynamic_cast<const PuzzleObject*>(object.get());
        // Hidden boards are not taken up, but one that is hidden after its run began stays watched
        // until that run ends.
        if (board == nullptr || board->IsHidden() || board->PuzzleUpdateTimerID() == 0) continue;
        bool watched = false;
        // Compares the objects, not the names, so two boards with the same name are watched
        // separately.
        for (const Watched& w : m_runs) watched = watched || w.board.lock() == object;
        if (!watched) m_runs.push_back({object, board->ObjectName(), board->TickCount()});
    }
}

void Runner::Pass(uint32_t ms) {
    VirtualClock& clock = *m_game.Services().virtualClock();
    TimerQueue& timers = *Services().timers;
    const uint32_t target = clock.Now() + ms;
    while (!m_quit) {
        const auto next = timers.NextDue();
        // The signed difference keeps the order right when the 32-bit clock wraps: with a target
        // of 4294967290 and a timer due at 4, it is 10, so the timer is later, though its number
        // is smaller.
        if (!next || static_cast<int32_t>(*next - target) > 0) break;
        // An overdue timer fires at the present time; the clock is never turned back for it.
        if (static_cast<int32_t>(*next - clock.Now()) > 0) clock.Set(*next);
        timers.RunDue();
        // Looked at after each pass of the queue, so that an end line follows the ticks of its own
        // run and comes before later ones.
        NoteRuns();
    }
    // Covers the time after the last timer. After a quit the clock still moves to the target, but
    // the remaining timers do not fire.
    if (static_cast<int32_t>(target - clock.Now()) > 0) clock.Set(target);
}

void Runner::RunToEnd(int line) {
    // Counts hidden boards as well, although their runs print no tick or end lines.
    const auto anyRun = [this] {
        for (const auto& board : ScreenBoards()) {
            if (board->PuzzleUpdateTimerID() != 0) return true;
        }
        return false;
    };
    for (int ticks = 0; !m_quit && anyRun(); ++ticks) {
        // Tested only while a run still goes on: with --ticks 100, a run that ends in the
        // hundredth tick gives no note. Reaching the limit is no failure, and Play goes on with
        // the next action.
        if (ticks == m_options.ticks) {
            const std::string where = line > 0 ? "line " + std::to_string(line) + ": " : std::string();
            std::fprintf(stderr, "zindles-genius: %sa run still goes on after %d ticks (see --ticks)\n",
                         where.c_str(), ticks);
            return;
        }
        Pass(kTickMs);
    }
}

void Runner::Pointer(const RunnerAction& action) {
    // As the game window does: a move always reaches the layer, a press not while the pointer
    // is blocked (a recorded run, the guide's question sequence).
    m_game.Layer()->MapMouseCoords(action.x, action.y);
    NoteRuns();
    // The move that precedes every click can itself end the game, hence the second look at m_quit.
    if (action.kind != RunnerAction::Kind::Click || m_quit) return;
    // Read after the move, so a block that the move brought about already holds for this click.
    if (Globals().PointerInputBlocked) {
        std::fprintf(stderr,
                     "zindles-genius: line %d: the click at %d %d is ignored: the pointer is blocked\n",
                     action.line, action.x, action.y);
        return;
    }
    m_game.Layer()->MapMouseClick(action.x, action.y);
    NoteRuns();
}

void Runner::PrintPieces(const PuzzleObject& board) {
    for (const auto& piece : board.Pieces()) {
        std::fprintf(m_out, "piece %s %s %s %d %d\n", board.ObjectName().c_str(), piece->ObjectName().c_str(),
                     piece->ObjectType().c_str(), piece->xpos(), piece->ypos());
    }
}

// Stops with 2 at the first action that cannot be carried out; what was printed before it stands.
// A quit skips the remaining actions and counts as success.
int Runner::Play(const std::vector<RunnerAction>& actions, const std::string& fileName) {
    for (const RunnerAction& action : actions) {
        if (m_quit) break;
        switch (action.kind) {
            case RunnerAction::Kind::Move:
            case RunnerAction::Kind::Click:
                Pointer(action);
                break;
            case RunnerAction::Kind::Wait:
                for (int i = 0; i < action.ticks && !m_quit; ++i) Pass(kTickMs);
                break;
            case RunnerAction::Kind::Run:
                RunToEnd(action.line);
                break;
            case RunnerAction::Kind::Screen: {
                SendLayer("cs_" + action.screen);
                // SendLayer hands back no result, so success is judged by the screen now shown: if
                // the old one is still there, the names differ and the play ends.
                const std::shared_ptr<GameObject> screen = m_game.Layer()->CurrentScreen();
                if (!screen || !IEquals(screen->ObjectName(), action.screen)) {
                    // Pushes out the buffered lines first, so that the error appears after them
                    // when both streams go to the same place.
                    std::fflush(m_out);
                    std::fprintf(stderr, "zindles-genius: %s:%d: no screen named '%s' could be shown\n",
                                 fileName.c_str(), action.line, action.screen.c_str());
                    return 2;
                }
                // Leaving a screen can end its runs; they are reported now and not at the next
                // tick.
                NoteRuns();
                break;
            }
            case RunnerAction::Kind::Send:
            case RunnerAction::Kind::Pieces: {
                // Looked up when the action is reached, because an earlier action may have changed
                // the screen. The shared pointer keeps the board alive even if its own message
                // removes it from the screen.
                const std::shared_ptr<PuzzleObject> board = FindBoard(action.board);
                if (!board) {
                    const std::shared_ptr<GameObject> screen = m_game.Layer()->CurrentScreen();
                    std::fflush(m_out);
                    std::fprintf(stderr,
                                 "zindles-genius: %s:%d: there is no board named '%s' on the screen '%s'\n",
                                 fileName.c_str(), action.line, action.board.c_str(),
                                 screen ? screen->ObjectName().c_str() : "");
                    return 2;
                }
                if (action.kind == RunnerAction::Kind::Pieces) {
                    PrintPieces(*board);
                } else {
                    bool isValid = true;
                    board->HandleMessage(action.message, nullptr, false, isValid);
                    NoteRuns();
                }
                break;
            }
        }
    }
    return 0;
}

// The list is taken before the first message, but each board is asked whether it is hidden only
// when its turn comes, so starting one may still hide a later one.
void Runner::StartEveryBoard() {
    for (const auto& board : ScreenBoards()) {
        if (board->IsHidden()) continue;
        bool isValid = true;
        board->HandleMessage("startpuzzle", nullptr, false, isValid);
    }
    NoteRuns();
    RunToEnd(0);
}

bool Runner::SaveScreenshot() {
    // Nothing to save counts as success: no file asked for, no frame drawn yet, or no device.
    if (m_options.screenshot.empty() || m_framesDrawn == 0 || Services().device == nullptr) return true;
    // The device keeps the last frame drawn after presenting it.
    if (SavePng(Services().device->ReadPixels(), m_options.screenshot)) return true;
    std::fprintf(stderr, "zindles-genius: could not write the screenshot %s\n", m_options.screenshot.c_str());
    return false;
}

void Runner::Stop() {
    if (!m_started || m_stopped) return;
    m_stopped = true;
    std::fflush(m_out);
    PuzzleServices& hooks = BoardServices();
    // Emptied before the game is shut down, so that nothing the shutdown sets off reaches this
    // Runner or prints a line.
    hooks.AfterTick = {};
    hooks.ParentMessage = {};
    // A thought experiment still recording ends with the run it recorded.
    ReleaseThoughtExperiment();
    m_runs.clear();
    m_game.Stop();
}

}  // namespace

// Replaces the earlier observer; an empty function switches it off. Stop leaves it in place, so it
// also serves the simulations that follow.
void SetSimulationFrameObserver(std::function<void(const SimulationFrame&)> observer) {
    FrameObserver() = std::move(observer);
}

int RunSimulation(const Options& options, const std::string& dataDir, std::FILE* out) {
    // The whole file is checked before the game starts: nothing runs from a file with a fault.
    ActionFile file;
    if (!options.actions.empty()) {
        file = ReadActionFile(options.actions);
        if (!file.errors.empty()) {
            for (const std::string& error : file.errors)
                std::fprintf(stderr, "zindles-genius: %s\n", error.c_str());
            return 2;
        }
    }
    Runner runner(options, dataDir, out);
    int code = runner.Start();
    if (code == 0) {
        if (options.actions.empty()) {
            runner.StartEveryBoard();
        } else {
            code = runner.Play(file.actions, options.actions);
        }
    }
    // Tried even after a failed play, so the picture can show where it stopped. The first failure
    // keeps its code: a 2 from Play is not turned into 1. It has to come before Stop, while the
    // device still holds the frame.
    if (!runner.SaveScreenshot() && code == 0) code = 1;
    runner.Stop();
    return code;
}

}  // namespace zg
