/*
 * Checks the text functions of the engine against a table of calls with their expected results,
 * and then case folding and splitting in tests of their own. Each table row carries a closure,
 * which the parameterised test calls and compares with the expected text. Results that are numbers
 * or flags are turned into text first, so one row type serves every function. The rows share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/strings.h"

namespace zg {
namespace {

struct StringCase {
    const char* what;
    // Called in the test body, not while the table is built, so a failing call is charged to its
    // own row.
    std::function<std::string()> call;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StringCase. Without it a failure would show the row as raw bytes instead of its description.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.what;
}

class StringFunctions : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringFunctions, GiveTheDocumentedResult) {
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// Lets positions and counts share the text column of the table.
std::string N(int n) {
    return std::to_string(n);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringFunctions,
    ::testing::Values(
        StringCase{"splitLeft cuts at the first match ignoring case",
                   [] { return SF_splitLeft("aXbxc", "x"); }, "a"},
        StringCase{"splitRight", [] { return SF_splitRight("aXbxc", "x"); }, "bxc"},
        StringCase{"splitLeft without the separator", [] { return SF_splitLeft("abc", "_"); }, "abc"},
        StringCase{"splitRight without the separator", [] { return SF_splitRight("abc", "_"); }, "abc"},
        StringCase{"splitRight with an empty separator", [] { return SF_splitRight("abc", ""); }, "abc"},
        StringCase{"remove acts on the first occurrence",
                   [] { return SF_remove("myObjectobject", "object"); }, "myobject"},
        StringCase{"remove of an absent text", [] { return SF_remove("abc", "z"); }, "abc"},
        StringCase{"replace", [] { return SF_replace("<ObjectName>.txt", "<objectname>", "door"); },
                   "door.txt"},
        StringCase{"replace by the same text in other case changes nothing",
                   [] { return SF_replace("Hello", "hello", "HELLO"); }, "Hello"},
        StringCase{"InstrRev finds the last backslash",
                   [] { return N(SF_InstrRev("\\Info\\a\\b.txt", "\\")); }, "8"},
        StringCase{"InstrRev of the whole text", [] { return N(SF_InstrRev("\\", "\\")); }, "1"},
        StringCase{"InstrRev absent", [] { return N(SF_InstrRev("abc", "z")); }, "0"},
        StringCase{"InstrRev overlapping", [] { return N(SF_InstrRev("aaa", "AA")); }, "2"},
        StringCase{"removeRev", [] { return SF_removeRev("a_b_c", "_"); }, "a_bc"},
        StringCase{"replaceRev", [] { return SF_replaceRev("a_b_c", "_", "+"); }, "a_b+c"},
        StringCase{"removeAllOnce leaves a match made by a join",
                   [] { return SF_removeAllOnce("aabb", "ab"); }, "ab"},
        StringCase{"removeAll passes again while the exact text is left",
                   [] { return SF_removeAll("aabb", "ab"); }, ""},
        StringCase{"removeAllOnce ignores case", [] { return SF_removeAllOnce("xAx", "a"); }, "xx"},
        StringCase{"removeAll with an empty find", [] { return SF_removeAll("abc", ""); }, "abc"},
        StringCase{"removeAll", [] { return SF_removeAll("a-b-c", "-"); }, "abc"},
        StringCase{"replaceAllOnce does not rescan inserted text",
                   [] { return SF_replaceAllOnce("aXa", "a", "aa"); }, "aaXaa"},
        StringCase{"replaceAll of a by aa replaces each once", [] { return SF_replaceAll("aba", "a", "aa"); },
                   "aabaa"},
        StringCase{"replaceAll repeats until none is left", [] { return SF_replaceAll("aaab", "ab", "b"); },
                   "b"},
        StringCase{"unSpace", [] { return SF_unSpace("   a    b "); }, "a b"},
        StringCase{"unSpace keeps tabs", [] { return SF_unSpace("\ta  b"); }, "\ta b"},
        StringCase{"countWords", [] { return N(SF_countWords("  one two   three ")); }, "3"},
        StringCase{"countWords of blanks", [] { return N(SF_countWords("   ")); }, "0"},
        StringCase{"getWord", [] { return SF_getWord(" one  two three", 2); }, "two"},
        StringCase{"getWord last", [] { return SF_getWord("one two three", 3); }, "three"},
        StringCase{"getWord of one word", [] { return SF_getWord("one", 1); }, "one"},
        StringCase{"getWord 0", [] { return SF_getWord("one two", 0); }, ""},
        StringCase{"getWord past the end", [] { return SF_getWord("one two", 3); }, ""},
        StringCase{"count overlapping", [] { return N(SF_count("aaaa", "aa")); }, "3"},
        StringCase{"count compares exactly after a folded search", [] { return N(SF_count("AAA", "a")); },
                   "0"},
        StringCase{"count of empty", [] { return N(SF_count("abc", "")); }, "0"},
        StringCase{"isNothing", [] { return N(SF_isNothing("") ? 1 : 0) + N(SF_isNothing(" ") ? 1 : 0); },
                   "10"}),
    [](const ::testing::TestParamInfo<StringCase>& info) { return "case" + std::to_string(info.index); });

TEST(CaseFolding, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(IEquals("GlobalObject", "globalobject"));
    EXPECT_FALSE(IEquals("\xC4", "\xE4"));  // code-page letters compare exactly
    // IFind counts from 0, unlike SF_InstrRev: the match is the "c" at index 2 with the "A" after
    // it.
    EXPECT_EQ(IFind("abcABC", "CA"), 2u);
    EXPECT_TRUE(IContains("PlayAreaSquare", "areasq"));
}

TEST(SplitNonEmpty, DropsEmptyPieces) {
    EXPECT_EQ(SplitNonEmpty("  a  b ", ' '), (std::vector<std::string>{"a", "b"}));
    // Two leading separators would give two empty pieces before "x"; both are dropped.
    EXPECT_EQ(SplitNonEmpty("__x_y", '_'), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(SplitNonEmpty("", '_').empty());
}

}  // namespace
}  // namespace zg
