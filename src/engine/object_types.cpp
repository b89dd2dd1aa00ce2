#include "engine/object_types.h"

#include <functional>
#include <string>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"

namespace zg {

void ConcreteGameObject::Release(bool finalRelease) {
    GameObject::Release(false);
}

namespace {

template <class T>
std::shared_ptr<GameObject> Make() {
    return std::make_shared<T>();
}

struct TypeEntry {
    const char* keyword;
    std::shared_ptr<GameObject> (*make)();
};

// Whole-line keywords, first match wins; the play-area keywords make no object.
constexpr TypeEntry kTypeTable[] = {
    {"hall", Make<ScreenObject>},
    {"overlay", Make<ScreenObject>},
    {"dialog", Make<ButtonObject>},
    {"questionbutton", Make<QuestionButton>},
    {"button", Make<ButtonObject>},
    {"critterobject", Make<CritterObject>},
    {"puzzlebutton", Make<PuzzleButtonObject>},
    {"background", Make<BackgroundObject>},
    {"keybutton", Make<KeyButtonObject>},
    {"unlockablebutton", Make<UnlockableButton>},
    {"shootingStar", Make<shootingStar>},
    {"piemenu", Make<PieMenuObject>},
    {"key", Make<ButtonObject>},
    {"subgame", Make<SubgameObject>},
    {"doctor", Make<PatientObject>},
    {"patient", Make<PatientObject>},
    {"menu", Make<MenuObject>},
    {"playareasquare", nullptr},
    {"playareablinker", nullptr},
    {"playareabobbler", nullptr},
    {"playareashooter", nullptr},
    {"tool", Make<ToolObject>},
    {"bodyview", Make<BodyViewObject>},
    {"pointsystem", Make<PointSystemObject>},
    {"puzzle", Make<PuzzleObject>},
    {"puzzlehidden", Make<PuzzleObject>},
    {"puzzleclassic", Make<PuzzleObject>},
    {"planetobject", Make<PlanetObject>},
    {"questionobject", Make<QuestionObject>},
    {"starobject", Make<StarObject>},
    {"wormholeobject", Make<WormholeObject>},
};

}  // namespace

std::shared_ptr<GameObject> CreateGameObject(const std::string& typeKeyword) {
    for (const TypeEntry& entry : kTypeTable) {
        if (IEquals(typeKeyword, entry.keyword)) return entry.make ? entry.make() : nullptr;
    }
    return nullptr;
}

std::shared_ptr<GameObject> LoadGameObjectFromFile(const std::string& headerPath,
                                                   SurfaceHandle drawingSurface, ParentLink parent) {
    auto header = OpenDataFile(headerPath);
    if (!header) return nullptr;
    const std::string type = header->NextLine();
    std::shared_ptr<GameObject> object = CreateGameObject(type);
    if (!object) return nullptr;
    const std::string name = header->NextLine();
    const int16_t depth = ReadNumber16(header->NextLine(), headerPath, 3);
    header->NextLine();
    int16_t width = ReadNumber16(header->NextLine(), headerPath, 5);
    int16_t height = ReadNumber16(header->NextLine(), headerPath, 6);
    const std::string folder = GetObjectDirectory(headerPath);
    const std::string dataFile = ResolveHeaderTokens(header->NextLine(), folder);
    const std::string childrenFile = ResolveHeaderTokens(header->NextLine(), folder);
    const std::string preferences = header->NextLine();
    object->LoadObject(type, name, Globals().AppPath + dataFile, depth, std::move(parent), width, height,
                       childrenFile, preferences, drawingSurface);
    return object;
}

}  // namespace zg
