// The puzzle board's costs on the content pack's pieces:
// - a hidden board's run-ahead: 300 ticks of a 26-piece board, as a share of one 100 ms tick
//   (the run-ahead happens at once when the board is turned on; target: at most 1%);
// - the busiest board's frame (a classic board with 26 pieces, their rings and decorations,
//   the background quad, the background fields and the grid) on the software renderer against
//   the raw SDL_RenderGeometry submission of the same vertices (target: at most 1.25);
// - a drop: a planet put down on another cell of a board of 26 pieces with every creature kind
//   switched on (gravity rings crossing in chords, star rings, wormhole lines, every kind of
//   link and cross link), which moves and re-lays the creatures; as a share of one 35 ms frame
//   (target: at most 5%).
//
// Needs the built content: content/build BUILD BUILD/game (the game folder defaults to the
// "game" folder beside this program; ZG_BENCH_GAME overrides it).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/object_registration.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_picture.h"
#include "puzzle/puzzle_object.h"
#include "render/textures.h"
#include "sound/audio_system.h"

#include "game_folder.h"
#include "median_reporter.h"

namespace {

namespace fs = std::filesystem;
using namespace zg;

// Measures board ticks, drawing and piece drops against fixed time budgets, on layouts that it
// writes itself into a temporary game folder. One shared Bench owns the virtual clock, the
// services and the software device, and the benchmarks load their boards through it. The frame and
// raw geometry benchmarks also share one decorated board, and whichever runs first prepares it and
// records one of its frames as plain SDL triangles. The benchmarks are registered with
// microseconds as their unit, and main divides their medians by the two budgets below, so unit and
// budgets must change together.
constexpr double kTickUs = 100000.0;
constexpr double kFrameUs = 35000.0;
constexpr int kRunAheadTicks = 300;

using zg::bench::GameFolder;

// One piece of a layout. Column and row count from 0, and vx and vy are the launch numbers, zero
// for a piece that starts at rest.
struct Placement {
    const char* keyword;
    int column, row, vx, vy;
};

// 26 pieces on a 10 x 12 board: four slow comets that stay on the board for the whole
// run-ahead, each passing a planet or a star on its way, and the rest of the piece kinds.
const Placement kPieces[] = {
    {"Matter1", 0, 0, 1, 0},        {"Matter1", 0, 3, 1, 0},        {"Matter1", 0, 6, 0, 1},
    {"Matter1", 11, 0, 0, 1},       {"planet", 3, 0, 0, 0},         {"star", 2, 3, 0, 0},
    {"planet", 5, 5, 0, 0},         {"planet", 7, 8, 0, 0},         {"star", 9, 9, 0, 0},
    {"wormhole", 4, 9, 0, 0},       {"wormhole", 8, 2, 0, 0},       {"ObstacleBasic", 10, 9, 0, 0},
    {"ObstacleBasic", 1, 9, 0, 0},  {"ObstacleBounce", 6, 1, 0, 0}, {"goal", 10, 5, 0, 0},
    {"questionobject", 6, 7, 0, 0}, {"specialforce", 3, 7, 0, 0},   {"Gravitas", 8, 6, 0, 0},
    {"Stapey", 2, 8, 0, 0},         {"GlobbyGloba", 9, 3, 0, 0},    {"ZiggyZaggy", 5, 2, 0, 0},
    {"StarryStoppy", 4, 4, 0, 0},   {"Sacky", 7, 4, 0, 0},          {"Tikitaki", 1, 5, 0, 0},
    {"Sagey", 6, 9, 0, 0},          {"Middleway", 9, 7, 0, 0},
};
// The texts that main prints say 26 pieces, so a piece added to or taken from the table has to be
// balanced or the texts changed. The drop table is held to the same count.
static_assert(std::size(kPieces) == 26);

// 26 pieces on a 10 x 12 board for the drop: planets two cells apart, so that their gravity
// rings cross; stars, wormholes and "StarryStoppy" pieces for the other creatures to grow from.
const Placement kDropPieces[] = {
    {"planet", 2, 2, 0, 0},        {"planet", 4, 2, 0, 0},         {"planet", 2, 4, 0, 0},
    {"planet", 4, 4, 0, 0},        {"planet", 7, 6, 0, 0},         {"planet", 9, 6, 0, 0},
    {"planet", 9, 2, 0, 0},        {"star", 6, 1, 0, 0},           {"star", 8, 1, 0, 0},
    {"star", 6, 8, 0, 0},          {"star", 1, 8, 0, 0},           {"wormhole", 10, 3, 0, 0},
    {"wormhole", 10, 8, 0, 0},     {"wormhole", 0, 0, 0, 0},       {"StarryStoppy", 5, 5, 0, 0},
    {"StarryStoppy", 8, 4, 0, 0},  {"StarryStoppy", 3, 7, 0, 0},   {"StarryStoppy", 11, 0, 0, 0},
    {"Matter1", 0, 5, 0, 10},      {"Matter1", 11, 9, 0, 10},      {"goal", 11, 5, 0, 0},
    {"ObstacleBasic", 5, 0, 0, 0}, {"ObstacleBasic", 0, 9, 0, 0},  {"questionobject", 9, 9, 0, 0},
    {"specialforce", 3, 9, 0, 0},  {"ObstacleBounce", 7, 9, 0, 0},
};
static_assert(std::size(kDropPieces) == 26);
constexpr int16_t kGravityMass = 60;
constexpr const char* kCreatureKinds[] = {"Tinkintas",  "Tikitaki",  "Sacky",       "Sagey", "StarryStoppy",
                                          "ZiggyZaggy", "Middleway", "GlobbyGloba", "Stapey"};

// Binary mode keeps the explicit "\r\n" as written on platforms where text mode would turn the
// "\n" into a second line ending.
void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const auto& line : lines) out << line << "\r\n";
}

