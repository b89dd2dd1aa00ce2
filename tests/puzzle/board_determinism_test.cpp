// Determinism: fixed scenes of several comets and pieces stepped through whole runs; a hash of
// every piece's position and velocity after every tick must not change. A change in this hash
// means the simulation changed: check it on purpose before updating the constant.
#include <cstdint>

#include "board_fixture.h"

namespace zg::test {
namespace {

class Fnv1a {
  public:
    void Add(const std::string& text) {
        for (unsigned char c : text) Byte(c);
    }
    void Add(int64_t value) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(value >> (8 * i)));
    }
    uint64_t Value() const { return m_hash; }

  private:
    void Byte(unsigned char c) {
        m_hash ^= c;
        m_hash *= 1099511628211ull;
    }
    uint64_t m_hash = 1469598103934665603ull;
};

const std::vector<PiecePlacement> kScene = {
    {"matter1", 0, 0, 0, 10},
    {"matter1", 3, 0, 10, 0},
    {"matter1", 6, 4, -10, 0},
    {"matter1", 2, 1, 0, -10},
    {"planet", 0, 3},
    {"planet", 5, 0},
    {"star", 3, 3},
    {"star", 1, 4},
    {"wormhole", 6, 1},
    {"ObstacleBounce", 2, 4},
    {"ObstacleBasic", 4, 4},
    {"questionobject", 1, 2},
    {"Gravitas", 4, 2},
    {"Stapey", 5, 3},
    {"goal", 6, 0},
};

class BoardDeterminismTest : public BoardTest {
  protected:
    // Builds the scene on a board of the given kind (a hidden one runs ahead as it is turned
    // on), starts a run and steps it until it ends or 700 ticks have passed.
    uint64_t RunScene(const std::string& type, const std::string& preferences) {
        Fnv1a hash;
        BoardServices().AfterTick = [&hash](PuzzleObject& b) {
            hash.Add(b.TickCount());
            hash.Add(b.LastHitName());
            for (const auto& piece : b.Pieces()) {
                const auto& record = *piece->PuzzlePieceInfo();
                hash.Add(piece->ObjectName());
                hash.Add(piece->xpos() * 65536L + piece->ypos());
                hash.Add(record.m_nVelocityX * 65536L + record.m_nVelocityY);
            }
        };
        BoardServices().ParentMessage = [&hash](PuzzleObject&, const std::string& message) {
            hash.Add(message);
        };
        auto board = Scene(type, preferences, 5, 7, kScene);
        // The creatures' shapes come from their own code in play; here they are fixed.
        board->Record("Gravitas0").m_ptrShape.LoadCircle(0, 0, 30, "ring");
        board->Record("Gravitas0").UpdatePosition(board->GridToX(4), board->GridToY(2));
        board->Record("Stapey0").m_ptrShape.LoadCircle(0, 0, 20, "ring");
        board->Record("Stapey0").UpdatePosition(board->GridToX(5), board->GridToY(3));
        board->Piece("ObstacleBounce0")->ProcessState("default");
        bool isValid = true;
        board->HandleMessage("startpuzzle", nullptr, false, isValid);
        for (int i = 0; i < 700 && board->Running(); ++i) Tick(100);
        for (const Timeline& path : board->RecordedPaths()) {
            hash.Add(path.m_strTimelineName);
            for (const Timestep& s : path.m_ptrTimesteps)
                hash.Add(s.m_nTimeStep * 1000000L + s.m_nX * 1000L + s.m_nY);
        }
        ResetBoardServices();
        return hash.Value();
    }
};

TEST_F(BoardDeterminismTest, FixedScenesAlwaysRunTheSameWay) {
    struct Case {
        const char* type;
        const char* preferences;
        uint64_t expected;
    };
    for (const Case& c : {Case{"puzzle", "unused", 0xdb26483f90056554ull},
                          Case{"puzzleclassic", "classic", 0x8c7d11880ec49f4bull},
                          Case{"puzzlehidden", "unused", 0x3cc2742813a40e37ull}}) {
        const uint64_t hash = RunScene(c.type, c.preferences);
        EXPECT_EQ(hash, c.expected) << c.type << std::hex << " gave 0x" << hash;
    }
}

}  // namespace
}  // namespace zg::test
