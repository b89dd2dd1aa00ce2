// GameObject: LoadObject, the directory tokens, the children file and preference lines.
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/strings.h"
#include "platform/catalog.h"
#include "platform/platform.h"

namespace zg {

namespace {

// Builds an object from its data file and then its children from a list file. LoadObject sets the
// identity fields first, because the path tokens in the data file are resolved from them; it then
// loads the files named there, takes its size from the first frame, applies the preferences and
// reads the children. A child line names a header file or a global object and may carry
// preferences, which ApplyPreferences handles for the object itself and for its children alike.
// Bad child lines are skipped and the rest of the list is still loaded.
constexpr const char* kCurrentDirectory = "<CurrentDirectory>\\";
constexpr const char* kPreviousDirectory = "<PreviousDirectory>\\";
constexpr const char* kGlobalDirectory = "<GlobalDirectory>\\";
constexpr const char* kGlobalReferences = "\\Info\\GlobalReferences\\";

bool IsNothing(const std::string& path) {
    return path.empty() || IEquals(path, "nothing");
}

// The folder tokens shared by header lines and object files: the first one present decides.
std::string ResolveFolderToken(const std::string& line, const std::string& folder) {
    // The token goes together with its backslash, so the folder must end in one: "\Objects\Door\"
    // and a token line for door.txt give "\Objects\Door\door.txt".
    if (IContains(line, kCurrentDirectory)) return folder + SF_remove(line, kCurrentDirectory);
    if (IContains(line, kPreviousDirectory))
        return ParentDirectory(folder) + SF_remove(line, kPreviousDirectory);
    if (IContains(line, kGlobalDirectory)) return kGlobalReferences + SF_remove(line, kGlobalDirectory);
    return line;
}

// The first lines skipped in a damaged children file are each reported; the rest are counted.
constexpr int kReportedBadLines = 5;

bool IsDataFile(const std::string& path) {
    Platform& p = Services();
    if (p.files == nullptr) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(p.files->Resolve(path), ec);
}

// One message for each damaged file in a run, however often the file is read again (a puzzle's
// menus are loaded each time it opens), naming the real file so a grown-up can find it.
void ReportDamagedFile(const std::string& path, int badLines) {
    // Keyed by the resolved path and kept for the whole run; the log line about further skipped
    // lines is written each time all the same.
    static std::set<std::string> told;
    Platform& p = Services();
    const std::string real = p.files != nullptr ? p.files->Resolve(path).string() : path;
    // With 8 bad lines, 5 were reported one by one and this accounts for the other 3.
    if (badLines > kReportedBadLines) {
        ReportDataError(path, 0, std::to_string(badLines - kReportedBadLines) + " more lines skipped");
    }
    if (!told.insert(real).second || p.dialogs == nullptr) return;
    p.dialogs->MessageBox(badLines == 1 ? TrFormat("The file %s\nis damaged: 1 line was skipped.", {real})
                                        : TrFormat("The file %s\nis damaged: %s lines were skipped.",
                                                   {real, std::to_string(badLines)}));
}

}  // namespace

std::string ParentDirectory(const std::string& folder) {
    // Drops the closing backslash, so that in "\Objects\Door\" the search finds the separator
    // before Door and not the last one.
    const std::string trimmed = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
    const int at = SF_InstrRev(trimmed, "\\");
    return trimmed.substr(0, static_cast<size_t>(at));
}

std::string GetObjectDirectory(const std::string& path) {
    const std::string below = SF_remove(path, Globals().AppPath);
    return below.substr(0, static_cast<size_t>(SF_InstrRev(below, "\\")));
}

std::string ResolveHeaderTokens(const std::string& line, const std::string& headerFolder) {
    return ResolveFolderToken(line, headerFolder);
}

// The folder token is resolved first, then at most one kind of name token: a line with both a root
// name and a type token has only the first replaced. Needs m_strObjectDirectory, m_strObjectName
// and m_strObjectType to be set.
std::string GameObject::LoadCurrentDirectory(const std::string& fileName) const {
    std::string result = ResolveFolderToken(fileName, m_strObjectDirectory);
    if (IContains(fileName, "<RootObjectName>\\")) {
        result = SF_replace(result, "<RootObjectName>\\", RootObjectName() + "\\");
    } else if (IContains(fileName, "<ObjectName>")) {
        result = SF_replace(result, "<ObjectName>", m_strObjectName);
    } else if (IContains(fileName, "<ObjectType>")) {
        result = SF_replace(result, "<ObjectType>", m_strObjectType);
    }
    return result;
}

// The data file names, in order, the state, animation, sound and script files; a fifth line is
// read and ignored. If it cannot be opened, the object still gets a size, its preferences and its
// children.
void GameObject::LoadObject(const std::string& objType, const std::string& objName,
                            const std::string& dataFileName, int16_t depth, ParentLink parent, int16_t& width,
                            int16_t& height, const std::string& childrenFile, const std::string& preferences,
                            SurfaceHandle drawingSurface) {
    m_strObjectDirectory = GetObjectDirectory(dataFileName);
    m_hDrawingSurface = drawingSurface;
    m_strObjectType = objType;
    m_strObjectName = objName;
    m_nXPos = 0;
    m_nYPos = 0;
    m_nDepth = depth;
    m_parent = std::move(parent);

    const std::string& app = Globals().AppPath;
    if (auto data = OpenDataFile(dataFileName)) {
        // An empty line (or a short file) names no file, like "nothing".
        const std::string stateFile = LoadCurrentDirectory(data->NextLine());
        m_strStateFile = IsNothing(stateFile) ? "nothing" : stateFile;
        if (!IsNothing(stateFile)) LoadStateFile(app + stateFile);
        const std::string animationFile = LoadCurrentDirectory(data->NextLine());
        m_strAnimationFile = IsNothing(animationFile) ? "nothing" : animationFile;
        if (!IsNothing(animationFile)) LoadAnimationFile(app + animationFile);
        const std::string soundFile = LoadCurrentDirectory(data->NextLine());
        m_strSoundFile = IsNothing(soundFile) ? "nothing" : soundFile;
        if (!IsNothing(soundFile)) LoadSoundFile(app + soundFile);
        const std::string scriptFile = LoadCurrentDirectory(data->NextLine());
        m_strScriptFile = IsNothing(scriptFile) ? "nothing" : scriptFile;
        if (!IsNothing(scriptFile)) LoadScriptList(app + scriptFile);
        data->NextLine();
    }

    m_strCurrAnimationState.clear();
    if (IEquals(m_strPictureName, "nothing")) {
        m_ptrOpacity.reset();
        m_strPictureFile.clear();
    }

    if (!m_ptrFrames.Empty()) {
        const AnimationFrame& first = *m_ptrFrames.Item(1);
        // A set size of 0 by 0 means the frame's own size counts: a 40 by 30 frame then gives 40
        // by 30. If just one of the two is zero, both values still come from the set, even the
        // zero.
        const bool ownSize = first.FrameSetWidth == 0 && first.FrameSetHeight == 0;
        m_nWidth = static_cast<int16_t>(ownSize ? first.width : first.FrameSetWidth);
        m_nHeight = static_cast<int16_t>(ownSize ? first.height : first.FrameSetHeight);
    } else {
        m_nWidth = 800;
        m_nHeight = 600;
    }
    width = m_nWidth;
    height = m_nHeight;

    ApplyPreferences(*this, preferences, dataFileName);
    LoadChildrenObjects(childrenFile, drawingSurface);
}

// A line like "door.txt visible_off xpos_40" is split at spaces and then at "_". Words with an
// unknown key are passed over silently, which lets the leading file name through. Only the piece
// after the first "_" counts, so "state_open_wide" asks for "open".
void GameObject::ApplyPreferences(GameObject& target, const std::string& line, const std::string& where) {
    // While loading itself the object writes its position directly and runs GameObject's own
    // ProcessState; a child is moved through its setters and enters the state through its own
    // version of the method.
    const bool self = &target == this;
    bool visibilityItem = false;
    std::string startState = "default";
    std::string runState;
    for (const std::string& item : SplitNonEmpty(line, ' ')) {
        const std::vector<std::string> pieces = SplitNonEmpty(item, '_');
        if (pieces.empty()) continue;
        const std::string& key = pieces[0];
        const bool known = IEquals(key, "visible") || IEquals(key, "state") || IEquals(key, "runstate") ||
                           IEquals(key, "xpos") || IEquals(key, "ypos") || IEquals(key, "depth");
        if (!known) continue;
        if (pieces.size() < 2) {
            ReportDataError(where, 0, "preference \"" + item + "\" has no value; skipped");
            continue;
        }
        const std::string& value = pieces[1];
        if (IEquals(key, "visible")) {
            visibilityItem = true;
            if (IEquals(value, "on")) target.m_bVisible = true;
            if (IEquals(value, "off")) target.m_bVisible = false;
        } else if (IEquals(key, "state")) {
            startState = value;
        } else if (IEquals(key, "runstate")) {
            runState = value;
        } else if (IEquals(key, "xpos") || IEquals(key, "ypos")) {
            const int16_t v = ReadNumber16(value, where, 0);
            const bool isX = IEquals(key, "xpos");
            if (self) {
                (isX ? target.m_nXPos : target.m_nYPos) = v;
            } else if (isX) {
                target.SetXpos(v);
            } else {
                target.SetYpos(v);
            }
        } else {
            target.m_nDepth = ReadNumber16(value, where, 0);
        }
    }
    // States start after the loop, so position and depth are in place whatever the order of the
    // items.
    if (self) {
        target.GameObject::ProcessState(startState);
    } else {
        target.ProcessState(startState);
    }
    if (!runState.empty()) {
        bool isValid = false;
        // Sent after the start state, so the run state plays on top of it.
        target.HandleMessage("runstate_" + runState, nullptr, false, isValid);
    }
    // Comes last, so that an object with no visible item ends up shown whatever its states did. An
    // item with a value other than on or off counts as given and leaves the flag alone.
    if (!visibilityItem) target.m_bVisible = true;
}

void GameObject::LoadChildrenObjects(const std::string& fileName, SurfaceHandle surface) {
    if (IsNothing(fileName)) return;
    const std::string& app = Globals().AppPath;
    const std::string path = app + fileName;
    auto reader = OpenDataFile(path);
    if (!reader) return;
    // A damaged file (a broken write, junk, a list that names itself) costs its bad lines, each
    // reported to the log, and one message to the grown-up, not one box per line.
    int damaged = 0;
    std::string raw;
    while (reader->ReadLine(raw)) {
        const std::string line = TrimBlanks(raw);
        if (line.empty()) continue;
        const std::string where = path + ":" + std::to_string(reader->LineNumber());
        const std::string word = SF_splitLeft(line, " ");
        std::shared_ptr<GameObject> child;
        if (IContains(line, "GlobalObject")) {
            const std::vector<std::string> pieces = SplitNonEmpty(word, '_');
            // "GlobalObject_doctor" looks up "doctor": the registered object itself joins this
            // list, not a new one.
            if (pieces.size() >= 2) child = FindGlobalObject(pieces[1]);
            if (!child) {
                ReportDataError(path, reader->LineNumber(),
                                "no global object \"" + word + "\"; line skipped");
                continue;
            }
        } else {
            const std::string header = app + LoadCurrentDirectory(word);
            std::string problem;
            if (!IsDataFile(header)) {
                problem = "no object file \"" + word + "\"";
            } else if (IsHeaderBeingLoaded(header)) {
                // Loading such a header would start this same list again and never end.
                problem = "\"" + word + "\" holds this list itself";
            }
            if (!problem.empty()) {
                // Counts the line even when it is past the limit, as the final message needs the
                // full number.
                if (++damaged <= kReportedBadLines) {
                    ReportDataError(path, reader->LineNumber(), problem + "; line skipped");
                }
                continue;
            }
            child = LoadGameObjectFromFile(header, surface, ParentLink(this));
            if (!child) continue;
        }
        // Done before AddChildObject, which turns the child on at once if this object is on;
        // position and state must be ready by then.
        ApplyPreferences(*child, line, where);
        AddChildObject(child);
    }
    if (damaged > 0) ReportDamagedFile(path, damaged);
}

}  // namespace zg