// Builds a layout in the order the loader reads it: seven head lines, 23 lines a piece, then one
// closing line, so 26 pieces give 7 + 26 * 23 + 1 = 606 lines. The head gives the size as rows,
// then columns: 10 and 12 allow rows 0 to 9 and columns 0 to 11.
std::vector<std::string> PuzzleLines(const char* name, const Placement* pieces, size_t count) {
    std::vector<std::string> lines = {name, "free", "10", "12", "free", "free", "objects"};
    for (size_t i = 0; i < count; ++i) {
        const Placement& p = pieces[i];
        // The position in the record gives each value its meaning, so nothing may be inserted or
        // left out. The first "True", six lines after the keyword, is the movable flag, without
        // which a piece could not be picked up for the drop. The two empty strings after
        // "endlayers" separate this record from the next "begin".
        const std::vector<std::string> record = {"begin",
                                                 p.keyword,
                                                 std::to_string(p.vx),
                                                 std::to_string(p.vy),
                                                 "0",
                                                 "0",
                                                 "15",
                                                 "True",
                                                 "0",
                                                 "0",
                                                 std::to_string(p.column),
                                                 std::to_string(p.row),
                                                 "0",
                                                 "state",
                                                 "True",
                                                 "r",
                                                 "r",
                                                 "r",
                                                 "r",
                                                 "r",
                                                 "endlayers",
                                                 "",
                                                 ""};
        lines.insert(lines.end(), record.begin(), record.end());
    }
    lines.push_back("endobjectdefinitions");
    return lines;
}

// A game folder in a temporary place: the content's global references and one board folder.
fs::path MakeBoardFolder() {
    // The process id keeps two runs at the same time out of each other's folder. A folder left
    // over under the same id is removed first, so the copy below starts from nothing.
    const fs::path root = fs::temp_directory_path() / ("zg_bench_puzzle_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Info" / "Bench");
    fs::copy(GameFolder() / "Info" / "GlobalReferences", root / "Info" / "GlobalReferences",
             fs::copy_options::recursive);
    // The sixth line of a data file names the layout file to load. The two data files differ in
    // that line alone, and Load picks the board by picking the data file.
    WriteLines(root / "Info" / "Bench" / "boarddata.txt",
               {"nothing", "nothing", "nothing", "nothing", "unused", "<CurrentDirectory>\\busy.txt"});
    WriteLines(root / "Info" / "Bench" / "busy.txt", PuzzleLines("busy", kPieces, std::size(kPieces)));
    WriteLines(root / "Info" / "Bench" / "dropdata.txt",
               {"nothing", "nothing", "nothing", "nothing", "unused", "<CurrentDirectory>\\drop.txt"});
    WriteLines(root / "Info" / "Bench" / "drop.txt",
               PuzzleLines("drop", kDropPieces, std::size(kDropPieces)));
    return root;
}

// Re-declares three inherited members as public, so that RunAhead can reset a loaded board and
// step it tick by tick itself.
class BenchBoard final : public PuzzleObject {
  public:
    using PuzzleObject::ClearRunLists;
    using PuzzleObject::m_bPreRun;
    using PuzzleObject::m_nTickCount;
};

