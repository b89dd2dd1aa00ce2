// GameObject: the script list file, running a script, and the script commands (Interpret)
// with their token substitutions.
#include <string>

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/script_state.h"
#include "engine/strings.h"

namespace zg {

namespace {

constexpr const char* kGlobalScriptPrefix = "globalscript_";

}  // namespace

// Each record is three lines: the name, the script file and a line that is read but not used. A
// file that does not open leaves the list as it was.
void GameObject::LoadScriptList(const std::string& path) {
    auto reader = OpenDataFile(path);
    if (!reader) return;
    std::string name;
    while (NextRecord(*reader, name)) {
        // Taken before the next two reads move the reader on, so a report points at the record's
        // start.
        const int line = reader->LineNumber();
        const std::string scriptFile = reader->NextLine();
        reader->NextLine();
        // The tokens go in before the prefix test, so a record can pick a global script by the
        // object's own name or type.
        if (IContains(name, "<object")) {
            name = SF_replace(SF_replace(name, "<objectname>", m_strObjectName), "<objecttype>",
                              m_strObjectType);
        }
        std::shared_ptr<ScriptState> script;
        if (IContains(name, kGlobalScriptPrefix)) {
            // A shared global script, listed under its name without the prefix.
            name = SF_remove(name, kGlobalScriptPrefix);
            script = FindGlobalScriptState(name);
            if (!script) {
                ReportDataError(path, line, "no global script \"" + name + "\"; skipped");
                continue;
            }
        } else {
            const std::string file = LoadCurrentDirectory(scriptFile);
            script = std::make_shared<ScriptState>();
            script->SetName(name);
            const auto resolve = [this](const std::string& written) { return LoadCurrentDirectory(written); };
            script->Parse(ReadScriptFile(Globals().AppPath + file, resolve), file);
        }
        if (!m_ptrScriptStates.Add(name, script)) {
            ReportDataError(path, line, "duplicate script \"" + name + "\"; the first is kept");
        }
    }
}

// The action reaches the script as its variable "action". UpdateGameObject passes the event text
// here, for example "mouseclicknot" when a click misses the object. A name not in the list does
// nothing.
void GameObject::RunScript(const std::string& name, const std::string& action) {
    if (name.empty() || IEquals(name, "nothing")) return;
    auto* found = m_ptrScriptStates.Find(name);
    if (found == nullptr || !*found) return;
    // Hold the tree and the object: an action can make a parent remove or release this object,
    // which drops its scripts (and, without another owner, the object itself).
    std::shared_ptr<ScriptState> script = *found;
    // Empty, without an exception, when no shared_ptr owns the object.
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    KeyedCollection<variable> variables;
    variables.Add("action", variable{"action", "string", action});
    script->Execute(variables, *this);
}

// Of the first three name tokens only the first one found is replaced, so a word with both
// "<rootobjectname>" and "<objectname>" keeps the second. The later tokens are handled
// independently of these.
std::string GameObject::SubstituteTokens(const std::string& word) const {
    std::string out = word;
    if (IContains(out, "<rootobjectname>")) {
        out = SF_replace(out, "<rootobjectname>", RootObjectName());
    } else if (IContains(out, "<objectname>")) {
        out = SF_replace(out, "<objectname>", m_strObjectName);
    } else if (IContains(out, "<parentobjectname>")) {
        // Without a parent the token stays in the word as written.
        if (auto parent = m_parent.Object())
            out = SF_replace(out, "<parentobjectname>", parent->ObjectName());
    }
    out = SF_replace(out, "<objecttype>", m_strObjectType);
    out = SF_replace(out, "<currentregion>", m_strCurrentRegion);
    if (IContains(out, "<currentstate>")) {
        out = SF_replace(out, "<currentstate>", CurrentState());
    } else {
        out = SF_replace(out, "<currentrootstate>", CurrentRootState());
    }
    // Only computes a name and enters no state: "default" gives "better1", "better3" gives
    // "better4", and a state without "better" in its name comes back unchanged.
    if (IContains(out, "<incrementstate>"))
        out = SF_replace(out, "<incrementstate>", IncrementState(CurrentState()));
    return out;
}

// The first word selects the command and the second is its argument. This method itself only ever
// clears isValid, so the caller has to set it to true beforehand.
void GameObject::Interpret(const std::string& statement, bool verifyMode, bool& isValid) {
    std::vector<std::string> words = SplitNonEmpty(statement, ' ');
    if (words.empty()) return;
    // Only the second word is substituted. The statement keeps its tokens, and that is the text
    // warnings show and HandleMessage receives.
    if (words.size() >= 2) words[1] = SubstituteTokens(words[1]);
    const std::string& command = words[0];
    // A new command that needs an argument belongs in this list too, or it would run with an empty
    // string.
    const bool takesArgument = IEquals(command, "mtp") || IEquals(command, "change") ||
                               IEquals(command, "runsound") || IEquals(command, "runstate");
    if (takesArgument && words.size() < 2) {
        // Outside verify mode a malformed line is ignored, as every invalid command is.
        if (verifyMode) {
            VerifyWarning(m_strObjectName + " Warning: the script command \"" + statement +
                          "\" has no argument");
            isValid = false;
        }
        return;
    }
    const std::string argument = words.size() >= 2 ? words[1] : std::string();

    if (IEquals(command, "mtp")) {
        NotifyParent(argument, verifyMode, isValid);
    } else if (IEquals(command, "change") || IEquals(command, "runstate")) {
        // Both commands name a state, so they share one check. At run time "change" just enters
        // it, while "runstate" can first remember the current one: from "default" with an empty
        // stack, "runstate wave" pushes "default", and ReturnFromState later goes back to it.
        if (verifyMode) {
            if (!VerifyState(argument, statement)) isValid = false;
        } else if (IEquals(command, "change")) {
            ProcessState(argument);
        } else {
            RunState(argument);
        }
    } else if (IEquals(command, "runsound")) {
        // SubstituteTokens does not know this token, so it arrives here intact.
        if (IContains(argument, "<puzzlestate>")) {
            // The question table decides; the content checks cannot see it.
            void (*play)(const std::string&) = Globals().PlayQuestionTableSound;
            if (!verifyMode && play != nullptr && m_ptrPuzzlePieceInfo)
                play(m_ptrPuzzlePieceInfo->m_strState);
        } else if (verifyMode) {
            if (!VerifySoundState(argument, statement)) isValid = false;
        } else {
            // This also becomes the playing sound that UpdateAnimationState watches, so its end
            // can end the current state.
            StartSound(argument);
        }
    } else if (IContains(command, "showtype")) {
        // The statement itself is the message ("showtype_piemenu"), for this object's own
        // table. Checking it must not show anything, so verify mode goes along.
        GameObject::HandleMessage(statement, nullptr, verifyMode, isValid);
    } else if (IContains(command, "select") || IContains(command, "choose")) {
        // These are substring tests, so order matters: "showtype_select" has already gone to the
        // branch above.
        HandleMessage(statement, nullptr, verifyMode, isValid);
    } else if (verifyMode) {
        VerifyWarning(m_strObjectName + " Warning: invalid script command \"" + statement + "\"");
        isValid = false;
    }
}

}  // namespace zg
