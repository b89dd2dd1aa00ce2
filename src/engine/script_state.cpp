/*
 * Turns script text into a tree of commands and runs it. ReadScriptFile flattens a file and the
 * files it includes into lines that remember their own file and line number. Parse hands such
 * lines to the root Command, which builds the tree, and then judges from the end position and the
 * leftover state whether the script balanced. Execute, PrintScript and ActionLines work through
 * the root on whatever tree the last Parse left.
 */
#include "engine/script_state.h"

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/strings.h"

namespace zg {

namespace {

// Appends the non-blank lines of a file; false when it could not be opened.
bool AppendFileLines(const std::string& path, std::vector<ScriptLine>& out,
                     const ScriptPathResolver* resolve) {
    auto reader = OpenDataFile(path);
    if (!reader) return false;
    std::string line;
    while (reader->ReadLine(line)) {
        if (TrimBlanks(line).empty()) continue;
        // A null resolve marks an included file, whose "subscript" lines are stored like any
        // other; this keeps a file that includes itself from recursing without end.
        if (resolve == nullptr || !IContains(line, "subscript")) {
            out.push_back(ScriptLine{line, path, reader->LineNumber()});
            continue;
        }
        const std::vector<std::string> words = SplitNonEmpty(line, ' ');
        if (words.size() < 2) {
            ReportDataError(path, reader->LineNumber(), "\"subscript\" without a file; line skipped");
            continue;
        }
        // Included lines are taken as they are: no second level of inclusion.
        AppendFileLines(Globals().AppPath + (*resolve)(words[1]), out, nullptr);
    }
    // An included file that could not be opened does not change this result; the outer file is
    // still read to its end.
    return true;
}

}  // namespace

void ScriptState::Parse(const std::vector<ScriptLine>& script, const std::string& sourceFile) {
    // A fresh root keeps the tree of an earlier Parse from carrying over.
    m_root = Command();
    size_t pos = 1;
    std::string state;
    m_root.Parse(script, pos, state);

    const std::string file = !sourceFile.empty() ? sourceFile : script.empty() ? "" : script.front().file;
    std::string fault;
    // A balanced script leaves pos equal to script.size(). With 10 lines, 11 means the block ran
    // past the end, while 7 with an empty state means script[7], the eighth line, is the first one
    // left over. An empty script is exempt because pos starts at 1, already above its size of 0.
    if (pos > script.size() && !script.empty()) {
        fault = "a block is not closed before the end of the file";
    } else if (!state.empty()) {
        fault = "the open constructs \"" + state + "\" are left";
    } else if (pos < script.size()) {
        fault = "line " + std::to_string(script[pos].line) + " and the lines after it are outside the script";
    }
    m_bBalanced = fault.empty();
    if (!m_bBalanced) {
        LogGeneralWarning("Script " + m_strName + " in " + file + " is unbalanced: " + fault +
                          "; it runs as far as it was read");
    }
}

void ScriptState::Parse(const std::vector<std::string>& script, const std::string& sourceFile) {
    std::vector<ScriptLine> lines;
    lines.reserve(script.size());
    for (size_t i = 0; i < script.size(); ++i) {
        // Lines are numbered from 1, while the index i starts at 0.
        lines.push_back(ScriptLine{script[i], sourceFile, static_cast<int>(i + 1)});
    }
    Parse(lines, sourceFile);
}

void ScriptState::Execute(const KeyedCollection<variable>& variables, GameObject& target) const {
    m_root.Execute(variables, target);
}

void ScriptState::PrintScript(std::vector<std::string>& script) const {
    m_root.PrintCommand(script);
}

std::vector<std::string> ScriptState::ActionLines() const {
    std::vector<std::string> out;
    m_root.CollectActions(out);
    return out;
}

std::vector<ScriptLine> ReadScriptFile(const std::string& path, const ScriptPathResolver& resolve) {
    std::vector<ScriptLine> lines;
    AppendFileLines(path, lines, &resolve);
    return lines;
}

}  // namespace zg
