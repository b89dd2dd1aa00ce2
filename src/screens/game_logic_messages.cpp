// GameLogicLayer: the top-level message table and the screen switches it drives.
//
// A message is split at "_" into words, empty words dropped; word 0 is the keyword. The rows are
// tried strictly in order and the first that applies decides: some compare word 0 (ignoring
// case), some search the whole message, so "toscreen_screenprevious_..." goes to "toscreen"
// while any other message containing "screenprevious" goes back to the previous screen.
//
// Besides the table of the original game, "keypress_<code>" plays a recorded key (Escape, Return)
// as the window's key would, and "sayagain" (a click on the guide) says the guide's last line
// again, for a child who missed it.
//
// Verify mode asks whether a message would be understood: a row then only sets isValid, except
// "subgamedone", "mouseclick", "mousemove" and "valuescreen", which act in any mode, and the
// forwarding rows, which pass the question on to the current screen.
//
// Messages sent from here to a screen carry no sender and verify mode off.
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/random.h"
#include "screens/game_logic_layer.h"
#include "screens/reset_progress.h"
#include "sound/audio_system.h"
#include "sound/dshow_obj.h"

namespace zg {

struct GameLogicLayer::Message {
    const std::string& text;
    std::vector<std::string> words;
    GameObject* child;
    bool verifyMode;
    bool& isValid;

    // Word i, or empty when the message is shorter.
    std::string Word(size_t i) const { return i < words.size() ? words[i] : std::string(); }
    // Words i onwards, joined by "_" again.
    std::string From(size_t i) const {
        std::string rest;
        for (size_t k = i; k < words.size(); ++k) rest += (k > i ? "_" : "") + words[k];
        return rest;
    }
};

struct GameLogicLayer::MessageRows {
    using Message = GameLogicLayer::Message;
    using Handler = void (*)(GameLogicLayer& self, Message& m);
    enum class Test { WordIs, MessageContains };
    struct Row {
        Test test;
        const char* keyword;
        Handler handler;
    };

    static bool Verified(Message& m, bool valid) {
        if (m.verifyMode) m.isValid = valid;
        return m.verifyMode;
    }

    // 1
    static void Cursor(GameLogicLayer& self, Message& m) {
        if (Verified(m, IsGlobalObject(m.Word(1) + "cursor"))) return;
        if (m.words.size() < 2) {
            // Without a name the cursor would vanish until the next change.
            ReportDataError("GameLogicLayer", 0, "message \"" + m.text + "\" names no cursor; ignored");
            return;
        }
        self.ChangeCursor(m.Word(1));
    }

    // 2
    static void Tool(GameLogicLayer& self, Message& m) {
        if (Verified(m, true) || m.words.size() > 3) return;
        std::shared_ptr<GameObject> current = self.m_CurrentScreen;
        const std::string answer = m.Word(1);
        const std::string tool = m.Word(2);
        if (IEquals(answer, "yes")) {
            self.SendToScreen(current, "toobj_" + tool + "_runscript_toolwon");
            if (!self.m_help.ToolHelpShown() && !IEquals(tool, "medicalbook")) {
                self.SendToScreen(current, "toobj_doctor_runstate_helptoolitem");
                self.m_help.ToolHelpShown() = true;
            }
        } else if (IEquals(answer, "toomany")) {
            self.SendToScreen(current, "toobj_doctor_runstate_toomany");
        }
    }

    // 3
    static void ToScreen(GameLogicLayer& self, Message& m) {
        if (Verified(m, self.m_ScreenKeeper && self.m_ScreenKeeper->DoesScreenExist(m.Word(1)))) return;
        self.RouteToScreen(m);
    }

    // 4
    static void SubgameDone(GameLogicLayer& self, Message& m) {
        std::shared_ptr<GameObject> previous = self.m_PreviousScreen;
        if (!previous) {
            self.Drop(m.text, "there is no previous screen");
            return;
        }
        self.SendToSelf("cs_" + previous->ObjectName());
        self.SendToSelf("cursor_" + self.m_PreviousCursorName);
    }

    // 5
    static void Subgame(GameLogicLayer& self, Message& m) {
        const std::string name = m.Word(1);
        if (Verified(m, self.m_ScreenKeeper && self.m_ScreenKeeper->DoesScreenExist(name))) return;
        const bool lost = IEquals(name, "lost");
        if (lost || IEquals(name, "won")) {
            if (self.m_hooks.PersonalizeOn) self.SendToSelf("toscreen_cursors_showobj_personcursor");
            self.SendToSelf("subgamedone");
            self.SendToScreen(self.m_CurrentScreen, lost ? "totype_patient_useraction_gamelost"
                                                         : "totype_patient_useraction_gamewon");
            self.m_CursorJustChanged = false;
            return;
        }
        // Checked first, or the person cursor would be hidden on a screen that stays.
        if (!self.m_ScreenKeeper || !self.m_ScreenKeeper->DoesScreenExist(name)) {
            self.Drop(m.text, "the screen \"" + name + "\" is not in the screen list");
            return;
        }
        if (self.m_hooks.PersonalizeOn) self.SendToSelf("toscreen_cursors_hideobj_personcursor");
        self.SendToSelf("cs_" + name);
    }

