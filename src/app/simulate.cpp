#include "app/simulate.h"

#include <memory>
#include <vector>

#include "app/app_services.h"
#include "app/object_registration.h"
#include "app/registries.h"
#include "app/tables.h"
#include "capture/screen_saver.h"
#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"
#include "render/textures.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

// Stands in for the game logic layer: what climbs out of the screen (screen switches, music)
// has nowhere to go in a simulation.
class QuietParent final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

// The header path (below AppPath) of the screen named `name` in the screen list, or empty.
std::string FindScreenHeader(const std::string& name) {
    auto list = OpenDataFile(Globals().AppPath + "\\Info\\screens.txt");
    if (!list) return {};
    std::string line;
    while (list->ReadLine(line)) {
        const std::string path = TrimBlanks(line);
        if (path.empty()) continue;
        auto header = OpenDataFile(Globals().AppPath + path);
        if (!header) continue;
        header->NextLine();
        if (IEquals(TrimBlanks(header->NextLine()), name)) return path;
    }
    return {};
}

void CollectBoards(const std::shared_ptr<GameObject>& object,
                   std::vector<std::shared_ptr<PuzzleObject>>& boards) {
    if (auto board = std::dynamic_pointer_cast<PuzzleObject>(object)) boards.push_back(board);
    for (const auto& child : object->Children().Snapshot()) {
        if (child) CollectBoards(child, boards);
    }
}

void LoadGlobals(MessageReceiver& parent) {
    LoadCritterReferences();
    LoadGlobalSoundStates();
    LoadGlobalScriptStates();
    LoadGlobalPictures();
    LoadGlobalGameObjects(0, ParentLink(&parent));
    LoadAllTables();
}

void ReleaseGlobals() {
    GameGlobals& g = Globals();
    g.ShuttingDown = true;
    for (const auto& object : g.GlobalObjects.Snapshot()) {
        if (object) object->Release(true);
    }
    ResetGlobals();
    ResetTables();
}

}  // namespace

int RunSimulation(const Options& options, const std::string& dataDir, std::FILE* out) {
    Options headless = options;
    headless.headless = true;
    AppServices services;
    services.InstallBasics(headless, dataDir);
    // A software device, made before anything loads so that objects get their textures: a
    // thought experiment recorded here captures the screen as the game would draw it.
    std::string deviceError;
    if (services.CreateWindowAndDevice(headless, deviceError)) LoadParticleTextures();
    AudioSystem::Init({.silent = true});
    GameGlobals& g = Globals();
    g.AppPath = dataDir;
    g.GameIsActive = true;

    QuietParent parent;
    LoadGlobals(parent);
    const std::string header = FindScreenHeader(options.simulate);
    std::shared_ptr<GameObject> screen;
    if (!header.empty()) screen = LoadGameObjectFromFile(g.AppPath + header, 0, ParentLink(&parent));
    if (!screen) {
        std::fprintf(stderr, "zindles-genius: no screen named '%s' in \\Info\\screens.txt\n",
                     options.simulate.c_str());
        ReleaseGlobals();
        AudioSystem::Shutdown();
        return 2;
    }

    std::vector<std::shared_ptr<PuzzleObject>> started;
    PuzzleServices& hooks = BoardServices();
    hooks.ParentMessage = [out](PuzzleObject& board, const std::string& message) {
        std::fprintf(out, "parent %s %s\n", board.ObjectName().c_str(), message.c_str());
    };
    hooks.AfterTick = [out, &started](PuzzleObject& board) {
        bool isStarted = false;
        for (const auto& s : started) isStarted = isStarted || s.get() == &board;
        if (!isStarted) return;
        for (const auto& piece : board.Pieces()) {
            const auto& record = piece->PuzzlePieceInfo();
            if (!IEquals(piece->ObjectType(), "matter1") || !record) continue;
            std::fprintf(out, "tick %d %s %s %d %d %d %d\n", board.TickCount(), board.ObjectName().c_str(),
                         piece->ObjectName().c_str(), piece->xpos(), piece->ypos(), record->m_nVelocityX,
                         record->m_nVelocityY);
        }
    };

    screen->TurnOn();
    // The runner has no frame loop: a capture draws the screen first.
    ScreenSaver::SetFrameDrawer([&screen] { DrawHeadlessFrame(*screen); });
    std::vector<std::shared_ptr<PuzzleObject>> boards;
    CollectBoards(screen, boards);
    for (const auto& board : boards) {
        if (!board->IsHidden()) started.push_back(board);
    }
    for (const auto& board : started) {
        bool isValid = true;
        board->HandleMessage("startpuzzle", nullptr, false, isValid);
    }

    auto anyRunning = [&] {
        for (const auto& board : started) {
            if (board->PuzzleUpdateTimerID() != 0) return true;
        }
        return false;
    };
    // One pass of the timer queue per tenth of a second: every board ticks once per pass.
    for (int tick = 0; tick < options.ticks && anyRunning(); ++tick) {
        services.virtualClock()->Advance(100);
        Services().timers->RunDue();
    }
    for (const auto& board : started)
        std::fprintf(out, "end %s %d\n", board.get()->ObjectName().c_str(), board->TickCount());
    std::fflush(out);

    hooks.AfterTick = {};
    hooks.ParentMessage = {};
    ScreenSaver::SetFrameDrawer({});
    ReleaseThoughtExperiment();
    started.clear();
    boards.clear();
    screen->TurnOff();
    screen->Release(true);
    screen.reset();
    ReleaseGlobals();
    AudioSystem::Shutdown();
    return 0;
}

void DrawHeadlessFrame(GameObject& screen) {
    DrawDevice* device = Services().device;
    if (!device) return;
    device->Clear(0xFF000000u);
    device->BeginScene();
    screen.RefreshDirectX(nullptr, 0, 0, 1);
    device->EndScene();
}

}  // namespace zg
