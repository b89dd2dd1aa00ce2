#include "app/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/preferences.h"
#include "app/registries.h"
#include "app/tables.h"
#include "diagnostics/testing_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "platform/catalog.h"
#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_window.h"
#include "puzzle/keep_clear.h"
#include "render/textures.h"
#include "screens/game_logic_layer.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

constexpr uint32_t kFramePeriodMs = 35;

// The game that runs, for the exit handler: a lost display ends the process from inside the
// windowing library, through exit().
Game* g_runningGame = nullptr;

void SaveRunningGameAtExit() {
    if (Game* game = std::exchange(g_runningGame, nullptr)) game->SaveAtAbruptExit();
}
constexpr int kEscape = 27;
// The hand cursor's name: in the preview, pointer events reach objects as "handmouseover" and
// "handmouseclick", as the game's hand cursor would send them.
constexpr const char* kCursorName = "hand";

// Window coordinates to whole pixels: the fraction is dropped towards minus infinity, the result
// kept to 16 bits.
int16_t ToPixel(float v) {
    const double f = std::floor(static_cast<double>(v));
    return static_cast<int16_t>(std::clamp(f, -32768.0, 32767.0));
}

}  // namespace

Game::Game(Options options, std::string dataDir)
    : m_options(std::move(options)),
      m_dataDir(std::move(dataDir)),
      m_loop([this](const WindowEvent& e) { OnWindowEvent(e); }, nullptr) {}

Game::~Game() {
    if (!m_shutDown) ShutdownGame();
    if (g_runningGame == this) g_runningGame = nullptr;
}

int Game::Run() {
    MainLoop::QuitOnSignals();
    static const bool exitHandler = std::atexit(SaveRunningGameAtExit) == 0;
    if (exitHandler) g_runningGame = this;
    m_services.InstallBasics(m_options, m_dataDir);
    m_loop = MainLoop([this](const WindowEvent& e) { OnWindowEvent(e); }, m_services.virtualClock());
    if (!StartGame()) {
        ShutdownGame();
        return m_exitCode != 0 ? m_exitCode : 1;
    }
    m_loop.Run();
    SaveScreenshot();
    ShutdownGame();
    return m_exitCode;
}

bool Game::WriteRunMarker(const char* value) {
    const bool ok = WriteLinesWhole(Services().files->Resolve("\\GameRunning.txt"), {value});
    if (!ok) std::fprintf(stderr, "could not write %s/GameRunning.txt\n", m_dataDir.c_str());
    Services().files->Invalidate();
    return ok;
}