// The parent that boards report to. It drops each message and leaves the bool as the caller set
// it, so no screen logic adds to the measured time.
class QuietParent final : public MessageReceiver {
  public:
    void HandleMessage(const std::string&, GameObject*, bool, bool&) override {}
};

// The members are built in the order written and destroyed in reverse, and that order matters: the
// timers hold the clock, the picture cache holds the decoder, and the board must go before the
// parent and the device it works with. The root folder is written while the members are built, so
// its files exist when the constructor body runs.
struct Bench {
    VirtualClock clock{1000};
    TimerQueue timers{clock};
    PathResolver files;
    RecordingDialogs dialogs;
    SdlPictureDecoder decoder;
    PictureCache pictures{decoder};
    std::unique_ptr<SdlDrawDevice> device = SdlDrawDevice::CreateSoftware();
    fs::path root = MakeBoardFolder();
    QuietParent parent;
    std::shared_ptr<BenchBoard> busiest;

    // The raw side: one frame's draws, already expanded to SDL's triangles.
    struct RawBatch {
        // Borrowed from the device or from a texture the board uses, and not destroyed here. The
        // board has to stay loaded for as long as the batches are replayed.
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<RawBatch> raw;
    size_t rawVertices = 0;

    Bench() {
        // A fixed seed gives each run the same random sequence, so that results can be compared
        // between runs.
        SeedRandom(1);
        files.SetRoot(root);
        // The services point at members of this object, and are filled in before the audio, the
        // object types and the particle textures are set up below.
        Platform& p = Services();
        p.clock = &clock;
        p.timers = &timers;
        p.files = &files;
        p.dialogs = &dialogs;
        p.pictures = &pictures;
        p.device = device.get();
        AudioSystem::Init({.silent = true});
        Globals().AppPath = root.string();
        Globals().GameIsActive = true;
        RegisterGameObjectTypes();
        LoadParticleTextures();
    }
    ~Bench() { fs::remove_all(root); }

    // Loads a board from the bench folder and leaves it turned off. The type string selects the
    // kind of board. Width and height are there because LoadObject takes them by reference, and
    // their values are not used afterwards.
    std::shared_ptr<BenchBoard> Load(const std::string& type, const std::string& preferences,
                                     const char* dataFile = "boarddata.txt") {
        auto board = std::make_shared<BenchBoard>();
        int16_t width = 0, height = 0;
        board->LoadObject(type, "busy", Globals().AppPath + "\\Info\\Bench\\" + dataFile, 1,
                          ParentLink(&parent), width, height, "nothing", preferences, 0);
        return board;
    }

    // The drop board, turned on, every planet with a gravity ring and every creature kind on.
    std::shared_ptr<BenchBoard> LoadDropBoard() {
        auto board = Load("puzzle", "unused", "dropdata.txt");
        board->TurnOn();
        // A copy of the list, since AddGravitas gives the board new "Gravitas" pieces while the
        // loop runs, and growing the board's own list could invalidate the iterators.
        const std::vector<std::shared_ptr<GameObject>> pieces = board->Pieces();
        for (const auto& piece : pieces) {
            if (piece->ObjectType() == "planet") board->AddGravitas(*piece, kGravityMass);
        }
        // Comes after the rings, so that the creatures are laid out on a board where the gravity
        // rings already stand.
        for (const char* kind : kCreatureKinds) board->SwitchCreature(kind, true);
        return board;
    }

    // Every decoration switched on: fire rings, and rings of mass on the creatures.
    void Decorate(BenchBoard& board) {
        for (const auto& piece : board.Pieces()) {
            bool isValid = true;
            for (const char* message : {"normalfireOn", "starfireOn", "bluefireOn", "mass_add_10"}) {
                piece->HandleMessage(message, nullptr, false, isValid);
            }
        }
    }

    // Moves the virtual clock by exactly one frame period and then draws, so the animation
    // advances 35 ms a frame however long the drawing really takes.
    void Frame(BenchBoard& board) {
        clock.Advance(35);
        device->Clear(0xFF000000u);
        device->BeginScene();
        board.RefreshDirectX(nullptr, 0, 0, 1);
        device->EndScene();
    }

    // Splits a 0xAARRGGBB value into SDL's separate bytes, where each cast keeps the low eight
    // bits. For example, 0x80FF4020 gives red 255, green 64, blue 32 and alpha 128.
    static SDL_Color Colour(uint32_t argb) {
        return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                         static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
    }

