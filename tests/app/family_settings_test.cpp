// The family's settings file and the parent lock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/family_controls.h"
#include "app/parent_lock.h"
#include "app/settings.h"
#include "support/failing_calls.h"
#include "support/headless_services.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

TEST(GameSettingsTest, AreKeptBetweenRunsInTheirFile) {
    const fs::path dir = fs::temp_directory_path() / "zg_settings_test" / "config" / "zindles-genius";
    fs::remove_all(dir.parent_path().parent_path());
    const fs::path file = dir / "settings.txt";
    // No file yet: the defaults, and saving makes the folder.
    GameSettings s = GameSettings::Load(file);
    EXPECT_EQ(s, GameSettings{});
    s.musicVolume = 35;
    s.effectsVolume = 0;
    s.speechVolume = 70;
    s.muted = true;
    s.captions = false;
    s.integerScaling = true;
    s.smoothFiltering = false;
    s.parentLock = true;
    s.largePointer = true;
    s.fullScreen = false;
    s.window = WindowPlace{-40, 30, 1024, 768};
    s.language = "ar";
    ASSERT_TRUE(s.Save(file));
    EXPECT_EQ(GameSettings::Load(file), s);
    fs::remove_all(dir.parent_path().parent_path());
}

TEST(GameSettingsTest, ALineThatCannotBeReadKeepsTheDefault) {
    const GameSettings s = GameSettings::Parse(
        "# by hand\r\n"
        "MUSIC 101\n"        // out of range
        "effects loud\n"     // not a number
        "speech 40\n"        // kept
        "muted maybe\n"      // not a truth value
        "captions Off\n"     // any case
        "scaling stretch\n"  // no such scaling
        "filtering sharp\n"
        "window 1 2 3\n"         // too few numbers
        "parentlock on extra\n"  // too many words: the lock fails safe
        "futuresetting 7\n");
    GameSettings expected;
    expected.speechVolume = 40;
    expected.captions = false;
    expected.smoothFiltering = false;
    expected.parentLock = true;
    EXPECT_EQ(s, expected);
}

// Settings files as editors save them. The lock is the line that matters most: a file that turns
// it on must keep it on however it was saved, and a line about it that cannot be read keeps it
// on. Every line left out is reported, with its number.
TEST(GameSettingsTest, FilesAsPeopleWriteThemAndTheLockFailsSafe) {
    using namespace std::string_literals;
    struct Row {
        std::string text;
        bool lock;
        int music;
        std::vector<std::string> problems;  // the start of each report
    };
    const Row rows[] = {
        {"parentlock true\n", true, 80, {}},
        {"\xEF\xBB\xBFparentlock true\r\nmusic 20\r\n", true, 20, {}},
        {"\xFF\xFEp\0a\0r\0e\0n\0t\0l\0o\0c\0k\0 \0t\0r\0u\0e\0\r\0\n\0"s, true, 80, {}},
        {"\xFE\xFF\0m\0u\0s\0i\0c\0 \0\x33\0\x30\0\n"s, false, 30, {}},
        {"p\0a\0r\0e\0n\0t\0l\0o\0c\0k\0 \0o\0n\0"s, true, 80, {}},  // UTF-16 with no mark
        {"  parentlock   yes  \n", true, 80, {}},
        {"parentlock maybe\n", true, 80, {"line 1: \"parentlock maybe\""}},
        {"parentlock\n", true, 80, {"line 1: \"parentlock\""}},
        {"music 30\nParentLock: false\n", true, 30, {"line 2: \"ParentLock: false\""}},
        {"parentlock false\nmusic 9O\n", false, 80, {"line 2: \"music 9O\""}},
        {"volume 3\n\n# note\nmusic 5\x01\n", false, 80, {"line 1: \"volume 3\"", "line 4: \"music 5?\""}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> problems;
        const GameSettings s = GameSettings::Parse(row.text, &problems);
        SCOPED_TRACE(row.text);
        EXPECT_EQ(s.parentLock, row.lock);
        EXPECT_EQ(s.musicVolume, row.music);
        ASSERT_EQ(problems.size(), row.problems.size());
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(row.problems[i], 0), 0u) << problems[i];
    }
}

