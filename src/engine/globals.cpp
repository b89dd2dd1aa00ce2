/*
 * Keeps the one GameGlobals instance and answers name lookups from its registries. The lookups go
 * through Globals(), so they see whatever start-up or ResetGlobals() last put there. Warnings take
 * the same route to the event log, which may be absent.
 */
#include "engine/globals.h"

#include <cstdio>

#include "diagnostics/testing_object.h"
#include "engine/game_object.h"
#include "engine/script_state.h"
#include "platform/file_calls.h"
#include "sound/sound_state.h"

namespace zg {

GameGlobals& Globals() {
    // Deliberately leaked: see the header.
    static GameGlobals* globals = new GameGlobals();
    return *globals;
}

void ResetGlobals() {
    // Move the registries out first: dropping objects may call back into Globals().
    GameGlobals old = std::move(Globals());
    // Runs before `old` is destroyed at the closing brace, so destructors that call Globals() find
    // fresh, empty registries.
    Globals() = GameGlobals();
}

std::shared_ptr<GameObject> FindGlobalObject(const std::string& name) {
    const auto* found = Globals().GlobalObjects.Find(name);
    return found ? *found : nullptr;
}

bool IsGlobalObject(const std::string& name) {
    if (Globals().ShuttingDown) return false;
    return Globals().GlobalObjects.Contains(name);
}

// The pointer leads into the registry's own storage; adding or removing a picture can invalidate
// it, so don't keep it.
const PictureReference* FindGlobalPicture(const std::string& name) {
    return Globals().GlobalPictures.Find(name);
}

std::shared_ptr<ScriptState> FindGlobalScriptState(const std::string& name) {
    const auto* found = Globals().GlobalScriptStates.Find(name);
    return found ? *found : nullptr;
}

std::shared_ptr<SoundState> FindGlobalSoundState(const std::string& name) {
    const auto* found = Globals().GlobalSoundStates.Find(name);
    return found ? *found : nullptr;
}

void LogGeneralWarning(const std::string& message) {
    if (TestingObject* log = Globals().EventLog) log->LogEvent(message, 10, "general");
}

void TellWriteFailuresToEventLog() {
    // The log is looked up at each report, so one installed or removed later is respected.
    SetWriteFailureReporter([](const std::string& line) {
        if (Globals().EventLog != nullptr) {
            LogGeneralWarning(line);
        } else {
            std::fprintf(stderr, "zindles-genius: %s\n", line.c_str());
        }
    });
}

}  // namespace zg
