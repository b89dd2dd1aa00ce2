/*
 * Runs the game's start-up steps in a fixed order (services, layer, event log, device, registries,
 * tables), then turns the layer on and asks it by message for the wanted screen. Start reports a
 * failure on standard error and by its exit code, and leaves the clean-up to Stop, which the
 * destructor calls too.
 */
#include "app/headless_game.h"

#include <cstdio>

#include "app/registries.h"
#include "app/tables.h"
#include "diagnostics/testing_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "render/textures.h"
#include "sound/audio_system.h"

namespace zg {

int HeadlessGame::Start(const Options& options, const std::string& dataDir, const std::string& screen,
                        GameLogicHooks hooks, const std::function<void()>& loaded) {
    // Set before anything can fail, so that Stop also releases what a start that returned 1 or 2
    // had set up.
    m_started = true;
    m_services.InstallBasics(options, dataDir);
    GameGlobals& g = Globals();
    g.PointerInputBlocked = false;

    // From here to FreshStart the caller's values are replaced; its other hooks go to the layer as
    // they came.
    hooks.LookupQuoteState = [](const std::string& name) { return LookupQuoteState(name); };
    hooks.ReachScreen = [](const std::string& name) { AddPieMenuItemsUpTo(name); };
    hooks.ShowSystemPointer = [](bool) {};
    hooks.FirstScreen.clear();
    hooks.FreshStart = true;
    m_layer = std::make_unique<GameLogicLayer>(std::move(hooks));

    g.AppPath = dataDir;
    LoadCritterReferences();
    g.GameIsActive = true;
    AudioSystem::Init({.silent = true});
    m_eventLog = std::make_unique<TestingObject>(dataDir);
    m_eventLog->Initialize("general", "general.txt", nullptr, 10);
    g.EventLog = m_eventLog.get();
    std::string error;
    if (!m_services.CreateWindowAndDevice(options, error)) {
        std::fprintf(stderr, "zindles-genius: %s\n", error.c_str());
        return 1;
    }
    LoadParticleTextures();
    LoadGlobalSoundStates();
    LoadGlobalScriptStates();
    LoadGlobalPictures();
    LoadGlobalGameObjects(0, ParentLink(m_layer.get()));
    LoadAllTables();
    if (loaded) loaded();

    m_layer->Initialize(0);
    m_layer->TurnOn();
    if (m_layer->GetScreenKeeper() && m_layer->GetScreenKeeper()->DoesScreenExist(screen)) {
        bool isValid = false;
        m_layer->HandleMessage("cs_" + screen, nullptr, false, isValid);
    }
    const std::shared_ptr<GameObject> shown = m_layer->CurrentScreen();
    // Judged by what is showing, so an unknown name and a switch that did not happen both end in
    // 2.
    if (!shown || !IEquals(shown->ObjectName(), screen)) {
        std::fprintf(stderr, "zindles-genius: no screen named '%s' in \\Info\\screens.txt could be shown\n",
                     screen.c_str());
        return 2;
    }
    return 0;
}

void HeadlessGame::Stop() {
    if (!m_started) return;
    m_started = false;
    // The layer goes first, while the registries, tables and event log it ran with still exist.
    if (m_layer) {
        m_layer->TurnOff();
        m_layer.reset();
    }
    ReleaseGlobalRegistries();
    ResetTables();
    // Cleared before the log is destroyed, so the global never points at a dead object.
    Globals().EventLog = nullptr;
    m_eventLog.reset();
    AudioSystem::Shutdown();
    m_services.ReleaseDevice();
}

}  // namespace zg
