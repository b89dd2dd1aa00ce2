// A child's way through the campaign on a fresh copy of the content pack: where a hall's planets
// stand, a puzzle's solution file as the recorder writes a child's pointer, the saved game as
// lines, and which screen the last picture shows.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_walk.h"

namespace zg::test {

class CampaignWalk : public GameWalk {
  protected:
    using Action = RecordedAction;

    // The saved game's state of every object record of that name ("begin", name, state), in
    // file order.
    std::vector<std::string> SavedStates(const std::string& name) const {
        std::vector<std::string> lines, states;
        std::ifstream in(game / "userdata.txt");
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            if (lines[i - 1] == "begin" && lines[i] == name) states.push_back(lines[i + 1]);
        }
        return states;
    }
    // The centre of a hall's child (a planet button, the key), from the hall's children file.
    std::pair<int, int> Centre(const std::string& hall, const std::string& child) const {
        std::ifstream in(game / "Info" / "screens" / hall / (hall + "_children.txt"));
        const std::regex place("\\\\" + child + "\\.txt xpos_(\\d+) ypos_(\\d+)", std::regex::icase);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, place)) return {std::stoi(m[1]) + 48, std::stoi(m[2]) + 48};
        }
        ADD_FAILURE() << child << " is not in " << hall;
        return {0, 0};
    }
    // A solution file's pointer actions as the recorder writes them: each click a move and a
    // press a tick apart, a wait added to the next action's delay, a run given fifteen seconds.
    static std::vector<Action> Solution(const std::string& screen) {
        std::vector<Action> actions;
        std::ifstream in(std::filesystem::path(ZG_CONTENT_SOURCE) / "solutions" / (screen + ".actions"));
        int delay = 1;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string word;
            if (!(words >> word)) continue;
            int x = 0, y = 0;
            if (word == "click" && (words >> x >> y)) {
                actions.push_back({"mm", delay, x, y});
                actions.push_back({"mc", 1, x, y});
                delay = 1;
            } else if (word == "move" && (words >> x >> y)) {
                actions.push_back({"mm", delay, x, y});
                delay = 1;
            } else if (word == "wait" && (words >> x)) {
                delay += x;
            } else if (word == "run") {
                actions.push_back({"mm", 150, 400, 560});
                delay = 1;
            } else {
                ADD_FAILURE() << "not a pointer action: " << line;
            }
        }
        EXPECT_FALSE(actions.empty()) << "no solution for " << screen;
        return actions;
    }
    // A click at `at`, then the pointer rests away from everything for `settle` ticks.
    static void Click(std::vector<Action>& walk, std::pair<int, int> at, int settle) {
        walk.push_back({"mm", 1, at.first, at.second});
        walk.push_back({"mc", 1, at.first, at.second});
        walk.push_back({"mm", settle, 300, 300});
    }
    static void Append(std::vector<Action>& walk, const std::vector<Action>& more) {
        walk.insert(walk.end(), more.begin(), more.end());
    }
    // From the intro into the first hall.
    static std::vector<Action> IntoTheHall() {
        return {{"mm", 2, 400, 500}, {"mc", 1, 400, 500}, {"mm", 10, 300, 300}};
    }

    static constexpr std::pair<int, int> kBack{90, 60};
    // The reward card of the first puzzle waits on its goal's cell.
    static constexpr std::pair<int, int> kCard1{405, 400};
};

}  // namespace zg::test
