// Fuzzes the program's own small files: a recording of user actions as the player reads and
// plays it, the runner's action file, and the preference files the start prompt reads
// (Personalize, GraphicsMode, DifficultyLevel, GameMode and the run marker GameRunning). The
// first byte picks the file the rest replaces.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/action_file.h"
#include "app/preferences.h"
#include "diagnostics/intelli_tester.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zg;

void PlayRecording(fuzz::Headless& services) {
    IntelliTesterObj tester;
    size_t played = 0;
    tester.Initialize(
        100, [&](const std::string&) { ++played; }, 0, services.m_root);
    if (tester.Play("session1.txt")) {
        // Long enough for several actions, short enough for a fuzzer: a counter may be 32767.
        for (int i = 0; i < 50 && tester.GetMode() == IntelliTesterObj::Mode::Playing; ++i) {
            services.clock.Advance(100);
            services.timers.RunDue();
        }
    }
    tester.StopTesting();
    tester.Release();
}

void ReadActions(fuzz::Headless& services) {
    const ActionFile file = ReadActionFile((services.m_root / "actions.txt").string());
    (void)file;
}

void RunPromptSteps(fuzz::Headless&) {
    PreferenceState state;
    const FirstWindow first = RunLoadingSteps(state);
    SettingsReport(state, first);
    DifficultyName(state.DifficultyLevel);
}

struct Choice {
    const char* file;
    void (*run)(fuzz::Headless&);
};

const Choice kChoices[] = {
    {"session1.txt", PlayRecording},         {"actions.txt", ReadActions},
    {"Personalize.txt", RunPromptSteps},     {"GraphicsMode.txt", RunPromptSteps},
    {"DifficultyLevel.txt", RunPromptSteps}, {"GameMode.txt", RunPromptSteps},
    {"GameRunning.txt", RunPromptSteps},
};
constexpr size_t kChoiceCount = sizeof(kChoices) / sizeof(kChoices[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::GameFolder folder("view");
    fuzz::Selected input;
    if (!fuzz::Select(data, size, kChoiceCount, input)) return 0;
    const Choice& choice = kChoices[input.choice];
    folder.Write(choice.file, input.bytes);

    fuzz::Headless services(folder.Root());
    services.Install();
    try {
        choice.run(services);
    } catch (const FatalErrorException&) {
    }
    services.Uninstall();
    // The loading steps create GameMode.txt when it is missing.
    for (const char* file : {choice.file, "GameMode.txt"}) folder.Restore(file);
    return 0;
}