// A settings file no hand wrote (a runaway program's, a damaged disk's) is not read at all: the
// defaults, and a report, at once rather than after seconds and gigabytes.
TEST(GameSettingsTest, AFileOverSixtyFourKilobytesIsRefusedWithAReport) {
    const fs::path dir = fs::temp_directory_path() / ("zg_settings_big_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "settings.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "music 10\n" << std::string(GameSettings::kMaxFileBytes, 'x');
    }
    std::vector<std::string> problems;
    EXPECT_EQ(GameSettings::Load(file, &problems), GameSettings{});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("64 KB"), std::string::npos) << problems[0];
    // Just under the limit, it is read (and its junk line reported once).
    fs::resize_file(file, GameSettings::kMaxFileBytes);
    problems.clear();
    EXPECT_EQ(GameSettings::Load(file, &problems).musicVolume, 10);
    EXPECT_EQ(problems.size(), 1u);
    fs::remove_all(dir);
}

TEST(GameSettingsTest, ChangeReadsOneValueAsTheFileWould) {
    struct Case {
        const char* name;
        const char* value;
        bool taken;
        const char* after;  // Value(name) afterwards
    };
    const Case cases[] = {
        {"music", "60", true, "60"},
        {"MUSIC", "0", true, "0"},
        {"music", "101", false, "80"},
        {"music", "", false, "80"},
        {"captions", "false", true, "false"},
        {"captions", "Off", true, "false"},
        {"captions", "maybe", false, "true"},
        {"scaling", "integer", true, "integer"},
        {"scaling", "stretch", false, "fit"},
        {"filtering", "sharp", true, "sharp"},
        {"largepointer", "true", true, "true"},
        {"language", "pt_BR", true, "pt_BR"},
        {"language", "system", true, ""},  // the system's language: not written
        {"language", "../fr", false, ""},
        {"language", "fr fr", false, ""},
        {"volume", "60", false, ""},  // no such setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        GameSettings s;
        EXPECT_EQ(s.Change(c.name, c.value), c.taken);
        EXPECT_EQ(s.Value(c.name), c.after);
        if (!c.taken) {
            EXPECT_EQ(s, GameSettings{}) << "a refused value changes nothing";
        }
    }
}

// The settings screen's port: a change is in the file at once, and with the parent lock on the
// screen opens only after the parent gesture, for as long as the desktop keys do.
TEST(FamilyControlsTest, ChangesAreKeptAtOnceAndTheLockOpensOnlyAfterTheGesture) {
    const fs::path dir = fs::temp_directory_path() / "zg_family_controls_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::HeadlessServices services(5000);
    services.InstallServices(dir);
    UserPaths paths{dir, dir, dir, true};
    GameSettings locked;
    locked.parentLock = true;
    ASSERT_TRUE(locked.Save(paths.SettingsFile()));

    FamilyControls family;
    family.Start(paths, nullptr, nullptr, false);
    EXPECT_EQ(FamilySettings(), &family);
    EXPECT_FALSE(family.SettingsOpen());

    WindowEvent gesture{WindowEvent::Kind::KeyPress};
    gesture.shortcut = Shortcut::ParentGesture;
    EXPECT_FALSE(family.Filter(gesture));
    EXPECT_EQ(gesture.key, 27) << "the gesture asks whether to stop playing";
    EXPECT_TRUE(family.SettingsOpen());
    services.clock.Advance(ParentLock::kUnlockedMs);
    EXPECT_FALSE(family.SettingsOpen()) << "shut again";

    EXPECT_TRUE(family.ChangeSetting("captions", "false"));
    EXPECT_TRUE(family.ChangeSetting("speech", "40"));
    EXPECT_FALSE(family.ChangeSetting("speech", "loud"));
    const GameSettings kept = GameSettings::Load(paths.SettingsFile());
    EXPECT_FALSE(kept.captions);
    EXPECT_EQ(kept.speechVolume, 40);
    EXPECT_EQ(family.SettingValue("speech"), "40");

    EXPECT_TRUE(family.ChangeSetting("parentlock", "false"));
    EXPECT_TRUE(family.SettingsOpen()) << "no lock, no gesture needed";

    family.Stop();
    EXPECT_EQ(FamilySettings(), nullptr);
    services.UninstallServices();
    fs::remove_all(dir);
}

