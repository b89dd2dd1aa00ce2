/*
 * Builds a tree of nodes from script lines, runs it against an object and prints it back as lines.
 * Parse picks the node kind from the state text and the current line, and the parse methods call
 * it again for their children while sharing one position. Each method leaves that position on the
 * last line it consumed, except that a branch leaves it on the line that ended its body, for
 * ParseIf to judge. Execute walks the finished tree: conditions are compared with the variables,
 * and action lines go to the target.
 */
#include "engine/command.h"

#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/strings.h"

namespace zg {

namespace {

// Positions outside the script give a static empty line, so the parsers can look at the line after
// the last one, and the returned reference stays valid.
const ScriptLine& LineAt(const std::vector<ScriptLine>& script, size_t pos) {
    static const ScriptLine kPastTheEnd;
    return pos >= 1 && pos <= script.size() ? script[pos - 1] : kPastTheEnd;
}

std::string FirstWord(const std::string& line) {
    const std::vector<std::string> words = SplitNonEmpty(line, ' ');
    return words.empty() ? std::string() : words.front();
}

// A line that ends a branch body (and is left for the conditional).
bool EndsBranchBody(const std::string& line) {
    return IContains(line, "endif") || IContains(line, "elseif") || IContains(line, "else");
}

}  // namespace

// "ab*" matches "abx" because "ab" is found at 0. "*ab" matches "xab" because 1 + 2 is the value's
// length.
bool PatternMatches(const std::string& value, const std::string& pattern) {
    const size_t star = pattern.find('*');
    if (star == std::string::npos) return IEquals(value, pattern);
    const std::string rest = SF_remove(pattern, "*");
    const size_t at = IFind(value, rest);
    if (at == std::string::npos) return false;
    if (star == 0) return at + rest.size() == value.size();
    return at == 0;
}

// Children are allocated one by one, so the returned reference stays valid when the vector grows.
Command& Command::AddChild() {
    m_ptrChildren.push_back(std::make_unique<Command>());
    return *m_ptrChildren.back();
}

void Command::Parse(const std::vector<ScriptLine>& script, size_t& pos, std::string& state) {
    const std::string& line = LineAt(script, pos).text;
    // The state is tested before the line. ParseIf leaves the position on the "if" line and pushes
    // a branch token; testing the line first would open another conditional on that same line
    // without end.
    if (IContains(state, "bool")) {
        ParseBranch(script, pos, state);
    } else if (IEquals(FirstWord(line), "begin")) {
        ParseBegin(script, pos, state);
    } else if (FirstWord(line) != "if") {
        m_strKind = kActionNode;
        m_strText = line;
    } else {
        ParseIf(script, pos, state);
    }
}

void Command::ParseBranch(const std::vector<ScriptLine>& script, size_t& pos, std::string& state) {
    if (IContains(state, kIfBranch)) {
        m_strKind = kIfBranch;
    } else if (IContains(state, kElseIfBranch)) {
        m_strKind = kElseIfBranch;
    } else {
        m_strKind = kElseBranch;
    }
    // The token is taken off before the body is parsed, otherwise each body line would be taken
    // for a branch too.
    state = SF_remove(state, m_strKind);
    const ScriptLine& branch = LineAt(script, pos);
    // The longest keyword is tested first, since "elseif" contains both "else" and "if". For "if
    // action = hit" the text kept is " action = hit", with its leading blank.
    if (IContains(branch.text, "elseif")) {
        m_strText = SF_remove(branch.text, "elseif");
    } else if (IContains(branch.text, "else")) {
        m_strText = SF_remove(branch.text, "else");
    } else {
        m_strText = SF_remove(branch.text, "if");
    }
    if (m_strKind != kElseBranch) {
        const std::vector<std::string> words = SplitNonEmpty(m_strText, ' ');
        // These checks only report. The node stays in the tree, and a condition with another first
        // word is still looked up when it runs.
        if (words.size() < 3) {
            ReportDataError(branch.file, branch.line, "condition \"" + m_strText + "\" needs three words");
        } else if (!IEquals(words[0], "action")) {
            ReportDataError(branch.file, branch.line,
                            "condition reads \"" + words[0] + "\"; scripts only have \"action\"");
        }
    }
    for (;;) {
        // Stepping first skips the branch's own line, and later the last line of each child. That
        // passes a nested conditional's "endif", so it does not end this body as well.
        ++pos;
        if (pos > script.size() || EndsBranchBody(LineAt(script, pos).text)) break;
        AddChild().Parse(script, pos, state);
    }
}

void Command::ParseBegin(const std::vector<ScriptLine>& script, size_t& pos, std::string& state) {
    m_strKind = kBeginNode;
    state = kBeginNode + state;
    // The "begin" line itself is the first one tested for "end".
    std::string last = LineAt(script, pos).text;
    ++pos;
    while (!IContains(last, "end") && pos <= script.size()) {
        AddChild().Parse(script, pos, state);
        ++pos;
        last = LineAt(script, pos).text;
    }
    state = SF_remove(state, kBeginNode);
}

void Command::ParseIf(const std::vector<ScriptLine>& script, size_t& pos, std::string& state) {
    m_strKind = kIfNode;
    state = kIfNode + state;
    // "end" also finds "endif". The loop moves on because each branch advances the position by at
    // least one line.
    while (pos <= script.size() && !IContains(LineAt(script, pos).text, "end")) {
        const std::string& line = LineAt(script, pos).text;
        if (IContains(line, "elseif")) {
            state = kElseIfBranch + state;
        } else if (IContains(line, "else")) {
            state = kElseBranch + state;
        } else {
            // Always true here: the "if" line, or a line that ended a body holds "else"/"endif".
            state = kIfBranch + state;
        }
        AddChild().Parse(script, pos, state);
    }
    // This happens when the "if" line itself contains "end", as in "if action = send": the loop
    // above is then never entered.
    if (m_ptrChildren.empty()) {
        const ScriptLine& at = LineAt(script, pos);
        ReportDataError(at.file, at.line, "conditional without branches");
    }
    state = SF_remove(state, kIfNode);
}

// For "action = hit*", words[0] names the variable and words[2] is the pattern. An unknown
// variable counts as no match.
bool Command::BranchMatches(const KeyedCollection<variable>& variables) const {
    const std::vector<std::string> words = SplitNonEmpty(m_strText, ' ');
    // Short conditions were reported when the script was read; the comparison word is not read.
    if (words.size() < 3) return false;
    const variable* var = variables.Find(words[0]);
    if (var == nullptr) return false;
    return PatternMatches(var->m_pValue, words[2]);
}

std::string Command::Execute(const KeyedCollection<variable>& variables, GameObject& target) const {
    if (m_strKind == kBeginNode) {
        for (const auto& child : m_ptrChildren) child->Execute(variables, target);
        return {};
    }
    if (m_strKind == kIfNode) {
        for (const auto& branch : m_ptrChildren) {
            // Only the first matching branch runs. An else branch returns "true" without a test,
            // so it ends the search whenever it is reached.
            if (branch->Execute(variables, target) == "true") break;
        }
        return {};
    }
    if (m_strKind == kIfBranch || m_strKind == kElseIfBranch || m_strKind == kElseBranch) {
        if (m_strKind != kElseBranch && !BranchMatches(variables)) return "false";
        // Results of the children are dropped, so a nested conditional that matches nothing does
        // not make this branch fail.
        for (const auto& child : m_ptrChildren) child->Execute(variables, target);
        return "true";
    }
    // An action: the line before it may have released the object (a message that climbed and
    // came back); a released object is never called into.
    if (!target.IsReleased()) {
        bool isValid = true;
        target.Interpret(m_strText, false, isValid);
    }
    return {};
}

void Command::PrintCommand(std::vector<std::string>& script) const {
    if (m_strKind == kBeginNode) {
        script.emplace_back("begin");
        for (const auto& child : m_ptrChildren) child->PrintCommand(script);
        script.emplace_back("end");
    } else if (m_strKind == kIfNode) {
        // Branches print no closing line of their own; the single "endif" closes them all.
        for (const auto& branch : m_ptrChildren) branch->PrintCommand(script);
        script.emplace_back("endif");
    } else if (m_strKind == kActionNode) {
        script.push_back(m_strText);
    } else {
        // The condition kept the blank that followed the keyword.
        const char* keyword = m_strKind == kIfBranch ? "if" : m_strKind == kElseIfBranch ? "elseif" : "else";
        script.push_back(keyword + m_strText);
        for (const auto& child : m_ptrChildren) child->PrintCommand(script);
    }
}

// Conditions are not evaluated, so the actions of all branches are collected, including those that
// would not run together.
void Command::CollectActions(std::vector<std::string>& out) const {
    if (m_strKind == kActionNode) out.push_back(m_strText);
    for (const auto& child : m_ptrChildren) child->CollectActions(out);
}

bool Command::SameTree(const Command& other) const {
    // Text is compared exactly, so a difference in case or blanks makes two trees differ, although
    // conditions ignore case when they run.
    if (m_strKind != other.m_strKind || m_strText != other.m_strText) return false;
    if (m_ptrChildren.size() != other.m_ptrChildren.size()) return false;
    for (size_t i = 0; i < m_ptrChildren.size(); ++i) {
        if (!m_ptrChildren[i]->SameTree(*other.m_ptrChildren[i])) return false;
    }
    return true;
}

}  // namespace zg
