/*
 * Provides text helpers that treat only ASCII letters as having case and only the space character
 * as blank. IEquals and IFind are the base on which the SF_ functions cut, remove and replace
 * text. An SF_ function that takes a search text and returns a string gives the text back
 * unchanged when the search text is empty or absent. Results are returned by value, so the views
 * passed in need not outlive the call.
 */
#include "engine/strings.h"

#include <string>

namespace zg {

// Bytes outside A to Z pass unchanged and no locale is consulted, so accented letters match only
// byte for byte.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = FoldAscii(c);
    return out;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

size_t IFind(std::string_view text, std::string_view find, size_t from) {
    if (from > text.size()) return std::string_view::npos;
    // This comes before the subtraction below, which would wrap round to a huge value if find were
    // longer than text. An empty find gets past it and matches on the first turn of the loop, so
    // it is found at from.
    if (find.size() > text.size() - from) return find.empty() ? from : std::string_view::npos;
    const size_t last = text.size() - find.size();
    for (size_t i = from; i <= last; ++i) {
        if (IEquals(text.substr(i, find.size()), find)) return i;
    }
    return std::string_view::npos;
}

bool IContains(std::string_view text, std::string_view find) {
    return IFind(text, find) != std::string_view::npos;
}

// Tabs and line-end characters are not trimmed.
std::string TrimBlanks(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return std::string(text.substr(b, e - b));
}

std::vector<std::string> SplitNonEmpty(std::string_view text, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Once a piece reaches the end of the text, start becomes size() + 1 and the loop stops.
    // Neighbouring delimiters give no piece: "a,,b" split at ',' gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// A string of spaces is not empty, so it does not count as nothing.
bool SF_isNothing(std::string_view text) {
    return text.empty();
}

// The cut is at the first match: "a=b=c" with "=" gives "a" here and "b=c" from SF_splitRight.
std::string SF_splitLeft(std::string_view text, std::string_view find) {
    if (find.empty()) return std::string(text);
    const size_t at = IFind(text, find);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, at));
}

std::string SF_splitRight(std::string_view text, std::string_view find) {
    if (find.empty()) return std::string(text);
    const size_t at = IFind(text, find);
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(at + find.size()));
}

std::string SF_remove(std::string_view text, std::string_view find) {
    // Both split functions return the whole text when find is absent, so joining them without this
    // check would double the text.
    if (find.empty() || !IContains(text, find)) return std::string(text);
    return SF_splitLeft(text, find) + SF_splitRight(text, find);
}

std::string SF_replace(std::string_view text, std::string_view find, std::string_view newText) {
    // The comparison ignores case, so a replacement that differs from find only in case changes
    // nothing.
    if (find.empty() || IEquals(find, newText)) return std::string(text);
    const size_t at = IFind(text, find);
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out += newText;
    out += text.substr(at + find.size());
    return out;
}

// Returns the start of the last match counted from 1, which leaves 0 free to mean none: "bc" in
// "abcabc" gives 5.
int SF_InstrRev(std::string_view text, std::string_view find) {
    if (find.empty() || !IContains(text, find)) return 0;
    if (IEquals(text, find)) return 1;
    for (size_t start = text.size(); start >= 1; --start) {
        const size_t i = start - 1;
        // The size test skips starts too near the end, where substr would return a shorter piece.
        if (find.size() <= text.size() - i && IEquals(text.substr(i, find.size()), find)) {
            return static_cast<int>(start);
        }
    }
    return 0;
}

std::string SF_removeRev(std::string_view text, std::string_view find) {
    const int a = find.empty() ? 0 : SF_InstrRev(text, find);
    if (a <= 0) return std::string(text);
    // The match position counts from 1, so a - 1 is its index in the text.
    std::string out(text.substr(0, static_cast<size_t>(a) - 1));
    out += text.substr(static_cast<size_t>(a) - 1 + find.size());
    return out;
}

