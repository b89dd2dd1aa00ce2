// Fuzzes the engine's object files as LoadGameObjectFromFile reads them: the header, data,
// children, states, animations, frames, regions, motion-path directive, script list, script
// (with a subscript) and sounds files. The first byte picks the file the rest replaces; the
// object is then loaded with every type the game registers, turned on and animated a little,
// as a screen would do with it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/object_registration.h"
#include "engine/game_object.h"
#include "engine/object_types.h"
#include "fuzz/fuzz_support.h"
#include "sound/audio_system.h"

namespace {

struct Choice {
    const char* file;    // replaced by the input, below the fixture root
    const char* header;  // the object loaded, a game path below AppPath
};

constexpr Choice kChoices[] = {
    {"Info/Walker/walkerheader.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Walker/walkerdata.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Room/roomchildren.txt", "\\Info\\Room\\roomheader.txt"},
    {"Info/Walker/walkerstates.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Walker/walkeranim.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Walker/walkerframes.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Walker/f2region.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Walker/path.txt", "\\Info\\Walker\\walkerheader.txt"},
    {"Info/Doll/dollscripts.txt", "\\Info\\Doll\\dollheader.txt"},
    {"Info/Doll/dollscript.txt", "\\Info\\Doll\\dollheader.txt"},
    {"Info/Doll/extra.txt", "\\Info\\Doll\\dollheader.txt"},
    {"Info/Walker/walkersounds.txt", "\\Info\\Walker\\walkerheader.txt"},
};
constexpr size_t kChoiceCount = sizeof(kChoices) / sizeof(kChoices[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zg;
    static fuzz::GameFolder folder("engine");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, kChoiceCount, input)) return 0;
    const Choice& choice = kChoices[input.choice];
    folder.Write(choice.file, input.bytes);

    fuzz::Headless services(folder.Root());
    services.Install();
    RegisterGameObjectTypes();
    AudioSystem::Init({.silent = true});
    try {
        auto object = LoadGameObjectFromFile(Globals().AppPath + choice.header, 0, nullptr);
        if (object) {
            object->TurnOn();
            for (int i = 0; i < 8; ++i) {
                services.clock.Advance(100);
                services.timers.RunDue();
            }
            object->TurnOff();
            object->Release(true);
        }
    } catch (const FatalErrorException&) {
    }
    AudioSystem::Shutdown();
    ResetObjectTypes();
    services.Uninstall();
    folder.Restore(choice.file);
    return 0;
}
