/*
 * Checks the event log, which writes messages to one text file per named channel. Initialize or
 * RegisterNewEventFile ties a channel to a file and a lowest level, and LogEvent then adds the
 * message with a CR LF line end if its level is high enough. Channel names are matched without
 * regard to case, and a name that was not registered loses the message. Each test logs into a
 * folder of its own and compares the bytes of the file.
 */
#include "diagnostics/testing_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zg {
namespace {

namespace fs = std::filesystem;

class EventLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("zg_eventlog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Read as binary so that line ends and sizes are compared as stored. A file that cannot be
    // opened also gives an empty string.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder;
};

TEST_F(EventLogTest, WritesMessagesAtOrAboveTheThresholdOnly) {
    TestingObject log(folder);
    log.Initialize("general", "general.txt", nullptr, 10);
    // With a threshold of 10, level 9 is dropped while 10 and 11 are written.
    log.LogEvent("quiet", 9, "General");
    log.LogEvent("doctor Warning: Did not Find the object requested by the message x", 10, "General");
    log.LogEvent("loud", 11, "GENERAL");
    EXPECT_EQ(Read("general.txt"),
              "doctor Warning: Did not Find the object requested by the message x\r\nloud\r\n");
}

TEST_F(EventLogTest, InitializeEmptiesTheFileOfTheLastRun) {
    // The stream is a temporary that closes at the end of the statement, so the old text is on
    // disk before Initialize runs.
    std::ofstream(folder / "general.txt") << "old run\r\n";
    TestingObject log(folder);
    log.Initialize("general", "general.txt", nullptr, 10);
    EXPECT_EQ(Read("general.txt"), "");
}

TEST_F(EventLogTest, RegisterNewEventFileWritesItsHeaderLine) {
    TestingObject log(folder);
    // Unlike Initialize, which leaves an empty file, this call puts a first line into it.
    log.RegisterNewEventFile("Sound", "sound.txt", 0);
    log.LogEvent("played", 0, "sound");
    EXPECT_EQ(Read("sound.txt"), "Initializing the Event Log\r\nplayed\r\n");
}

TEST_F(EventLogTest, AFileStopsAtItsLimitWithALineSayingSo) {
    TestingObject log(folder);
    log.Initialize("general", "general.txt", nullptr, 0);
    const std::string line(1022, 'w');  // 1 KiB with its line end
    // Ten lines more than fit, so the limit is passed inside the loop; the message after it shows
    // that the file stays closed to later ones.
    for (size_t i = 0; i < TestingObject::kMaxFileBytes / 1024 + 10; ++i) log.LogEvent(line, 0, "general");
    log.LogEvent("later", 0, "general");
    const std::string text = Read("general.txt");
    const std::string last = "The event log is full: later messages are left out\r\n";
    // Lines of 1024 bytes fill the limit exactly. The notice goes on top of it and appears once,
    // although eleven messages were refused.
    EXPECT_EQ(text.size(), TestingObject::kMaxFileBytes + last.size());
    // The notice directly follows a whole line, so no message was cut in the middle. The 2 is that
    // line's CR LF.
    EXPECT_EQ(text.substr(text.size() - last.size() - line.size() - 2), line + "\r\n" + last);
    // A new start empties it and writes again.
    log.Initialize("general", "general.txt", nullptr, 0);
    log.LogEvent("again", 0, "general");
    EXPECT_EQ(Read("general.txt"), "again\r\n");
}

TEST_F(EventLogTest, UnregisteredChannelDropsTheMessage) {
    TestingObject log(folder);
    // Logged before any channel exists, and again below under an unknown name once one does:
    // neither message may end up in the general file.
    log.LogEvent("nowhere", 100, "missing");
    log.Initialize("general", "general.txt", nullptr, 10);
    log.LogEvent("nowhere", 100, "other");
    EXPECT_EQ(Read("general.txt"), "");
    EXPECT_TRUE(log.FileOutputOn());
    EXPECT_FALSE(log.WindowOutputOn());
}

}  // namespace
}  // namespace zg
