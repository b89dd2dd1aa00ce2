// The family's settings file and the parent lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/parent_lock.h"
#include "app/settings.h"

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
