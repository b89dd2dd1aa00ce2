// Bad content: one malformed line in an object's, a table's or a puzzle's file gives one report
// naming the file and the line, and the rest of the file is still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/object_registration.h"
#include "app/registries.h"
#include "app/tables.h"
#include "engine/game_object.h"
#include "engine/object_types.h"
#include "fuzz/fuzz_support.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"
#include "sound/audio_system.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

class QuietParent final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

// Replaces line `line` (from 1) of a file, keeping its CRLF or LF line ends.
void ReplaceLine(const fs::path& file, int line, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> lines;
    std::string current;
    std::istringstream s(all.str());
    while (std::getline(s, current)) lines.push_back(current);
    ASSERT_LE(line, static_cast<int>(lines.size())) << file;
    std::string& target = lines[line - 1];
    const bool crlf = !target.empty() && target.back() == '\r';
    target = text + (crlf ? "\r" : "");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\n";
}

// What a case loads after the line is broken, and how it shows that loading went on.
enum class Load { Walker, Tables, Board };

struct BadLine {
    const char* fixture;  // below tests/fixtures
    const char* file;     // below the fixture
    int line;
    const char* text;
    Load load;
    const char* expected;  // a part of the one report, after "file:line: "
    size_t pieces = 0;     // Board: the pieces read (a record with a bad keyword is left out)
};

const BadLine kBadLines[] = {
    {"engine", "Info/Walker/walkerheader.txt", 5, "ten", Load::Walker, "\"ten\" is not a number"},
    {"engine", "Info/Walker/walkeranim.txt", 4, "fast", Load::Walker, "\"fast\" is not a number"},
    {"engine", "Info/Walker/walkeranim.txt", 7, "f1 f9", Load::Walker, "unknown frame \"f9\""},
    {"engine", "Info/Walker/walkeranim.txt", 7, "f8 f1 f9", Load::Walker, "unknown frames \"f8\", \"f9\""},
    {"engine", "Info/Walker/walkerframes.txt", 5, "1O", Load::Walker, "\"1O\" is not a number"},
    {"engine", "Info/Walker/f2region.txt", 3, "x", Load::Walker, "\"x\" is not a number"},
    {"engine", "Info/Walker/walkerstates.txt", 7, "default", Load::Walker, "duplicate state \"default\""},
    {"app", "Info/questions.txt", 1, "puzzle1 planet", Load::Tables, "needs 4 words, has 2"},
    {"app", "Info/globalpictures.txt", 2, "", Load::Tables, "picture"},
    {"puzzle/board", "Info/Boards/falling.txt", 11, "ten", Load::Board, "\"ten\"", 1},
    {"puzzle/board", "Info/Boards/falling.txt", 9, "Comett", Load::Board, "Comett"},
};

class BadContentTest : public ::testing::TestWithParam<BadLine> {};

// Loads what a case loads; returns the reports and whether the rest of the file was read.
std::vector<std::string> LoadCase(const BadLine& bad, const fs::path& root, bool& wentOn) {
    fuzz::Headless services(root);
    services.Install();
    std::vector<std::string> reports;
    SetDataErrorSink([&](const std::string& report) { reports.push_back(report); });
    RegisterGameObjectTypes();
    ResetBoardServices();
    AudioSystem::Init({.silent = true});
    QuietParent parent;
    switch (bad.load) {
        case Load::Walker: {
            auto walker =
                LoadGameObjectFromFile(Globals().AppPath + "\\Info\\Walker\\walkerheader.txt", 0, nullptr);
            // The last state and frame of the files are there: reading did not stop at the line.
            wentOn =
                walker != nullptr && walker->ObjStates().Contains("talk") && walker->Frames().Contains("p1");
            if (walker) walker->Release(true);
            break;
        }
        case Load::Tables:
            LoadAllTables();
            LoadGlobalPictures();
            wentOn = Tables().QuestionEntries.size() >= 2 && Tables().TransitionPuzzles.size() == 3 &&
                     FindGlobalPicture("nebula") != nullptr;
            ResetTables();
            ReleaseGlobalRegistries();
            break;
        case Load::Board: {
            auto board = CreateGameObject("puzzle");
            int16_t width = 0, height = 0;
            board->LoadObject("puzzle", "falling", Globals().AppPath + "\\Info\\Boards\\boarddata.txt", 1,
                              &parent, width, height, "nothing", "unused", 0);
            // The record after the bad line is read: its end test finds the list's end.
            wentOn = dynamic_cast<PuzzleObject&>(*board).Pieces().size() == bad.pieces;
            board->Release(true);
            break;
        }
    }
    AudioSystem::Shutdown();
    ResetObjectTypes();
    services.Uninstall();
    return reports;
}

TEST_P(BadContentTest, OneReportNamesTheFileAndLineAndLoadingGoesOn) {
    const BadLine& bad = GetParam();
    fuzz::GameFolder folder(bad.fixture);
    bool wentOn = false;
    // Some fixtures hold bad lines of their own for other tests: only what the line adds counts.
    const std::vector<std::string> before = LoadCase(bad, folder.Root(), wentOn);
    ReplaceLine(folder.Root() / bad.file, bad.line, bad.text);
    std::vector<std::string> reports;
    for (const std::string& report : LoadCase(bad, folder.Root(), wentOn)) {
        if (std::find(before.begin(), before.end(), report) == before.end()) reports.push_back(report);
    }

    const std::string where = fs::path(bad.file).filename().string() + ":" + std::to_string(bad.line) + ": ";
    ASSERT_EQ(reports.size(), 1u) << bad.file << ":" << bad.line << ": " << ::testing::PrintToString(reports);
    EXPECT_NE(reports[0].find(where), std::string::npos) << reports[0] << " does not name " << where;
    EXPECT_NE(reports[0].find(bad.expected), std::string::npos) << reports[0];
    EXPECT_TRUE(wentOn);
}

INSTANTIATE_TEST_SUITE_P(Lines, BadContentTest, ::testing::ValuesIn(kBadLines));

}  // namespace
}  // namespace zg
