/*
 * Checks that pointer actions can be recorded into a session file and played back on the right
 * ticks. Recording turns strings such as mousemove_10_20 into short records between B and E;
 * playback reads such records and hands the strings to a callback. The number in a record is the
 * count of ticks since the action before it. The fixture drives all this with a virtual clock and
 * a timer queue, placed in the global services before the tester is initialised.
 */
#include "diagnostics/intelli_tester.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

class IntelliTesterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("zg_tester_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an earlier, interrupted run may have left, since existing session files
        // change the name a recording gets.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Services().clock = &clock;
        Services().timers = &timers;
        Services().dialogs = &dialogs;
        tester.Initialize(
            100,
            [this](const std::string& m) {
                // Each action is kept with the tick it was played on, so a test can check the
                // timing as well as the text.
                played.push_back({tick, m});
            },
            0, folder);
    }
    void TearDown() override {
        // The tester is stopped while the services still point to this fixture's clock and timers.
        // The reset after it leaves no pointer to members that are about to be destroyed.
        tester.StopTesting();
        Services() = Platform{};
        fs::remove_all(folder);
    }
    // One 100 ms tick of the virtual clock.
    void Tick() {
        // Raised before the timers run, so an action played during the first tick is noted with 1.
        ++tick;
        clock.Advance(100);
        timers.RunDue();
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
    VirtualClock clock;
    // Built on the clock, so it must be declared after it.
    TimerQueue timers{clock};
    RecordingDialogs dialogs;
    IntelliTesterObj tester;
    int tick = 0;
    std::vector<std::pair<int, std::string>> played;
};

TEST_F(IntelliTesterTest, RecordsIntoTheFirstFreeSessionFile) {
    std::ofstream(folder / "session1.txt") << "x";
    std::ofstream(folder / "session2.txt") << "x";
    ASSERT_TRUE(tester.RunTester());
    EXPECT_EQ(tester.RecordingFile(), folder / "session3.txt");
    Tick();
    Tick();
    // Two ticks have passed, so this record gets 2. The click in the same tick gets 0 and the one
    // a tick later gets 1.
    tester.RecordUserAction("mousemove_10_20");
    tester.RecordUserAction("mouseclick_10_20");  // same tick: counter 0
    tester.RecordUserAction("exitgame_1_2");      // not a pointer action
    Tick();
    // Upper case letters and a negative coordinate are accepted; the record is written with the
    // same mc as for a lower case click.
    tester.RecordUserAction("MouseClick_-5_600");
    tester.StopTesting();
    EXPECT_EQ(Read(folder / "session3.txt"),
              "B\r\nmm\r\nmm\r\n2\r\n10\r\n20\r\nE\r\n"
              "B\r\nmc\r\nmc\r\n0\r\n10\r\n20\r\nE\r\n"
              "B\r\nmc\r\nmc\r\n1\r\n-5\r\n600\r\nE\r\n");
}

TEST_F(IntelliTesterTest, PlaysActionsOnTheirTicksAndFinishes) {
    // The waits add up: 2, then 0 more, then 1 more, so the actions fall on the ticks 2, 2 and 3.
    // The record whose count is no number adds no delay.
    std::ofstream(folder / "play.txt") << "B\nmm\nmm\n2\n10\n20\nE\n"
                                          "B\nMC\nMC\n0\n11\n21\nE\n"
                                          "B\nmm\nmm\nnot-a-number\n1\n1\nE\n"
                                          "B\nmc\nmc\n1\n12\n22\nE\n";
    bool finished = false;
    tester.onFinished = [&] { finished = true; };
    ASSERT_TRUE(tester.Play("play.txt"));
    EXPECT_EQ(tester.Actions().size(), 3u);  // the broken record is skipped
    for (int i = 0; i < 5; ++i) Tick();
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "mousemove_10_20"}, {2, "mouseclick_11_21"}, {3, "mouseclick_12_22"}};
    EXPECT_EQ(played, expected);
    EXPECT_TRUE(finished);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "IntelliTester has finished playing");
    EXPECT_EQ(tester.GetMode(), IntelliTesterObj::Mode::Idle);
}

TEST_F(IntelliTesterTest, ALoopingPlaybackNeverEnds) {
    // The record has the same form as in the other recordings; only the file name marks this one
    // as looping.
    std::ofstream(folder / "myloop.txt") << "B\nmc\nmc\n1\n1\n2\nE\n";
    ASSERT_TRUE(tester.Play("myloop.txt"));
    for (int i = 0; i < 20; ++i) Tick();
    // The bound leaves room for a tick spent on each restart: 20 ticks would then still give about
    // 10 actions.
    EXPECT_GE(played.size(), 9u);
    EXPECT_EQ(tester.GetMode(), IntelliTesterObj::Mode::Playing);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(IntelliTesterTest, TicksOnlyWhileTheGameIsActive) {
    std::ofstream(folder / "p.txt") << "B\nmc\nmc\n1\n1\n2\nE\n";
    bool active = false;
    // The hook is static and refers to a local variable, so it is cleared at the end of the test.
    IntelliTesterObj::isGameActive = [&] { return active; };
    ASSERT_TRUE(tester.Play("p.txt"));
    Tick();
    Tick();
    EXPECT_TRUE(played.empty());
    active = true;
    Tick();
    // Ticks in an inactive game do not count: the action with a wait of 1 comes on the first
    // active tick, the third in all.
    EXPECT_EQ(played.size(), 1u);
    IntelliTesterObj::isGameActive = nullptr;
}

TEST_F(IntelliTesterTest, RefusesAMissingRecording) {
    EXPECT_FALSE(tester.Play("none.txt"));
}

}  // namespace
}  // namespace zg
