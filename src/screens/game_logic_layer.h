// GameLogicLayer: the one controller of the running game. It owns the screen keeper, knows the
// current and the previous screen, owns the cursor screen drawn on top of everything and the
// cursor objects that follow the pointer, owns the background music, turns pointer events into
// events on the screens, and answers the top-level messages that climb out of the object trees:
// screen switches, messages routed to screens, the cursor, the exit dialog, music, reset, exit.
//
// Every screen is loaded with the layer as its parent (held by raw pointer): the layer must
// outlive the screens, which its Release takes care of.
//
// Re-entrancy: HandleMessage calls itself ("subgamedone", "subgame", "valuescreen"), and the
// screens it calls may send new messages back before returning, switching screens on the way.
// Every call into a screen goes through a local shared_ptr, so a screen dropped meanwhile stays
// alive until the call returns.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/intelli_tester.h"
#include "engine/game_object.h"
#include "platform/draw_device.h"
#include "screens/screen_keeper.h"
#include "sound/dshow_obj.h"
#include "sound/media_sound_state.h"

namespace zg {

// What the layer needs from the program around it. Every member may stay unset.
struct GameLogicHooks {
    // "exitgame": the program's shutdown, which ends the run.
    // NOTE: it runs inside the layer's HandleMessage. It may end the process or ask the main
    // loop to stop, but must not destroy the layer before it returns.
    std::function<void()> ShutdownGame;
    // The guide's quote state for a puzzle screen (the quotes table, else a random quote); an
    // empty answer sends no quote. Unset: no quotes.
    std::function<std::string(const std::string& screenName)> LookupQuoteState;
    // Called as the game is about to show a screen, before the screen is made: what reaching it
    // changes in the files its objects read (a puzzle's pie-menu items). Unset: nothing.
    std::function<void(const std::string& screenName)> ReachScreen;
    // Shows or hides the system pointer. Unset: Services().window, when there is one.
    std::function<void(bool show)> ShowSystemPointer;
    // Draws over the current screen and under the cursors (the captions of spoken lines).
    std::function<void()> DrawOverlay;
    // Presents the drawn frame, then lets pending window events run. Unset: the device presents.
    std::function<void()> PresentFrame;
    // How many times larger the hand cursor is drawn (the large-pointer setting), asked each
    // frame; it grows about the pointer's tip, where presses land. Unset: 1.
    std::function<int()> PointerScale;
    // The personalization preference: the person cursor follows the pointer.
    bool PersonalizeOn = false;
    // What the person cursor must leave in sight on a screen for a pointer at (x, y): the piece
    // under it, an open menu's items (screen rectangles). Unset: nothing.
    std::function<std::vector<DrawDevice::ClipRect>(const GameObject& screen, int x, int y)> FigureKeepOut;
    // The user-action recorder and player (--record, --replay). Off: nothing is recorded.
    enum class Tester { Off, Record, Replay };
    Tester tester = Tester::Off;
    // The recording to play when replaying (a path, or a name in the game folder).
    std::string replayFile;
    // A non-looping replay has played its last action.
    std::function<void()> TesterFinished;
    // The screen TurnOn shows; empty: none, until a "cs_" message switches to one (the puzzle
    // runner enters its screen that way, as a child would).
    std::string FirstScreen = "introscreen";
    // The saved game "userdata.txt" and the help flags "HelpSys.txt" are left alone: neither is
    // read (every help flag false) nor written, so a run starts the same whatever was played before.
    bool FreshStart = false;
    // A save of the game as it went on could not be written (a full or read-only disk): told
    // at each failed attempt; the next change tries again.
    std::function<void()> SaveFailed;
};

// The five one-time help flags of "HelpSys.txt", in file order. The first, second and fourth
// are only read and written back.
struct HelpFlags {
    std::array<bool, 5> flags{};
    bool& TraineeHelpShown() { return flags[2]; }
    bool& ToolHelpShown() { return flags[4]; }
};

class GameLogicLayer final : public MessageReceiver {
  public:
    static constexpr uint32_t kFramePeriodMs = 35;
    // The hand cursor's tip within its picture: the cursor's corner is this far up and left of
    // the pointer.
    static constexpr int kHandHotSpotX = 16;
    static constexpr int kHandHotSpotY = 8;
    // Frames without a mouse press before the guide plays an idle animation (exceeded: 1501st).
    static constexpr int16_t kIdleFrames = 1500;
    // Frames after which the music starts again from its beginning (the 1200th).
    static constexpr int16_t kMusicRestartFrames = 1199;

