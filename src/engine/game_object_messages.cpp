// GameObject: the message table of HandleMessage, NotifyParent and NotifyChild.
//
// A message is words joined by "_": word 0 the command, word 1 its argument, the rest what is
// forwarded. Word 0 is tested against the rows below in order; the first row that applies
// decides. "Contains" rows match word 0 anywhere, ignoring case ("cs" thus catches every word
// with those letters that no earlier row took); "is" rows compare the whole word.
//
// NOTE: handlers run synchronously and may add, remove or release children of any object on
// the way. Every walk goes over a snapshot and re-checks each child before calling into it.
#include <cmath>
#include <string>

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/strings.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace zg {

struct MessageTable {
    struct Message {
        const std::string& text;
        std::vector<std::string> words;
        GameObject* child;
        bool verifyMode;
        bool& isValid;

        const std::string& Command() const { return words[0]; }
        std::string Argument() const { return words.size() >= 2 ? words[1] : std::string(); }
        // Words 2 onwards, joined by "_" again.
        std::string Rest() const {
            std::string rest;
            for (size_t i = 2; i < words.size(); ++i) rest += (i > 2 ? "_" : "") + words[i];
            return rest;
        }
    };

    using Handler = void (*)(GameObject& self, Message& m);
    struct Row {
        bool contains;  // false: word 0 must equal the keyword
        const char* keyword;
        bool needsArgument;
        Handler handler;
    };

    enum class Match { Name, NameContains, Type };

    // Applies `act` to every live child that matches word 1; returns how many matched.
    template <class Act>
    static int ForMatchingChildren(GameObject& self, const std::string& word, Match how, Act act) {
        int matched = 0;
        for (const auto& child : self.LiveChildren()) {
            if (!self.StillChild(child)) continue;
            const bool hit = how == Match::Name           ? IEquals(child->ObjectName(), word)
                             : how == Match::NameContains ? IContains(child->ObjectName(), word)
                                                          : IEquals(child->ObjectType(), word);
            if (!hit) continue;
            ++matched;
            act(*child);
        }
        return matched;
    }

    static void WarnNotFound(GameObject& self, Message& m, Match how) {
        const char* what = how == Match::Type ? "type" : "object";
        self.VerifyWarning(self.ObjectName() + " Warning: Did not Find the " + what +
                           " requested by the message " + m.text);
        m.isValid = false;
    }

    // The showing and hiding rows: in verify mode only the check that a child matches.
    static bool SetVisibility(GameObject& self, Message& m, Match how, bool visible) {
        if (m.verifyMode) {
            if (ForMatchingChildren(self, m.Argument(), how, [](GameObject&) {}) == 0)
                WarnNotFound(self, m, how);
            return false;
        }
        ForMatchingChildren(self, m.Argument(), how, [visible](GameObject& c) { c.SetVisible(visible); });
        return true;
    }

    static void PassUp(GameObject& self, Message& m) { self.NotifyParent(m.text, m.verifyMode, m.isValid); }

    static void ShowObj(GameObject& self, Message& m) { SetVisibility(self, m, Match::Name, true); }
    static void ShowName(GameObject& self, Message& m) { SetVisibility(self, m, Match::NameContains, true); }

    static void RunScriptRow(GameObject& self, Message& m) {
        if (m.verifyMode) {
            if (!self.VerifyScript(m.Argument(), m.text)) m.isValid = false;
            return;
        }
        self.RunScript(m.Argument(), "nothing");
    }

    static void UserAction(GameObject& self, Message& m) {
        // The argument was checked with the row; nothing else to verify.
        if (!m.verifyMode) self.UpdateGameObject(-1, -1, m.Argument());
    }

    // Rows 5 to 8 climb on after acting; in verify mode the check stays with this object,
    // or every ancestor without such a child would report it again.
    static void HideType(GameObject& self, Message& m) {
        if (SetVisibility(self, m, Match::Type, false)) PassUp(self, m);
    }
    static void TurnOffType(GameObject& self, Message& m) {
        if (m.verifyMode) {
            SetVisibility(self, m, Match::Type, false);
            return;
        }
        ForMatchingChildren(self, m.Argument(), Match::Type, [](GameObject& c) {
            c.SetVisible(false);
            c.TurnOff();
        });
        PassUp(self, m);
    }
    static void TurnOnType(GameObject& self, Message& m) {
        if (m.verifyMode) {
            SetVisibility(self, m, Match::Type, true);
            return;
        }
        ForMatchingChildren(self, m.Argument(), Match::Type, [](GameObject& c) {
            c.SetVisible(true);
            c.TurnOn();
        });
        PassUp(self, m);
    }
    static void HideObj(GameObject& self, Message& m) {
        if (SetVisibility(self, m, Match::Name, false)) PassUp(self, m);
    }

    static void AddGlobalObj(GameObject& self, Message& m) {
        std::shared_ptr<GameObject> global = FindGlobalObject(m.Argument());
        if (m.verifyMode) {
            if (!global) {
                self.VerifyWarning(self.ObjectName() +
                                   " Warning: Did not Find the global object requested by the message " +
                                   m.text);
                m.isValid = false;
            }
            return;
        }
        if (global) self.AddChildObject(global);
    }

    static void ShowType(GameObject& self, Message& m) {
        if (SetVisibility(self, m, Match::Type, true)) Globals().TypeJustShown = true;
    }

    // Forwards the rest to the matching children; in verify mode they check it in turn.
    static void ToType(GameObject& self, Message& m) {
        const std::string rest = m.Rest();
        const int matched = ForMatchingChildren(self, m.Argument(), Match::Type, [&](GameObject& c) {
            c.HandleMessage(rest, &self, m.verifyMode, m.isValid);
        });
        if (matched == 0 && m.verifyMode) WarnNotFound(self, m, Match::Type);
    }

    static void ToObj(GameObject& self, Message& m) {
        const std::string rest = m.Rest();
        const int matched = ForMatchingChildren(self, m.Argument(), Match::Name, [&](GameObject& c) {
            c.HandleMessage(rest, &self, m.verifyMode, m.isValid);
        });
        if (matched != 0) return;
        // The guide lives in the global registry when the screen has none of its own.
        std::shared_ptr<GameObject> doctor =
            IEquals(m.Argument(), "doctor") ? FindGlobalObject("doctor") : std::shared_ptr<GameObject>();
        if (doctor && !doctor->IsReleased()) {
            doctor->HandleMessage(rest, &self, m.verifyMode, m.isValid);
        } else if (m.verifyMode) {
            WarnNotFound(self, m, Match::Name);
        }
    }

    static void RunStateRow(GameObject& self, Message& m) {
        if (m.verifyMode) {
            if (!self.VerifyState(m.Argument(), m.text)) m.isValid = false;
            return;
        }
        self.RunState(m.Argument());
    }

    static void EnqueueState(GameObject& self, Message& m) {
        const std::string name = m.Argument();
        const bool start = IEquals(name, "start");
        const bool run = IEquals(name, "run");
        if (m.verifyMode) {
            if (!start && !run && !self.VerifyState(name, m.text)) m.isValid = false;
            return;
        }
        std::vector<variable>& queue = self.m_ptrEnqueuedStates;
        if (start) {
            // The talk that follows never holds the pointer: Back and the board stay the
            // child's while the guide speaks, and leaving the screen cuts the line short.
            queue.clear();
            bool isValid = false;
            self.NotifyParent("totype_puzzle_afterquestionquote1", false, isValid);
        } else if (run) {
            if (queue.empty()) return;
            // The stack returns the last pushed first: the last enqueued plays now, then the
            // others from the most recently enqueued backwards.
            const std::vector<variable> names = queue;
            for (size_t i = 0; i + 1 < names.size(); ++i) self.m_ptrStateStack.push_back(names[i].m_strName);
            self.RunState(names.back().m_strName);
        } else {
            queue.push_back(variable{name, "string", name});
        }
    }

    // "thenstate_NAME": NAME plays when the state now playing ends, before whatever it returns
    // to; so one line can follow another without holding the pointer as the queue's start does.
    static void ThenState(GameObject& self, Message& m) {
        if (m.verifyMode) {
            if (!self.VerifyState(m.Argument(), m.text)) m.isValid = false;
            return;
        }
        self.m_ptrStateStack.push_back(m.Argument());
    }

    static void ProcessStateRow(GameObject& self, Message& m) {
        if (m.verifyMode) {
            if (!self.VerifyState(m.Argument(), m.text)) m.isValid = false;
            return;
        }
        self.ProcessState(m.Argument());
    }

    static void LoadCritter(GameObject& self, Message& m);

    static void RemoveObj(GameObject& self, Message& m) {
        if (m.verifyMode) {
            if (ForMatchingChildren(self, m.Argument(), Match::Name, [](GameObject&) {}) != 0) {
                m.isValid = true;
            } else {
                PassUp(self, m);
            }
            return;
        }
        const int matched = ForMatchingChildren(self, m.Argument(), Match::Name,
                                                [&self](GameObject& c) { self.RemoveChild(c.ObjectName()); });
        if (matched == 0) PassUp(self, m);
    }

    static void GotHitOrPassUp(GameObject& self, Message& m) {
        if (!IEquals(m.Command(), "gothit")) {
            PassUp(self, m);
            return;
        }
        if (m.verifyMode || !self.m_ptrPuzzlePieceInfo) return;
        for (const variable& layer : self.m_ptrPuzzlePieceInfo->m_ptrLayers.Snapshot()) {
            if (AnimationFrame* frame = self.QueryFrameState(layer.m_strName))
                frame->UpdateFrameData("gothit");
        }
    }

    static constexpr Row kRows[] = {
        {true, "showobj", true, ShowObj},                // 1
        {true, "showname", true, ShowName},              // 2
        {true, "runscript", true, RunScriptRow},         // 3
        {false, "useraction", true, UserAction},         // 4
        {true, "hidetype", true, HideType},              // 5
        {true, "turnofftype", true, TurnOffType},        // 6
        {true, "turnontype", true, TurnOnType},          // 7
        {true, "hideobj", true, HideObj},                // 8
        {false, "addglobalobj", true, AddGlobalObj},     // 9
        {true, "showtype", true, ShowType},              // 10
        {true, "totype", true, ToType},                  // 11
        {true, "toobj", true, ToObj},                    // 12
        {false, "toscreen", false, PassUp},              // 13
        {false, "runstate", true, RunStateRow},          // 14
        {false, "enqueuestate", true, EnqueueState},     // 15
        {false, "thenstate", true, ThenState},           // a line after the one playing
        {false, "processstate", true, ProcessStateRow},  // 16
        {false, "changestate", true, ProcessStateRow},   // 16
        {true, "cs", false, PassUp},                     // 17
        {true, "loadcritter", false, LoadCritter},       // 18
        {true, "removeobj", true, RemoveObj},            // 19
        {true, "", false, GotHitOrPassUp},               // 20, 21: every other word
    };
};

namespace {

// One random part: r in [0, 1) after reseeding from the clock, index = r x count rounded half
// to even; index 0 is "nothing", otherwise the index-th name (1-based).
std::string PickCritterPart(const std::vector<std::string>& names) {
    if (Clock* clock = Services().clock) {
        // The clock rarely moves between the four picks of one critter: reseeding from it
        // alone would give every pick the same r. The generator's own state is mixed in.
        const auto previous = static_cast<uint64_t>(Rnd() * 4294967296.0);
        SeedRandom((static_cast<uint64_t>(clock->Now()) << 32) ^ previous);
    }
    const double r = Rnd();
    const long index = std::lrint(r * static_cast<double>(names.size()));
    if (index <= 0 || static_cast<size_t>(index) > names.size()) return "nothing";
    return names[static_cast<size_t>(index) - 1];
}

}  // namespace

void MessageTable::LoadCritter(GameObject& self, Message& m) {
    if (m.verifyMode) return;
    if (!self.m_ptrPuzzlePieceInfo) self.m_ptrPuzzlePieceInfo = std::make_shared<PuzzlePieceMemento>();
    self.m_ptrPuzzlePieceInfo->m_ptrLayers.Clear();
    const GameGlobals& g = Globals();
    const std::string body = PickCritterPart(g.CritterBodies);
    self.ProcessState(IEquals(body, "nothing") ? "default" : body);
    for (const std::vector<std::string>* list : {&g.CritterNecks, &g.CritterGlasses, &g.CritterHairs}) {
        const std::string part = PickCritterPart(*list);
        // Entering the body state may have released the object (and its piece record).
        if (!IEquals(part, "nothing") && self.m_ptrPuzzlePieceInfo) self.m_ptrPuzzlePieceInfo->AddLayer(part);
    }
}

void GameObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                               bool& isValid) {
    MessageTable::Message m{message, SplitNonEmpty(message, '_'), child, verifyMode, isValid};
    if (m.words.empty()) return;
    // A handler may make this object's last owner let go of it.
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    for (const MessageTable::Row& row : MessageTable::kRows) {
        const bool applies =
            row.contains ? IContains(m.Command(), row.keyword) : IEquals(m.Command(), row.keyword);
        if (!applies) continue;
        if (row.needsArgument && m.words.size() < 2) {
            if (verifyMode) {
                VerifyWarning(m_strObjectName + " Warning: the message " + message + " has no argument");
                isValid = false;
            } else {
                ReportDataError(m_strObjectName, 0, "message \"" + message + "\" has no argument; ignored");
            }
            return;
        }
        row.handler(*this, m);
        return;
    }
}

void GameObject::NotifyParent(const std::string& message, bool verifyMode, bool& isValid) {
    if (auto parent = m_parent.Object()) {
        if (!parent->IsReleased()) parent->HandleMessage(message, this, verifyMode, isValid);
    } else if (MessageReceiver* receiver = m_parent.Receiver()) {
        receiver->HandleMessage(message, this, verifyMode, isValid);
    }
}

void GameObject::NotifyChild(const std::string& message, const std::string& className) {
    for (const auto& child : LiveChildren()) {
        if (!StillChild(child) || !IEquals(child->ObjectType(), className)) continue;
        bool isValid = false;
        child->HandleMessage(message, this, false, isValid);
    }
}

bool GameObject::StillChild(const std::shared_ptr<GameObject>& child) const {
    if (!child || child->m_bReleased || m_bReleased) return false;
    const auto* found = m_children.Find(child->ObjectName());
    return found != nullptr && *found == child;
}

}  // namespace zg
