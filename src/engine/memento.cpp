/*
 * Turns a tree of object mementos into lines of text and back. Both directions recurse: each child
 * writes or reads its own nested record. On reading, the parent consumes a child's "begin" before
 * handing over, and the child consumes its own "end". Damage at any depth travels back up and
 * stops the whole read.
 */
#include "engine/memento.h"

#include <optional>
#include <string>

#include "engine/data_file.h"
#include "engine/strings.h"
#include "platform/files.h"

namespace zg {

namespace {

MementoReadResult Damage(MementoReadStatus status, int line, std::string problem) {
    return MementoReadResult{status, line, std::move(problem)};
}

// No value means damage, which the caller must be able to tell from a valid "False".
std::optional<bool> ParseVisibility(const std::string& text) {
    if (IEquals(text, "True")) return true;
    if (IEquals(text, "False")) return false;
    return std::nullopt;
}

}  // namespace

void GameObjectMemento::SaveToFile(std::vector<std::string>& savedFile) const {
    savedFile.push_back("begin");
    // The values carry no labels, so their order here must match the indexes into `fields` in
    // LoadFromFile.
    savedFile.push_back(m_strObjectName);
    savedFile.push_back(m_strCurrentState);
    savedFile.push_back(std::to_string(m_nCurrentX));
    savedFile.push_back(std::to_string(m_nCurrentY));
    savedFile.push_back(m_bIsVisible ? "True" : "False");
    for (const auto& child : m_ptrMementoChildren) {
        if (child) child->SaveToFile(savedFile);
    }
    savedFile.push_back("end");
}

MementoReadResult GameObjectMemento::LoadFromFile(TextReader& savedFile) {
    constexpr auto kUnusable = MementoReadStatus::Unusable;
    constexpr auto kPartial = MementoReadStatus::Partial;
    // The record's own lines are checked before anything is kept: they are used whole or not
    // at all.
    std::string fields[5];
    for (std::string& field : fields) {
        if (!savedFile.ReadLine(field)) {
            return Damage(kUnusable, savedFile.LineNumber(),
                          "the record of \"" + fields[0] + "\" ends before its visibility line");
        }
    }
    const int visibleLine = savedFile.LineNumber();
    const std::optional<int16_t> x = ParseNumber16(fields[2]);
    if (!x) return Damage(kUnusable, visibleLine - 2, "the x position \"" + fields[2] + "\" is not a number");
    const std::optional<int16_t> y = ParseNumber16(fields[3]);
    if (!y) return Damage(kUnusable, visibleLine - 1, "the y position \"" + fields[3] + "\" is not a number");
    const std::optional<bool> visible = ParseVisibility(fields[4]);
    if (!visible)
        return Damage(kUnusable, visibleLine, "the visibility \"" + fields[4] + "\" is not True or False");

    m_strObjectName = fields[0];
    m_strCurrentState = fields[1];
    m_nCurrentX = *x;
    m_nCurrentY = *y;
    m_bIsVisible = *visible;

    std::string line;
    while (savedFile.ReadLine(line)) {
        if (IEquals(line, "end")) return MementoReadResult{};
        if (!IEquals(line, "begin")) {
            return Damage(
                kPartial, savedFile.LineNumber(),
                "\"" + line + "\" where a child record or the end of \"" + m_strObjectName + "\" belongs");
        }
        auto child = std::make_shared<GameObjectMemento>();
        MementoReadResult result = child->LoadFromFile(savedFile);
        // A partly read child is still worth keeping. Add refuses a repeated name, but that
        // record's lines are already consumed, so reading stays in step.
        if (result.status != kUnusable) m_ptrMementoChildren.Add(child->m_strObjectName, child);
        if (result.status != MementoReadStatus::Complete) {
            // Even an unusable child leaves this record partial, because its own values were
            // sound. The line and problem pass up unchanged.
            result.status = kPartial;
            return result;
        }
    }
    return Damage(kPartial, savedFile.LineNumber(),
                  "the file ends inside the record of \"" + m_strObjectName + "\"");
}

}  // namespace zg
