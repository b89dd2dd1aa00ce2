// The way from the first galaxy into the second, played end to end as a child plays it: the game
// itself, headless, on a copy of the content pack, starts from the saved game of a child who has
// finished every puzzle of the first galaxy but its last; the child enters the last puzzle (the
// transition puzzle) from the hall, plays its solution file with the pointer, takes the reward
// card, goes back to the hall, where the hall's key now shows, and clicks the key, which opens the
// door to the second galaxy and goes through it. The saved game then holds the finished puzzles
// and the open galaxy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/campaign_walk.h"

namespace zg {
namespace {

namespace fs = std::filesystem;
using Action = test::RecordedAction;

// A saved game as lines, with the state of one object (the line after its name) read and set.
struct SavedGame {
    std::vector<std::string> lines;

    static SavedGame Read(const fs::path& file) {
        SavedGame saved;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            saved.lines.push_back(line);
        }
        return saved;
    }
    void Write(const fs::path& file) const {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    // The states of every object record of that name ("begin", name, state, ...), in file order.
    std::vector<std::string> States(const std::string& name) const {
        std::vector<std::string> states;
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            if (lines[i - 1] == "begin" && lines[i] == name) states.push_back(lines[i + 1]);
        }
        return states;
    }
    void SetState(const std::string& name, const std::string& state) {
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            if (lines[i - 1] == "begin" && lines[i] == name) lines[i + 1] = state;
        }
    }
};

class CampaignReplayTest : public test::CampaignWalk {
  protected:
    std::string FirstTransitionPuzzle() const {
        std::ifstream in(game / "Info" / "transitionpuzzles.txt");
        std::string name;
        in >> name;
        return name;
    }
};

TEST_F(CampaignReplayTest, TheTransitionPuzzleOpensTheSecondGalaxyThroughTheHallsKey) {
    const std::string transition = FirstTransitionPuzzle();
    ASSERT_EQ(transition, "puzzle12") << "the first galaxy ends with its twelfth puzzle";

    // The saved game of the child: a first visit to the hall writes one; every button of the
    // first galaxy but the last then holds "finished", and the last is open.
    ASSERT_EQ(Play({{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}}), 0) << output;
    SavedGame saved = SavedGame::Read(game / "userdata.txt");
    ASSERT_EQ(saved.States("puzzle2"), std::vector<std::string>{"locked"});
    for (int n = 1; n < 12; ++n) saved.SetState("puzzle" + std::to_string(n), "finished");
    saved.SetState(transition, "default");
    saved.Write(game / "userdata.txt");

    std::vector<Action> walk = {{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}};
    Click(walk, Centre("galaxyhall", transition), 20);
    for (const Action& a : Solution(transition)) walk.push_back(a);
    // The win finished the puzzle; the child takes the bonus card on the goal's cell too.
    Click(walk, {358, 262}, 60);
    Click(walk, {90, 60}, 60);  // Back to the hall, where the key shows
    Click(walk, Centre("galaxyhall", "keybutton1"), 40);
    ASSERT_EQ(Play(walk), 0) << output;

    // The second galaxy's hall: its first puzzle open (its blue), its second still locked (grey),
    // seen low on the left of each planet, clear of the number and the lock.
    const auto first = Centre("galaxyhall2", "puzzle13"), second = Centre("galaxyhall2", "puzzle14");
    const uint32_t open = At(first.first - 20, first.second + 20);
    const uint32_t locked = At(second.first - 20, second.second + 20);
    EXPECT_GT(open & 0xFF, 0xE0u) << std::hex << open;
    EXPECT_LT((open >> 16) & 0xFF, 0x80u) << std::hex << open;
    EXPECT_LT(locked & 0xFF, 0xA0u) << std::hex << locked;
    EXPECT_LT((locked >> 8) & 0xFF, 0x80u) << std::hex << locked;

    const SavedGame after = SavedGame::Read(game / "userdata.txt");
    EXPECT_EQ(after.States(transition), std::vector<std::string>{"finished"});
    EXPECT_EQ(after.States("puzzle11"), std::vector<std::string>{"finished"});
    EXPECT_EQ(after.States("galaxyhall2"), (std::vector<std::string>{"default", "default"}))
        << "the door in the first hall is open (and the second hall itself is saved)";
    EXPECT_EQ(after.States("puzzle13"), std::vector<std::string>{"default"});
    EXPECT_EQ(after.States("puzzle14"), std::vector<std::string>{"locked"});
}

}  // namespace
}  // namespace zg
