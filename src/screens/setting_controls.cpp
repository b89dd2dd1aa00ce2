#include "screens/setting_controls.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/globals.h"
#include "engine/memento.h"
#include "engine/strings.h"
#include "platform/language.h"
#include "platform/platform.h"

namespace zg {

namespace {

FamilySettingsPort* g_port = nullptr;

bool IsVolume(const std::string& name) {
    return IEquals(name, "music") || IEquals(name, "effects") || IEquals(name, "speech");
}

bool IsPress(int x, int y, const std::string& action) {
    return IContains(action, "mouseclick") && !(x == -1 && y == -1);
}

// Tells the cursor screen's hand to play its press, as the buttons' scripts do.
void PlayHandPress(GameObject& from) {
    bool valid = true;
    from.NotifyParent("toscreen_cursors_toobj_handcursor_runstate_click", false, valid);
}

uint32_t Now() {
    return Services().clock ? Services().clock->Now() : 0;
}

}  // namespace

FamilySettingsPort* FamilySettings() {
    return g_port;
}

void SetFamilySettings(FamilySettingsPort* port) {
    g_port = port;
}

std::vector<std::string> SettingChoices(const std::string& name) {
    if (IsVolume(name)) return {"0", "20", "40", "60", "80", "100"};
    if (IEquals(name, "captions") || IEquals(name, "parentlock") || IEquals(name, "largepointer"))
        return {"true", "false"};
    if (IEquals(name, "scaling")) return {"fit", "integer"};
    if (IEquals(name, "filtering")) return {"smooth", "sharp"};
    if (IEquals(name, "language")) return KnownLanguages();
    return {};
}

int SettingLines(const std::string& name) {
    return IEquals(name, "language") ? 2 : 1;
}

int SettingChoiceOf(const std::string& name, const std::string& value) {
    const std::vector<std::string> choices = SettingChoices(name);
    if (IsVolume(name)) {
        int percent = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), percent);
        if (ec != std::errc() || end != value.data() + value.size() || percent < 0 || percent > 100)
            return -1;
        // The nearest step; a value half-way shows the louder one.
        return std::min((percent + 10) / 20, 5);
    }
    for (size_t i = 0; i < choices.size(); ++i) {
        if (IEquals(choices[i], value)) return static_cast<int>(i);
    }
    return -1;
}

void SettingControl::TurnOn() {
    GameObject::TurnOn();
    ShowValue();
}

void SettingControl::ShowValue() {
    std::string value = g_port ? g_port->SettingValue(ObjectName()) : "";
    // Without a language of the family's own the game speaks the system's: that one is lit.
    if (IEquals(ObjectName(), "language") && value.empty()) value = CurrentLanguage();
    const int choice = g_port ? SettingChoiceOf(ObjectName(), value) : 0;
    if (choice >= 0) ProcessState("choice" + std::to_string(choice));
}

void SettingControl::UpdateGameObject(int x, int y, const std::string& action) {
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    GameObject::UpdateGameObject(x, y, action);
    if (!IsPress(x, y, action) || !Visible() || Globals().PointerPressTaken || !AreWeOnTheObject(x, y))
        return;
    const std::vector<std::string> choices = SettingChoices(ObjectName());
    if (choices.empty() || width() <= 0) return;
    Globals().PointerPressTaken = true;
    const int lines = SettingLines(ObjectName());
    const int columns = (static_cast<int>(choices.size()) + lines - 1) / lines;
    const int column = std::clamp((x - xpos()) * columns / width(), 0, columns - 1);
    const int line = height() > 0 ? std::clamp((y - ypos()) * lines / height(), 0, lines - 1) : 0;
    const int cell = std::min(line * columns + column, static_cast<int>(choices.size()) - 1);
    PlayHandPress(*this);
    if (g_port && g_port->ChangeSetting(ObjectName(), choices[static_cast<size_t>(cell)])) ShowValue();
}

void SettingsDoor::UpdateGameObject(int x, int y, const std::string& action) {
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    // The note stays up its while: the pointer passing over the door does not wipe it away.
    if (!m_showingLocked) GameObject::UpdateGameObject(x, y, action);
    if (!IsPress(x, y, action) || !Visible() || Globals().PointerPressTaken || !AreWeOnTheObject(x, y))
        return;
    Globals().PointerPressTaken = true;
    PlayHandPress(*this);
    if (g_port && !g_port->SettingsOpen()) {
        m_showingLocked = true;
        m_lockedAt = Now();
        ProcessState("locked");
        return;
    }
    m_showingLocked = false;
    ProcessState("default");
    bool valid = true;
    NotifyParent("cs_" + ObjectName(), false, valid);
}

void SettingsDoor::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) {
    // The note goes after its while, or at once when the door opens (the parent's gesture, or
    // the lock switched off).
    const bool open = g_port && g_port->SettingsOpen();
    if (m_showingLocked && (open || Now() - m_lockedAt >= kLockedNoteMs)) {
        m_showingLocked = false;
        ProcessState("default");
    }
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
}

void SettingsDoor::CreateMemento(GameObjectMemento& memento) {
    GameObject::CreateMemento(memento);
    // The note belongs to the press that raised it: the saved game keeps the door shut only.
    if (IEquals(memento.m_strCurrentState, "locked")) memento.m_strCurrentState = "default";
}

void SettingsDoor::LoadMemento(const GameObjectMemento& memento) {
    GameObject::LoadMemento(memento);
    // A game saved while the note showed (before it was left out) does not bring it back.
    if (!IsReleased() && IEquals(CurrentState(), "locked")) ProcessState("default");
}

}  // namespace zg
