// The puzzle board tests' fixture: headless services rooted at the board fixture game folder
// (piece data files, small puzzle files), a board whose parent records every message, and a
// writer of puzzle-file text for scenes built in a test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/fatal.h"
#include "platform/random.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_services.h"
#include "render/textures.h"
#include "support/headless_services.h"

namespace zg::test {

inline std::string BoardFixtureRoot() {
    return std::string(ZG_FIXTURES) + "/puzzle/board";
}

// Records every message it receives (the screen around the board).
class ParentRecorder final : public MessageReceiver {
  public:
    void HandleMessage(const std::string& message, GameObject*, bool, bool&) override {
        messages.push_back(message);
    }
    bool Got(const std::string& message) const {
        for (const auto& m : messages) {
            if (m == message) return true;
        }
        return false;
    }
    std::vector<std::string> messages;
};

// One piece record of a scene: keyword, grid cell and velocity.
struct PiecePlacement {
    std::string keyword;
    int column = 0;
    int row = 0;
    int vx = 0;
    int vy = 0;
};

// Puzzle-file text in the board's format.
inline std::string PuzzleText(int rows, int columns, const std::vector<PiecePlacement>& pieces) {
    std::string text =
        "scene\nfree\n" + std::to_string(rows) + "\n" + std::to_string(columns) + "\nfree\nfree\n";
    text += "objects\n";
    for (const PiecePlacement& p : pieces) {
        text += "begin\n" + p.keyword + "\n" + std::to_string(p.vx) + "\n" + std::to_string(p.vy) +
                "\n0\n0\n15\nTrue\n0\n0\n" + std::to_string(p.column) + "\n" + std::to_string(p.row) +
                "\n0\nstate\nTrue\nr\nr\nr\nr\nr\nendlayers\n\n\n";
    }
    return text + "endobjectdefinitions\n";
}

// A board with its protected parts open to the tests.
class TestBoard final : public PuzzleObject {
  public:
    using PuzzleObject::BuildCellRegions;
    using PuzzleObject::m_bDragging;
    using PuzzleObject::m_bPreRun;
    using PuzzleObject::m_bRunning;
    using PuzzleObject::m_nMatterCount;
    using PuzzleObject::m_nTickCount;
    using PuzzleObject::m_ptrPaths;

    // Loads the board through the data file `dataFile` in "\Info\Boards\".
    void Load(const std::string& type, const std::string& name, const std::string& dataFile,
              const std::string& preferences, ParentLink parent) {
        int16_t width = 0;
        int16_t height = 0;
        LoadObject(type, name, Globals().AppPath + "\\Info\\Boards\\" + dataFile, 1, std::move(parent), width,
                   height, "nothing", preferences, 0);
    }
    // Adds the pieces of a puzzle text, as the file reader would.
    void Read(const std::string& text) {
        TextReader reader(text);
        ReadPuzzle(reader, "scene");
        if (!IsHidden()) BuildCellRegions();
    }
    std::shared_ptr<GameObject> Piece(const std::string& name) const {
        for (const auto& p : Pieces()) {
            if (p->ObjectName() == name) return p;
        }
        return nullptr;
    }
    PuzzlePieceMemento& Record(const std::string& name) const { return *Piece(name)->PuzzlePieceInfo(); }
    // Counts the comets as "startpuzzle" does, without starting a timer.
    void PrepareRun() {
        ClearRunLists();
        m_nTickCount = 0;
    }
};

class BoardTest : public ::testing::Test, protected HeadlessServices {
  protected:
    void SetUp() override {
        ResetGlobals();
        ResetBoardServices();
        ResetReferencePaths();
        SeedRandom(7);
        Globals().AppPath = BoardFixtureRoot();
        Globals().GameIsActive = true;
        InstallServices(BoardFixtureRoot());
        SetFatalHandler([](const std::string& message) { throw FatalErrorException{message}; });
    }
    void TearDown() override {
        boards.clear();
        ResetGlobals();
        ResetBoardServices();
        ResetReferencePaths();
        SetFatalHandler({});
        UninstallServices();
    }

    // A board of the given kind with the scene's pieces, turned on.
    std::shared_ptr<TestBoard> Scene(const std::string& type, const std::string& preferences, int rows,
                                     int columns, const std::vector<PiecePlacement>& pieces,
                                     const std::string& name = "scene") {
        auto board = std::make_shared<TestBoard>();
        board->Load(type, name, "nopuzzledata.txt", preferences, &parent);
        board->Read(PuzzleText(rows, columns, pieces));
        board->TurnOn();
        boards.push_back(board);
        return board;
    }
    std::shared_ptr<TestBoard> Loaded(const std::string& type, const std::string& name,
                                      const std::string& preferences = "unused") {
        auto board = std::make_shared<TestBoard>();
        board->Load(type, name, "boarddata.txt", preferences, &parent);
        boards.push_back(board);
        return board;
    }
    void Tick(uint32_t ms) {
        clock.Advance(ms);
        timers.RunDue();
    }

    ParentRecorder parent;
    std::vector<std::shared_ptr<TestBoard>> boards;
};

// Boards whose creatures take the particle textures (glow and music notes).
class ParticleBoardTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        LoadParticleTextures();
    }
    void TearDown() override {
        ReleaseParticleTextures();
        BoardTest::TearDown();
    }
};

}  // namespace zg::test
