// The photo wizard joined to the start prompt: the prompt's hidden entry and a button of the
// options dialog open it, closing it shows the prompt again, stage 4 switches `PersonalizeOn`
// on (saved with the options), and the options show the photo frame once the wizard has cut a
// face. Also the wizard's stages for --dialog.
#pragma once
#include <memory>

#include "app/start_prompt.h"
#include "personalize/personalize_wizard.h"

namespace zg {

// Room for the wizard's button below the options' reset frame: the options dialog grows by this
// much.
constexpr int kOptionsGrowthForPhoto = 56;

// The face or figure files the wizard writes exist: a photo figure has been made.
bool PhotoFigureMade();

// Makes the wizard on the prompt's desktop and wires it to `start` (and to `state` through it).
// `chooser` null: the desktop's file chooser, else the game's own. Keep the result as long as
// `start`.
std::unique_ptr<PersonalizeWizard> AttachPersonalizeWizard(StartPrompt& start, Desktop& desktop,
                                                           PreferenceState& state,
                                                           std::unique_ptr<FileChooser> chooser = nullptr);

// --personalize: the wizard in front of the prompt, as the prompt's own entry opens it.
void OpenPersonalization(StartPrompt& start);

// Adds "stage1" to "stage4" and "choosepicture" to the dialogs --dialog draws.
void RegisterPersonalizeDrawings();

}  // namespace zg
