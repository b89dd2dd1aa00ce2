// The settings screen for grown-ups, played headless from recordings: reached through the door
// on the intro, a press on a choice changes the setting in the settings file at once, and with
// the parent lock on the door stays shut and says why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/game_walk.h"
#include "app/settings.h"

namespace zg {
namespace {

using Action = test::RecordedAction;

// Where things stand (tools/make-settings-screen): the door on the intro, the choices' cells.
constexpr int kDoorX = 692, kDoorY = 544;
constexpr int kCellsLeft = 320, kRowTop = 96, kRowStep = 44;
int CellX(int cell, int cells) {
    const int w = 450 / cells;
    return kCellsLeft + cell * w + w / 2;
}
int RowY(int row) {
    return kRowTop + row * kRowStep + 22;
}

class SettingsScreenTest : public test::GameWalk {
  protected:
    void WriteSettings(const std::string& text) {
        std::ofstream out(game / "settings.txt", std::ios::binary);
        out << text;
    }
    GameSettings Settings() const { return GameSettings::Parse(Read("settings.txt")); }
    // The settings screen: the loudest step of the sounds' row, lit yellow at full volume.
    bool OnSettingsScreen() const {
        const uint32_t p = At(705, 160);
        return (p >> 16) > 0xF0 && ((p >> 8) & 0xFF) > 0xC8 && ((p >> 8) & 0xFF) < 0xE8 && (p & 0xFF) < 0x60;
    }
    // The cream note of the locked door.
    bool LockedNoteShown() const {
        const uint32_t p = At(420, 330);
        return (p >> 16) > 0xF0 && ((p >> 8) & 0xFF) > 0xF0 && (p & 0xFF) > 0xD0 && (p & 0xFF) < 0xF0;
    }
};

TEST_F(SettingsScreenTest, PressesOnTheScreenChangeTheSettingsFileAtOnce) {
    WriteSettings("music 80\ncaptions true\nlargepointer false\nscaling fit\n");
    const std::vector<Action> walk = {
        {"mm", 5, kDoorX, kDoorY},
        {"mc", 1, kDoorX, kDoorY},  // the door on the intro
        {"mm", 10, CellX(3, 6), RowY(0)},
        {"mc", 1, CellX(3, 6), RowY(0)},  // music: the third step
        {"mm", 2, CellX(1, 2), RowY(3)},
        {"mc", 1, CellX(1, 2), RowY(3)},  // captions: off
        {"mm", 2, CellX(1, 2), RowY(4)},
        {"mc", 1, CellX(1, 2), RowY(4)},  // scaling: whole steps
        {"mm", 2, CellX(0, 2), RowY(7)},
        {"mc", 1, CellX(0, 2), RowY(7)},  // big pointer: on
        {"mm", 5, 400, 300},
    };
    EXPECT_EQ(Play(walk), 0) << output;
    EXPECT_TRUE(OnSettingsScreen());
    const GameSettings s = Settings();
    EXPECT_EQ(s.musicVolume, 60);
    EXPECT_FALSE(s.captions);
    EXPECT_TRUE(s.integerScaling);
    EXPECT_TRUE(s.largePointer);
    EXPECT_EQ(s.effectsVolume, 100) << "what was not pressed keeps its value";
}

TEST_F(SettingsScreenTest, BackLeadsToTheIntro) {
    const std::vector<Action> walk = {
        {"mm", 5, kDoorX, kDoorY}, {"mc", 1, kDoorX, kDoorY}, {"mm", 10, 104, 550},
        {"mc", 1, 104, 550},       {"mm", 10, 400, 300},
    };
    EXPECT_EQ(Play(walk), 0) << output;
    EXPECT_FALSE(OnSettingsScreen());
    EXPECT_TRUE(PlayButtonShown());
}

TEST_F(SettingsScreenTest, TheParentLockKeepsTheDoorShutAndSaysWhy) {
    WriteSettings("parentlock true\ncaptions true\n");
    const std::vector<Action> walk = {
        {"mm", 5, kDoorX, kDoorY},
        {"mc", 1, kDoorX, kDoorY},
        {"mm", 10, 400, 200},
        // Where the captions' "Off" would be, had the screen opened.
        {"mc", 1, CellX(1, 2), RowY(3)},
        {"mm", 5, 400, 200},
    };
    EXPECT_EQ(Play(walk), 0) << output;
    EXPECT_FALSE(OnSettingsScreen());
    EXPECT_TRUE(PlayButtonShown());
    EXPECT_TRUE(LockedNoteShown());
    EXPECT_TRUE(Settings().parentLock);
    EXPECT_TRUE(Settings().captions);
}

}  // namespace
}  // namespace zg
