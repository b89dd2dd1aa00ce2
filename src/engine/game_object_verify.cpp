// GameObject: the content checks of verify mode and Verify() over a subtree. Nothing here acts
// on the game; every finding is one line in the event log naming the object, what was asked,
// and the file the fault is in.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/script_state.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

namespace {

// Frame bounds in VerifyState: the left and top edges may be 0, and the right and bottom edges may
// touch these values but not pass them.
constexpr int kPlayAreaWidth = 800;
constexpr int kPlayAreaHeight = 600;

// The words that ask for no sound or animation, in any letter case, so there is nothing to look
// up. "terminate" is not among them; VerifyState tests it for animations alone.
bool NamesNothing(const std::string& name) {
    return name.empty() || IEquals(name, "nothing") || IEquals(name, "unchanged");
}

// Only a regular file counts, so a folder of that name is reported as missing. The error_code form
// returns false on a failed query instead of throwing.
bool GameFileExists(const std::string& gamePath) {
    PathResolver* files = Services().files;
    if (files == nullptr) return true;  // nothing to look with: no finding
    std::error_code ec;
    return std::filesystem::is_regular_file(files->Resolve(gamePath), ec);
}

// The scripts being checked right now: a script whose lines lead back to itself (through
// "mtp" and "runscript" messages) is checked once, not forever.
std::vector<std::pair<const GameObject*, const ScriptState*>>& ScriptsInCheck() {
    // One list for all objects, used as a stack by nested VerifyScript calls. The object is part
    // of the pair, so the same script may still be checked under a second object.
    static std::vector<std::pair<const GameObject*, const ScriptState*>> active;
    return active;
}

}  // namespace

void GameObject::VerifyWarning(const std::string& finding) const {
    LogGeneralWarning(finding);
}

// A state that exists but names no file passes; only a missing state or a named file that is
// absent gives a finding.
bool GameObject::VerifySoundState(const std::string& sound, const std::string& request) {
    if (NamesNothing(sound)) return true;
    std::shared_ptr<SoundState> state = QuerySoundState(sound);
    if (!state) {
        VerifyWarning(m_strObjectName + " Warning: Did not Find the sound state " + sound + " requested by " +
                      request + " (sound file " + m_strSoundFile + ")");
        return false;
    }
    const std::string file = state->SoundFile();
    if (!file.empty() && !GameFileExists(file)) {
        VerifyWarning(m_strObjectName + " Warning: the sound state " + sound + " requested by " + request +
                      " plays " + file + ", which does not exist (sound file " + m_strSoundFile + ")");
        return false;
    }
    return true;
}

// Checks the state, then its sound, its animation and the animation's frames. A missing state or
// animation ends the check, since nothing below it can be looked up, while sound and frame faults
// add up so that one pass reports them all.
bool GameObject::VerifyState(const std::string& state, const std::string& request) {
    ObjState* found = QueryObjState(state);
    if (found == nullptr) {
        VerifyWarning(m_strObjectName + " Warning: Did not Find the state " + state + " requested by " +
                      request + " (state file " + m_strStateFile + ")");
        return false;
    }
    bool ok = VerifySoundState(found->SoundState, request);
    const std::string& animationName = found->AnimationState;
    if (NamesNothing(animationName) || IEquals(animationName, "terminate")) return ok;
    AnimationState* animation = QueryAnimationState(animationName);
    if (animation == nullptr) {
        VerifyWarning(m_strObjectName + " Warning: the state " + state + " requested by " + request +
                      " names the animation " + animationName + ", which is not in the animation file " +
                      m_strAnimationFile);
        return false;
    }
    // Where the frames land on the screen: the ancestors' positions add up.
    int originX = 0;
    int originY = 0;
    int depth = 0;
    AncestorsOrigin(originX, originY, depth);
    std::vector<std::string> names = animation->EnumerateAllFrames();
    // Sorted first because std::unique drops only neighbouring duplicates. A frame shown many
    // times in the animation then gives one finding.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) {
        const AnimationFrame* frame = QueryFrameState(name);
        const std::string where = " of the animation " + animationName + " (state " + state +
                                  ", requested by " + request + ", animation file " + m_strAnimationFile +
                                  ")";
        if (frame == nullptr) {
            VerifyWarning(m_strObjectName + " Warning: Did not Find the frame " + name + where);
            ok = false;
            continue;
        }
        const int x = originX + FramePosition(m_nXPos, frame->ScreenX, true);
        const int y = originY + FramePosition(m_nYPos, frame->ScreenY, true);
        // A frame 50 wide at x 750 ends at 800 and passes; at x 751 it ends at 801 and is
        // reported.
        if (x < 0 || y < 0 || x + frame->width > kPlayAreaWidth || y + frame->height > kPlayAreaHeight) {
            VerifyWarning(m_strObjectName + " Warning: the frame " + name + where + " lies outside the " +
                          "800 x 600 play area at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            ok = false;
        }
    }
    return ok;
}

