// GameLogicLayer: start-up and shutdown of the running game, the frame tick, the pointer, the
// music and the help flags. The message table is in game_logic_messages.cpp.
#include "screens/game_logic_layer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "render/scaled_device.h"

namespace zg {

namespace {

constexpr const char* kScreenList = "\\Info\\screens.txt";
constexpr const char* kSavedGame = "userdata.txt";
constexpr const char* kHelpFile = "\\HelpSys.txt";
constexpr const char* kMusicFile = "\\info\\vintage.wma";
constexpr int32_t kMusicVolume = -1500;

// A cursor's top-left corner for a pointer at (x, y), kept to 16 bits.
int16_t Offset(int16_t value, int by) {
    return static_cast<int16_t>(std::clamp(static_cast<int>(value) - by, -32768, 32767));
}

void MoveObject(const std::shared_ptr<GameObject>& object, int16_t x, int16_t y) {
    if (!object) return;
    object->SetXpos(x);
    object->SetYpos(y);
}

}  // namespace

std::string IdleAnimationMessage(double r) {
    switch (std::lrint(r * 6.0)) {
        case 1:
            return "toobj_doctor_runstate_winningsmileyface";
        case 2:
            return "toobj_doctor_runstate_winninghairup";
        case 3:
            return "toobj_doctor_runstate_winninghairleft";
        case 4:
            return "toobj_doctor_runstate_winninghairright";
        default:
            return "toobj_doctor_runstate_winningdance";
    }
}

std::string ValueScreenMessage(double r) {
    return "cs_reminderscreen" + std::to_string(std::lrint(r * 2.0) + 1);
}

GameLogicLayer::GameLogicLayer(GameLogicHooks hooks) : m_hooks(std::move(hooks)) {}

GameLogicLayer::~GameLogicLayer() {
    Release();
}

void GameLogicLayer::ShowPointer(bool show) {
    if (m_hooks.ShowSystemPointer) {
        m_hooks.ShowSystemPointer(show);
    } else if (Window* window = Services().window) {
        window->ShowSystemPointer(show);
    }
}

void GameLogicLayer::Initialize(SurfaceHandle deviceContext) {
    ShowPointer(false);
    m_deviceContext = deviceContext;
    m_ScreenKeeper = std::make_unique<ScreenKeeper>();
    m_ScreenKeeper->InitializeScreenKeeper(kScreenList, this, deviceContext);
    if (!m_hooks.FreshStart) {
        ReadHelpFlags();
        m_damagedSavedGame = m_ScreenKeeper->LoadGame(kSavedGame);
        m_keptLines = m_ScreenKeeper->StoredGameLines();
        m_ScreenKeeper->TakeStoredChange();
        m_keptHelp = m_help;
    }
    StartTester();
}

void GameLogicLayer::StartTester() {
    if (m_hooks.tester == GameLogicHooks::Tester::Off || Services().timers == nullptr) return;
    m_tester = std::make_unique<IntelliTesterObj>();
    IntelliTesterObj::isGameActive = [] { return Globals().GameIsActive; };
    m_tester->Initialize(
        100,
        [this](const std::string& action) {
            bool isValid = false;
            HandleMessage(action, nullptr, false, isValid);
        },
        0, std::filesystem::path(Globals().AppPath));
    m_tester->onFinished = m_hooks.TesterFinished;
    if (m_hooks.tester == GameLogicHooks::Tester::Record) {
        m_tester->RunTester();
    } else {
        m_tester->Play(m_hooks.replayFile);
    }
}

void GameLogicLayer::TurnOn() {
    if (!m_ScreenKeeper) return;
    const std::string& first = m_hooks.FirstScreen;
    if (!first.empty()) {
        m_CurrentScreen = m_ScreenKeeper->GetScreen(first);
        ++m_screensEntered;
        if (!m_CurrentScreen)
            LogGeneralWarning("GameLogicLayer: there is no screen \"" + first + "\" to show");
    }

    m_BackgroundMusic = std::make_unique<MediaSoundState>("backgroundmusic");
    m_BackgroundMusic->Initialize(Globals().AppPath + kMusicFile, false);
    m_BackgroundMusic->SetLoopState("loop");
    m_BackgroundMusic->PlaySound();
    // After playing: opening the file sets the player's rate and volume back to their defaults.
    double rate = 1.0;
    int32_t volume = kMusicVolume;
    m_BackgroundMusic->SetRate(rate);
    m_BackgroundMusic->SetVolume(volume);

    if (std::shared_ptr<GameObject> current = m_CurrentScreen) current->TurnOn();
    m_CursorName = "hand";
    m_CursorScreen = m_ScreenKeeper->GetScreen("cursors");
    std::shared_ptr<GameObject> cursors = m_CursorScreen;
    if (cursors) {
        DropRestoredCursors(*cursors);
        cursors->TurnOn();
        // A saved game from before dialogs were closed at exit may hold one open.
        CloseDialog();
    }
    m_PersonCursor = m_hooks.PersonalizeOn ? FindGlobalObject("personcursor") : nullptr;
    if (cursors && m_PersonCursor) cursors->AddChildObject(m_PersonCursor);
    m_HandCursor = FindGlobalObject("handcursor");
    if (cursors && m_HandCursor) cursors->AddChildObject(m_HandCursor);

    if (TimerQueue* timers = Services().timers) {
        m_frameTimer = timers->SetTimer(kFramePeriodMs, [this](uint32_t) {
            if (Globals().GameIsActive) draw();
        });
    }
}

void GameLogicLayer::DropRestoredCursors(GameObject& cursors) {
    // The saved game brings back the cursor objects that were on the cursor screen at the last
    // exit; they belong to the layer, which puts on the ones it uses. Left there, a cursor in use
    // at that exit would stand still over everything.
    for (const auto& child : cursors.Children().Snapshot()) {
        const std::string name = child ? child->ObjectName() : std::string();
        const bool cursorObject = name.size() >= 6 && IEquals(name.substr(name.size() - 6), "cursor");
        if (cursorObject && IsGlobalObject(name)) cursors.RemoveChild(name);
    }
}

void GameLogicLayer::CloseDialog() {
    m_DialogActive = false;
    SendToScreen(m_CursorScreen, "hidetype_dialog");
}

void GameLogicLayer::TurnOff() {
    if (m_frameTimer != 0) {
        if (TimerQueue* timers = Services().timers) timers->KillTimer(m_frameTimer);
        m_frameTimer = 0;
    }
    ShowPointer(true);
    CloseDialog();
    SaveNow();
    if (m_tester) {
        m_tester->StopTesting();
        m_tester->Release();
        m_tester.reset();
        IntelliTesterObj::isGameActive = nullptr;
    }
}

void GameLogicLayer::SaveNow() {
    // The exit's own save is the last and is made once: nothing the screens do as they go is
    // written after it.
    if (m_turnedOff) return;
    // A dialog never comes back open.
    CloseDialog();
    m_turnedOff = true;
    if (m_hooks.FreshStart) return;
    if (!m_SkipSaveOnExit && m_ScreenKeeper) m_ScreenKeeper->SaveGame(kSavedGame);
    WriteHelpFlags();
}

void GameLogicLayer::KeepProgress() {
    if (m_hooks.FreshStart || m_SkipSaveOnExit || m_turnedOff || !m_ScreenKeeper) return;
    bool failed = false;
    if (m_ScreenKeeper->TakeStoredChange()) {
        std::vector<std::string> lines = m_ScreenKeeper->StoredGameLines();
        if (lines != m_keptLines) {
            if (m_ScreenKeeper->WriteSavedGame(kSavedGame, lines)) {
                m_keptLines = std::move(lines);
            } else {
                // The next change, or the exit, tries again: nothing is retried on every event.
                failed = true;
            }
        }
    }
    if (m_help.flags != m_keptHelp.flags) {
        failed = !WriteHelpFlags() || failed;
        m_keptHelp = m_help;
    }
    if (failed && m_hooks.SaveFailed) m_hooks.SaveFailed();
}

void GameLogicLayer::Release() {
    if (std::shared_ptr<GameObject> current = std::move(m_CurrentScreen)) {
        current->TurnOff();
        if (m_ScreenKeeper) m_ScreenKeeper->SaveScreen(current.get());
    }
    if (std::shared_ptr<GameObject> previous = std::move(m_PreviousScreen)) previous->TurnOff();
    if (std::shared_ptr<GameObject> cursors = std::move(m_CursorScreen)) cursors->TurnOff();
    if (std::shared_ptr<GameObject> hand = std::move(m_HandCursor)) hand->Release(false);
    m_PersonCursor.reset();
    Globals().AnimatedObjects.Clear();
    if (m_ScreenKeeper) {
        m_ScreenKeeper->Release();
        m_ScreenKeeper.reset();
    }
    if (m_frameTimer != 0) {
        if (TimerQueue* timers = Services().timers) timers->KillTimer(m_frameTimer);
        m_frameTimer = 0;
    }
    m_BackgroundMusic.reset();
    m_sayAgain.reset();
    if (m_tester) {
        m_tester->StopTesting();
        m_tester.reset();
        IntelliTesterObj::isGameActive = nullptr;
    }
}

void GameLogicLayer::draw() {
    Busy busy(*this);
    if (++m_IdleCounter > kIdleFrames) {
        m_IdleCounter = 0;
        RunIdleAnimation();
    }
    if (++m_MusicRestartCounter > kMusicRestartFrames) {
        if (m_BackgroundMusic) m_BackgroundMusic->PlaySound();
        m_MusicRestartCounter = 0;
    }
    // The idle animation may have switched screens: draw what is current now.
    std::shared_ptr<GameObject> current = m_CurrentScreen;
    std::shared_ptr<GameObject> cursors = m_CursorScreen;
    DrawDevice* device = Services().device;
    if (!current || device == nullptr) return;
    device->Clear(0xFF000000u);
    device->BeginScene();
    current->RefreshDirectX(nullptr, 0, 0, 1);
    if (m_hooks.DrawOverlay) m_hooks.DrawOverlay();
    if (cursors) DrawCursors(*cursors, *device);
    device->EndScene();
    if (m_hooks.PresentFrame) {
        m_hooks.PresentFrame();
    } else {
        device->Present();
    }
}

void GameLogicLayer::DrawCursors(GameObject& cursors, DrawDevice& device) {
    const int scale = m_hooks.PointerScale ? std::clamp(m_hooks.PointerScale(), 1, 4) : 1;
    std::shared_ptr<GameObject> hand = m_HandCursor;
    const auto children = cursors.Children().Snapshot();
    const bool handOnCursors = hand && std::find(children.begin(), children.end(), hand) != children.end();
    if (scale == 1 || !handOnCursors || !hand->Visible()) {
        cursors.RefreshDirectX(nullptr, 0, 0, 1);
        return;
    }
    // The hand is drawn last and larger, grown about its hot spot: the tip stays on the point
    // the pointer's presses go to.
    hand->SetVisible(false);
    cursors.RefreshDirectX(nullptr, 0, 0, 1);
    hand->SetVisible(true);
    const float tipX = static_cast<float>(cursors.xpos() + hand->xpos() + kHandHotSpotX);
    const float tipY = static_cast<float>(cursors.ypos() + hand->ypos() + kHandHotSpotY);
    ScaledDevice scaled(device, tipX, tipY, static_cast<float>(scale));
    DrawDevice* real = Services().device;
    Services().device = &scaled;
    hand->RefreshDirectX(nullptr, cursors.xpos(), cursors.ypos(), 1);
    Services().device = real;
}

void GameLogicLayer::RunIdleAnimation() {
    if (std::shared_ptr<GameObject> current = m_CurrentScreen)
        SendToScreen(current, IdleAnimationMessage(Rnd()));
}

void GameLogicLayer::RecordAction(const char* kind, int16_t x, int16_t y) {
    if (m_tester)
        m_tester->RecordUserAction(std::string(kind) + "_" + std::to_string(x) + "_" + std::to_string(y));
}

void GameLogicLayer::MapMouseClick(int16_t x, int16_t y, SurfaceHandle) {
    Busy busy(*this);
    GameGlobals& g = Globals();
    // A blocked pointer still answers the exit dialog: a child must always be able to close it.
    if (g.PointerInputBlocked && !m_DialogActive) return;
    RecordAction("mouseclick", x, y);
    m_IdleCounter = 0;
    MoveObject(m_HandCursor, Offset(x, kHandHotSpotX), Offset(y, kHandHotSpotY));
    const std::string action = m_CursorName + "mouseclick";
    g.PointerPressTaken = false;
    // The exit dialog is modal: while it is up, the press is its alone, wherever it lands.
    const bool dialog = m_DialogActive && m_CursorScreen;
    if (std::shared_ptr<GameObject> cursors = m_CursorScreen; dialog) {
        cursors->UpdateGameObject(x, y, action);
    }
    // A cursor change since the last press keeps this press from the screen below.
    if (std::shared_ptr<GameObject> current = m_CurrentScreen; !dialog && !m_CursorJustChanged && current) {
        current->UpdateGameObject(x, y, action);
    }
    g.PointerPressTaken = false;
    m_CursorJustChanged = false;
}

void GameLogicLayer::MapMouseCoords(int16_t x, int16_t y, SurfaceHandle) {
    Busy busy(*this);
    RecordAction("mousemove", x, y);
    if (m_hooks.PersonalizeOn) PlaceFigure(x, y);
    MoveObject(m_HandCursor, Offset(x, kHandHotSpotX), Offset(y, kHandHotSpotY));
    const std::string action = m_CursorName + "mouseover";
    // Under the open exit dialog nothing lights up or follows the pointer.
    if (std::shared_ptr<GameObject> cursors = m_CursorScreen; m_DialogActive && cursors) {
        cursors->UpdateGameObject(x, y, action);
        return;
    }
    if (std::shared_ptr<GameObject> current = m_CurrentScreen) current->UpdateGameObject(x, y, action);
}

void GameLogicLayer::PlaceFigure(int16_t x, int16_t y) {
    std::shared_ptr<GameObject> figure = m_PersonCursor;
    if (!figure) return;
    std::vector<DrawDevice::ClipRect> keepOut;
    if (std::shared_ptr<GameObject> current = m_CurrentScreen; current && m_hooks.FigureKeepOut)
        keepOut = m_hooks.FigureKeepOut(*current, x, y);
    // Left of the pointer, then right of it, then farther out on either side, above or below.
    static constexpr std::array<std::pair<int, int>, 9> kPlaces = {{{82, 50},
                                                                    {-18, 50},
                                                                    {82, 140},
                                                                    {-18, 140},
                                                                    {82, -40},
                                                                    {-18, -40},
                                                                    {170, 50},
                                                                    {-106, 50},
                                                                    {82, 230}}};
    const int w = figure->width(), h = figure->height();
    const auto clear = [&](int left, int top) {
        return std::none_of(keepOut.begin(), keepOut.end(), [&](const DrawDevice::ClipRect& r) {
            return left < r.x + r.w && r.x < left + w && top < r.y + r.h && r.y < top + h;
        });
    };
    for (const auto& [dx, dy] : kPlaces) {
        const int left = x - dx, top = y - dy;
        const bool onScreen = left >= -w / 2 && top >= -h / 2 && left + w / 2 <= 800 && top + h / 2 <= 600;
        if ((keepOut.empty() || onScreen) && clear(left, top)) {
            MoveObject(figure, Offset(x, dx), Offset(y, dy));
            return;
        }
    }
    MoveObject(figure, Offset(x, 82), Offset(y, 50));
}

void GameLogicLayer::MapKeyPress(int key) {
    Busy busy(*this);
    if (key == kEscapeKey && !m_DialogActive) {
        SendToSelf("exitondemand");
        return;
    }
    // The open dialog answers keys through its buttons' scripts: a second Escape as its "No"
    // does, Return as its inviting button.
    const char* name = key == kEscapeKey ? "escapekey" : key == kReturnKey ? "returnkey" : nullptr;
    if (name != nullptr && m_DialogActive)
        SendToScreen(m_CursorScreen, std::string("totype_dialog_useraction_") + name);
}

void GameLogicLayer::PlaySound() {
    if (m_BackgroundMusic) m_BackgroundMusic->PlaySound();
}

void GameLogicLayer::PauseSound() {
    if (m_BackgroundMusic) m_BackgroundMusic->Pause();
}

void GameLogicLayer::ReadHelpFlags() {
    m_help = HelpFlags{};
    PathResolver* files = Services().files;
    const std::string gamePath = Globals().AppPath + kHelpFile;
    if (files == nullptr || !files->Exists(gamePath)) return;
    auto reader = TextReader::FromFile(files->Resolve(gamePath));
    if (!reader) return;
    for (size_t i = 0; i < m_help.flags.size(); ++i) {
        std::string line;
        const bool read = reader->ReadLine(line);
        if (read && IEquals(line, "True")) {
            m_help.flags[i] = true;
        } else if (!read || !IEquals(line, "False")) {
            // A help shown once more does no harm; a stop here would.
            const std::string what = read ? "\"" + line + "\" is not True or False" : "the file ends early";
            LogGeneralWarning(gamePath + ":" + std::to_string(i + 1) + ": " + what +
                              "; help flag read as False");
        }
    }
}

bool GameLogicLayer::WriteHelpFlags() {
    PathResolver* files = Services().files;
    if (files == nullptr) return false;
    std::vector<std::string> lines;
    for (bool flag : m_help.flags) lines.push_back(flag ? "True" : "False");
    const std::string gamePath = Globals().AppPath + kHelpFile;
    // A failure is told in the event log by the file layer; the flags on disk stay as they were.
    const bool written = WriteLinesWhole(files->Resolve(gamePath), lines);
    files->Invalidate();
    return written;
}

}  // namespace zg
