// Fuzzes puzzle files as a board reads them: the input becomes the board's puzzle file, the
// board (of the kind the first byte picks: puzzle, hidden or classic) is loaded through its data
// file, turned on, and its puzzle started and run for a few ticks, so that whatever the reader
// let through also meets the placement, the drawing and the physics.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/object_registration.h"
#include "engine/game_object.h"
#include "engine/object_types.h"
#include "fuzz/fuzz_support.h"
#include "platform/random.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"
#include "sound/audio_system.h"

namespace {

class Parent final : public zg::MessageReceiver {
  public:
    void HandleMessage(const std::string&, zg::GameObject*, bool, bool&) override {}
};

void Send(zg::GameObject& board, const std::string& message) {
    bool isValid = true;
    board.HandleMessage(message, nullptr, false, isValid);
}

constexpr const char* kKinds[] = {"puzzle", "puzzlehidden", "puzzleclassic"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zg;
    static fuzz::GameFolder folder("puzzle/board");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, 3, input)) return 0;
    const std::string file = "Info/Boards/fuzzboard.txt";
    folder.Write(file, input.bytes);

    fuzz::Headless services(folder.Root());
    services.Install();
    ResetBoardServices();
    ResetReferencePaths();
    RegisterGameObjectTypes();
    AudioSystem::Init({.silent = true});
    SeedRandom(7);
    Parent parent;
    try {
        auto board = CreateGameObject(kKinds[input.choice]);
        int16_t width = 0;
        int16_t height = 0;
        board->LoadObject(kKinds[input.choice], "fuzzboard",
                          Globals().AppPath + "\\Info\\Boards\\boarddata.txt", 1, &parent, width, height,
                          "nothing", "unused", 0);
        board->TurnOn();
        Send(*board, "startpuzzle");
        for (int i = 0; i < 30; ++i) {
            services.clock.Advance(100);
            services.timers.RunDue();
        }
        Send(*board, "stoppuzzle");
        board->TurnOff();
        board->Release(true);
    } catch (const FatalErrorException&) {
    }
    AudioSystem::Shutdown();
    ResetObjectTypes();
    ResetBoardServices();
    ResetReferencePaths();
    services.Uninstall();
    folder.Restore(file);
    return 0;
}
