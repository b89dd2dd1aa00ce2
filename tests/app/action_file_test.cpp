// The puzzle runner's action file: every action, comments and blank lines, and every way a line
// is refused, named by file and line.
#include "app/action_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zg {
namespace {

using Kind = RunnerAction::Kind;

// The text mixes CRLF and LF endings and leaves the last line without a newline, so the parser has
// to cope with all of these.
TEST(ActionFile, ReadsEveryActionWithItsLine) {
    const std::string text =
        "# open the planet's menu\r\n"
        "click 590 205   # the planet\r\n"
        "\r\n"
        "   \t\r\n"
        "WAIT 2\r\n"
        "move -3 32767\n"
        "send puzzle1 selecteditem_gravity_1_0\n"
        "pieces Puzzle1\n"
        "run\n"
        "wait 0";
    const ActionFile file = ParseActions(text, "solve.txt");
    // The message indexes errors[0] only when the assertion fails, and then the list is not empty.
    ASSERT_TRUE(file.errors.empty()) << file.errors[0];
    // Ten lines less one comment and two blank ones. Stopping here on a mismatch protects the
    // indexing below.
    ASSERT_EQ(file.actions.size(), 7u);
    const auto& a = file.actions;
    EXPECT_EQ(a[0].kind, Kind::Click);
    EXPECT_EQ(a[0].line, 2);
    EXPECT_EQ(a[0].x, 590);
    EXPECT_EQ(a[0].y, 205);
    // The action was written in capitals, so action words are matched without regard to case.
    EXPECT_EQ(a[1].kind, Kind::Wait);
    EXPECT_EQ(a[1].line, 5);
    EXPECT_EQ(a[1].ticks, 2);
    EXPECT_EQ(a[2].kind, Kind::Move);
    EXPECT_EQ(a[2].x, -3);
    EXPECT_EQ(a[2].y, 32767);
    EXPECT_EQ(a[3].kind, Kind::Send);
    EXPECT_EQ(a[3].board, "puzzle1");
    EXPECT_EQ(a[3].message, "selecteditem_gravity_1_0");
    EXPECT_EQ(a[4].kind, Kind::Pieces);
    // Unlike the action word, the board name keeps its case.
    EXPECT_EQ(a[4].board, "Puzzle1");
    EXPECT_EQ(a[5].kind, Kind::Run);
    EXPECT_EQ(a[5].line, 9);
    EXPECT_EQ(a[6].kind, Kind::Wait);
    // Zero ticks is a valid wait, whereas -1 is refused in the malformed cases.
    EXPECT_EQ(a[6].ticks, 0);
}

// The '#' here follows a letter. In the click line above it follows spaces and starts a comment.
TEST(ActionFile, AHashInsideAWordIsPartOfIt) {
    const ActionFile file = ParseActions("send puzzle1 message_#1\n", "a.txt");
    ASSERT_TRUE(file.errors.empty());
    EXPECT_EQ(file.actions[0].message, "message_#1");
}

TEST(ActionFile, RefusesEveryMalformedLineByFileAndLine) {
    struct Case {
        const char* line;
        // Only a part of the message; the file and line prefix is checked separately.
        const char* says;
    };
    const Case cases[] = {
        {"jump 1 2", "unknown action 'jump'"},
        {"move 10", "'move' is written move X Y"},
        {"click 1 2 3", "'click' is written click X Y"},
        {"move 12x 5", "'12x' is not a screen pixel"},
        {"move 5 1.5", "'1.5' is not a screen pixel"},
        {"click 40000 5", "'40000' is not a screen pixel"},
        {"click 5 -32769", "'-32769' is not a screen pixel"},
        {"move +5 5", "'+5' is not a screen pixel"},
        {"wait", "'wait' is written wait N"},
        {"wait -1", "'-1' is not a number of ticks"},
        {"wait ten", "'ten' is not a number of ticks"},
        {"run 5", "'run' is written run"},
        {"send puzzle1", "'send' is written send BOARD MESSAGE"},
        {"send puzzle1 start puzzle", "'send' is written send BOARD MESSAGE"},
        {"pieces", "'pieces' is written pieces BOARD"},
        {"screen", "'screen' is written screen NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is always the third, after a good action and a comment and before another
        // good action. Exactly one error therefore also shows that its neighbours were accepted.
        const ActionFile file =
            ParseActions(std::string("wait 1\n# a comment\n") + c.line + "\nrun\n", "bad.txt");
        ASSERT_EQ(file.errors.size(), 1u);
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(file.errors[0].rfind("bad.txt:3: ", 0), 0u) << file.errors[0];
        EXPECT_NE(file.errors[0].find(c.says), std::string::npos) << file.errors[0];
    }
    // Every refused line is named, not only the first.
    const ActionFile two = ParseActions("hop\nrun\nwait x\n", "two.txt");
    ASSERT_EQ(two.errors.size(), 2u);
    EXPECT_EQ(two.errors[0].rfind("two.txt:1: ", 0), 0u);
    EXPECT_EQ(two.errors[1].rfind("two.txt:3: ", 0), 0u);
}

TEST(ActionFile, ReadsAFileAndNamesOneThatCannotBeRead) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zg_actions_" + std::to_string(::getpid()) + ".txt");
    {
        // The inner block closes the stream, so the text is on disk before it is read back. Binary
        // mode keeps the line endings as written.
        std::ofstream out(path, std::ios::binary);
        out << "move 1 2\nfly\n";
    }
    const ActionFile file = ReadActionFile(path.string());
    // The good line is kept even though the next one is refused.
    ASSERT_EQ(file.actions.size(), 1u);
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors[0].rfind(path.string() + ":2: unknown action 'fly'", 0), 0u) << file.errors[0];
    std::filesystem::remove(path);

    // The file was removed just above, so the same path is now sure to be missing. The error then
    // carries no line number.
    const ActionFile missing = ReadActionFile(path.string());
    EXPECT_TRUE(missing.actions.empty());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0], path.string() + ": the action file cannot be read");
}

}  // namespace
}  // namespace zg