// Feeds the script's lines to Interpret one by one, with ok passed along to carry the result. The
// script stays in ScriptsInCheck meanwhile, so nested requests for it can be recognised.
bool GameObject::VerifyScript(const std::string& name, const std::string& request) {
    auto* found = m_ptrScriptStates.Find(name);
    if (found == nullptr || !*found) {
        VerifyWarning(m_strObjectName + " Warning: Did not Find the script " + name + " requested by " +
                      request + " (script list " + m_strScriptFile + ")");
        return false;
    }
    // Own a reference: interpreting a line may change the collection that `found` points into.
    std::shared_ptr<ScriptState> script = *found;
    auto& active = ScriptsInCheck();
    const std::pair<const GameObject*, const ScriptState*> key{this, script.get()};
    // Already being checked further up the call stack, which reports its faults. If script a runs
    // b and b runs a, the second request for a ends here.
    if (std::find(active.begin(), active.end(), key) != active.end()) return true;
    active.push_back(key);
    bool ok = true;
    for (const std::string& line : script->ActionLines()) {
        if (m_bReleased) break;
        Interpret(line, true, ok);
    }
    // Searched for afresh, because nested checks push onto the same vector and can invalidate an
    // earlier iterator.
    active.erase(std::find(active.begin(), active.end(), key));
    return ok;
}

// Each "better" or "default" state needs a partner with "-owww" added, such as "default-owww" for
// "default". The partner's animation must not loop and it must name no script.
bool GameObject::VerifyPatientCompanions() {
    bool ok = true;
    for (const auto& state : m_ptrObjStates.Snapshot()) {
        const std::string& name = state->Name;
        // A partner's own name also contains "default" or "better"; without the last test
        // "default-owww" would need a "default-owww-owww".
        if (!(IContains(name, "better") || IContains(name, "default")) || IContains(name, "owww")) continue;
        const std::string companion = name + "-owww";
        const ObjState* found = QueryObjState(companion);
        const std::string where = " (state file " + m_strStateFile + ")";
        if (found == nullptr) {
            VerifyWarning(m_strObjectName + " Warning: Did not Find the state " + companion +
                          " that the state " + name + " needs" + where);
            ok = false;
            continue;
        }
        const AnimationState* animation = QueryAnimationState(found->AnimationState);
        // A missing animation is passed over here, since VerifyState reports it when Verify
        // reaches the partner state.
        if (animation != nullptr && animation->GetLoopState()) {
            VerifyWarning(m_strObjectName + " Warning: the state " + companion + " loops its animation " +
                          found->AnimationState + " (animation file " + m_strAnimationFile + ")");
            ok = false;
        }
        if (!found->ScriptState.empty() && !IEquals(found->ScriptState, "nothing")) {
            VerifyWarning(m_strObjectName + " Warning: the state " + companion + " names the script " +
                          found->ScriptState + where);
            ok = false;
        }
    }
    return ok;
}

// Adds up the positions of the ancestors, leaving out the object's own. A parent at (100, 50)
// inside one at (20, 10) gives (120, 60) and depth 2; no parent gives zeros. The cap of 256 ends
// the walk should the parent links form a loop.
void GameObject::AncestorsOrigin(int& x, int& y, int& depth) const {
    x = 0;
    y = 0;
    depth = 0;
    for (auto parent = m_parent.Object(); parent && depth < 256;
         parent = parent->Parent().Object(), ++depth) {
        x += parent->xpos();
        y += parent->ypos();
    }
}

// Checks every state with its script, then the patient rules, then the children recursively. A
// fault only lowers ok and never stops the walk, so one call collects the findings of the whole
// subtree.
bool GameObject::Verify() {
    // Script lines interpreted below may drop this object, so hold it until the return. Locking
    // the weak pointer gives null, not an exception, when no shared_ptr owns the object.
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    bool ok = true;
    for (const auto& state : m_ptrObjStates.Snapshot()) {
        const std::string request = "the check of the state " + state->Name;
        if (!VerifyState(state->Name, request)) ok = false;
        if (!NamesNothing(state->ScriptState) && !VerifyScript(state->ScriptState, request)) ok = false;
    }
    if (IEquals(m_strObjectType, "patient") && !IEquals(m_strObjectName, "doctor") &&
        !VerifyPatientCompanions()) {
        ok = false;
    }
    for (const auto& child : LiveChildren()) {
        // The list was taken before the loop, and an earlier child's check may have changed the
        // tree, so membership is asked again.
        if (StillChild(child) && !child->Verify()) ok = false;
    }
    return ok;
}

}  // namespace zg
