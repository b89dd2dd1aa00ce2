#include "engine/globals.h"

#include "engine/game_object.h"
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

const PictureReference* FindGlobalPicture(const std::string& name) {
    return Globals().GlobalPictures.Find(name);
}

}  // namespace zg