bool Game::StartGame() {
    GameGlobals& g = Globals();
    g.PointerInputBlocked = false;
    if (!Previewing()) {
        GameLogicHooks hooks;
        hooks.ShutdownGame = [this] { m_loop.Quit(); };
        hooks.LookupQuoteState = [](const std::string& name) { return LookupQuoteState(name); };
        hooks.ReachScreen = [](const std::string& name) { AddPieMenuItemsUpTo(name); };
        hooks.PresentFrame = [this] { PresentFrame(); };
        hooks.DrawOverlay = [this] {
            if (m_family.Settings().captions && Services().device) m_captions.Draw(*Services().device);
        };
        hooks.PersonalizeOn = Preferences().PersonalizeOn;
        // Said on the screen: a message on standard error or in a log on the same full disk
        // reaches no one.
        hooks.SaveFailed = [this] {
            std::fprintf(
                stderr, "zindles-genius: the game's progress could not be saved in %s\n",
                WriteTarget(Services().files->Resolve(Globals().AppPath + "\\userdata.txt")).c_str());
            m_family.ShowNote(Tr("Progress could not be saved"),
                              Tr("The disk is full or cannot be written. It tries again."));
        };
        hooks.FigureKeepOut = [](const GameObject& screen, int x, int y) {
            return PointerKeepOut(screen, x, y);
        };
        hooks.PointerScale = [this] { return m_family.Settings().largePointer ? 2 : 1; };
        if (m_options.record) hooks.tester = GameLogicHooks::Tester::Record;
        if (!m_options.replay.empty()) {
            hooks.tester = GameLogicHooks::Tester::Replay;
            hooks.replayFile = m_options.replay;
            // A headless replay is a test run: it ends with its recording unless --frames says when.
            if (m_options.headless && !m_options.frames) hooks.TesterFinished = [this] { m_loop.Quit(); };
        }
        m_layer = std::make_unique<GameLogicLayer>(std::move(hooks));
    }
    g.AppPath = m_dataDir;
    LoadCritterReferences();
    if (!Previewing()) {
        m_progress.TurnOnProgressBar(!m_options.headless);
        m_progress.RegisterTick();
    }
    WriteRunMarker("On");
    g.GameIsActive = true;

    // Without a sound card (or headless) the game plays silently; sounds still end on time.
    AudioSystem::Init({.silent = m_options.headless});
    m_eventLog = std::make_unique<TestingObject>(m_dataDir);
    m_eventLog->Initialize("general", "general.txt", nullptr, 10);
    g.EventLog = m_eventLog.get();

    if (!CreateDevice()) return false;
    if (Previewing()) {
        LoadRegistriesAndTables(this);
        if (!StartPreview()) return false;
    } else {
        LoadRegistriesAndTables(m_layer.get());
        if (!StartLayer()) return false;
    }
    m_progress.TurnOffProgressBar();
    Services().window->SetVisible(true);
    m_services.ResetToFullScreen(m_options);
    m_family.Start(m_services.userPaths(), m_services.sdlWindow(), m_services.sdlDevice(),
                   m_options.windowed);
    if (m_layer && !m_layer->DamagedSavedGame().empty()) {
        const std::string copy = m_layer->DamagedSavedGame().filename().string();
        std::fprintf(stderr, "zindles-genius: the saved game was damaged; a copy is kept as %s\n",
                     m_layer->DamagedSavedGame().c_str());
        m_family.ShowNote(Tr("The saved game was damaged"), TrFormat("Kept as %s; play goes on.", {copy}));
    }
    return true;
}

