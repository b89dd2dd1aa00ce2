// Fuzzes the files the game logic layer reads when the game starts: the screen list, the saved
// game and the help flags. The first byte picks the file the rest replaces; the layer then
// starts as the program starts it (global objects first), visits every screen it knows, which
// applies the saved game to them, and is turned off, which writes the saved game again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "diagnostics/testing_object.h"
#include "engine/game_object.h"
#include "engine/object_types.h"
#include "fuzz/fuzz_support.h"
#include "platform/window.h"
#include "screens/game_logic_layer.h"
#include "screens/register_types.h"
#include "screens/screen_keeper.h"
#include "sound/audio_system.h"

namespace {

using namespace zg;

constexpr const char* kFiles[] = {"Info/screens.txt", "userdata.txt", "HelpSys.txt"};

void LoadGlobals(MessageReceiver* parent) {
    auto list = OpenDataFile(Globals().AppPath + "\\Info\\globalgameobjects.txt");
    std::string line;
    while (list && list->ReadLine(line)) {
        auto object = LoadGameObjectFromFile(Globals().AppPath + line, 0, ParentLink(parent));
        if (object) Globals().GlobalObjects.Add(object->ObjectName(), object);
    }
}

void Tick(fuzz::Headless& services) {
    services.clock.Advance(100);
    services.timers.RunDue();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::GameFolder folder("screens/game");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, 3, input)) return 0;
    folder.Write(kFiles[input.choice], input.bytes);

    fuzz::Headless services(folder.Root());
    services.Install();
    HeadlessWindow window;
    Services().window = &window;
    RegisterInterfaceTypes();
    AudioSystem::Init({.silent = true});
    auto eventLog = std::make_unique<TestingObject>(folder.Root());
    eventLog->Initialize("general", "general.txt", nullptr, 10);
    Globals().EventLog = eventLog.get();
    try {
        GameLogicLayer layer{GameLogicHooks{}};
        LoadGlobals(&layer);
        layer.Initialize(0);
        layer.TurnOn();
        Tick(services);
        if (ScreenKeeper* keeper = layer.GetScreenKeeper()) {
            for (const std::string& name : keeper->EnumerateScreens()) {
                bool isValid = true;
                layer.HandleMessage("cs_" + name, nullptr, false, isValid);
                Tick(services);
            }
        }
        layer.TurnOff();
        layer.Release();
    } catch (const FatalErrorException&) {
    }
    ResetGlobals();
    ResetObjectTypes();
    AudioSystem::Shutdown();
    Globals().EventLog = nullptr;
    eventLog.reset();
    services.Uninstall();
    for (const char* file : kFiles) folder.Restore(file);
    folder.Restore("general.txt");
    return 0;
}
