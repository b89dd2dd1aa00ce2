// The preference files as the start prompt reads and writes them, and --settings, which prints
// what a start would load.
#include "app/preferences.h"

#include <gtest/gtest.h>

#include <optional>

#include "prompt_fixture.h"
#include "support/run_program.h"

namespace zg::test {
namespace {

using PreferenceFiles = PromptTest;

// One row of the table: a file's content (nullopt: no file) and what the state then holds.
struct Row {
    const char* file;
    // An empty string is not the same as nullopt: the file then exists but has no first line to
    // read.
    std::optional<std::string> content;
    bool personalize;
    int graphics;
    // The spelling matters: a recognised word is held as "Easy" or "Hard" whatever its case in the
    // file, while the default is "normal" in small letters.
    const char* difficulty;
};

TEST_F(PreferenceFiles, OnlyTheFirstLineCountsLettersIgnoreCaseAndAnythingElseGivesTheDefault) {
    // A row names one file, so the other two values it expects are the defaults. "off" followed by
    // "on" stays off because the second line is ignored, and an empty line before "Easy" gives
    // "normal" for the same reason. The UTF-16 text needs its length of 14 (2 bytes of mark, 8 for
    // the letters, 4 for the line end), or the string would stop at the first zero byte. Its
    // literal is split after \xFE because the E that follows would be read as another hex digit.
    const Row rows[] = {
        {"Personalize.txt", std::nullopt, false, 32, "normal"},
        {"Personalize.txt", "", false, 32, "normal"},
        {"Personalize.txt", "On\r\n", true, 32, "normal"},
        {"Personalize.txt", "oN", true, 32, "normal"},
        {"Personalize.txt", "yes\r\n", false, 32, "normal"},
        {"Personalize.txt", "off\r\non\r\n", false, 32, "normal"},
        {"GraphicsMode.txt", "16\r\n", false, 16, "normal"},
        {"GraphicsMode.txt", "32", false, 32, "normal"},
        {"GraphicsMode.txt", "24\r\n", false, 32, "normal"},
        {"GraphicsMode.txt", "", false, 32, "normal"},
        {"DifficultyLevel.txt", "Easy\r\n", false, 32, "Easy"},
        {"DifficultyLevel.txt", "HARD", false, 32, "Hard"},
        {"DifficultyLevel.txt", "Normal\r\n", false, 32, "normal"},
        {"DifficultyLevel.txt", "medium\r\n", false, 32, "normal"},
        {"DifficultyLevel.txt", "", false, 32, "normal"},
        {"DifficultyLevel.txt", "\r\nEasy\r\n", false, 32, "normal"},
        // As editors save them: a byte-order mark, UTF-16, blanks around the word.
        {"Personalize.txt", "\xEF\xBB\xBFOn\r\n", true, 32, "normal"},
        {"DifficultyLevel.txt",
         std::string("\xFF\xFE"
                     "E\0a\0s\0y\0\r\0\n\0",
                     14),
         false, 32, "Easy"},
        {"GraphicsMode.txt", " 16 \r\n", false, 16, "normal"},
    };
    for (const Row& row : rows) {
        // All three files go before each row, or a value written for an earlier row would still be
        // loaded.
        for (const char* name : {"Personalize.txt", "GraphicsMode.txt", "DifficultyLevel.txt"}) {
            fs::remove(root / name);
        }
        if (row.content) Write(row.file, *row.content);
        PreferenceState state;
        state.PersonalizeOn = true;  // every field is set by the load, whatever it held
        state.GraphicsMode = 16;
        LoadPreferenceFiles(state);
        const std::string what =
            std::string(row.file) + " " + (row.content ? "'" + *row.content + "'" : "missing");
        EXPECT_EQ(state.PersonalizeOn, row.personalize) << what;
        EXPECT_EQ(state.GraphicsMode, row.graphics) << what;
        EXPECT_EQ(state.DifficultyLevel, row.difficulty) << what;
    }
}

TEST_F(PreferenceFiles, GameModeIsCreatedNormalAndSafeTurnsOnSafeModeWithoutTheFreezeCheck) {
    struct Case {
        std::optional<std::string> gameMode;
        std::optional<std::string> running;
        bool safe;
        FirstWindow first;
    };
    // "On" in GameRunning.txt brings the safe mode window first only while the mode is normal.
    // With "sAFE" and "On" the prompt comes first and safe mode is already on. A missing, empty or
    // "Off" running file leads to the prompt.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, FirstWindow::Prompt},
        {"", "On\r\n", false, FirstWindow::SafeMode},  // an empty mode file counts as "Normal"
        {"Normal\r\n", "ON", false, FirstWindow::SafeMode},
        {"normal\r\n", "Off\r\n", false, FirstWindow::Prompt},
        {"Normal\r\n", "", false, FirstWindow::Prompt},
        {"sAFE\r\n", "On\r\n", true, FirstWindow::Prompt},
        {"Safe\r\n", std::nullopt, true, FirstWindow::Prompt},
    };
    for (const Case& c : cases) {
        fs::remove(root / "GameMode.txt");
        fs::remove(root / "GameRunning.txt");
        if (c.gameMode) Write("GameMode.txt", *c.gameMode);
        if (c.running) Write("GameRunning.txt", *c.running);
        // fs::remove works straight on the disk, so the resolver is invalidated before the loading
        // steps look for the files.
        services.resolver.Invalidate();
        PreferenceState state;
        state.SafeModeOn = true;  // the prompt starts from off
        const FirstWindow first = RunLoadingSteps(state);
        const std::string what =
            "mode " + c.gameMode.value_or("(none)") + ", running " + c.running.value_or("(none)");
        EXPECT_EQ(state.SafeModeOn, c.safe) << what;
        EXPECT_EQ(first, c.first) << what;
        // Only a missing mode file is created, as "Normal"; one that exists keeps its content,
        // even an empty one, which is expected to read back as "".
        EXPECT_EQ(Read("GameMode.txt"), c.gameMode.value_or("Normal\r\n")) << what;
    }
}

TEST_F(PreferenceFiles, SavingWritesTheThreeFilesAndTheDifficultyAsOneOfItsThreeNames) {
    Write("Personalize.txt", "Off\r\n");  // replaced in place, whatever the letter case of its name
    struct Case {
        const char* held;
        const char* written;
    };
    // The case of the held word does not matter and an empty one is saved as "Normal". The files
    // stay between rounds, so each later save also has to replace the word written before it.
    for (const Case c : {Case{"easy", "Easy\r\n"}, Case{"HARD", "Hard\r\n"}, Case{"normal", "Normal\r\n"},
                         Case{"", "Normal\r\n"}}) {
        PreferenceState state;
        state.PersonalizeOn = true;
        state.GraphicsMode = 16;
        state.DifficultyLevel = c.held;
        ASSERT_TRUE(SaveOptions(state));
        EXPECT_EQ(Read("DifficultyLevel.txt"), c.written) << c.held;
    }
    EXPECT_EQ(Read("Personalize.txt"), "On\r\n");
    // Where file names are case-sensitive, this shows that the save went into the existing
    // Personalize.txt and made no second file beside it.
    EXPECT_FALSE(Exists("personalize.txt"));
    EXPECT_EQ(Read("GraphicsMode.txt"), "16\r\n");
}

TEST_F(PreferenceFiles, SettingsPrintsExactlyFiveLinesForTheFolderGiven) {
    Write("Personalize.txt", "ON\r\n");
    Write("GraphicsMode.txt", "16\r\n");
    Write("DifficultyLevel.txt", "hard\r\n");
    Write("GameRunning.txt", "On\r\n");
    const auto run = RunZindlesGenius("--settings --data " + root.string(), false);
    EXPECT_EQ(run.exitCode, 0);
    // The folder has no GameMode.txt, so the mode counts as normal, and with GameRunning.txt at
    // "On" the safe mode window is first although SafeModeOn is still off.
    EXPECT_EQ(run.output,
              "PersonalizeOn on\nGraphicsMode 16\nDifficultyLevel Hard\nSafeModeOn off\nfirst safemode\n");
    // Printing the settings runs the loading steps for real, so the missing mode file now exists.
    EXPECT_EQ(Read("GameMode.txt"), "Normal\r\n");
    // GameRunning.txt still says "On", yet the mode "Safe" now puts the prompt first. The other
    // two preference files are unchanged, and the removed difficulty falls back to "normal".
    Write("GameMode.txt", "Safe\r\n");
    fs::remove(root / "DifficultyLevel.txt");
    const auto safe = RunZindlesGenius("--settings --data " + root.string(), false);
    EXPECT_EQ(safe.output,
              "PersonalizeOn on\nGraphicsMode 16\nDifficultyLevel normal\nSafeModeOn on\nfirst prompt\n");
}

}  // namespace
}  // namespace zg::test
