/*
 * Maps type keywords to makers and builds objects from header files. LoadGameObjectFromFile reads
 * a header line by line, has CreateGameObject pick the maker from the table, and passes the
 * remaining values to LoadObject. Makers registered before loading replace the plain ones in that
 * same table. A list of headers in progress, shared by nested loads, stops an object from
 * containing itself.
 */
#include "engine/object_types.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

void ConcreteGameObject::Release(bool finalRelease) {
    GameObject::Release(false);
}

namespace {

// An entry with makesObject false is a known word without a maker; creation and registration both
// refuse it.
struct TypeEntry {
    const char* keyword;
    bool makesObject;
    ObjectMaker make;
};

constexpr ObjectMaker kPlain = MakeObject<ConcreteGameObject>;

// Whole-line keywords; the play-area keywords make no object.
TypeEntry g_typeTable[] = {
    {"hall", true, kPlain},
    {"overlay", true, kPlain},
    {"dialog", true, kPlain},
    {"questionbutton", true, kPlain},
    {"button", true, kPlain},
    {"critterobject", true, kPlain},
    {"puzzlebutton", true, kPlain},
    {"background", true, kPlain},
    {"keybutton", true, kPlain},
    {"unlockablebutton", true, kPlain},
    {"shootingStar", true, kPlain},
    {"piemenu", true, kPlain},
    {"key", true, kPlain},
    {"subgame", true, kPlain},
    {"doctor", true, kPlain},
    {"patient", true, kPlain},
    {"menu", true, kPlain},
    {"playareasquare", false, nullptr},
    {"playareablinker", false, nullptr},
    {"playareabobbler", false, nullptr},
    {"playareashooter", false, nullptr},
    {"tool", true, kPlain},
    {"bodyview", true, kPlain},
    {"pointsystem", true, kPlain},
    {"puzzle", true, kPlain},
    {"puzzlehidden", true, kPlain},
    {"puzzleclassic", true, kPlain},
    {"planetobject", true, kPlain},
    {"questionobject", true, kPlain},
    {"starobject", true, kPlain},
    {"wormholeobject", true, kPlain},
    // This game's own: the settings screen's controls and the door to it.
    {"setting", true, kPlain},
    {"settingsdoor", true, kPlain},
};

// Returns the table's own entry, not a copy, so RegisterObjectType can change its maker in place.
TypeEntry* FindEntry(const std::string& keyword) {
    for (TypeEntry& entry : g_typeTable) {
        if (IEquals(keyword, entry.keyword)) return &entry;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<GameObject> CreateGameObject(const std::string& typeKeyword) {
    const TypeEntry* entry = FindEntry(typeKeyword);
    return entry && entry->makesObject ? entry->make() : nullptr;
}

bool RegisterObjectType(const std::string& typeKeyword, ObjectMaker maker) {
    TypeEntry* entry = FindEntry(typeKeyword);
    // Refusing a null maker keeps `make` callable for each entry that makes an object, which
    // CreateGameObject relies on.
    if (!entry || !entry->makesObject || !maker) return false;
    entry->make = maker;
    return true;
}

void ResetObjectTypes() {
    for (TypeEntry& entry : g_typeTable) {
        if (entry.makesObject) entry.make = kPlain;
    }
}

namespace {

// The header files whose objects are being loaded, outermost first: an object's children are
// loaded while the object itself is.
std::vector<std::filesystem::path>& LoadingHeaders() {
    static std::vector<std::filesystem::path> headers;
    return headers;
}

// Normalised so that different spellings of a path compare equal: "a/x/../b" becomes "a/b". This
// works on the text alone, so the file need not exist.
std::filesystem::path HeaderKey(const std::string& headerPath) {
    Platform& p = Services();
    const std::filesystem::path real =
        p.files != nullptr ? p.files->Resolve(headerPath) : std::filesystem::path(headerPath);
    return real.lexically_normal();
}

}  // namespace

bool IsHeaderBeingLoaded(const std::string& headerPath) {
    const std::filesystem::path key = HeaderKey(headerPath);
    const auto& loading = LoadingHeaders();
    return std::find(loading.begin(), loading.end(), key) != loading.end();
}

// Header lines are read strictly in order: type, name, depth, one unused line, width, height, data
// file, children file, preferences. An unknown type ends the load before the rest is read.
std::shared_ptr<GameObject> LoadGameObjectFromFile(const std::string& headerPath,
                                                   SurfaceHandle drawingSurface, ParentLink parent) {
    // An object inside itself would be loaded without end.
    std::filesystem::path key = HeaderKey(headerPath);
    auto& loading = LoadingHeaders();
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        ReportDataError(headerPath, 0, "would contain itself; not loaded again");
        return nullptr;
    }
    loading.push_back(std::move(key));
    // Takes the header off the list on every way out, early returns and exceptions included.
    // Nested loads have removed theirs by then, so the last entry is this one. It is declared
    // after the push, so a refused load removes nothing.
    struct Done {
        ~Done() { LoadingHeaders().pop_back(); }
    } done;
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
    // The header is still on the loading list during this call, so a child that names it again is
    // refused. AppPath is put before the data file only; the children file goes in without it.
    object->LoadObject(type, name, Globals().AppPath + dataFile, depth, std::move(parent), width, height,
                       childrenFile, preferences, drawingSurface);
    return object;
}

}  // namespace zg
