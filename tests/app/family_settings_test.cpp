// The family's settings file and the parent lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/family_controls.h"
#include "app/parent_lock.h"
#include "app/settings.h"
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
        "parentlock on extra\n"  // too many words
        "futuresetting 7\n");
    GameSettings expected;
    expected.speechVolume = 40;
    expected.captions = false;
    expected.smoothFiltering = false;
    EXPECT_EQ(s, expected);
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