    // 6, 7, 10: understood, and nothing to do at this level.
    static void Nothing(GameLogicLayer&, Message& m) { Verified(m, true); }

    // 8
    static void ScreenPrevious(GameLogicLayer& self, Message& m) {
        if (!Verified(m, true)) self.ReturnToPreviousScreen();
    }

    // 9
    static void ChangeScreen(GameLogicLayer& self, Message& m) {
        if (Verified(m, self.m_ScreenKeeper && self.m_ScreenKeeper->DoesScreenExist(m.Word(1)))) return;
        self.SwitchScreen(m.Word(1));
    }

    // 11
    static void ToObj(GameLogicLayer& self, Message& m) {
        Verified(m, true);
        if (std::shared_ptr<GameObject> current = self.m_CurrentScreen) {
            current->HandleMessage(m.text, nullptr, m.verifyMode, m.isValid);
        }
    }

    // 12, 13: the replayed pointer; in any mode, isValid untouched.
    static void MouseClick(GameLogicLayer& self, Message& m) {
        const auto x = ParseNumber16(m.Word(1)), y = ParseNumber16(m.Word(2));
        if (x && y) self.MapMouseClick(*x, *y);
    }
    static void MouseMove(GameLogicLayer& self, Message& m) {
        const auto x = ParseNumber16(m.Word(1)), y = ParseNumber16(m.Word(2));
        if (x && y) self.MapMouseCoords(*x, *y);
    }

    // A replayed key press: "keypress_" + the key's character code (27 Escape, 13 Return).
    static void KeyPress(GameLogicLayer& self, Message& m) {
        if (Verified(m, true)) return;
        if (const auto key = ParseNumber16(m.Word(1))) self.MapKeyPress(*key);
    }

    // 14: a screen passes its own "hideobj" up after acting; only others' reach it from here.
    static void HideObj(GameLogicLayer& self, Message& m) {
        Verified(m, true);
        std::shared_ptr<GameObject> current = self.m_CurrentScreen;
        if (m.child == nullptr || !current || IEquals(m.child->ObjectName(), current->ObjectName())) return;
        current->HandleMessage(m.text, nullptr, m.verifyMode, m.isValid);
    }

    // 15, 16
    static void PlayMusic(GameLogicLayer& self, Message& m) {
        if (!Verified(m, true) && self.m_BackgroundMusic) self.m_BackgroundMusic->PlaySound();
    }
    static void StopMusic(GameLogicLayer& self, Message& m) {
        if (!Verified(m, true) && self.m_BackgroundMusic) self.m_BackgroundMusic->StopSound();
    }

    // 17
    static void ResetGame(GameLogicLayer& self, Message& m) {
        if (Verified(m, true)) return;
        ResetGameProgress();
        self.m_SkipSaveOnExit = true;
    }

    // 18, 19
    static void ExitOnDemand(GameLogicLayer& self, Message& m) {
        if (Verified(m, true)) return;
        self.m_DialogActive = true;
        self.SendToScreen(self.m_CursorScreen, "showtype_dialog");
    }
    static void EndExitOnDemand(GameLogicLayer& self, Message& m) {
        if (!Verified(m, true)) self.m_DialogActive = false;
    }

    // 20
    static void ExitGame(GameLogicLayer& self, Message& m) {
        if (Verified(m, true)) return;
        if (self.m_BackgroundMusic) self.m_BackgroundMusic->StopSound();
        // Ends the run: nothing of the layer is touched after it.
        if (self.m_hooks.ShutdownGame) self.m_hooks.ShutdownGame();
    }

    // 21
    static void ValueScreen(GameLogicLayer& self, Message&) { self.SendToSelf(ValueScreenMessage(Rnd())); }