std::string SF_replaceRev(std::string_view text, std::string_view find, std::string_view newText) {
    if (find.empty() || IEquals(find, newText)) return std::string(text);
    const int a = SF_InstrRev(text, find);
    if (a <= 0) return std::string(text);
    std::string out(text.substr(0, static_cast<size_t>(a) - 1));
    out += newText;
    out += text.substr(static_cast<size_t>(a) - 1 + find.size());
    return out;
}

std::string SF_removeAllOnce(std::string_view text, std::string_view find) {
    std::string out(text);
    if (find.empty()) return out;
    // After an erase pos stays at the join, so a match that begins before the join is left: taking
    // "ab" out of "aabb" leaves "ab".
    size_t pos = 0;
    while ((pos = IFind(out, find, pos)) != std::string::npos) out.erase(pos, find.size());
    return out;
}

// Repeated passes catch matches that earlier removals have joined together, so "aabb" without "ab"
// ends up empty. Each pass shortens the text, so the loop ends.
std::string SF_removeAll(std::string_view text, std::string_view find) {
    std::string out(text);
    if (find.empty()) return out;
    while (out.find(find) != std::string::npos) out = SF_removeAllOnce(out, find);
    return out;
}

std::string SF_replaceAllOnce(std::string_view text, std::string_view find, std::string_view newText) {
    std::string out(text);
    if (find.empty() || IEquals(find, newText)) return out;
    size_t pos = 0;
    while ((pos = IFind(out, find, pos)) != std::string::npos) {
        out.replace(pos, find.size(), newText);
        // Stepping over the inserted text keeps the loop finite when newText contains find:
        // replacing "a" by "aa" turns "aba" into "aabaa".
        pos += newText.size();
    }
    return out;
}

std::string SF_replaceAll(std::string_view text, std::string_view find, std::string_view newText) {
    // Repeated passes would keep growing the text if newText contained find, so that case gets a
    // single pass. Otherwise passes can build on each other: replacing two spaces by one takes a
    // run of 5 spaces to 3, then 2, then 1.
    if (IContains(newText, find)) return SF_replaceAllOnce(text, find, newText);
    std::string out(text);
    // Guard against a replacement that keeps re-creating `find` across its joins; real data
    // settles in a pass or two.
    for (int pass = 0; pass < 10000 && !find.empty() && IContains(out, find); ++pass) {
        out = SF_replaceAllOnce(out, find, newText);
    }
    return out;
}

std::string SF_unSpace(std::string_view text) {
    if (text.empty()) return std::string();
    std::string out = TrimBlanks(text);
    size_t at;
    while ((at = out.find("  ")) != std::string::npos) out.erase(at, 1);
    return out;
}

int SF_countWords(std::string_view text) {
    const std::string t = SF_unSpace(text);
    if (t.empty()) return 0;
    int blanks = 0;
    for (char c : t) blanks += (c == ' ') ? 1 : 0;
    // SF_unSpace leaves exactly one space between words and none outside, so the words are one
    // more than the spaces.
    return blanks + 1;
}

std::string SF_getWord(std::string_view text, int n) {
    std::string t = SF_unSpace(text);
    if (t.empty()) return t;
    // Words count from 1, and this check guarantees that the loop below finds a space for each
    // word it drops. For word 2 of "one two three" it erases 4 characters, and "two three" is then
    // cut at its space.
    if (n <= 0 || n > SF_countWords(t)) return std::string();
    for (int i = 1; i < n; ++i) t.erase(0, t.find(' ') + 1);
    const size_t blank = t.find(' ');
    return blank == std::string::npos ? t : t.substr(0, blank);
}

int SF_count(std::string_view text, std::string_view find) {
    if (find.empty() || !IContains(text, find)) return 0;
    int count = 0;
    // The start moves one character at a time, so overlapping matches count: "aa" is counted twice
    // in "aaa".
    for (size_t i = 0; i + find.size() <= text.size(); ++i) {
        if (text.compare(i, find.size(), find) == 0) ++count;
    }
    return count;
}

}  // namespace zg
