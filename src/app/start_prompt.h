// The start of the program before the game window: the mascot and the start prompt side by
// side, the preference files, the safe-mode offer after a run that did not end normally, the
// options dialog, and the age question on the very first Play. The flow works on any Desktop:
// real windows, or none for tests that press the dialogs' buttons themselves.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/preferences.h"
#include "app/prompt_dialogs.h"
#include "app/role_model.h"

namespace zg {

class StartPrompt {
  public:
    enum class Outcome { Undecided, PlayGame, Quit };

    StartPrompt(Desktop& desktop, PreferenceState& state, MakerLinks links);
    ~StartPrompt();
    StartPrompt(const StartPrompt&) = delete;
    StartPrompt& operator=(const StartPrompt&) = delete;

    // The mascot window's load (its object, its size, the prompt at its right edge), then the
    // prompt's: top-most, SafeModeOn false, the preference files, "GameMode.txt", the options
    // dialog filled, and the safe-mode dialog in place of the prompt when the last run froze.
    // Without `withMascot` (or a mascot object) the prompt stands alone in the middle.
    void Load(bool withMascot = true);

    // Play Game: the age dialog while "DialogMode.txt" is missing, else the game.
    void btnNormal_Click();
    // Saves the options, forces "Easy" in safe mode, hides the prompt and the mascot (turned off)
    // and lets the game start. The arguments are not examined.
    void processGameState(const std::string& state, bool alreadyDefinedState);
    // The prompt closed by other means than its close button: the mascot off, the options saved,
    // the end.
    void Unload();

    Outcome outcome() const { return m_outcome; }
    // Shows the picture-selection dialog of the photo wizard; unset, the entry does nothing
    // (and the prompt never shows the entry anyway).
    std::function<void()> showPictureSelection;

    RoleModel& mascot() { return m_mascot; }
    PobbletonPrompt& prompt() { return m_prompt; }
    frmOptionsMenu& options() { return m_options; }
    frmDifficultyMenu& age() { return m_age; }
    frmSafeMode& safeMode() { return m_safe; }

  private:
    void OpenWebPage();
    void ShowOptions();
    void OptionsDone();
    void AgeDone();
    // The safe-mode question answered: `safe` turns safe mode on for this and every later start.
    void SafeModeDone(bool safe);
    void Close();

    Desktop& m_desktop;
    PreferenceState& m_state;
    MakerLinks m_links;
    RoleModel m_mascot;
    PobbletonPrompt m_prompt;
    frmOptionsMenu m_options;
    frmDifficultyMenu m_age;
    frmSafeMode m_safe;
    Outcome m_outcome = Outcome::Undecided;
};

// Whether a run shows the start prompt: not with --no-prompt, --headless, --view, --simulate,
// --verify, --replay, --settings or --dialog.
bool ShowsStartPrompt(const Options& options);

// The start before the game window, with real windows: the single-instance check (the lock
// is handed to `lock` and must be kept for the whole run), then the mascot and the prompt until
// the player starts the game or leaves. Returns true to go on into the game; false with the
// exit code in `exitCode` otherwise.
bool RunStartPrompt(const Options& options, const std::string& dataDir, std::shared_ptr<void>& lock,
                    int& exitCode);

// A game started without the prompt still follows the preference files (read, never written).
void LoadGamePreferences(const std::string& dataDir);

// --settings: the prompt's loading steps without a window; prints the five lines.
int PrintSettings(const Options& options, const std::string& dataDir);

}  // namespace zg