    // The line comes back as it came the first time: the guide's state of that name when it has
    // one (its animation, its sound, so its caption), else the sound alone. Before any line the
    // guide says hello.
    static void SayAgain(GameLogicLayer& self, Message& m) {
        if (Verified(m, true)) return;
        AudioSystem* audio = AudioSystem::Get();
        const std::string last = audio ? audio->LastSpeech() : std::string();
        if (last.empty()) {
            self.SendToScreen(self.m_CurrentScreen, "toobj_doctor_runstate_hello");
            return;
        }
        std::string stem = last.substr(last.find_last_of("\\/") + 1);
        stem = stem.substr(0, stem.find('.'));
        std::shared_ptr<GameObject> doctor = FindGlobalObject("doctor");
        if (doctor && doctor->ObjStates().Contains(stem)) {
            self.SendToScreen(self.m_CurrentScreen, "toobj_doctor_runstate_" + stem);
            return;
        }
        if (!self.m_sayAgain) self.m_sayAgain = std::make_unique<DShowObj>();
        self.m_sayAgain->Initialize(last);
        self.m_sayAgain->Play();
    }

    static constexpr Row kRows[] = {
        {Test::WordIs, "cursor", Cursor},                           // 1
        {Test::WordIs, "tool", Tool},                               // 2
        {Test::WordIs, "toscreen", ToScreen},                       // 3
        {Test::MessageContains, "subgamedone", SubgameDone},        // 4
        {Test::WordIs, "subgame", Subgame},                         // 5
        {Test::MessageContains, "resetalltools", Nothing},          // 6
        {Test::MessageContains, "resettools", Nothing},             // 7
        {Test::MessageContains, "screenprevious", ScreenPrevious},  // 8
        {Test::WordIs, "cs", ChangeScreen},                         // 9
        {Test::WordIs, "removeobj", Nothing},                       // 10
        {Test::WordIs, "toobj", ToObj},                             // 11
        {Test::WordIs, "mouseclick", MouseClick},                   // 12
        {Test::WordIs, "mousemove", MouseMove},                     // 13
        {Test::WordIs, "keypress", KeyPress},                       // the recorder's keys
        {Test::WordIs, "hideobj", HideObj},                         // 14
        {Test::WordIs, "playmusic", PlayMusic},                     // 15
        {Test::WordIs, "stopmusic", StopMusic},                     // 16
        {Test::WordIs, "resetgame", ResetGame},                     // 17
        {Test::WordIs, "exitondemand", ExitOnDemand},               // 18
        {Test::WordIs, "endexitondemand", EndExitOnDemand},         // 19
        {Test::WordIs, "exitgame", ExitGame},                       // 20
        {Test::WordIs, "valuescreen", ValueScreen},                 // 21
        {Test::WordIs, "sayagain", SayAgain},                       // a click on the guide
    };
};

void GameLogicLayer::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                   bool& isValid) {
    Busy busy(*this);
    Message m{message, SplitNonEmpty(message, '_'), child, verifyMode, isValid};
    const std::string keyword = m.Word(0);
    for (const MessageRows::Row& row : MessageRows::kRows) {
        const bool applies = row.test == MessageRows::Test::WordIs ? IEquals(keyword, row.keyword)
                                                                   : IContains(message, row.keyword);
        if (!applies) continue;
        row.handler(*this, m);
        return;
    }
    // 22: not understood; ignored outside verify mode.
    if (verifyMode) isValid = false;
}

void GameLogicLayer::SendToScreen(const std::shared_ptr<GameObject>& screen, const std::string& message) {
    if (!screen) return;
    // Hold the screen: the message may switch screens and drop the layer's reference.
    std::shared_ptr<GameObject> target = screen;
    bool isValid = false;
    target->HandleMessage(message, nullptr, false, isValid);
}

void GameLogicLayer::SendToSelf(const std::string& message) {
    bool isValid = false;
    HandleMessage(message, nullptr, false, isValid);
}

void GameLogicLayer::Drop(const std::string& message, const std::string& why) const {
    LogGeneralWarning("GameLogicLayer: \"" + message + "\" dropped, the current screen stays: " + why);
}

void GameLogicLayer::ChangeCursor(const std::string& name) {
    m_PreviousCursorName = m_CursorName;
    m_CursorName = name;
    std::shared_ptr<GameObject> cursors = m_CursorScreen;
    if (std::shared_ptr<GameObject> old = std::move(m_HandCursor)) {
        if (cursors) {
            cursors->RemoveChild(old->ObjectName());
        } else {
            old->TurnOff();
        }
    }
    std::shared_ptr<GameObject> hand = FindGlobalObject(name + "cursor");
    m_HandCursor = hand;
    if (hand) {
        if (cursors) cursors->AddChildObject(hand);
        // Adding to a cursor screen that is on has turned it on already.
        if (!hand->ObjectOn()) hand->TurnOn();
    }
    m_CursorJustChanged = true;
}

