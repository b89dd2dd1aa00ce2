// The desktop launcher: where it goes, how it is numbered and how its command is quoted.
#include "capture/desktop_launcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zg {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the process and the test so that parallel runs
// do not meet. The desktop is looked up through environment variables, which belong to the whole
// process, so their values are saved before a test and put back after it.
class DesktopLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zg_launcher_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* name : {"XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "HOME"}) {
            // A null result means the variable was not set, which is kept apart from one set to an
            // empty text so that TearDown can restore either. The value is copied because a later
            // setenv may make the pointer invalid.
            const char* v = std::getenv(name);
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        fs::remove_all(root);
    }
    // Takes number k by putting a small file under the name a launcher of that number has.
    void Touch(int k) { std::ofstream(root / ("ThoughtExperiment" + std::to_string(k) + ".desktop")) << "x"; }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DesktopLauncherTest, TakesTheSmallestFreeNumberAndTheFirstWhenAllAreTaken) {
    EXPECT_EQ(NextLauncherNumber(root), 1);
    // A folder that does not exist has no number taken.
    EXPECT_EQ(NextLauncherNumber(root / "no such folder"), 1);
    Touch(1);
    Touch(2);
    EXPECT_EQ(NextLauncherNumber(root), 3);
    Touch(4);
    // With 1, 2 and 4 taken the answer is still 3: the first gap counts, not the highest number
    // plus one.
    EXPECT_EQ(NextLauncherNumber(root), 3);
    // Once 1 to 1000 are all taken the search gives up and returns 1, the number of a launcher
    // that already exists.
    for (int k = 3; k <= 1000; ++k) Touch(k);
    EXPECT_EQ(NextLauncherNumber(root), 1);
    EXPECT_EQ(LauncherPath(root, 7), root / "ThoughtExperiment7.desktop");
}

// What the desktop reads back from one quoted argument: first the string escapes of the value,
// then the argument's own quoting (the two layers of the Desktop Entry format).
std::string ReadBackArgument(const std::string& value) {
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash and the character after it become one character: n, t and r turn into their
        // control characters, and others stand for themselves. Four backslashes thus leave two for
        // the second pass, which leaves one.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            unescaped.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
        } else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') {
            unescaped.push_back('%');
            ++i;
        } else {
            unescaped.push_back(value[i]);
        }
    }
    // These are EXPECT checks because the ASSERT forms need a function that returns void.
    EXPECT_GE(unescaped.size(), 2u);
    EXPECT_EQ(unescaped.front(), '"');
    EXPECT_EQ(unescaped.back(), '"');
    std::string arg;
    // Runs between the outer quotes. A backslash is dropped and the next character taken as it is;
    // a quote, backtick or dollar sign met without one is a failure.
    for (size_t i = 1; i + 1 < unescaped.size(); ++i) {
        if (unescaped[i] == '\\') {
            ++i;
        } else {
            EXPECT_TRUE(unescaped[i] != '"' && unescaped[i] != '`' && unescaped[i] != '$')
                << "unescaped " << unescaped[i] << " in " << value;
        }
        arg.push_back(unescaped[i]);
    }
    return arg;
}

TEST_F(DesktopLauncherTest, AnExecArgumentReadsBackAsTheSamePathWhateverItHolds) {
    // Each path is checked against the exact text and then by reading it back. A quote in a path
    // shows the two layers: the argument's quoting puts one backslash before it, and the value's
    // escaping doubles that backslash.
    const struct {
        const char* path;
        const char* written;
    } cases[] = {
        {"/home/ann/game/movie.mp4", R"("/home/ann/game/movie.mp4")"},
        {"/home/ann/my games/movie.mp4", R"("/home/ann/my games/movie.mp4")"},
        {R"(/tmp/"; rm -rf ~; echo ".mp4)", R"("/tmp/\\"; rm -rf ~; echo \\".mp4")"},
        {"/tmp/$HOME/`id`/a.mp4", R"("/tmp/\\$HOME/\\`id\\`/a.mp4")"},
        {R"(/tmp/back\slash/100%/a.mp4)", R"("/tmp/back\\\\slash/100%%/a.mp4")"},
        {"/tmp/it's/a.mp4", R"("/tmp/it's/a.mp4")"},
    };
    for (const auto& c : cases) {
        const std::string value = QuoteExecArgument(c.path);
        EXPECT_EQ(value, c.written);
        EXPECT_EQ(ReadBackArgument(value), c.path);
    }
    EXPECT_EQ(ReadBackArgument(QuoteExecArgument("/a\nb\tc")), "/a\nb\tc");
}

TEST_F(DesktopLauncherTest, WritesAnExecutableLauncherThatPlaysTheMovie) {
    // The folder does not exist yet, so WriteLauncher has to create it.
    const fs::path file = root / "new desktop" / "ThoughtExperiment1.desktop";
    ASSERT_TRUE(WriteLauncher(file, "/opt/zindles genius/zindles-genius", "/data/Info/a \"b\".mp4"));
    EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[Desktop Entry]");
    // Looks for a whole line anywhere in the file, so apart from the header, which must come
    // first, the order of the lines is left open.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Type=Application"));
    EXPECT_TRUE(has("Name=About Zindle's Genius Thought Experiment"));
    // Program and movie are quoted each on their own, with the bare option between them.
    EXPECT_TRUE(has(R"(Exec="/opt/zindles genius/zindles-genius" --play-movie "/data/Info/a \\"b\\".mp4")"));
}

TEST_F(DesktopLauncherTest, FindsTheDesktopFromTheEnvironmentTheUserDirsFileOrHome) {
    const fs::path home = root / "home";
    const fs::path config = root / "config";
    fs::create_directories(config);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // A value from the session running the test would win over the file and the home folder, as
    // the last check shows, so it has to go first.
    unsetenv("XDG_DESKTOP_DIR");

    // There is no user-dirs.dirs yet, which leaves Desktop below home. The home folder is never
    // created, so the answer does not depend on its existing.
    EXPECT_EQ(DesktopFolder(), home / "Desktop");
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // DesktopFolder reads it. The download line must be passed over and $HOME replaced by the
    // value set above.
    std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                             << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                             << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(DesktopFolder(), home / "Schreibtisch");
    std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"/srv/desks/ann\"\n";
    EXPECT_EQ(DesktopFolder(), fs::path("/srv/desks/ann"));
    // A relative path is not a desktop: home's is used.
    std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"Desk\"\n";
    EXPECT_EQ(DesktopFolder(), home / "Desktop");

    // The file still holds the relative path, and the variable is used ahead of it.
    setenv("XDG_DESKTOP_DIR", (root / "env desk").c_str(), 1);
    EXPECT_EQ(DesktopFolder(), root / "env desk");
}

}  // namespace
}  // namespace zg