    // One frame drawn on a recording device, each call expanded as the SDL device expands it.
    void RecordRawFrame(BenchBoard& board) {
        RecordingDevice recorder;
        Services().device = &recorder;
        clock.Advance(35);
        board.RefreshDirectX(nullptr, 0, 0, 1);
        // The recorder is a local object, so the real device must be back in the services before
        // this method returns. The recorded calls stay readable until then.
        Services().device = device.get();
        for (const auto& call : recorder.calls) {
            RawBatch batch;
            SDL_Texture* native = SdlDrawDevice::NativeTexture(call.texture);
            // A call without a native texture is drawn with the device's white texture, which
            // leaves the vertex colours as they are. This way each batch has a texture to set a
            // blend mode on.
            batch.texture = native ? native : device->WhiteTexture();
            batch.blend = call.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                          : call.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                            : SDL_BLENDMODE_BLEND;
            const auto& v = call.vertices;
            auto add = [&](float x, float y, uint32_t colour, float u, float tv) {
                batch.vertices.push_back({{x, y}, Colour(colour), {u, tv}});
            };
            if (call.op == RecordingDevice::Op::Strip) {
                for (const auto& s : v) add(s.x, s.y, s.diffuse, s.u, s.v);
                // Each vertex after the second closes one more triangle with the two before it:
                // four vertices give 0,1,2 and 1,2,3. Fewer than three give no indices, and such a
                // batch is dropped below.
                for (int i = 0; i + 2 < static_cast<int>(v.size()); ++i)
                    batch.indices.insert(batch.indices.end(), {i, i + 1, i + 2});
            } else if (call.op == RecordingDevice::Op::Points) {
                // A point becomes a square around its centre: size 16 at (100, 50) covers x 92 to
                // 108 and y 42 to 58. A square wholly outside 800 x 600, or just touching its
                // edge, is skipped, while one whose centre is outside but which reaches in is
                // kept.
                const float half = call.pointSize / 2;
                for (const auto& s : v) {
                    if (s.x + half <= 0 || s.y + half <= 0 || s.x - half >= 800 || s.y - half >= 600)
                        continue;
                    const int base = static_cast<int>(batch.vertices.size());
                    add(s.x - half, s.y - half, s.diffuse, 0, 0);
                    add(s.x + half, s.y - half, s.diffuse, 1, 0);
                    add(s.x - half, s.y + half, s.diffuse, 0, 1);
                    add(s.x + half, s.y + half, s.diffuse, 1, 1);
                    // The corners are stored top left, top right, bottom left, bottom right, so
                    // the two triangles share the diagonal from corner 0 to corner 3. The indices
                    // count from this quad's first vertex, since many quads share one batch.
                    batch.indices.insert(batch.indices.end(),
                                         {base, base + 1, base + 3, base, base + 3, base + 2});
                }
            } else if (call.op == RecordingDevice::Op::Lines) {
                // Vertices are taken in pairs, and an odd one at the end is ignored. Each line
                // becomes a quad one pixel wide through the pixel centres: from (10, 20) to (14,
                // 20) the ends move to (10.5, 20.5) and (14.5, 20.5), the normal is (0, 0.5), and
                // the quad covers y 20 to 21. The first vertex's colour is used for the whole
                // line.
                for (size_t i = 0; i + 1 < v.size(); i += 2) {
                    const float ax = v[i].x + 0.5f, ay = v[i].y + 0.5f, bx = v[i + 1].x + 0.5f,
                                by = v[i + 1].y + 0.5f;
                    const float dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
                    // A line of no length has no direction, and the division below would give
                    // values that are not numbers.
                    if (length == 0.0f) continue;
                    const float nx = -dy / length * 0.5f, ny = dx / length * 0.5f;
                    const int base = static_cast<int>(batch.vertices.size());
                    add(ax + nx, ay + ny, v[i].diffuse, 0, 0);
                    add(ax - nx, ay - ny, v[i].diffuse, 0, 0);
                    add(bx + nx, by + ny, v[i].diffuse, 0, 0);
                    add(bx - nx, by - ny, v[i].diffuse, 0, 0);
                    batch.indices.insert(batch.indices.end(),
                                         {base, base + 1, base + 3, base, base + 3, base + 2});
                }
            } else {
                // Other recorded operations carry no geometry that is replayed here.
                continue;
            }
            // Counted before the move below, which empties the batch.
            rawVertices += batch.vertices.size();
            if (!batch.indices.empty()) raw.push_back(std::move(batch));
        }
    }

