/*
 * Connects the factory and the puzzle boards to the rest of the program. One function registers
 * the object types; the other fills the shared BoardServices record with lambdas that call the
 * tables, the captions, the recorder or the dialogs when a board asks. The lambdas capture
 * nothing, so each call finds the current tables and dialogs for itself.
 */
#include "app/object_registration.h"

#include "app/item_captions.h"
#include "app/tables.h"
#include "capture/screen_saver.h"
#include "platform/catalog.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "puzzle/puzzle_services.h"
#include "puzzle/register_board.h"
#include "puzzle/register_pieces.h"
#include "screens/register_types.h"

namespace zg {

void RegisterGameObjectTypes() {
    RegisterInterfaceTypes();
    RegisterPuzzleBoardTypes();
    RegisterPuzzlePieceTypes();
}

void InstallPuzzleServices() {
    PuzzleServices& services = BoardServices();
    // Hands out a copy of the string, not a pointer into the tables. No value means the board has
    // no entry, which differs from an entry whose string is empty.
    services.FindQuestionEntry = [](const std::string& boardName) -> std::optional<std::string> {
        const QuestionEntry* entry = FindQuestionEntry(boardName);
        if (entry == nullptr) return std::nullopt;
        return entry->strDoctorState;
    };
    services.PickRandomBackground = [] { return PickRandomBackground(); };
    services.PickRandomPersistenceQuote = [] { return PickRandomPersistenceQuote(); };
    services.QuestionMenuType = [](const std::string& boardName) -> std::optional<std::string> {
        const QuestionEntry* entry = FindQuestionEntry(boardName);
        if (entry == nullptr) return std::nullopt;
        return entry->strMenuType;
    };
    services.AddQuestionToPieMenu = [](const std::string& boardName) { AddQuestionToPieMenu(boardName); };
    services.IsTransitionPuzzle = [](const std::string& boardName) { return IsTransitionPuzzle(boardName); };
    services.IsFinalTransitionPuzzle = [](const std::string& boardName) {
        return IsFinalTransitionPuzzle(boardName);
    };
    services.LastQuoteState = [] { return Tables().LastQuoteState; };
    services.ItemCaption = [](const std::string& itemName) { return ItemCaptionTexture(itemName); };
    // A thought experiment: the board's "screensaver" choice records the run; its end makes
    // the movie and the desktop launcher.
    services.StartScreenCapture = [](PuzzleObject&) { StartThoughtExperiment(); };
    // The recording is finished first, whether or not there are dialogs to report it; without them
    // only the message is left out.
    services.StopScreenCapture = [](PuzzleObject&) {
        const ScreensaverFiles files = FinishThoughtExperiment();
        Dialogs* dialogs = Services().dialogs;
        if (!dialogs) return;
        // An empty launcher path stands for a movie that was not made. Otherwise the message names
        // file and folder apart: a launcher Desktop/run.desktop reads "run.desktop in Desktop".
        if (!files.launcher.empty()) {
            dialogs->MessageBox(
                TrFormat("The movie of this run is on your desktop: %s in %s",
                         {files.launcher.filename().string(), files.launcher.parent_path().string()}));
        } else {
            dialogs->MessageBox(
                Tr("The movie of this run could not be made. The event log (general.txt) says why."));
        }
    };
    services.AskScreenCapture = [] {
        Dialogs* dialogs = Services().dialogs;
        // With no dialogs there is nobody to ask, and the answer counts as yes.
        return dialogs == nullptr || dialogs->AskYesNo(Tr("Make a movie of this run for your desktop?"));
    };
}

}  // namespace zg
