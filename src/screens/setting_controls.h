// The settings screen's own objects: the controls that change a family setting where they are
// clicked, and the door on the intro that leads to the screen unless the parent lock holds.
//
// A "setting" object is named after the setting it changes ("music", "effects", "speech",
// "captions", "scaling", "filtering", "parentlock", "largepointer") and is a row of equal cells,
// one for each choice, left to right: the volumes have six (off, then 20 % to 100 %), the others
// two (captions, parent lock, large pointer: on, off; scaling: fit, integer; filtering: smooth,
// sharp). The "language" row lists the languages the game knows (platform/language.h) in two
// lines of cells, left to right and then the second line. A press on a cell makes that choice at
// once; the object then shows the state
// "choice<N>" (N from 0, the cell of the setting's value), which the content draws with that
// cell lit.
//
// A "settingsdoor" object goes to the screen named after it ("cs_<name>") when pressed while
// the settings are open; while the parent lock keeps them shut it shows its state "locked" (the
// content draws there what a parent must do) for kLockedNoteMs, then its state "default".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object_types.h"

namespace zg {

// The family's settings as the settings screen reads and changes them: by name and value as
// the settings file writes them ("music" "80", "captions" "true", "scaling" "fit").
class FamilySettingsPort {
  public:
    virtual ~FamilySettingsPort() = default;
    // Empty for a name that is no setting.
    virtual std::string SettingValue(const std::string& name) const = 0;
    // Takes effect at once (sound, picture, pointer) and is kept in the settings file. False
    // when the name or the value is not one of a setting.
    virtual bool ChangeSetting(const std::string& name, const std::string& value) = 0;
    // False while the parent lock keeps the settings shut (no parent gesture just before).
    virtual bool SettingsOpen() const = 0;
};

// The port the controls use; null (the default) leaves them showing their first choice and
// changing nothing. Not owned.
FamilySettingsPort* FamilySettings();
void SetFamilySettings(FamilySettingsPort* port);

// The values of a setting's cells, left to right; empty for a name that is no setting.
std::vector<std::string> SettingChoices(const std::string& name);
// How many lines of cells a setting's row has (the language row two, the others one).
int SettingLines(const std::string& name);
// The cell that shows `value`: the exact one, or for a volume the nearest; -1 when none does.
int SettingChoiceOf(const std::string& name, const std::string& value);

class SettingControl : public ConcreteGameObject {
  public:
    void TurnOn() override;
    void UpdateGameObject(int x, int y, const std::string& action) override;

  private:
    void ShowValue();
};

class SettingsDoor : public ConcreteGameObject {
  public:
    static constexpr uint32_t kLockedNoteMs = 6000;

    void UpdateGameObject(int x, int y, const std::string& action) override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    void CreateMemento(GameObjectMemento& memento) override;
    void LoadMemento(const GameObjectMemento& memento) override;

  private:
    uint32_t m_lockedAt = 0;
    bool m_showingLocked = false;
};

}  // namespace zg