    // To be run once, since RecordRawFrame appends to the raw list and a second call would double
    // it. Both callers test `busiest` first. The 100 frames advance the virtual clock by 3.5
    // seconds before the frame is recorded.
    void PrepareBusiest() {
        busiest = Load("puzzleclassic", "classic");
        busiest->TurnOn();
        Decorate(*busiest);
        for (int k = 0; k < 100; ++k) Frame(*busiest);  // into the steady state
        RecordRawFrame(*busiest);
    }
};

// Built at the first call rather than at program start, so main can check the game folder before
// the bench copies files from it.
Bench& TheBench() {
    static Bench bench;
    return bench;
}

// Times the ticks alone: loading and releasing the board happen while the timer is paused. The
// timer has to run again at the end of the body, because the next iteration starts by pausing it.
void RunAhead(benchmark::State& state) {
    Bench& b = TheBench();
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto board = b.Load("puzzlehidden", "unused");
        // Puts the board back to the start of its run, whatever loading has left in the lists and
        // the count, so the timed loop begins at tick 0.
        board->ClearRunLists();
        board->m_nTickCount = 0;
        state.ResumeTiming();
        // The loop ends early if the board leaves its pre-run state. The "ticks" counter shows the
        // board's own count from the last iteration, which tells whether the full run was
        // measured.
        for (int i = 0; i < kRunAheadTicks && board->m_bPreRun; ++i) board->UpdateGameData();
        state.PauseTiming();
        ticks = board->m_nTickCount;
        board->Release(true);
        state.ResumeTiming();
    }
    state.counters["ticks"] = ticks;
}

void BoardFrame(benchmark::State& state) {
    Bench& b = TheBench();
    // Google Benchmark calls this function several times, for its trial runs and repetitions, so
    // the costly preparation is done just the first time. RawGeometry has the same test because a
    // filter may select it alone.
    if (!b.busiest) b.PrepareBusiest();
    for (auto _ : state) b.Frame(*b.busiest);
    state.counters["raw vertices"] = static_cast<double>(b.rawVertices);
}

void RawGeometry(benchmark::State& state) {
    Bench& b = TheBench();
    if (!b.busiest) b.PrepareBusiest();
    SDL_Renderer* r = b.device->Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& batch : b.raw) {
            // SDL keeps the blend mode on the texture, not on the draw call. Batches that share a
            // texture, such as the white one, may need different modes, so it is set before each
            // draw.
            SDL_SetTextureBlendMode(batch.texture, batch.blend);
            SDL_RenderGeometry(r, batch.texture, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
        }
        // SDL may queue draw calls. The flush makes the renderer carry them out inside the timed
        // iteration.
        SDL_RenderFlush(r);
    }
}

// Gives the x at which a piece in this column stands. Columns are shifted by one cell from the
// origin and rows are not: column 0 lies one cell size to the right of the origin, row 0 on it.
int CellX(int column) {
    return PuzzleObject::kDefaultOriginX + PuzzleObject::kCellSize * (column + 1);
}
int CellY(int row) {
    return PuzzleObject::kDefaultOriginY + PuzzleObject::kCellSize * row;
}