// A change the disk cannot keep (full, read-only) still works, and the screen says it is not kept.
TEST(FamilyControlsTest, AChangeThatCannotBeKeptIsSaidOnTheScreen) {
    const fs::path dir = fs::temp_directory_path() / "zg_family_controls_unkept_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::HeadlessServices services(5000);
    services.InstallServices(dir);
    UserPaths paths{dir, dir, dir, true};
    FamilyControls family;
    family.Start(paths, nullptr, nullptr, false);
    EXPECT_EQ(family.NoteShown(), "");
    {
        test::FailingCalls full({test::Call::Write, 1, ENOSPC});
        EXPECT_TRUE(family.ChangeSetting("speech", "60"));
    }
    EXPECT_EQ(family.SettingValue("speech"), "60") << "it works for now";
    EXPECT_EQ(family.NoteShown(), "This change cannot be kept");
    EXPECT_NE(GameSettings::Load(paths.SettingsFile()).speechVolume, 60);
    services.clock.Advance(10000);
    EXPECT_EQ(family.NoteShown(), "");
    EXPECT_TRUE(family.ChangeSetting("speech", "80"));
    EXPECT_EQ(family.NoteShown(), "") << "kept this time";
    EXPECT_EQ(GameSettings::Load(paths.SettingsFile()).speechVolume, 80);
    family.Stop();
    services.UninstallServices();
    fs::remove_all(dir);
}

TEST(ParentLockTest, WithTheLockOnOnlyTheGestureLeavesAndItOpensTheKeysForAWhile) {
    using A = ParentLock::Action;
    WindowEvent escape{WindowEvent::Kind::KeyPress};
    escape.key = 27;
    WindowEvent close{WindowEvent::Kind::Close};
    WindowEvent logout{WindowEvent::Kind::Close};
    logout.fromSession = true;
    auto shortcut = [](Shortcut s) {
        WindowEvent e{WindowEvent::Kind::KeyPress};
        e.shortcut = s;
        return e;
    };
    WindowEvent letter{WindowEvent::Kind::KeyPress};
    letter.key = 'a';

    ParentLock lock;
    EXPECT_EQ(lock.Decide(escape, true, 1000), A::Refuse);
    EXPECT_EQ(lock.Decide(close, true, 1000), A::Refuse);
    EXPECT_EQ(lock.Decide(shortcut(Shortcut::ToggleFullScreen), true, 1000), A::Refuse);
    EXPECT_EQ(lock.Decide(logout, true, 1000), A::Pass) << "the session is never kept out";
    EXPECT_EQ(lock.Decide(letter, true, 1000), A::Pass);
    EXPECT_EQ(lock.Decide(shortcut(Shortcut::Mute), true, 1000), A::ToggleMute);
    EXPECT_EQ(lock.Decide(shortcut(Shortcut::Screenshot), true, 1000), A::Screenshot);

    EXPECT_EQ(lock.Decide(shortcut(Shortcut::ParentGesture), true, 2000), A::AskToLeave);
    EXPECT_EQ(lock.Decide(escape, true, 2000 + ParentLock::kUnlockedMs - 1), A::Pass);
    EXPECT_EQ(lock.Decide(shortcut(Shortcut::ToggleFullScreen), true, 2500), A::ToggleFullScreen);
    EXPECT_EQ(lock.Decide(close, true, 2500), A::Pass);
    EXPECT_EQ(lock.Decide(escape, true, 2000 + ParentLock::kUnlockedMs), A::Refuse) << "locked again";
}

TEST(ParentLockTest, WithTheLockOffEveryKeyWorks) {
    using A = ParentLock::Action;
    ParentLock lock;
    WindowEvent escape{WindowEvent::Kind::KeyPress};
    escape.key = 27;
    WindowEvent full{WindowEvent::Kind::KeyPress};
    full.shortcut = Shortcut::ToggleFullScreen;
    WindowEvent gesture{WindowEvent::Kind::KeyPress};
    gesture.shortcut = Shortcut::ParentGesture;
    EXPECT_EQ(lock.Decide(escape, false, 0), A::Pass);
    EXPECT_EQ(lock.Decide(WindowEvent{WindowEvent::Kind::Close}, false, 0), A::Pass);
    EXPECT_EQ(lock.Decide(full, false, 0), A::ToggleFullScreen);
    EXPECT_EQ(lock.Decide(gesture, false, 0), A::AskToLeave);
}

}  // namespace
}  // namespace zg