    explicit GameLogicLayer(GameLogicHooks hooks = {});
    // Runs Release.
    ~GameLogicLayer() override;
    GameLogicLayer(const GameLogicLayer&) = delete;
    GameLogicLayer& operator=(const GameLogicLayer&) = delete;

    const std::string& ObjectType() const { return m_strObjectType; }
    void SetObjectType(std::string type) { m_strObjectType = std::move(type); }

    // Hides the system pointer, builds the screen keeper from "\Info\screens.txt", reads the
    // help flags from "HelpSys.txt" (all false without the file) and loads "userdata.txt"
    // (neither on a fresh start).
    // With the tester switch on, starts recording or replaying (see Tester()).
    void Initialize(SurfaceHandle deviceContext);
    // Shows the first screen ("introscreen" unless the hooks name another), starts the background music
    // (AppPath + "\info\vintage.wma", looping, rate 1, volume -1500), puts the cursor screen "cursors" on
    // with the hand cursor (and the person cursor when personalization is on), and starts the 35 ms frame
    // timer, which draws while the game is the active application. Cursor objects that the saved game put
    // back on the cursor screen are taken off first: the layer puts on the ones it uses.
    void TurnOn();
    // Kills the frame timer, shows the system pointer, closes the exit dialog (a dialog never
    // comes back open), saves the game to "userdata.txt" unless a reset was asked for, writes
    // "HelpSys.txt" (replacing it whole) and stops the tester. A fresh start writes neither file.
    void TurnOff();
    // Writes the saved game and the help flags now when what they hold changed since they were
    // last written: a finished puzzle, an opened button, key or door is kept as it happens, so a
    // killed game, a power cut or a lost session loses none of it. The layer calls it itself
    // when the outermost pointer event, key, message or frame that stored a screen's state has
    // run; nothing is written when nothing changed, nor on a fresh start or after a reset.
    void KeepProgress();
    // The exit's save (the saved game unless a reset was asked for, and the help flags) without
    // anything else TurnOff does: for a process that ends where it stands.
    void SaveNow();
    // Lets go of everything: the screens (the current one's memento stored), the cursors, the
    // animated-object registry, the screen keeper, the frame timer, the music and the tester.
    void Release();

    // One frame tick: the idle and music counters, then, when there is a current screen, clear
    // to black, draw the current screen and the cursor screen over it, present.
    void draw();
    // The guide plays a random idle animation on the current screen.
    void RunIdleAnimation();
    // The cursor screen, the hand cursor larger when the large pointer is on.
    void DrawCursors(GameObject& cursors, DrawDevice& device);

    // A mouse press at (x, y): ignored while PointerInputBlocked, unless the exit dialog is up.
    // Moves the hand cursor and passes "<cursor>mouseclick" to the cursor screen while the
    // dialog is up (and then to nothing else: it is modal), otherwise to the current screen
    // unless the cursor changed since the last press.
    void MapMouseClick(int16_t x, int16_t y, SurfaceHandle gscreen = 0);
    // A pointer move: moves the cursors, passes "<cursor>mouseover" to the cursor screen while
    // the exit dialog is up, and otherwise to the current screen.
    void MapMouseCoords(int16_t x, int16_t y, SurfaceHandle gscreen = 0);
    // A key: Escape asks for the exit dialog; while it is up, Escape and Return reach its
    // buttons as the actions "escapekey" and "returnkey" ("useraction").
    void MapKeyPress(int key);
    static constexpr int kEscapeKey = 27;
    static constexpr int kReturnKey = 13;

    // The top-level messages (game_logic_messages.cpp).
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

    // Application activation: the music starts again from its beginning, or pauses.
    void PlaySound();
    void PauseSound();

