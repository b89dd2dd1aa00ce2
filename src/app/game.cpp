#include "app/game.h"

#include "app/registries.h"
#include "app/tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "diagnostics/testing_object.h"
#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_window.h"
#include "render/textures.h"
#include "sound/audio_system.h"

namespace zg {

namespace {
constexpr uint32_t kFramePeriodMs = 35;
// The hand cursor's name: pointer events reach objects as "handmouseover" and "handmouseclick".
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
}

int Game::Run() {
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
    const bool preview = !m_options.viewHeader.empty();
    g.PointerInputBlocked = false;
    g.AppPath = m_dataDir;
    LoadCritterReferences();
    if (!preview) {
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

    std::string error;
    if (!m_services.CreateWindowAndDevice(m_options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        Services().dialogs->MessageBox(
            "No suitable device was found to initialize D3D. Application will now exit.", kGameTitle,
            BoxIcon::Error);
        m_exitCode = 1;
        return false;
    }
    if (SdlWindow* w = m_services.sdlWindow();
        w && !w->IsAccelerated() && !std::getenv("SDL_RENDER_DRIVER")) {
        Services().dialogs->MessageBox("No hardware support found. Switching to reference rasterizer.",
                                       kGameTitle, BoxIcon::Information);
    }
    LoadParticleTextures();
    LoadRegistriesAndTables(preview);

    std::string header;
    if (!m_options.viewHeader.empty()) {
        header = m_options.viewHeader;
        std::replace(header.begin(), header.end(), '/', '\\');
        if (header.empty() || header[0] != '\\') header = "\\" + header;
    } else {
        header = FindScreenHeader("introscreen");
    }
    if (!header.empty()) m_screen = LoadGameObjectFromFile(g.AppPath + header, 0, ParentLink(this));
    if (!m_screen) {
        std::fprintf(stderr, "nothing to show: %s\n",
                     header.empty() ? "no screen \"introscreen\" in \\Info\\screens.txt"
                                    : ("no object in " + header).c_str());
        m_exitCode = 1;
        return false;
    }
    m_screen->TurnOn();
    if (!StartTester()) return false;
    m_frameTimer = Services().timers->SetTimer(kFramePeriodMs, [this](uint32_t) { FrameTick(); });
    m_progress.TurnOffProgressBar();
    Services().window->ShowSystemPointer(preview);
    Services().window->SetVisible(true);
    m_services.ResetToFullScreen(m_options);
    return true;
}

void Game::SaveScreenshot() {
    if (m_options.screenshot.empty() || m_framesDrawn == 0) return;
    // The device keeps the last frame drawn after presenting it.
    if (!SavePng(Services().device->ReadPixels(), m_options.screenshot)) {
        std::fprintf(stderr, "could not write the screenshot %s\n", m_options.screenshot.c_str());
        m_exitCode = 1;
    }
}

bool Game::StartTester() {
    if (!m_options.record && m_options.replay.empty()) return true;
    IntelliTesterObj::isGameActive = [] { return Globals().GameIsActive; };
    m_tester.Initialize(
        100, [this](const std::string& action) { OnReplayedAction(action); }, 0, m_dataDir);
    if (!m_options.replay.empty()) {
        if (!m_tester.Play(m_options.replay)) {
            std::fprintf(stderr, "zindles-genius: the recording %s does not exist\n",
                         m_options.replay.c_str());
            m_exitCode = 2;
            return false;
        }
        // A headless replay is a test run: it ends with its recording unless --frames says when.
        if (m_options.headless && !m_options.frames) m_tester.onFinished = [this] { m_loop.Quit(); };
        return true;
    }
    if (!m_tester.RunTester()) {
        m_exitCode = 1;
        return false;
    }
    std::printf("recording pointer actions into %s\n", m_tester.RecordingFile().c_str());
    return true;
}

void Game::OnReplayedAction(const std::string& action) {
    const auto words = SplitNonEmpty(action, '_');
    if (words.size() < 3) return;
    const int16_t x = static_cast<int16_t>(std::atoi(words[1].c_str()));
    const int16_t y = static_cast<int16_t>(std::atoi(words[2].c_str()));
    if (IEquals(words[0], "mouseclick")) OnPointer(x, y, true);
    if (IEquals(words[0], "mousemove")) OnPointer(x, y, false);
}

void Game::OnPointer(int16_t x, int16_t y, bool press) {
    if (!m_screen) return;
    // Hold the tree: a script may make the shown object drop itself.
    std::shared_ptr<GameObject> screen = m_screen;
    screen->UpdateGameObject(x, y, std::string(kCursorName) + (press ? "mouseclick" : "mouseover"));
}

void Game::LoadRegistriesAndTables(bool preview) {
    // A preview shows one object of a content folder that may not have every global file yet:
    // it loads what is there, without a box for each file that is not.
    auto wanted = [&](const char* file) { return !preview || Services().files->Exists(file); };
    const ProgressTick tick = preview ? ProgressTick{} : ProgressTick([this] { m_progress.RegisterTick(); });
    if (wanted("\\Info\\globalsoundstates.txt")) LoadGlobalSoundStates(tick);
    if (wanted("\\Info\\globalscriptstates.txt")) LoadGlobalScriptStates();
    if (tick) tick();
    if (wanted("\\Info\\globalpictures.txt")) LoadGlobalPictures(tick);
    if (tick) tick();
    if (wanted("\\Info\\globalgameobjects.txt")) LoadGlobalGameObjects(0, ParentLink(this), tick);
    if (tick) tick();
    if (!preview) LoadAllTables();
}

std::string Game::FindScreenHeader(const std::string& screenName) const {
    auto list = OpenDataFile(Globals().AppPath + "\\Info\\screens.txt");
    if (!list) return {};
    std::string path;
    while (list->ReadLine(path)) {
        if (path.empty()) continue;
        auto header = TextReader::FromFile(Services().files->Resolve(path));
        if (!header) continue;
        header->NextLine();
        if (IEquals(header->NextLine(), screenName)) return path;
    }
    return {};
}

void Game::FrameTick() {
    if (!Globals().GameIsActive || !m_screen) return;
    DrawDevice& device = *Services().device;
    device.Clear(0xFF000000u);
    device.BeginScene();
    m_screen->RefreshDirectX(nullptr, 0, 0, 1);
    device.EndScene();
    ++m_framesDrawn;
    device.Present();
    if (m_options.frames && m_framesDrawn >= *m_options.frames) {
        m_loop.Quit();
        return;
    }
    m_loop.DeliverPendingEvents();
}

void Game::OnWindowEvent(const WindowEvent& e) {
    GameGlobals& g = Globals();
    switch (e.kind) {
        case WindowEvent::Kind::Activate:
            g.GameIsActive = true;
            break;
        case WindowEvent::Kind::Deactivate:
            g.GameIsActive = false;
            break;
        case WindowEvent::Kind::Close:
            m_loop.Quit();
            break;
        case WindowEvent::Kind::KeyPress:
            // Until the game's own exit dialog exists, Escape leaves the preview.
            if (e.key == 27) m_loop.Quit();
            break;
        case WindowEvent::Kind::MouseDown: {
            if (g.PointerInputBlocked) break;
            const int16_t x = ToPixel(e.x), y = ToPixel(e.y);
            m_tester.RecordUserAction("mouseclick_" + std::to_string(x) + "_" + std::to_string(y));
            OnPointer(x, y, true);
            break;
        }
        case WindowEvent::Kind::MouseMove: {
            const int16_t x = ToPixel(e.x), y = ToPixel(e.y);
            m_tester.RecordUserAction("mousemove_" + std::to_string(x) + "_" + std::to_string(y));
            OnPointer(x, y, false);
            break;
        }
    }
}

void Game::HandleMessage(const std::string& message, GameObject*, bool verifyMode, bool&) {
    if (verifyMode) return;
    std::printf("message %s\n", message.c_str());
    std::fflush(stdout);
}

void Game::ShutdownGame() {
    if (m_shutDown) return;
    m_shutDown = true;
    GameGlobals& g = Globals();
    if (Services().files) WriteRunMarker("Off");
    m_tester.StopTesting();
    m_tester.Release();
    IntelliTesterObj::isGameActive = nullptr;
    if (m_frameTimer != 0) Services().timers->KillTimer(m_frameTimer);
    m_frameTimer = 0;
    if (Services().window) Services().window->ShowSystemPointer(true);
    if (m_screen) {
        m_screen->TurnOff();
        m_screen->Release(true);
        m_screen.reset();
    }
    g.ShuttingDown = true;
    for (const auto& obj : g.GlobalObjects.Snapshot()) {
        if (obj) obj->Release(true);
    }
    g.ShuttingDown = false;
    g.GlobalObjects.Clear();
    g.GlobalSoundStates.Clear();
    g.GlobalScriptStates.Clear();
    g.GlobalPictures.Clear();
    g.AnimatedObjects.Clear();
    g.EventLog = nullptr;
    m_eventLog.reset();
    AudioSystem::Shutdown();
    m_services.ReleaseDevice();
}

}  // namespace zg
