// ScreenObject: the screens, and the tool bar that the screen named "tools" keeps.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "screens/interface_types.h"

namespace zg {

namespace {

// A tool's name as the "addchild?" query gives it: without its first "tool", then "cursor".
std::string ToolBaseName(const std::string& name) {
    return SF_remove(SF_remove(name, "tool"), "cursor");
}

bool IsTool(const GameObject& object) {
    return IEquals(object.ObjectType(), "tool");
}

// Tool messages and sub-game requests are the game logic layer's; "removeobj", "runscript"
// and "toobj" messages that merely name a tool are the screen's own.
bool ClimbsToParent(const std::string& message) {
    if (IContains(message, "subgame")) return true;
    return IContains(message, "tool") && !IContains(message, "removeobj") &&
           !IContains(message, "runscript") && !IContains(message, "toobj");
}

// Word 1 of the message split at "_", or empty (reported) when it has none.
std::string ArgumentWord(const std::string& screen, const std::string& message) {
    const std::vector<std::string> words = SplitNonEmpty(message, '_');
    if (words.size() >= 2) return words[1];
    ReportDataError(screen, 0, "message \"" + message + "\" names no object; ignored");
    return std::string();
}

}  // namespace

void ScreenObject::LoadObject(const std::string& objType, const std::string& objName,
                              const std::string& dataFileName, int16_t depth, ParentLink parent,
                              int16_t& width, int16_t& height, const std::string& childrenFile,
                              const std::string& preferences, SurfaceHandle drawingSurface) {
    GameObject::LoadObject(objType, objName, dataFileName, depth, std::move(parent), width, height,
                           childrenFile, preferences, drawingSurface);
    m_bIsToolsScreen = IEquals(ObjectName(), "tools");
}

void ScreenObject::TurnOn() {
    GameObject::TurnOn();
    if (m_bIsToolsScreen) ArrangeTools();
}

void ScreenObject::AddChildObject(std::shared_ptr<GameObject> newObject) {
    GameObject::AddChildObject(std::move(newObject));
    if (m_bIsToolsScreen) ArrangeTools();
}

void ScreenObject::RemoveChild(const std::string& name) {
    GameObject::RemoveChild(name);
    if (m_bIsToolsScreen) ArrangeTools();
}

std::string ScreenObject::ProcessState(const std::string& state) {
    GameObject::ProcessState(std::string(state));
    return std::string();
}

void ScreenObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                 bool& isValid) {
    // Passing a message up can make the layer drop this screen.
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    const int count = static_cast<int>(Children().Count());
    if (IContains(message, "addglobalobj")) {
        GameObject::HandleMessage(message, child, verifyMode, isValid);
        // A tool just joined the full bar: scroll so that it shows.
        if (!verifyMode && !IsReleased() && m_bIsToolsScreen && Children().Count() > 7) {
            m_nToolScrollOffset = static_cast<int16_t>(Children().Count() - 8);
            ArrangeTools();
        }
    } else if (IEquals(message, "inctoolcounter")) {
        if (verifyMode) return;
        if (count >= m_nToolScrollOffset + kShownTools) ++m_nToolScrollOffset;
        ArrangeTools();
    } else if (IEquals(message, "dectoolcounter")) {
        if (verifyMode) return;
        if (m_nToolScrollOffset > 0) --m_nToolScrollOffset;
        ArrangeTools();
    } else if (ClimbsToParent(message)) {
        NotifyParent(message, verifyMode, isValid);
    } else if (m_bIsToolsScreen && IContains(message, "removeallchildren")) {
        if (!verifyMode) RemoveToolsExcept({"handtool"});
    } else if (m_bIsToolsScreen && IContains(message, "removechildren")) {
        if (!verifyMode) RemoveToolsExcept({"handtool", "medicalbooktool"});
    } else if (m_bIsToolsScreen && IContains(message, "addchild?")) {
        AnswerAddChildQuery(message, verifyMode, isValid);
    } else if (IContains(message, "addchild")) {
        AddGlobalChild(message, verifyMode, isValid);
    } else {
        GameObject::HandleMessage(message, child, verifyMode, isValid);
    }
}

void ScreenObject::RemoveToolsExcept(std::initializer_list<const char*> kept) {
    for (const auto& child : Children().Snapshot()) {
        if (!child || !IsTool(*child)) continue;
        bool keep = false;
        for (const char* name : kept) keep = keep || IEquals(child->ObjectName(), name);
        // Through the override, so that the bar closes up after each removal.
        if (!keep) RemoveChild(child->ObjectName());
    }
}

// "addchild?_<name>": whether the tool <name> may join the bar. The answer climbs to the
// game logic layer: "tool_alreadyhavetool", "tool_toomany" (12 children or more) or
// "tool_yes_<name>".
void ScreenObject::AnswerAddChildQuery(const std::string& message, bool verifyMode, bool& isValid) {
    const std::string name = ArgumentWord(ObjectName(), message);
    if (name.empty()) return;
    bool have = false;
    for (const auto& child : Children().Snapshot()) {
        have = have || (child && IEquals(ToolBaseName(child->ObjectName()), name));
    }
    if (have) {
        NotifyParent("tool_alreadyhavetool", verifyMode, isValid);
    } else if (Children().Count() > 11) {
        NotifyParent("tool_toomany", verifyMode, isValid);
    } else {
        NotifyParent("tool_yes_" + name, verifyMode, isValid);
    }
}

// "addchild_<name>": the global object <name> becomes this screen's child.
void ScreenObject::AddGlobalChild(const std::string& message, bool verifyMode, bool& isValid) {
    const std::string name = ArgumentWord(ObjectName(), message);
    if (name.empty()) return;
    std::shared_ptr<GameObject> global = FindGlobalObject(name);
    if (verifyMode) {
        if (!global) isValid = false;
        return;
    }
    if (!global) return;
    global->SetParent(ParentLink(this));
    AddChildObject(global);
}

void ScreenObject::ArrangeTools() {
    if (!m_bIsToolsScreen) return;
    const std::vector<std::shared_ptr<GameObject>> children = Children().Snapshot();
    const bool full = static_cast<int>(children.size()) >= kFullBarChildren;
    int tool = 0;   // tools seen so far
    int other = 0;  // other children seen so far
    for (const auto& child : children) {
        if (!child) continue;
        if (!IsTool(*child)) {
            child->SetVisible(full);
            if (full) {
                child->SetXpos(other == 0 ? kFirstOtherX
                                          : static_cast<int16_t>(kOtherBaseX + kOtherStepX * other));
                child->SetYpos(kToolRowY);
            }
            ++other;
            continue;
        }
        // Without a full bar there is nothing to scroll past.
        const int slot = full ? tool - m_nToolScrollOffset : tool;
        const bool shown = slot >= 0 && (!full || slot < kShownTools);
        child->SetVisible(shown);
        if (shown) {
            child->SetXpos(static_cast<int16_t>(kFirstToolX + kToolStepX * slot));
            child->SetYpos(kToolRowY);
        }
        ++tool;
    }
}

}  // namespace zg