void GameLogicLayer::RouteToScreen(const Message& m) {
    const std::string where = m.Word(1);
    std::shared_ptr<GameObject> target;
    bool fromKeeper = false;
    if (IEquals(where, "cursors")) {
        target = m_CursorScreen;
    } else if (IEquals(where, "currentscreen")) {
        target = m_CurrentScreen;
    } else if (IEquals(where, "screenprevious")) {
        if (std::shared_ptr<GameObject> previous = m_PreviousScreen; previous && m_ScreenKeeper) {
            target = m_ScreenKeeper->GetScreen(previous->ObjectName());
            fromKeeper = true;
        }
    } else if (!IEquals(where, "tools") && m_ScreenKeeper) {
        target = m_ScreenKeeper->GetScreen(where);
        fromKeeper = true;
    }
    if (!target) {
        Drop(m.text, "no screen \"" + where + "\" can be had");
        return;
    }
    SendToScreen(target, m.From(2));
    if (fromKeeper && m_ScreenKeeper) m_ScreenKeeper->SaveScreen(target.get());
}

void GameLogicLayer::SwitchScreen(const std::string& name) {
    if (!m_ScreenKeeper || !m_ScreenKeeper->DoesScreenExist(name)) {
        Drop("cs_" + name, "the screen \"" + name + "\" is not in the screen list");
        return;
    }
    std::shared_ptr<GameObject> oldCurrent = m_CurrentScreen;
    std::shared_ptr<GameObject> oldPrevious = m_PreviousScreen;
    if (oldCurrent) {
        oldCurrent->TurnOff();
        m_ScreenKeeper->SaveScreen(oldCurrent.get());
    }
    m_ScreenKeeper->FreeToReleaseScreen(oldPrevious.get());
    m_PreviousScreen = oldCurrent;
    if (m_hooks.ReachScreen) m_hooks.ReachScreen(name);
    std::shared_ptr<GameObject> next = m_ScreenKeeper->GetScreen(name);
    if (!next) {
        // Listed but not loadable (its header went missing): stay where we were.
        m_PreviousScreen = oldPrevious;
        if (oldCurrent) oldCurrent->TurnOn();
        Drop("cs_" + name, "the screen \"" + name + "\" could not be loaded");
        return;
    }
    m_CurrentScreen = next;
    ++m_screensEntered;
    next->TurnOn();

    if (!m_help.TraineeHelpShown() && IContains(name, "trainee")) {
        SendToScreen(next, "toobj_doctor_runstate_helptrainee");
        m_help.TraineeHelpShown() = true;
    }
    if (IContains(name, "puzzle") && m_hooks.LookupQuoteState) {
        const std::string quote = m_hooks.LookupQuoteState(name);
        if (!quote.empty()) SendToScreen(next, "toobj_doctor_runstate_" + quote);
    } else if (std::shared_ptr<GameObject> doctor = FindGlobalObject("doctor");
               doctor && doctor->ObjStates().Contains(name)) {
        // A screen of words (the break reminders) is read aloud by the guide: a line named after
        // the screen says what its card says, for a child who cannot read yet.
        SendToScreen(next, "toobj_doctor_runstate_" + name);
    }
    LevelReaction(next, true);
}

void GameLogicLayer::ReturnToPreviousScreen() {
    std::shared_ptr<GameObject> target = m_PreviousScreen;
    // A previous screen evicted meanwhile (it had been marked free when the game switched to
    // itself) is fetched again by name rather than shown released and empty.
    if (target && target->IsReleased() && m_ScreenKeeper)
        target = m_ScreenKeeper->GetScreen(target->ObjectName());
    if (!target || !m_ScreenKeeper) {
        Drop("screenprevious", "there is no previous screen");
        return;
    }
    if (std::shared_ptr<GameObject> current = m_CurrentScreen) {
        current->TurnOff();
        m_ScreenKeeper->SaveScreen(current.get());
        // A screen shown again at once must not be left open to eviction.
        if (current != target) m_ScreenKeeper->FreeToReleaseScreen(current.get());
    }
    m_ScreenKeeper->LoadScreen(target);
    m_CurrentScreen = target;
    ++m_screensEntered;
    m_PreviousScreen.reset();
    target->TurnOn();
    // The win finished the puzzle and set the flag: the hall says it once, when the child
    // comes back to it, whether or not the reward card was taken.
    LevelReaction(target, true);
}

void GameLogicLayer::LevelReaction(const std::shared_ptr<GameObject>& screen, bool clearFlag) {
    GameGlobals& g = Globals();
    if (g.FinishedLevelPending) {
        if (clearFlag) g.FinishedLevelPending = false;
        SendToScreen(screen, "toobj_doctor_runstate_finishedlevel");
    } else if (g.FinalLevelPending) {
        if (clearFlag) g.FinalLevelPending = false;
        SendToScreen(screen, "toobj_doctor_runstate_finallevel");
    }
}

}  // namespace zg