// Only the drop is timed: the click that opens the planet's menu, the "move" choice and the
// pointer that carries the planet over the other cell come before it.
void DropOnACell(benchmark::State& state) {
    Bench& b = TheBench();
    const std::shared_ptr<BenchBoard> board = b.LoadDropBoard();
    // Taken after the rings and creatures have been added, so the two piece counters at the end
    // should agree if the drops create nothing.
    const size_t piecesBefore = board->Pieces().size();
    // A planet whose cell no other piece stands on (but its gravity ring, which goes along with
    // it), and a free cell near it.
    const auto others = [&board](int column, int row, const GameObject* planet) {
        // Tells whether a piece stands exactly at this cell's position. With a planet given, the
        // planet itself and the ring tagged with its name do not count. With null, each piece
        // counts, as is needed for the target cell.
        return std::any_of(board->Pieces().begin(), board->Pieces().end(), [&](const auto& piece) {
            const auto& record = piece->PuzzlePieceInfo();
            const bool goesAlong =
                planet != nullptr && (piece.get() == planet || (piece->ObjectType() == "Gravitas" && record &&
                                                                record->m_strTag == planet->ObjectName()));
            return !goesAlong && piece->xpos() == CellX(column) && piece->ypos() == CellY(row);
        });
    };
    int columns[2] = {0, 0};
    int rows[2] = {0, 0};
    bool found = false;
    for (const auto& piece : board->Pieces()) {
        if (found || piece->ObjectType() != "planet") continue;
        const int column = board->XToGrid(piece->xpos());
        const int row = board->YToGrid(piece->ypos());
        if (others(column, row, piece.get())) continue;
        // The diagonal neighbours are tried first, then the four straight ones, and the first free
        // cell wins. For a planet at column 2, row 2, the first candidate is column 3, row 3.
        for (const auto& [dc, dr] :
             {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
            if (found || others(column + dc, row + dr, nullptr)) continue;
            // Index 0 holds the planet's own cell and index 1 the free one.
            columns[0] = column;
            rows[0] = row;
            columns[1] = column + dc;
            rows[1] = row + dr;
            found = true;
        }
    }
    if (!found) {
        state.SkipWithError("no planet can be dropped on a free cell");
        return;
    }
    int at = 0;
    int64_t moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The planet goes back and forth between the two cells: `to` is 1 when `at` is 0, and 0
        // when it is 1. Each iteration therefore starts where the last one put the planet, and the
        // board need not be loaded again.
        const int to = 1 - at;
        // Pointer positions lie 24 pixels right of and below the cell's corner, so that they fall
        // inside the cell and not on its edge.
        board->UpdateGameObject(CellX(columns[at]) + 24, CellY(rows[at]) + 24, "handmouseclick");
        bool isValid = true;
        board->HandleMessage("selecteditem_move", nullptr, false, isValid);
        const int x = CellX(columns[to]) + 24;
        const int y = CellY(rows[to]) + 24;
        board->UpdateGameObject(x, y, "handmouseover");
        // Fetched before the drop, so the planet's position can be checked afterwards even if the
        // drop ends the selection.
        const std::shared_ptr<GameObject> planet = board->SelectedPiece();
        state.ResumeTiming();
        board->UpdateGameObject(x, y, "handmouseclick");
        state.PauseTiming();
        // Compares the planet's place with the target cell, outside the timed part. A "moved"
        // counter of 1 means that all the timed drops arrived, and a lower one that some of the
        // times are not those of a real move.
        if (planet && planet->xpos() == CellX(columns[to]) && planet->ypos() == CellY(rows[to])) ++moved;
        at = to;
        state.ResumeTiming();
    }
    // Every drop moved the planet, and re-laying the creatures made no new pieces.
    state.counters["moved"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
    state.counters["pieces"] = static_cast<double>(board->Pieces().size());
    state.counters["pieces before"] = static_cast<double>(piecesBefore);
    board->TurnOff();
    board->Release(true);
}

// Benchmarks run in the order of registration by default, so RunAhead and DropOnACell are measured
// before BoardFrame creates the decorated board. The function names are also the keys that main
// looks up, and have to be renamed in both places.
BENCHMARK(RunAhead)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(DropOnACell)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BoardFrame)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(RawGeometry)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Stops before any benchmark starts, since the bench copies its global references from the
    // game folder.
    if (!zg::bench::HaveGameFolder()) return 1;
    benchmark::Initialize(&argc, argv);
    zg::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ahead = reporter.medians["RunAhead"];
    const double frame = reporter.medians["BoardFrame"], raw = reporter.medians["RawGeometry"];
    // The tests for a median above 0 leave out the line of a benchmark that did not run, for
    // example because of a filter. A median of 500 microseconds prints as 0.50%, and the 1% target
    // stands for 1,000 microseconds.
    if (ahead > 0) {
        std::printf(
            "\nhidden board run-ahead (300 ticks, 26 pieces) / one 100 ms tick: %.2f%% (target: at most "
            "1%%)\n",
            100.0 * ahead / kTickUs);
    }
    // The 5% target stands for 1,750 microseconds of the 35,000 in a frame.
    if (const double drop = reporter.medians["DropOnACell"]; drop > 0) {
        std::printf(
            "a drop on a board of 26 pieces with every creature kind on / one 35 ms frame: %.2f%% (target: "
            "at most 5%%)\n",
            100.0 * drop / kFrameUs);
    }
    // Needs both medians, as the ratio has no meaning without either one, and a zero raw median
    // would be a division by zero.
    if (frame > 0 && raw > 0) {
        std::printf(
            "busiest board frame / raw SDL_RenderGeometry of the same vertices: %.3f (target: at most "
            "1.25)\n",
            frame / raw);
    }
    return 0;
}
