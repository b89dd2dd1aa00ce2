/*
 * Runs the placement search on the first visible board of one screen and turns the first winning
 * placement into a script of pointer actions. RunSolve has a Solver start a headless game, then
 * Solve takes the board from the current screen and hands it to PlacementSearch. PrintActions
 * works from the finished result: it writes the moves, then the menu switches, then the launch,
 * then the start button, and ends with run. Nothing is clicked here; the coordinates are worked
 * out from the board as it stands once the search is over.
 */
#include "app/solve.h"

#include <ctime>
#include <memory>
#include <vector>

#include "app/headless_game.h"
#include "app/registries.h"
#include "app/tables.h"
#include "diagnostics/testing_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "engine/script_state.h"
#include "engine/strings.h"
#include "puzzle/pie_menu.h"
#include "puzzle/placement_search.h"
#include "puzzle/puzzle_object.h"
#include "render/textures.h"
#include "screens/game_logic_layer.h"
#include "sound/audio_system.h"

namespace zg {

namespace {

// Tests an object before going down into its children, so the boards come out in tree order and
// Solve can take the first. A hidden board is left out but its children are still visited; a
// released child is skipped with everything below it. The object passed in must not be null.
void CollectPlayerBoards(const std::shared_ptr<GameObject>& object,
                         std::vector<std::shared_ptr<PuzzleObject>>& boards) {
    if (auto board = std::dynamic_pointer_cast<PuzzleObject>(object); board && !board->IsHidden())
        boards.push_back(board);
    for (const auto& child : object->Children().Snapshot()) {
        if (child && !child->IsReleased()) CollectPlayerBoards(child, boards);
    }
}

// Looks through the text of the item's action lines in all its script states, because the choice
// an item makes stands only in its script.
bool ItemChooses(GameObject& item, const std::string& choice) {
    for (const auto& script : item.ScriptStates().Snapshot()) {
        if (!script) continue;
        for (const std::string& line : script->ActionLines()) {
            const size_t at = IFind(line, choice);
            if (at == std::string::npos) continue;
            // The whole choice, not the start of a longer one ("gravity_10_0" in "gravity_10_05").
            const size_t end = at + choice.size();
            if (end == line.size() || line[end] == ' ' || line[end] == '\t') return true;
        }
    }
    return false;
}

// Writes the clicks that open the menu of the piece standing at (left, top) and choose the item
// whose script makes `choice`; false when its menu has none.
bool ClickMenuItem(const GameObject& piece, int left, int top, const std::string& choice, std::FILE* out) {
    // The click goes to the middle of the cell whose corner is (left, top), not to the piece's own
    // position, so a caller can pass the place a piece will have been moved to.
    const int x = left + PuzzleObject::kCellSize / 2;
    const int y = top + PuzzleObject::kCellSize / 2;
    for (const auto& menu : piece.Children().Snapshot()) {
        if (!menu || !IEquals(menu->ObjectType(), "piemenu")) continue;
        const std::vector<std::shared_ptr<GameObject>> items = menu->Children().Snapshot();
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || !ItemChooses(*items[i], choice)) continue;
            // The object type is only a string; the cast makes sure the object really has the
            // class that can work out ItemCentre.
            auto* pie = dynamic_cast<PieMenuObject*>(menu.get());
            if (pie == nullptr) continue;
            // Items are numbered from 1 here, so the first one, i = 0, is asked for as 1. Empty
            // slots in the list count too.
            const auto [ix, iy] = pie->ItemCentre(left, top, static_cast<int>(i + 1));
            std::fprintf(out, "click %d %d\n", x, y);
            // A drawn frame opens the menu beside the piece.
            std::fprintf(out, "wait 1\n");
            std::fprintf(out, "click %d %d\n", ix, iy);
            return true;
        }
    }
    // Nothing has been written at this point, since the clicks are printed only after a matching
    // item is found. The caller is free to print a note instead.
    return false;
}

// Gives the first piece of that name, or null; PrintActions then leaves the step out.
std::shared_ptr<GameObject> PieceNamed(const PuzzleObject& board, const std::string& name) {
    for (const auto& piece : board.Pieces()) {
        if (IEquals(piece->ObjectName(), name)) return piece;
    }
    return nullptr;
}