    // ---- State, for the program and for tests ----
    ScreenKeeper* GetScreenKeeper() { return m_ScreenKeeper.get(); }
    const std::shared_ptr<GameObject>& CurrentScreen() const { return m_CurrentScreen; }
    // Screens entered since the start (the first screen, each switch, each return): a frame
    // timer tells loading frames from steady ones by it, even when a screen is left and entered
    // again between two frames.
    uint64_t ScreensEntered() const { return m_screensEntered; }
    const std::shared_ptr<GameObject>& PreviousScreen() const { return m_PreviousScreen; }
    const std::shared_ptr<GameObject>& CursorScreen() const { return m_CursorScreen; }
    const std::shared_ptr<GameObject>& HandCursor() const { return m_HandCursor; }
    const std::shared_ptr<GameObject>& PersonCursor() const { return m_PersonCursor; }
    const std::string& CursorName() const { return m_CursorName; }
    const std::string& PreviousCursorName() const { return m_PreviousCursorName; }
    MediaSoundState* BackgroundMusic() const { return m_BackgroundMusic.get(); }
    int16_t IdleCounter() const { return m_IdleCounter; }
    int16_t MusicRestartCounter() const { return m_MusicRestartCounter; }
    bool SkipSaveOnExit() const { return m_SkipSaveOnExit; }
    bool DialogActive() const { return m_DialogActive; }
    bool CursorJustChanged() const { return m_CursorJustChanged; }
    HelpFlags& Help() { return m_help; }
    // Where the saved game read at the start was kept aside because it was damaged; empty when
    // it was sound (or there was none).
    const std::filesystem::path& DamagedSavedGame() const { return m_damagedSavedGame; }
    uint32_t FrameTimerID() const { return m_frameTimer; }
    // The recorder or player while the tester switch is on; null otherwise. Its mode is Idle
    // when it could not start (no such recording, no recording file could be made).
    IntelliTesterObj* Tester() const { return m_tester.get(); }

  private:
    // The person cursor beside the pointer at (x, y): left of it as a rule, elsewhere when it
    // would hide what the child must see or click.
    void PlaceFigure(int16_t x, int16_t y);
    struct Message;
    // Held by each way into the layer; when the outermost lets go, the progress is kept.
    class Busy {
      public:
        explicit Busy(GameLogicLayer& layer) : m_layer(layer) { ++m_layer.m_busy; }
        ~Busy() {
            if (--m_layer.m_busy == 0) m_layer.KeepProgress();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        GameLogicLayer& m_layer;
    };
    struct MessageRows;
    friend struct MessageRows;

    void ReadHelpFlags();
    bool WriteHelpFlags();
    void StartTester();
    void ShowPointer(bool show);
    // Hides the exit dialog and ends its modal hold on the pointer.
    void CloseDialog();
    void DropRestoredCursors(GameObject& cursors);
    void RecordAction(const char* kind, int16_t x, int16_t y);

    // Helpers of the message rows (game_logic_messages.cpp).
    void SendToScreen(const std::shared_ptr<GameObject>& screen, const std::string& message);
    void SendToSelf(const std::string& message);
    void SwitchScreen(const std::string& name);
    void ReturnToPreviousScreen();
    void ChangeCursor(const std::string& name);
    void RouteToScreen(const Message& m);
    void LevelReaction(const std::shared_ptr<GameObject>& screen, bool clearFlag);
    // Logs that a message was dropped because its screen cannot be had.
    void Drop(const std::string& message, const std::string& why) const;

    GameLogicHooks m_hooks;
    std::string m_strObjectType = "GameLogic";
    SurfaceHandle m_deviceContext = 0;
    std::unique_ptr<ScreenKeeper> m_ScreenKeeper;
    std::shared_ptr<GameObject> m_CurrentScreen;
    uint64_t m_screensEntered = 0;
    std::shared_ptr<GameObject> m_PreviousScreen;
    std::shared_ptr<GameObject> m_CursorScreen;
    std::string m_CursorName;
    std::string m_PreviousCursorName;
    std::shared_ptr<GameObject> m_HandCursor;
    std::shared_ptr<GameObject> m_PersonCursor;
    std::unique_ptr<MediaSoundState> m_BackgroundMusic;
    uint32_t m_frameTimer = 0;
    int16_t m_IdleCounter = 0;
    int16_t m_MusicRestartCounter = 0;
    bool m_SkipSaveOnExit = false;
    bool m_DialogActive = false;
    bool m_CursorJustChanged = false;
    HelpFlags m_help;
    std::filesystem::path m_damagedSavedGame;
    int m_busy = 0;
    bool m_turnedOff = false;
    // What the saved game and the help file hold as last written (or read).
    std::vector<std::string> m_keptLines;
    HelpFlags m_keptHelp;
    std::unique_ptr<IntelliTesterObj> m_tester;
    std::unique_ptr<DShowObj> m_sayAgain;  // a line said again that no guide state speaks
};

// The idle animation message for a draw r in [0, 1): 6r rounded half to even picks one of the
// guide's "winning" states (0 and 6 both give the dance).
std::string IdleAnimationMessage(double r);
// The "valuescreen" switch for a draw r in [0, 1): 2r rounded half to even picks
// "cs_reminderscreen1", "2" or "3" (25 %, 50 %, 25 %).
std::string ValueScreenMessage(double r);

}  // namespace zg
