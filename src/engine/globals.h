// Process-wide game state: the application folder, the flags the game flow shares, and the
// registries looked up by name from everywhere. One instance for the whole run; the program's
// start-up fills it, tests reset it with ResetGlobals().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/keyed_collection.h"
#include "render/textures.h"

namespace zg {

class GameObject;
class SoundState;
class ScriptState;
class TestingObject;

// One global picture: a texture shared by many objects, with its source image's size.
struct PictureReference {
    std::string m_strName;
    TextureRef m_ptrPicture;
    int16_t m_nWidth = 0;
    int16_t m_nHeight = 0;
};

struct GameGlobals {
    // The installation folder without a trailing separator; every data path is AppPath
    // followed by a path that begins with a backslash.
    std::string AppPath;
    // True while the application is the active one. Animation (and frame) timers do nothing
    // while it is false; start-up sets it when the window is activated.
    bool GameIsActive = false;
    // Mouse presses are ignored while set, except by the exit dialog.
    bool PointerInputBlocked = false;
    // Set while a mouse press is handled once an object has acted on it (a board picking or
    // dropping a piece, or its open menu taking a choice): what comes after it in the tree is
    // drawn under it and is told the press was not on it. The game logic layer clears it at
    // every press.
    bool PointerPressTaken = false;
    bool FinishedLevelPending = false;
    bool FinalLevelPending = false;
    // Set while shutdown walks the global objects, so that IsGlobalObject lets them go.
    bool ShuttingDown = false;
    bool TypeJustShown = false;

    KeyedCollection<std::shared_ptr<GameObject>> GlobalObjects;
    KeyedCollection<std::shared_ptr<SoundState>> GlobalSoundStates;
    KeyedCollection<std::shared_ptr<ScriptState>> GlobalScriptStates;
    KeyedCollection<PictureReference> GlobalPictures;
    // Objects with a running animation timer, keyed by the timer id as decimal text. Weak:
    // the registry must not keep a dropped object alive (an object kills its timer when it
    // goes), and a callback skips an entry that has gone.
    KeyedCollection<std::weak_ptr<GameObject>> AnimatedObjects;
    // Boards with a running update timer, keyed the same way.
    KeyedCollection<std::weak_ptr<GameObject>> RunningPuzzles;

    // The critter part names a critter is composed from ("loadcritter"), one name per entry,
    // in file order. Empty until the start-up loader fills them.
    std::vector<std::string> CritterBodies;
    std::vector<std::string> CritterNecks;
    std::vector<std::string> CritterGlasses;
    std::vector<std::string> CritterHairs;

    // Plays the sound the question table names for a puzzle (`puzzleName`); installed by the
    // tables' loader. While unset, a script's "runsound <puzzlestate>" plays nothing.
    void (*PlayQuestionTableSound)(const std::string& puzzleName) = nullptr;

    // The event log, owned by the program's start-up; null when there is none.
    TestingObject* EventLog = nullptr;
};

// The one instance. It is never destroyed, so objects in the registries are not torn down in
// an unknown order at exit.
GameGlobals& Globals();
// Back to the defaults above with empty registries (tests).
void ResetGlobals();

// The first global object with that name (ignoring case), or null.
std::shared_ptr<GameObject> FindGlobalObject(const std::string& name);
// True when FindGlobalObject would find one; false while ShuttingDown is set.
bool IsGlobalObject(const std::string& name);
// The first global picture with that name (ignoring case), or null.
const PictureReference* FindGlobalPicture(const std::string& name);
// The first global script with that name (ignoring case), or null.
std::shared_ptr<ScriptState> FindGlobalScriptState(const std::string& name);
// The first global sound state with that name (ignoring case), or null.
std::shared_ptr<SoundState> FindGlobalSoundState(const std::string& name);

// Writes a line to the event log's "general" channel at severity 10 (the content checks and
// script warnings); dropped when there is no event log.
void LogGeneralWarning(const std::string& message);
// Points the file layer's write-failure reports at the event log (standard error while there is
// none): a saved game, a preference or a picture that could not be written is told there.
void TellWriteFailuresToEventLog();

}  // namespace zg
