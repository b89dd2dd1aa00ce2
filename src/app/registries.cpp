/*
 * Fills the global registries from text files at start-up and empties them at the end. The loaders
 * share one path: open the list, take a record or line, resolve its file path against the list's
 * folder, build the item and add it under its name. Add returns false for a name already taken, so
 * the first entry wins and the later one is reported. A bad entry costs only itself, and the loop
 * goes on.
 */
#include "app/registries.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "app/record_reader.h"
#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/puzzle_piece_memento.h"
#include "engine/script_state.h"
#include "engine/strings.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "render/textures.h"
#include "sound/media_sound_state.h"

namespace zg {

namespace {

constexpr const char* kCrittersFolder = "\\Info\\GlobalReferences\\critters\\";

// One critter part list: every non-blank line, as written.
void LoadCritterList(const std::string& fileName, std::vector<std::string>& target) {
    // Opened quietly because a part list may be absent; the target then simply stays as it was.
    auto reader = OpenDataFileQuietly(Globals().AppPath + kCrittersFolder + fileName);
    if (!reader) return;
    std::string line;
    while (reader->ReadLine(line)) {
        if (!TrimBlanks(line).empty()) target.push_back(line);
    }
}

// The full game path of a path written in a registry file. Blanks around a path can only be
// slips: no file name ends in one.
std::string FullPath(const std::string& written, const std::string& containingFile) {
    // Trimming comes first so that a token at the start of the path is still recognised after
    // stray blanks. AppPath goes in front last, because the resolved path does not contain it.
    return Globals().AppPath + ResolveRegistryPath(TrimBlanks(written), containingFile);
}

void ReportDuplicate(const std::string& file, int line, const std::string& name) {
    ReportDataError(file, line, "the name \"" + name + "\" is already registered; this one is skipped");
}

// The piece record every global critter carries, so that boards can treat it like a piece.
void AttachCritterRecord(GameObject& object) {
    // The position is copied once, at loading, into both the free and the grid fields: an object
    // at 120, 80 gets 120 in `m_nXPos` and `m_nGridPosX`, and 80 in the two Y fields.
    PuzzlePieceMemento record;
    record.m_strName = object.ObjectName();
    record.m_nMass = 15;
    record.m_bMovable = true;
    record.m_nXPos = object.xpos();
    record.m_nGridPosX = object.xpos();
    record.m_nYPos = object.ypos();
    record.m_nGridPosY = object.ypos();
    record.m_bVisible = true;
    object.SetPuzzlePieceInfo(record);
}

}  // namespace

std::string ResolveRegistryPath(const std::string& writtenPath, const std::string& containingFile) {
    return ResolveHeaderTokens(writtenPath, GetObjectDirectory(containingFile));
}

// The lists are appended to and not cleared first, so this should run once; a second call would
// enter each part twice.
void LoadCritterReferences() {
    GameGlobals& g = Globals();
    LoadCritterList("neck.txt", g.CritterNecks);
    LoadCritterList("body.txt", g.CritterBodies);
    LoadCritterList("hair.txt", g.CritterHairs);
    LoadCritterList("glasses.txt", g.CritterGlasses);
}

void LoadGlobalSoundStates(const ProgressTick& tick) {
    GameGlobals& g = Globals();
    const std::string file = g.AppPath + kGlobalSoundStatesFile;
    auto reader = OpenDataFile(file);
    if (!reader) return;
    RecordReader records(*reader, file);
    std::vector<std::string> record;
    // The fourth line is unused: a last record may end without it.
    while (records.Next(record, 4, 3)) {
        auto sound = std::make_shared<MediaSoundState>(record[0]);
        sound->Initialize(FullPath(record[1], file), true);
        sound->SetLoopState(record[2]);
        if (!sound->Playable()) {
            ReportDataError(file, records.FirstLine() + 1, "no sound file " + sound->Sound());
        }
        if (!g.GlobalSoundStates.Add(record[0], sound)) ReportDuplicate(file, records.FirstLine(), record[0]);
        // Duplicates and unplayable sounds count as well, so the progress follows the records
        // read, not the sounds registered.
        if (tick) tick();
    }
}

void LoadGlobalScriptStates() {
    GameGlobals& g = Globals();
    const std::string file = g.AppPath + kGlobalScriptStatesFile;
    auto reader = OpenDataFile(file);
    if (!reader) return;
    RecordReader records(*reader, file);
    std::vector<std::string> record;
    // Only the name and the path are required; the last record may lack its separator line.
    while (records.Next(record, 3, 2)) {
        const std::string scriptFile = FullPath(record[1], file);
        // A sub-script path is written relative to the script file that includes it.
        const ScriptPathResolver resolve = [&scriptFile](const std::string& written) {
            // Unlike FullPath, this gives the path without AppPath. The folder is that of the
            // script itself, not of the registry file, so scripts can name their neighbours.
            return ResolveRegistryPath(TrimBlanks(written), scriptFile);
        };
        const std::vector<ScriptLine> lines = ReadScriptFile(scriptFile, resolve);
        // A missing file and an empty one both end up here. Leaving before Add keeps the name
        // free, so a later record may still register it.
        if (lines.empty()) {
            ReportDataError(
                file, records.FirstLine(),
                "script \"" + record[0] + "\" has no lines in " + scriptFile + "; not registered");
            continue;
        }
        auto script = std::make_shared<ScriptState>();
        script->SetName(record[0]);
        script->Parse(lines, scriptFile);
        if (!g.GlobalScriptStates.Add(record[0], script))
            ReportDuplicate(file, records.FirstLine(), record[0]);
    }
}

void LoadGlobalPictures(const ProgressTick& tick) {
    GameGlobals& g = Globals();
    const std::string file = g.AppPath + kGlobalPicturesFile;
    auto reader = OpenDataFile(file);
    if (!reader) return;
    RecordReader records(*reader, file);
    std::vector<std::string> record;
    while (records.Next(record, 3, 2)) {
        PictureReference picture;
        picture.m_strName = record[0];
        const std::string path = FullPath(record[1], file);
        picture.m_ptrPicture = LoadTexture(path, kTransparentColour);
        // The size is kept in 16 bits, so a side may have at most 32767 pixels.
        picture.m_nWidth = static_cast<int16_t>(picture.m_ptrPicture.width);
        picture.m_nHeight = static_cast<int16_t>(picture.m_ptrPicture.height);
        // Without a device no texture can be made: that is not the data's fault.
        if (!picture.m_ptrPicture && Services().device != nullptr) {
            ReportDataError(file, records.FirstLine() + 1, "no picture could be read from " + path);
        }
        // The picture is moved into the call, so the duplicate report below takes the name from
        // the record and not from `picture`.
        if (!g.GlobalPictures.Add(record[0], std::move(picture))) {
            ReportDuplicate(file, records.FirstLine(), record[0]);
        }
        if (tick) tick();
    }
}

void LoadGlobalGameObjects(SurfaceHandle drawingSurface, ParentLink parent, const ProgressTick& tick) {
    GameGlobals& g = Globals();
    const std::string file = g.AppPath + kGlobalGameObjectsFile;
    auto reader = OpenDataFile(file);
    if (!reader) return;
    std::string line;
    while (reader->ReadLine(line)) {
        if (TrimBlanks(line).empty()) continue;
        const int lineNumber = reader->LineNumber();
        const std::string header = FullPath(line, file);
        std::shared_ptr<GameObject> object = LoadGameObjectFromFile(header, drawingSurface, parent);
        // One tick per line, made or not, so the progress table keeps its pace.
        if (tick) tick();
        if (!object) {
            ReportDataError(file, lineNumber, "no object could be made from " + header + "; skipped");
            continue;
        }
        // The name comes from the loaded object, not from the list, so a clash shows only after
        // loading. This loop then drops its reference to the second object.
        if (!g.GlobalObjects.Add(object->ObjectName(), object)) {
            ReportDuplicate(file, lineNumber, object->ObjectName());
            continue;
        }
        // Comes after Add, so only objects that were really registered receive a piece record.
        if (IContains(object->ObjectName(), "critter")) AttachCritterRecord(*object);
    }
}

// The flag must be up before the first Release and is lowered once all objects are released. The
// registries are emptied only afterwards, so the sounds, scripts and pictures that objects refer
// to are still registered while they are released.
void ReleaseGlobalRegistries() {
    GameGlobals& g = Globals();
    g.ShuttingDown = true;
    // Walks a snapshot, so a Release that changes the registry does not disturb the loop.
    for (const auto& object : g.GlobalObjects.Snapshot()) {
        if (object) object->Release(true);
    }
    g.ShuttingDown = false;
    g.GlobalObjects.Clear();
    g.GlobalSoundStates.Clear();
    g.GlobalScriptStates.Clear();
    g.GlobalPictures.Clear();
    g.AnimatedObjects.Clear();
}

}  // namespace zg
