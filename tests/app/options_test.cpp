/*
 * Checks how command-line words become options. A helper puts a program name before the given
 * words and calls ParseOptions, and the tests then read the result's fields or its error. An empty
 * error means the words were accepted; otherwise it says what was wrong. The usage text is
 * searched for the option names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/options.h"

namespace zg {
namespace {

// Takes the list by value, so putting the program name at index 0 leaves the caller's list as it
// was.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zindles-genius");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, ReadsEveryOption) {
    const auto r = Parse({"--data", "/g", "--windowed", "--headless", "--frames", "60", "--screenshot",
                          "o.png", "--seed", "42", "--view", "Info\\x.txt", "--fps", "--language", "pt_BR"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dataDir, "/g");
    EXPECT_TRUE(r.options.windowed);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_EQ(r.options.screenshot, "o.png");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.viewHeader, "Info\\x.txt");
    EXPECT_TRUE(r.options.fps);
    EXPECT_EQ(r.options.language, "pt_BR");
    EXPECT_FALSE(Parse({}).options.fps);

    // A second command line, because --actions is refused without --simulate.
    const auto runner = Parse({"--simulate", "puzzle1", "--ticks", "50", "--actions", "solve.txt"});
    ASSERT_EQ(runner.error, "");
    EXPECT_EQ(runner.options.simulate, "puzzle1");
    EXPECT_EQ(runner.options.ticks, 50);
    EXPECT_EQ(runner.options.actions, "solve.txt");
}

TEST(Options, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<const char*> args;
        const char* errorPart;
    };
    // "0" is a number but below the minimum of 1, while "3x" and "-1" do not count as whole
    // numbers at all.
    const Case cases[] = {
        {{"--frames"}, "needs a value"},      {{"--frames", "0"}, "at least 1"},
        {{"--frames", "3x"}, "whole number"}, {{"--seed", "-1"}, "whole number"},
        {{"--fullscreen"}, "unknown option"}, {{"--data"}, "needs a value"},
        {{"--language"}, "needs a value"},    {{"--actions", "a.txt"}, "only with --simulate"},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.args);
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.args[0] << ": " << r.error;
    }
}

// The names are listed by hand, so a new option is checked only once it is added here.
TEST(Options, UsageListsEveryOption) {
    const std::string usage = UsageText();
    for (const char* o :
         {"--data", "--windowed", "--headless", "--frames", "--screenshot", "--seed", "--view", "--fps",
          "--language", "--simulate", "--ticks", "--actions", "--help", "--version"}) {
        EXPECT_NE(usage.find(o), std::string::npos) << o;
    }
}

}  // namespace
}  // namespace zg
