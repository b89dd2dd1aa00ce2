// The string library every name, path and token rewrite of the engine goes through.
//
// "Find" means a search that ignores ASCII letter case unless a function says otherwise, and
// every edit acts on the first (or, for the *Rev forms, the last) occurrence only. Positions
// returned are 1-based, 0 meaning "not found". Bytes above 127 are compared exactly.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zg {

// ASCII-only case folding. Text is bytes in the system code page; only A-Z fold.
char FoldAscii(char c);
std::string ToLowerAscii(std::string_view text);
bool IEquals(std::string_view a, std::string_view b);
// 0-based index of the first case-insensitive match at or after `from`, or npos. An empty
// `find` matches at `from` (when from <= size).
size_t IFind(std::string_view text, std::string_view find, size_t from = 0);
bool IContains(std::string_view text, std::string_view find);

// Removes blanks (the space character only) at both ends, as the data formats trim lines.
std::string TrimBlanks(std::string_view text);
// Splits at `delimiter` and drops empty pieces: "a  b" at ' ' gives {"a", "b"}.
std::vector<std::string> SplitNonEmpty(std::string_view text, char delimiter);

// True when `text` is empty.
bool SF_isNothing(std::string_view text);
// The part before the first occurrence of `find`; the whole text when `find` is empty or absent.
std::string SF_splitLeft(std::string_view text, std::string_view find);
// The part after the first occurrence of `find`; the whole text when `find` is empty or absent.
std::string SF_splitRight(std::string_view text, std::string_view find);
// `text` without the first occurrence of `find`.
std::string SF_remove(std::string_view text, std::string_view find);
// The first occurrence of `find` replaced by `newText`; unchanged when the two are equal
// ignoring case.
std::string SF_replace(std::string_view text, std::string_view find, std::string_view newText);
// 1-based position of the last occurrence of `find`; 0 when `find` is empty or absent.
int SF_InstrRev(std::string_view text, std::string_view find);
std::string SF_removeRev(std::string_view text, std::string_view find);
std::string SF_replaceRev(std::string_view text, std::string_view find, std::string_view newText);
// One left-to-right pass that cuts out every occurrence. The search goes on at the cut, so a
// match that a cut creates across the join is left for another pass.
std::string SF_removeAllOnce(std::string_view text, std::string_view find);
// Repeats SF_removeAllOnce while `text` still contains `find` compared case-sensitively.
std::string SF_removeAll(std::string_view text, std::string_view find);
// One left-to-right pass that replaces every occurrence; inserted text is not searched again.
std::string SF_replaceAllOnce(std::string_view text, std::string_view find, std::string_view newText);
// Repeats SF_replaceAllOnce while `find` is still present, unless `newText` itself contains
// `find`, in which case exactly one pass is made.
std::string SF_replaceAll(std::string_view text, std::string_view find, std::string_view newText);
// Trims blanks and collapses every run of blanks to one. Tabs are not blanks.
std::string SF_unSpace(std::string_view text);
// Number of blank-separated words of SF_unSpace(text).
int SF_countWords(std::string_view text);
// The n-th (1-based) word of SF_unSpace(text); empty when n is out of range.
std::string SF_getWord(std::string_view text, int n);
// Case-sensitive count of (overlapping) occurrences, but 0 unless a case-insensitive search
// finds `find` at all.
int SF_count(std::string_view text, std::string_view find);

}  // namespace zg
