/*
 * Turns action text into a list of RunnerActions plus a list of error lines. WordsOf cuts a line
 * into words, and ParseLine matches the first word against kSyntax and converts the rest. Parse
 * drives both line by line and collects the results; a refused line adds an error and reading goes
 * on, so one pass reports all the bad lines. ParseActions and ReadActionFile differ only in where
 * their TextReader comes from.
 */
#include "app/action_file.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>

#include "engine/strings.h"
#include "platform/files.h"

namespace zg {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words of a line up to its comment.
std::vector<std::string> WordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A '#' inside a word is an ordinary character: "send a#1 go" keeps "a#1", while "click 5
        // 6 # go" ends after "6".
        if (c == '#' && (i == 0 || IsBlank(line[i - 1]))) break;
        if (IsBlank(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before the next word
            // is gathered. With several blanks in a row the word is already empty and nothing is
            // pushed.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// A whole number in [low, high], written without a sign or with '-'; nothing otherwise.
std::optional<long> WholeNumber(const std::string& text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that doesn't fit, so ptr must have reached the end:
    // "12px" stops after 12 and is refused. It takes neither a leading blank nor a '+', and a
    // number too large for long comes back as an error code instead of wrapping.
    if (text.empty() || error != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// One row per action: `arguments` counts the words after the action word, and `usage` is what the
// error shows when that count is wrong.
struct Syntax {
    const char* word;
    RunnerAction::Kind kind;
    size_t arguments;
    const char* usage;
};

// A new action needs a row here, a case in ParseLine's switch if it has arguments, and its word in
// the "unknown action" message, which spells the list out by hand.
constexpr Syntax kSyntax[] = {
    {"move", RunnerAction::Kind::Move, 2, "move X Y"},
    {"click", RunnerAction::Kind::Click, 2, "click X Y"},
    {"wait", RunnerAction::Kind::Wait, 1, "wait N"},
    {"run", RunnerAction::Kind::Run, 0, "run"},
    {"send", RunnerAction::Kind::Send, 2, "send BOARD MESSAGE"},
    {"pieces", RunnerAction::Kind::Pieces, 1, "pieces BOARD"},
    {"screen", RunnerAction::Kind::Screen, 1, "screen NAME"},
};

// One action from the words of a line; the reason in `error` when the line is refused.
std::optional<RunnerAction> ParseLine(const std::vector<std::string>& words, std::string& error) {
    // `words` must hold at least one word; Parse skips lines that have none before calling.
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax) {
        if (IEquals(words[0], s.word)) syntax = &s;
    }
    if (syntax == nullptr) {
        error = "unknown action '" + words[0] +
                "' (the actions are move, click, wait, run, send, pieces and screen)";
        return std::nullopt;
    }
    // The count must match exactly, since the cases below index words[1] and words[2] without
    // checking again. "click 5" has 2 words where 3 are needed and is refused with the usage text.
    if (words.size() != syntax->arguments + 1) {
        error = "'" + words[0] + "' is written " + syntax->usage;
        return std::nullopt;
    }
    RunnerAction action;
    action.kind = syntax->kind;
    switch (syntax->kind) {
        case RunnerAction::Kind::Move:
        case RunnerAction::Kind::Click: {
            constexpr long kLow = std::numeric_limits<int16_t>::min();
            constexpr long kHigh = std::numeric_limits<int16_t>::max();
            const auto x = WholeNumber(words[1], kLow, kHigh);
            const auto y = WholeNumber(words[2], kLow, kHigh);
            if (!x || !y) {
                // Names the first bad word: if x was converted, y must be the one that failed.
                // "click 40000 abc" reports 40000, which is above 32767.
                error = "'" + words[x ? 2 : 1] + "' is not a screen pixel (a whole number from " +
                        std::to_string(kLow) + " to " + std::to_string(kHigh) + ")";
                return std::nullopt;
            }
            action.x = static_cast<int16_t>(*x);
            action.y = static_cast<int16_t>(*y);
            break;
        }
        case RunnerAction::Kind::Wait: {
            const auto ticks = WholeNumber(words[1], 0, std::numeric_limits<int>::max());
            if (!ticks) {
                error = "'" + words[1] + "' is not a number of ticks (a whole number from 0)";
                return std::nullopt;
            }
            action.ticks = static_cast<int>(*ticks);
            break;
        }
        case RunnerAction::Kind::Send:
            action.board = words[1];
            action.message = words[2];
            break;
        case RunnerAction::Kind::Pieces:
            action.board = words[1];
            break;
        case RunnerAction::Kind::Screen:
            action.screen = words[1];
            break;
        case RunnerAction::Kind::Run:
            break;
    }
    return action;
}

ActionFile Parse(TextReader& reader, const std::string& fileName) {
    ActionFile file;
    std::string line;
    while (reader.ReadLine(line)) {
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) continue;
        std::string error;
        if (std::optional<RunnerAction> action = ParseLine(words, error)) {
            // ParseLine sees only the words, so the line number is filled in here.
            action->line = reader.LineNumber();
            file.actions.push_back(std::move(*action));
        } else {
            file.errors.push_back(fileName + ":" + std::to_string(reader.LineNumber()) + ": " + error);
        }
    }
    return file;
}

}  // namespace

ActionFile ParseActions(const std::string& text, const std::string& fileName) {
    TextReader reader(text);
    return Parse(reader, fileName);
}

ActionFile ReadActionFile(const std::string& path) {
    std::optional<TextReader> reader = TextReader::FromFile(path);
    if (!reader) {
        ActionFile file;
        // This error carries no line number, and the list of actions stays empty.
        file.errors.push_back(path + ": the action file cannot be read");
        return file;
    }
    return Parse(*reader, path);
}

}  // namespace zg