// `loaded` is the launch the board has without any click; the launch step is written only for a
// placement that differs from it.
void PrintActions(const PuzzleObject& board, const GameObject& screen, const Placement& placement,
                  LaunchVelocity loaded, std::FILE* out) {
    for (const PieceMove& move : placement.moves) {
        const std::shared_ptr<GameObject> piece = PieceNamed(board, move.piece);
        if (!piece) continue;
        std::fprintf(out, "# %s to column %d, row %d\n", move.piece.c_str(), move.column, move.row);
        if (!ClickMenuItem(*piece, piece->xpos(), piece->ypos(), "selecteditem_move", out)) {
            std::fprintf(out, "# (the menu of %s has no move item)\n", move.piece.c_str());
            // Without the menu click no piece is waiting to be placed, so the click on the target
            // cell is left out as well.
            continue;
        }
        // The second half of a move: the middle of the target cell, half a cell in from its corner
        // both ways.
        std::fprintf(out, "click %d %d\n", board.GridToX(move.column) + PuzzleObject::kCellSize / 2,
                     board.GridToY(move.row) + PuzzleObject::kCellSize / 2);
    }
    for (const MenuSwitch& made : placement.switches) {
        const std::shared_ptr<GameObject> piece = PieceNamed(board, made.piece);
        if (!piece) continue;
        // A piece moved before is clicked where it now stands.
        int left = piece->xpos();
        int top = piece->ypos();
        // The moves printed above will have taken effect by the time the switch is clicked, but
        // the board here has not changed. The target cell therefore replaces the piece's own
        // position.
        for (const PieceMove& move : placement.moves) {
            if (!IEquals(move.piece, made.piece)) continue;
            left = board.GridToX(move.column);
            top = board.GridToY(move.row);
        }
        std::fprintf(out, "# %s, from the menu of %s\n", made.choice.c_str(), made.piece.c_str());
        ClickMenuItem(*piece, left, top, made.choice, out);
    }
    if (!(placement.launch == loaded)) {
        // The choice text is built to match the script of the launch item: a velocity of 0 and -10
        // gives "selecteditem_gravity_0_-10".
        const std::string choice = "selecteditem_gravity_" + std::to_string(placement.launch.vx) + "_" +
                                   std::to_string(placement.launch.vy);
        for (const auto& piece : board.Pieces()) {
            if (!IEquals(piece->ObjectType(), "matter1")) continue;
            std::fprintf(out, "# launch %d %d\n", placement.launch.vx, placement.launch.vy);
            ClickMenuItem(*piece, piece->xpos(), piece->ypos(), choice, out);
            // One matter1 piece is enough for the launch step; the others get no clicks.
            break;
        }
    }
    // The button is looked for only among the direct children of the screen, by its object name.
    for (const auto& child : screen.Children().Snapshot()) {
        if (!child || !IEquals(child->ObjectName(), "start")) continue;
        std::fprintf(out, "# GO\n");
        std::fprintf(out, "click %d %d\n", child->xpos() + child->width() / 2,
                     child->ypos() + child->height() / 2);
        break;
    }
    std::fprintf(out, "run\n");
}

// Holds the game for the whole search. Start must have returned 0 before Solve is called, because
// Solve reads the layer and its current screen.
class Solver {
  public:
    Solver(const Options& options, std::string dataDir) : m_options(options), m_dataDir(std::move(dataDir)) {
        // The options are the solver's own copy, so forcing headless does not reach the caller's.
        m_options.headless = true;
    }
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    int Start();
    int Solve(std::FILE* out, SolveCost* cost);

  private:
    Options m_options;
    std::string m_dataDir;
    HeadlessGame m_game;
};

// The hooks get empty bodies, so the game can call them with no window to present to or shut down.
int Solver::Start() {
    GameLogicHooks hooks;
    hooks.ShutdownGame = [] {};
    hooks.PresentFrame = [] {};
    return m_game.Start(m_options, m_dataDir, m_options.solve, std::move(hooks));
}

int Solver::Solve(std::FILE* out, SolveCost* cost) {
    const std::shared_ptr<GameObject> screen = m_game.Layer()->CurrentScreen();
    std::vector<std::shared_ptr<PuzzleObject>> boards;
    CollectPlayerBoards(screen, boards);
    if (boards.empty()) {
        std::fprintf(stderr, "zindles-genius: the screen '%s' has no player board\n",
                     m_options.solve.c_str());
        // Returned before anything goes to `out`, so a failed run leaves no half-written action
        // file.
        return 2;
    }
    PuzzleObject& board = *boards.front();
    SearchResult result;
    LaunchVelocity loaded;
    {
        PlacementSearch search(board);
        // std::clock counts processor time, and only SearchAll lies between the two readings;
        // setting up the search is not part of the cost.
        const std::clock_t start = std::clock();
        result = search.SearchAll(m_options.ticks);
        if (cost) {
            cost->tried = result.tried;
            cost->searchSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        }
        // Copied out before the search object goes at the end of this block, as PrintActions needs
        // it afterwards. The first launch in the list is taken as the one already loaded.
        loaded = search.Launches().front();
    }
    std::fprintf(out, "solve %s %d %d\n", m_options.solve.c_str(), result.wins, result.tried);
    if (result.firstWin) PrintActions(board, *screen, *result.firstWin, loaded, out);
    return 0;
}

}  // namespace

int RunSolve(const Options& options, const std::string& dataDir, std::FILE* out, SolveCost* cost) {
    Solver solver(options, dataDir);
    // A failing start passes its code straight on and Solve is not run; the output is flushed
    // either way.
    int code = solver.Start();
    if (code == 0) code = solver.Solve(out, cost);
    std::fflush(out);
    return code;
}

}  // namespace zg
