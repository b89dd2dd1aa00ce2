// One node of a script tree: a "begin" block, an "if" conditional, one of its branches, or an
// action line that the target object interprets.
//
// Parsing finds keywords by containment, as the script files were written for it: inside a
// "begin" block the first line containing "end" closes the block, and inside a branch body the
// first line containing "endif", "elseif" or "else" ends the body. Only a first word exactly
// "if" (lower case) opens a conditional; "IF" is an action.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/keyed_collection.h"
#include "engine/variable.h"

namespace zg {

class GameObject;

// A line of a script as read, with where it came from (for reports). `file` is empty and
// `line` 0 for lines that were not read from a file.
struct ScriptLine {
    std::string text;
    std::string file;
    int line = 0;
};

// The open-construct tokens and the node kinds.
inline constexpr const char* kBeginNode = "begin";
inline constexpr const char* kIfNode = "if";
inline constexpr const char* kIfBranch = "boolif1";
inline constexpr const char* kElseIfBranch = "boolelseif1";
inline constexpr const char* kElseBranch = "boolelse1";
inline constexpr const char* kActionNode = "action";

class Command {
  public:
    // Parses the node that starts at the 1-based line `pos` of `script`. `pos` is shared by all
    // nodes of one parse: on return it is the last line this node consumed (past the end when
    // the script ran out before a block closed). `state` is the stack of open constructs,
    // written as text with the newest token in front.
    void Parse(const std::vector<ScriptLine>& script, size_t& pos, std::string& state);

    // Runs the node: "true" when a branch matched, "false" when it did not, otherwise empty.
    // Action lines go to `target.Interpret`; they are skipped once the target is released.
    std::string Execute(const KeyedCollection<variable>& variables, GameObject& target) const;

    // Appends the node as script lines: the inverse of Parse for a well-formed script.
    void PrintCommand(std::vector<std::string>& script) const;

    // The action lines of the subtree, in order.
    void CollectActions(std::vector<std::string>& out) const;

    // Node kind ("begin", "if", "boolif1", "boolelseif1", "boolelse1", "action").
    const std::string& Kind() const { return m_strKind; }
    // The whole line for an action; the condition for a branch; empty otherwise.
    const std::string& Text() const { return m_strText; }
    const std::vector<std::unique_ptr<Command>>& Children() const { return m_ptrChildren; }
    // Same kind, text and children, recursively.
    bool SameTree(const Command& other) const;

  private:
    void ParseBranch(const std::vector<ScriptLine>& script, size_t& pos, std::string& state);
    void ParseBegin(const std::vector<ScriptLine>& script, size_t& pos, std::string& state);
    void ParseIf(const std::vector<ScriptLine>& script, size_t& pos, std::string& state);
    Command& AddChild();
    bool BranchMatches(const KeyedCollection<variable>& variables) const;

    std::string m_strKind;
    std::string m_strText;
    std::vector<std::unique_ptr<Command>> m_ptrChildren;
};

// Whether `value` matches a condition pattern. Without "*": equal ignoring case. With "*"
// (the first one is removed): the value contains the rest ignoring case and, when the "*"
// was the first character, nothing follows the first occurrence, otherwise nothing precedes it.
bool PatternMatches(const std::string& value, const std::string& pattern);

}  // namespace zg