bool Game::CreateDevice() {
    std::string error;
    if (!m_services.CreateWindowAndDevice(m_options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        Services().dialogs->MessageBox(
            Tr("No suitable device was found to initialize D3D. Application will now exit."), kGameTitle,
            BoxIcon::Error);
        m_exitCode = 1;
        return false;
    }
    if (SdlWindow* w = m_services.sdlWindow()) {
        // The box is for a machine where no accelerated renderer could be made; the software
        // renderer taken in place of OpenGL on a software rasterizer is a choice for speed.
        if (w->Origin() == RendererOrigin::SoftwareFallback) {
            Services().dialogs->MessageBox(
                Tr("No hardware support found. Switching to reference rasterizer."), kGameTitle,
                BoxIcon::Information);
        }
        // A present that waits for the display holds the loop up to a refresh: timers that fall
        // due meanwhile keep their phase, so frames and puzzle ticks keep 35 ms and 100 ms.
        const bool vsync = w->PresentWaitsForRefresh();
        if (vsync) Services().timers->SetKeepPhase(true);
        if (m_options.fps || w->Origin() == RendererOrigin::SoftwareForSpeed)
            std::fprintf(stderr, "%s%s\n", w->RendererNote().c_str(), vsync ? ", vsync" : "");
    } else if (m_options.fps && m_services.sdlDevice()) {
        std::fprintf(stderr, "renderer: %s\n", m_services.sdlDevice()->RendererName().c_str());
    }
    LoadParticleTextures();
    return true;
}

void Game::LoadRegistriesAndTables(MessageReceiver* parent) {
    // A preview shows one object of a content folder that may not have every global file yet:
    // it loads what is there, without a box for each file that is not.
    const bool preview = Previewing();
    auto wanted = [&](const char* file) { return !preview || Services().files->Exists(file); };
    const ProgressTick tick = preview ? ProgressTick{} : ProgressTick([this] { m_progress.RegisterTick(); });
    if (wanted("\\Info\\globalsoundstates.txt")) LoadGlobalSoundStates(tick);
    if (wanted("\\Info\\globalscriptstates.txt")) LoadGlobalScriptStates();
    if (tick) tick();
    if (wanted("\\Info\\globalpictures.txt")) LoadGlobalPictures(tick);
    if (tick) tick();
    if (wanted("\\Info\\globalgameobjects.txt")) LoadGlobalGameObjects(0, ParentLink(parent), tick);
    if (tick) tick();
    if (!preview) LoadAllTables();
}

bool Game::StartLayer() {
    m_layer->Initialize(0);
    if (!m_options.replay.empty() &&
        (!m_layer->Tester() || m_layer->Tester()->GetMode() != IntelliTesterObj::Mode::Playing)) {
        const std::string why = m_layer->Tester() ? m_layer->Tester()->PlayProblem() : "does not exist";
        std::fprintf(stderr, "zindles-genius: the recording %s %s\n", m_options.replay.c_str(), why.c_str());
        m_exitCode = 2;
        return false;
    }
    m_layer->TurnOn();
    if (!m_layer->CurrentScreen()) {
        std::fprintf(stderr, "zindles-genius: there is no screen \"introscreen\" in \\Info\\screens.txt\n");
        m_exitCode = 1;
        return false;
    }
    return true;
}

void Game::PresentFrame() {
    ++m_framesDrawn;
    m_family.OnFrame();
    Services().device->Present();
    if (m_options.fps && m_services.sdlDevice())
        m_fps.FrameShown(*m_services.sdlDevice(), Services().clock->Now());
    if (m_options.frames && m_framesDrawn >= *m_options.frames) {
        m_loop.Quit();
        return;
    }
    m_loop.DeliverPendingEvents();
}

void Game::SaveScreenshot() {
    if (m_options.screenshot.empty() || m_framesDrawn == 0) return;
    // The device keeps the last frame drawn after presenting it.
    if (!SavePng(Services().device->ReadPixels(), m_options.screenshot)) {
        std::fprintf(stderr, "could not write the screenshot %s\n", m_options.screenshot.c_str());
        m_exitCode = 1;
    }
}

void Game::OnWindowEvent(const WindowEvent& event) {
    WindowEvent e = event;
    if (m_family.Filter(e)) return;  // a desktop key, or refused by the parent lock
    GameGlobals& g = Globals();
    switch (e.kind) {
        case WindowEvent::Kind::Activate:
            g.GameIsActive = true;
            if (m_layer) m_layer->PlaySound();
            break;
        case WindowEvent::Kind::Deactivate:
            g.GameIsActive = false;
            if (m_layer) m_layer->PauseSound();
            break;
        case WindowEvent::Kind::Close:
            m_loop.Quit();
            break;
        case WindowEvent::Kind::KeyPress:
            if (m_layer) {
                m_layer->MapKeyPress(e.key);
            } else if (Previewing() && e.key == kEscape) {
                m_loop.Quit();  // the preview has no exit dialog
            }
            break;
        case WindowEvent::Kind::MouseDown:
            // The layer keeps the block itself: its exit dialog answers even then.
            if (m_layer || !g.PointerInputBlocked) OnPointer(ToPixel(e.x), ToPixel(e.y), true);
            break;
        case WindowEvent::Kind::MouseMove:
            OnPointer(ToPixel(e.x), ToPixel(e.y), false);
            break;
    }
}

void Game::OnPointer(int16_t x, int16_t y, bool press) {
    if (m_layer) {
        if (press) {
            m_layer->MapMouseClick(x, y);
        } else {
            m_layer->MapMouseCoords(x, y);
        }
        return;
    }
    if (!m_preview) return;
    m_previewTester.RecordUserAction(std::string(press ? "mouseclick_" : "mousemove_") + std::to_string(x) +
                                     "_" + std::to_string(y));
    // Hold the tree: a script may make the shown object drop itself.
    std::shared_ptr<GameObject> shown = m_preview;
    Globals().PointerPressTaken = false;
    shown->UpdateGameObject(x, y, std::string(kCursorName) + (press ? "mouseclick" : "mouseover"));
}

// ---- The preview ----

bool Game::StartPreview() {
    std::string header = m_options.viewHeader;
    std::replace(header.begin(), header.end(), '/', '\\');
    if (header[0] != '\\') header = "\\" + header;
    m_preview = LoadGameObjectFromFile(Globals().AppPath + header, 0, ParentLink(this));
    if (!m_preview) {
        std::fprintf(stderr, "nothing to show: no object in %s\n", header.c_str());
        m_exitCode = 1;
        return false;
    }
    m_preview->TurnOn();
    if (!StartPreviewTester()) return false;
    m_previewTimer = Services().timers->SetTimer(kFramePeriodMs, [this](uint32_t) { PreviewFrameTick(); });
    Services().window->ShowSystemPointer(true);
    return true;
}

void Game::PreviewFrameTick() {
    if (!Globals().GameIsActive || !m_preview) return;
    DrawDevice& device = *Services().device;
    device.Clear(0xFF000000u);
    device.BeginScene();
    m_preview->RefreshDirectX(nullptr, 0, 0, 1);
    device.EndScene();
    PresentFrame();
}

bool Game::StartPreviewTester() {
    if (!m_options.record && m_options.replay.empty()) return true;
    IntelliTesterObj::isGameActive = [] { return Globals().GameIsActive; };
    m_previewTester.Initialize(
        100, [this](const std::string& action) { OnReplayedAction(action); }, 0, m_dataDir);
    if (!m_options.replay.empty()) {
        if (!m_previewTester.Play(m_options.replay)) {
            std::fprintf(stderr, "zindles-genius: the recording %s %s\n", m_options.replay.c_str(),
                         m_previewTester.PlayProblem().c_str());
            m_exitCode = 2;
            return false;
        }
        if (m_options.headless && !m_options.frames) m_previewTester.onFinished = [this] { m_loop.Quit(); };
        return true;
    }
    if (!m_previewTester.RunTester()) {
        m_exitCode = 1;
        return false;
    }
    std::printf("recording pointer actions into %s\n", m_previewTester.RecordingFile().c_str());
    return true;
}

void Game::OnReplayedAction(const std::string& action) {
    const auto words = SplitNonEmpty(action, '_');
    if (words.size() < 3) return;
    const auto x = static_cast<int16_t>(std::atoi(words[1].c_str()));
    const auto y = static_cast<int16_t>(std::atoi(words[2].c_str()));
    if (IEquals(words[0], "mouseclick")) OnPointer(x, y, true);
    if (IEquals(words[0], "mousemove")) OnPointer(x, y, false);
}

void Game::HandleMessage(const std::string& message, GameObject*, bool verifyMode, bool&) {
    if (verifyMode) return;
    std::printf("message %s\n", message.c_str());
    std::fflush(stdout);
}

// ---- Shutdown ----

void Game::SaveAtAbruptExit() {
    if (m_exitSaved || !Services().files) return;
    m_exitSaved = true;
    if (m_layer) m_layer->SaveNow();
    WriteRunMarker("Off");
}

void Game::ShutdownGame() {
    if (m_shutDown) return;
    m_shutDown = true;
    GameGlobals& g = Globals();
    // Before anything touches the window: a display that is gone ends the process at the first
    // call that reaches it, and the exit handler then finds the saves done.
    SaveAtAbruptExit();
    m_family.Stop();
    if (m_layer) {
        m_layer->TurnOff();
        m_layer.reset();
    }
    m_previewTester.StopTesting();
    m_previewTester.Release();
    IntelliTesterObj::isGameActive = nullptr;
    if (m_previewTimer != 0) Services().timers->KillTimer(m_previewTimer);
    m_previewTimer = 0;
    if (Services().window) Services().window->ShowSystemPointer(true);
    if (m_preview) {
        m_preview->TurnOff();
        m_preview->Release(true);
        m_preview.reset();
    }
    m_progress.TurnOffProgressBar();
    ReleaseGlobalRegistries();
    g.EventLog = nullptr;
    m_eventLog.reset();
    AudioSystem::Shutdown();
    m_services.ReleaseDevice();
    if (g_runningGame == this) g_runningGame = nullptr;
}

}  // namespace zg
