// The point system: counters made and changed by messages, what a malformed message does, and
// verify mode, which changes nothing.
#include "puzzle/point_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/testing_object.h"
#include "engine/globals.h"

namespace zg {
namespace {

namespace fs = std::filesystem;
using Counters = std::vector<std::pair<std::string, int>>;

// Keeps what climbs out of the point system.
struct Inbox final : MessageReceiver {
    // Keeps the text alone and leaves the validity flag as it came, so an unknown message that
    // ends here does not turn the result of Tell.
    void HandleMessage(const std::string& message, GameObject*, bool, bool&) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// Runs one point system against a real event log in a folder of this process, so that test
// processes running side by side do not read each other's warnings.
class PointSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGlobals();
        m_folder = fs::temp_directory_path() / ("zg_points_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_log = std::make_unique<TestingObject>(m_folder);
        // The global holds a plain pointer and m_log keeps ownership, so the pointer must be
        // dropped before the log is.
        Globals().EventLog = m_log.get();
        Fresh();
    }
    void TearDown() override {
        // The order matters: the point system goes while the log and the inbox still exist, the
        // globals are reset before the log they point to is destroyed, and the folder is removed
        // last.
        points.reset();
        ResetGlobals();
        m_log.reset();
        fs::remove_all(m_folder);
    }

    // A new point system under the inbox, with an empty inbox and event log.
    void Fresh() {
        m_log->Initialize("general", "general.txt", nullptr, 10);
        inbox.messages.clear();
        points = std::make_shared<PointSystemObject>();
        points->SetObjectName("score");
        points->SetObjectType("pointsystem");
        points->SetParent(ParentLink(&inbox));
    }

    bool Tell(const std::string& message, bool verifyMode = false) {
        bool isValid = true;
        points->HandleMessage(message, nullptr, verifyMode, isValid);
        return isValid;
    }
    // Copies names and counts in their stored order, so a comparison also checks the order of
    // making and the spelling a counter was first given.
    Counters Items() const {
        Counters out;
        for (const PointItem& item : points->PointItems())
            out.emplace_back(item.m_strPointClassName, item.m_nPoints);
        return out;
    }
    // The warnings written to the event log so far.
    std::vector<std::string> Warnings() const {
        std::ifstream in(m_folder / "general.txt", std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            if (line.find("Warning") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    Inbox inbox;
    std::shared_ptr<PointSystemObject> points;

  private:
    fs::path m_folder;
    std::unique_ptr<TestingObject> m_log;
};

TEST_F(PointSystemTest, MessagesMakeAndChangeCounters) {
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        Counters expected;
        size_t warnings;
    };
    // Sums are held to 16 signed bits: 30000 + 30000 = 60000 stops at 32767, and removing -32768
    // adds 32768, one too many, so that stops at 32767 too. For the pair count, 3 words give 1.5,
    // rounded to 2, so a second pair is looked for and warned about; 5 give 2.5, also rounded to
    // 2, so the odd word passes without a warning; 7 give 3.5, rounded to 4.
    const Case cases[] = {
        {"pairs of one class add up", {"addpoints_stars_5_stars_3"}, {{"stars", 8}}, 0},
        {"removing from no counter makes a negative one", {"removepoints_stars_2"}, {{"stars", -2}}, 0},
        {"a negative amount removed is added", {"removepoints_stars_-3"}, {{"stars", 3}}, 0},
        {"a made class takes points, its name matched ignoring case",
         {"addclass_stars", "AddPoints_STARS_4"},
         {{"stars", 4}},
         0},
        {"a second addclass keeps the counter",
         {"addclass_stars", "addpoints_stars_3", "addclass_Stars"},
         {{"stars", 3}},
         0},
        {"counters keep the order they were made in",
         {"addpoints_moon_1_sun_2", "addclass_comet"},
         {{"moon", 1}, {"sun", 2}, {"comet", 0}},
         0},
        {"empty words are dropped", {"addpoints__moon___2"}, {{"moon", 2}}, 0},
        // round(u / 2) pairs, halves to even, u words after the keyword.
        {"1 word: no pair", {"addpoints_moon"}, {}, 0},
        {"3 words: the second pair lacks its amount", {"addpoints_moon_1_sun"}, {{"moon", 1}}, 1},
        {"5 words: two pairs, the last word left alone",
         {"addpoints_moon_1_sun_2_comet"},
         {{"moon", 1}, {"sun", 2}},
         0},
        {"7 words: the fourth pair lacks its amount",
         {"removepoints_a_1_b_2_c_3_d"},
         {{"a", -1}, {"b", -2}, {"c", -3}},
         1},
        {"an amount that is not a number changes nothing", {"addpoints_moon_lots_sun_2"}, {{"sun", 2}}, 1},
        {"addclass without a name", {"addclass"}, {}, 1},
        {"counters stop at the top of their range", {"addpoints_a_30000_a_30000"}, {{"a", 32767}}, 0},
        {"and at the bottom", {"removepoints_a_30000_a_30000_b_-32768"}, {{"a", -32768}, {"b", 32767}}, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        // Outside verify mode even a malformed message leaves the flag true; the warning is the
        // only sign of it.
        for (const std::string& message : c.messages) EXPECT_TRUE(Tell(message)) << c.what;
        EXPECT_EQ(Items(), c.expected) << c.what;
        EXPECT_EQ(Warnings().size(), c.warnings) << c.what;
        // A recognised keyword is used up by the point system, even when its message is malformed.
        EXPECT_TRUE(inbox.messages.empty()) << c.what;
    }
}

TEST_F(PointSystemTest, VerifyModeChangesNothingAndReportsMalformedMessages) {
    // A counter to start from: if verify mode did apply a message, the 5 would become 10 or 0, or
    // a second counter would appear.
    Tell("addpoints_stars_5");
    struct Case {
        const char* message;
        bool valid;
    };
    for (const Case& c : {Case{"addclass_moon", true}, Case{"addpoints_stars_5_moon_1", true},
                          Case{"removepoints_stars_5", true}, Case{"addpoints_stars_x", false},
                          Case{"removepoints_stars_1_moon", false}, Case{"addclass", false}}) {
        EXPECT_EQ(Tell(c.message, true), c.valid) << c.message;
        EXPECT_EQ(Items(), Counters({{"stars", 5}})) << c.message;
    }
    // One for each of the three invalid messages; the log is not restarted between these cases, so
    // this is the total.
    EXPECT_EQ(Warnings().size(), 3u);
    EXPECT_TRUE(inbox.messages.empty());
}

TEST_F(PointSystemTest, OtherMessagesGoToTheCommonHandling) {
    // The keywords count only as the whole first word; unknown messages climb to the parent.
    Tell("addpointsnow_stars_5");
    Tell("give_addpoints_stars_5");
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(inbox.messages, (std::vector<std::string>{"addpointsnow_stars_5", "give_addpoints_stars_5"}));
}

}  // namespace
}  // namespace zg
