// A named script: the tree of Command nodes parsed from a script file, run with a collection of
// variables against the object whose Interpret carries out its action lines.
//
// Scripts are parsed once and immutable afterwards; a global script's tree is shared by every
// object that lists it, so callers hold a ScriptState by shared_ptr while it runs.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/command.h"
#include "engine/keyed_collection.h"
#include "engine/variable.h"

namespace zg {

class GameObject;

class ScriptState {
  public:
    const std::string& Name() const { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }

    // Builds the tree from the lines (the first line is the root). A script whose keywords do
    // not balance is kept as built and reported to the event log, naming `sourceFile` (or the
    // file its lines came from).
    void Parse(const std::vector<ScriptLine>& script, const std::string& sourceFile = {});
    // The same for lines that did not come from a file.
    void Parse(const std::vector<std::string>& script, const std::string& sourceFile = {});

    // Runs the tree; `target` interprets the action lines.
    void Execute(const KeyedCollection<variable>& variables, GameObject& target) const;
    // Appends the tree as script lines.
    void PrintScript(std::vector<std::string>& script) const;

    const Command& Root() const { return m_root; }
    // False when the last Parse found the keywords unbalanced.
    bool Balanced() const { return m_bBalanced; }
    // The action lines of the tree, in order (the content checks verify each).
    std::vector<std::string> ActionLines() const;

  private:
    std::string m_strName;
    Command m_root;
    bool m_bBalanced = true;
};

// Maps a path written in a script file to a path below AppPath (the directory tokens of
// whoever owns the script).
using ScriptPathResolver = std::function<std::string(const std::string& writtenPath)>;

// Reads a script file (a full game path) into lines. A line containing "subscript" (ignoring
// case) is replaced by every line of the file named by its second word, resolved through
// `resolve`; the included lines are taken as they are (one level deep). Blank lines are left
// out: they are no statement, and a leading one would otherwise become the whole script.
// A missing file shows the "not found" box and gives no lines from it.
std::vector<ScriptLine> ReadScriptFile(const std::string& path, const ScriptPathResolver& resolve);

}  // namespace zg
