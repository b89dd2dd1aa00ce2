/*
 * Leads the player through the dialogs that come before the game and decides whether the game
 * starts. StartPrompt ties the events of its five forms to its own handlers, each of which hides
 * one form, shows another or sets the outcome. RunStartPrompt sets up the services, the lock and
 * the desktop, then runs timers and events until the outcome is no longer Undecided. The forms and
 * the loading steps share one PreferenceState.
 */
#include "app/start_prompt.h"

#include <cstdio>

#include "app/app_services.h"
#include "app/personalize_entry.h"
#include "app/single_instance.h"
#include "dialogs/sdl_desktop.h"
#include "engine/globals.h"
#include "platform/catalog.h"
#include "platform/platform.h"
#include "screens/reset_progress.h"

namespace zg {

// The dialogs are built from the member m_links, because `links` has been moved from by then;
// m_links must stay declared ahead of them. The callbacks below hold `this`.
StartPrompt::StartPrompt(Desktop& desktop, PreferenceState& state, MakerLinks links)
    : m_desktop(desktop), m_state(state), m_links(std::move(links)), m_prompt(m_links), m_options(m_links) {
    m_prompt.onPlay = [this] { btnNormal_Click(); };
    m_prompt.onPersonalize = [this] {
        // The prompt must not be hidden when there is no picture selection to show, or the player
        // would be left with no window.
        if (!showPictureSelection) return;
        m_prompt.Hide();
        showPictureSelection();
    };
    m_prompt.onOptions = [this] { ShowOptions(); };
    m_prompt.onClose = [this] { Close(); };
    m_prompt.onOpenWebPage = [this] { OpenWebPage(); };
    m_prompt.onUnload = [this] { Unload(); };
    m_options.onDone = [this] { OptionsDone(); };
    m_options.onOpenWebPage = [this] { OpenWebPage(); };
    // Closing the options window in another way does the same as its button, so the selections are
    // applied then too.
    m_options.onUnload = [this] { OptionsDone(); };
    m_age.onDone = [this] { AgeDone(); };
    m_age.onUnload = [this] { AgeDone(); };
    m_safe.onDone = [this] { SafeModeDone(m_safe.safeMode->selected); };
    // Closing the question without an answer counts as no.
    m_safe.onClose = [this] { SafeModeDone(false); };
    m_safe.onUnload = [this] { SafeModeDone(false); };
    m_mascot.onUnload = [this] { Unload(); };
    for (DialogForm* form :
         std::initializer_list<DialogForm*>{&m_mascot, &m_prompt, &m_options, &m_age, &m_safe}) {
        m_desktop.Add(*form);
    }
}

// The desktop was given the forms by reference, so they have to be taken off it before they are
// destroyed with this object.
StartPrompt::~StartPrompt() {
    m_mascot.TurnOff();
    for (DialogForm* form :
         std::initializer_list<DialogForm*>{&m_mascot, &m_prompt, &m_options, &m_age, &m_safe}) {
        m_desktop.Remove(*form);
    }
}

void StartPrompt::Load(bool withMascot) {
    if (withMascot && m_mascot.Load()) {
        // The pair stands in the middle of the screen, the prompt's left edge at the mascot's
        // right edge, their tops level.
        const Rect screen = m_desktop.Screen();
        // On a screen 1920 wide, a mascot of 300 and a prompt of 500 make 800: the mascot stands
        // at 560 and the prompt at 860. The height is centred on the prompt, not on the mascot.
        const int both = m_mascot.Width() + m_prompt.Width();
        m_mascot.placed = true;
        m_mascot.left = screen.x + (screen.w - both) / 2;
        m_mascot.top = screen.y + (screen.h - m_prompt.Height()) / 2;
        m_prompt.placed = true;
        m_prompt.left = m_mascot.left + m_mascot.Width();
        m_prompt.top = m_mascot.top;
        m_mascot.Show();
    }
    m_prompt.Show();
    m_prompt.topMost = true;
    // Cleared before the loading steps run, so that a value set by them would stand.
    m_state.SafeModeOn = false;
    m_prompt.ShowNormalImages();
    const FirstWindow first = RunLoadingSteps(m_state);
    // Has to follow the loading steps, so that the dialog shows the preferences just read.
    m_options.Fill(m_state);
    if (first == FirstWindow::SafeMode) {
        // The prompt is out of reach until the safe-mode question is answered; SafeModeDone brings
        // it back.
        m_prompt.Enable(false);
        m_prompt.Hide();
        m_safe.Enable(true);
        m_safe.Show();
    }
}

void StartPrompt::btnNormal_Click() {
    // The first click leads to the age dialog instead. AgeDone marks the question answered and
    // calls this again, and the second pass goes on to the game.
    if (!AgeQuestionAnswered()) {
        m_prompt.Hide();
        m_age.Enable(true);
        m_age.Show();
        return;
    }
    processGameState("normalMode", false);
}

void StartPrompt::processGameState(const std::string&, bool) {
    SaveOptions(m_state);
    // Saved first: "DifficultyLevel.txt" keeps the player's choice.
    if (m_state.SafeModeOn) m_state.DifficultyLevel = "Easy";
    m_prompt.Enable(false);
    m_prompt.Hide();
    m_mascot.Enable(false);
    m_mascot.Hide();
    m_mascot.TurnOff();
    // Nothing is started here: the outcome ends the loop in RunStartPrompt, whose caller goes on
    // into the game.
    m_outcome = Outcome::PlayGame;
}

void StartPrompt::Unload() {
    // Once an outcome stands, a late unload must neither save again nor turn PlayGame into Quit.
    if (m_outcome != Outcome::Undecided) return;
    m_mascot.TurnOff();
    SaveOptions(m_state);
    m_outcome = Outcome::Quit;
}

void StartPrompt::Close() {
    // The close button ends at once, without saving the options.
    m_mascot.TurnOff();
    // With the outcome set, an unload that follows returns at its first line, which is what keeps
    // the options unsaved.
    m_outcome = Outcome::Quit;
}

void StartPrompt::OpenWebPage() {
    m_desktop.OpenUrl(m_links.webPage);
}

void StartPrompt::ShowOptions() {
    m_options.Fill(m_state);
    m_prompt.Hide();
    m_options.Enable(true);
    m_options.Show();
}

void StartPrompt::OptionsDone() {
    // The dialog keeps its selections while hidden: a later OK with "Yes" resets again. The
    // wipe cannot be undone, so the grown-up is asked once more first.
    if (m_options.Apply(m_state)) {
        Dialogs* dialogs = Services().dialogs;
        // With no dialogs service to ask through, nothing is wiped. The other options have been
        // applied by Apply in either case.
        if (dialogs &&
            dialogs->AskYesNo(Tr("Start over? Every puzzle solved so far and every card won is wiped, "
                                 "and the game begins again at the first puzzle.")))
            ResetGameProgress();
    }
    m_options.Hide();
    m_options.Enable(false);
    m_prompt.Show();
}

void StartPrompt::AgeDone() {
    m_state.DifficultyLevel = m_age.ChosenLevel();
    // Must come before the call to btnNormal_Click below, which would otherwise open the age
    // dialog again. The chosen level is saved by processGameState on the same path.
    MarkAgeQuestionAnswered();
    m_age.Hide();
    m_age.Enable(false);
    btnNormal_Click();
}

void StartPrompt::SafeModeDone(bool safe) {
    // A no leaves the state and the file as they are; only a yes is written down for later starts.
    if (safe) {
        m_state.SafeModeOn = true;
        WriteSafeGameMode();
    }
    m_safe.Hide();
    m_prompt.Enable(true);
    m_prompt.Show();
}

bool ShowsStartPrompt(const Options& o) {
    return !o.noPrompt && !o.headless && o.viewHeader.empty() && o.simulate.empty() && !o.verify &&
           o.replay.empty() && !o.settings && o.dialog.empty();
}

bool RunStartPrompt(const Options& options, const std::string& dataDir, std::shared_ptr<void>& lock,
                    int& exitCode) {
    // Must come first, since the message box, the timers and the clock below are all reached
    // through Services().
    AppServices services;
    services.InstallBasics(options, dataDir);
    Globals().AppPath = dataDir;
    // There is no operating-system version to check here: the game runs wherever it builds.
    // The program takes the lock before any start that opens a window; taken here otherwise.
    if (!lock) {
        std::shared_ptr<SingleInstanceLock> held = SingleInstanceLock::Acquire();
        if (!held) {
            Services().dialogs->MessageBox(AlreadyRunningMessage(), kGameTitle);
            exitCode = 1;
            return false;
        }
        // Handed to the caller so that the lock outlives this function.
        lock = held;
    }
    std::string why;
    std::unique_ptr<SdlDesktop> desktop = SdlDesktop::Create(&why);
    if (!desktop) {
        // Nowhere to show the prompt: the preferences still load, and the game goes on.
        std::fprintf(stderr, "%s\n", why.c_str());
        // The run goes on with the lock held, and `exitCode` is left untouched.
        RunLoadingSteps(Preferences());
        return true;
    }
    StartPrompt::Outcome outcome = StartPrompt::Outcome::Undecided;
    {
        // The block ends the prompt's life before the desktop's, as its destructor still removes
        // forms from the desktop. The wizard, made later, goes before the prompt.
        StartPrompt prompt(*desktop, Preferences(), LoadMakerLinks());
        const auto wizard = AttachPersonalizeWizard(prompt, *desktop, Preferences());
        // Refers to the local prompt, so it is taken off again before the block ends.
        desktop->onQuit = [&prompt] { prompt.Unload(); };
        prompt.Load();
        if (options.personalize) OpenPersonalization(prompt);
        TimerQueue& timers = *Services().timers;
        while (prompt.outcome() == StartPrompt::Outcome::Undecided) {
            desktop->Sync();
            timers.RunDue();
            // A timer may just have settled the outcome; without this check the loop would wait
            // for events once more.
            if (prompt.outcome() != StartPrompt::Outcome::Undecided) break;
            int wait = 100;
            if (const auto next = timers.NextDue()) {
                // The difference is signed so that an overdue timer shows as negative: due at 1040
                // with the clock at 1000 waits 40, while one due at 990 waits 1. With no timer
                // pending the wait is 100.
                const auto delta = static_cast<int32_t>(*next - Services().clock->Now());
                wait = delta < 1 ? 1 : delta;
            }
            desktop->DeliverEvents(wait);
        }
        outcome = prompt.outcome();
        desktop->onQuit = nullptr;
    }
    // Called once more now that the prompt has taken its forms off the desktop.
    desktop->Sync();
    Globals().AnimatedObjects.Clear();
    exitCode = 0;
    return outcome == StartPrompt::Outcome::PlayGame;
}

void LoadGamePreferences(const std::string& dataDir) {
    PathResolver files(dataDir);
    Platform& p = Services();
    PathResolver* before = p.files;
    // A resolver for this call only. The one before is put back at the end, because Services()
    // must not keep a pointer to a local object.
    p.files = &files;
    LoadPreferenceFiles(Preferences());
    p.files = before;
}

int PrintSettings(const Options& options, const std::string& dataDir) {
    AppServices services;
    // A copy is made headless, so the services are set up that way without changing the caller's
    // options.
    Options quiet = options;
    quiet.headless = true;
    services.InstallBasics(quiet, dataDir);
    PreferenceState& state = Preferences();
    const FirstWindow first = RunLoadingSteps(state);
    std::fputs(SettingsReport(state, first).c_str(), stdout);
    return 0;
}

}  // namespace zg
