#include "puzzle/placement_search.h"

#include <algorithm>
#include <charconv>

#include "engine/script_state.h"
#include "engine/strings.h"
#include "puzzle/puzzle_object.h"

namespace zg {

namespace {

// The verdicts of a won run: the guide's cheer, or the tutorial's own.
bool IsWinMessage(const std::string& message) {
    return IContains(message, "runstate_goodjob") || IContains(message, "runstate_classictutorial2");
}

bool ParseInt16(const std::string& word, int16_t& value) {
    const char* first = word.data();
    const char* last = first + word.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// "... selecteditem_gravity_X_Y ..." in an action line: the launch velocity it chooses.
std::optional<LaunchVelocity> GravityChoice(const std::string& line) {
    const size_t at = IFind(line, "selecteditem_gravity_");
    if (at == std::string::npos) return std::nullopt;
    std::string rest = line.substr(at + std::string("selecteditem_gravity_").size());
    rest = rest.substr(0, rest.find_first_of(" \t"));
    const std::vector<std::string> words = SplitNonEmpty(rest, '_');
    LaunchVelocity launch;
    if (words.size() < 2 || !ParseInt16(words[0], launch.vx) || !ParseInt16(words[1], launch.vy))
        return std::nullopt;
    return launch;
}

// The creature kinds a menu switches with "selecteditem_KIND_on" and "_off".
constexpr const char* kCreatureKinds[] = {"Tikitaki",     "Sacky",  "Sagey",       "ZiggyZaggy", "Middleway",
                                          "StarryStoppy", "Stapey", "GlobbyGloba", "Tinkintas"};

// The "selecteditem_..." word of an action line, or empty.
std::string MenuChoice(const std::string& line) {
    const size_t at = IFind(line, "selecteditem_");
    if (at == std::string::npos) return {};
    const size_t end = line.find_first_of(" \t", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Every action line of the items of the piece's pie menus.
template <typename Visit>
void ForEachMenuLine(const GameObject& piece, Visit&& visit) {
    for (const auto& menu : piece.Children().Snapshot()) {
        if (!menu || !IEquals(menu->ObjectType(), "piemenu")) continue;
        for (const auto& item : menu->Children().Snapshot()) {
            if (!item) continue;
            for (const auto& script : item->ScriptStates().Snapshot()) {
                if (!script) continue;
                for (const std::string& line : script->ActionLines()) visit(line);
            }
        }
    }
}

}  // namespace

void PlacementSearch::Sink::HandleMessage(const std::string& message, GameObject*, bool verifyMode, bool&) {
    if (!verifyMode && IsWinMessage(message)) won = true;
}

namespace {

// Whether an item of the piece's pie menus chooses "move".
bool MenuOffersMove(const GameObject& piece) {
    bool offers = false;
    ForEachMenuLine(piece,
                    [&offers](const std::string& line) { offers |= IContains(line, "selecteditem_move"); });
    return offers;
}

}  // namespace

PlacementSearch::PlacementSearch(PuzzleObject& board) : m_board(board), m_oldParent(board.Parent()) {
    m_board.SetParent(ParentLink(&m_sink));
    for (const auto& piece : m_board.Pieces()) {
        const auto& record = piece->PuzzlePieceInfo();
        // Only what a child can move: a piece without "move" in its menu (a bouncing obstacle
        // has no menu at all) stays where it is, whatever its record says.
        if (!record || !record->m_bMovable || !MenuOffersMove(*piece)) continue;
        m_movable.push_back(piece->ObjectName());
        m_homeCells.emplace_back(m_board.XToGrid(piece->xpos()), m_board.YToGrid(piece->ypos()));
    }
    for (int16_t row = 0; row < m_board.Rows(); ++row) {
        for (int16_t column = 0; column < m_board.Columns(); ++column) {
            const int16_t x = m_board.GridToX(column);
            const int16_t y = m_board.GridToY(row);
            const bool taken =
                std::any_of(m_board.Pieces().begin(), m_board.Pieces().end(),
                            [&](const auto& piece) { return piece->xpos() == x && piece->ypos() == y; });
            if (!taken) m_freeCells.emplace_back(column, row);
        }
    }
    m_loadedLaunch = {m_board.LaunchVelocityX(), m_board.LaunchVelocityY()};
    for (const auto& piece : m_board.Pieces()) {
        const auto& record = piece->PuzzlePieceInfo();
        if (record && IEquals(piece->ObjectType(), "matter1")) {
            // The comets fly with their own velocity as loaded, which the first run uses.
            m_loadedLaunch = {record->m_nVelocityX, record->m_nVelocityY};
            break;
        }
    }
    CollectLaunches();
    CollectSwitches();
}

PlacementSearch::~PlacementSearch() {
    m_board.SetParent(m_oldParent);
}

void PlacementSearch::CollectLaunches() {
    m_launches.push_back(m_loadedLaunch);
    for (const auto& piece : m_board.Pieces()) {
        if (!IEquals(piece->ObjectType(), "matter1")) continue;
        for (const auto& menu : piece->Children().Snapshot()) {
            if (!menu || !IEquals(menu->ObjectType(), "piemenu")) continue;
            for (const auto& item : menu->Children().Snapshot()) {
                if (!item) continue;
                for (const auto& script : item->ScriptStates().Snapshot()) {
                    if (!script) continue;
                    for (const std::string& line : script->ActionLines()) {
                        const auto launch = GravityChoice(line);
                        if (launch &&
                            std::find(m_launches.begin(), m_launches.end(), *launch) == m_launches.end())
                            m_launches.push_back(*launch);
                    }
                }
            }
        }
    }
}

void PlacementSearch::CollectSwitches() {
    const auto hasRing = [this](const std::string& piece) {
        return std::any_of(m_board.Pieces().begin(), m_board.Pieces().end(), [&piece](const auto& ring) {
            const auto& record = ring->PuzzlePieceInfo();
            return record && IEquals(ring->ObjectType(), "Gravitas") && IEquals(record->m_strTag, piece);
        });
    };
    std::vector<MenuSwitch> offered;
    const auto offer = [&offered](MenuSwitch made) {
        if (std::none_of(offered.begin(), offered.end(), [&made](const MenuSwitch& other) {
                return IEquals(other.choice, made.choice) &&
                       (other.undo != "selecteditem_removegravitas" || IEquals(other.piece, made.piece));
            }))
            offered.push_back(std::move(made));
    };
    for (const auto& piece : m_board.Pieces()) {
        const std::string name = piece->ObjectName();
        ForEachMenuLine(*piece, [&](const std::string& line) {
            const std::string choice = MenuChoice(line);
            const std::vector<std::string> words = SplitNonEmpty(choice, '_');
            if (words.size() < 3) return;
            if (IEquals(words[1], "addgravitas")) {
                if (!hasRing(name)) offer({name, choice, "selecteditem_removegravitas"});
                return;
            }
            for (const char* kind : kCreatureKinds) {
                if (!IEquals(words[1], kind)) continue;
                // Only what changes the board as loaded: on for a kind it starts without, off
                // for one its script switched on.
                const bool on = IEquals(words[2], "on");
                if (on == m_board.CreatureOn(kind)) return;
                const std::string stem = "selecteditem_" + words[1] + "_";
                offer({name, choice, stem + (on ? "off" : "on")});
            }
        });
    }
    // A switch that makes or takes no piece here (links between kinds of piece the board lacks,
    // chords that the rings lay by themselves) is left out; a second one only where it adds to
    // the first (a cross link needs the links it crosses).
    const size_t loaded = m_board.Pieces().size();
    std::vector<size_t> alone(offered.size());
    for (size_t i = 0; i < offered.size(); ++i) {
        alone[i] = PiecesAfter({offered[i]});
        if (alone[i] != loaded) m_switches.push_back(offered[i]);
    }
    m_switchSets.push_back({});
    for (const MenuSwitch& one : m_switches) m_switchSets.push_back({one});
    for (size_t i = 0; i < offered.size(); ++i) {
        for (size_t j = i + 1; j < offered.size(); ++j) {
            const size_t both = PiecesAfter({offered[i], offered[j]});
            if (both != alone[i] && both != alone[j]) m_switchSets.push_back({offered[i], offered[j]});
        }
    }
}

size_t PlacementSearch::PiecesAfter(const std::vector<MenuSwitch>& switches) {
    for (const MenuSwitch& made : switches) Choose(made.piece, made.choice);
    const size_t count = m_board.Pieces().size();
    for (auto it = switches.rbegin(); it != switches.rend(); ++it) Choose(it->piece, it->undo);
    return count;
}

void PlacementSearch::Choose(const std::string& piece, const std::string& choice) {
    bool isValid = true;
    m_board.HandleMessage("chooseitem_" + piece, nullptr, false, isValid);
    m_board.HandleMessage(choice, nullptr, false, isValid);
}

void PlacementSearch::Drop(const std::string& piece, int16_t column, int16_t row) {
    bool isValid = true;
    // As the child does it: the piece is chosen, "move" from its menu, then a move and a click
    // over the middle of the cell.
    m_board.HandleMessage("chooseitem_" + piece, nullptr, false, isValid);
    m_board.HandleMessage("selecteditem_move", nullptr, false, isValid);
    const int x = m_board.GridToX(column) + PuzzleObject::kCellSize / 2;
    const int y = m_board.GridToY(row) + PuzzleObject::kCellSize / 2;
    m_board.UpdateGameObject(x, y, "handmouseover");
    m_board.UpdateGameObject(x, y, "handmouseclick");
}

void PlacementSearch::SetLaunch(LaunchVelocity launch) {
    bool isValid = true;
    m_board.HandleMessage(
        "selecteditem_gravity_" + std::to_string(launch.vx) + "_" + std::to_string(launch.vy), nullptr, false,
        isValid);
}

bool PlacementSearch::Try(const Placement& placement) {
    for (const PieceMove& move : placement.moves) Drop(move.piece, move.column, move.row);
    for (const MenuSwitch& made : placement.switches) Choose(made.piece, made.choice);
    const bool turned = !(placement.launch == m_loadedLaunch);
    if (turned) SetLaunch(placement.launch);

    m_sink.won = false;
    bool isValid = true;
    m_board.HandleMessage("startpuzzle", nullptr, false, isValid);
    for (int tick = 0; tick < m_tickLimit && m_board.PuzzleUpdateTimerID() != 0; ++tick)
        m_board.UpdateGameData();
    if (m_board.PuzzleUpdateTimerID() != 0) {
        m_board.HandleMessage("stoppuzzle", nullptr, false, isValid);
        m_board.HandleMessage("resetpuzzle", nullptr, false, isValid);
    }
    const bool won = m_sink.won;

    // Back as loaded: the moved pieces to their cells (last moved first), then the switches
    // undone (with the pieces home, a kind switched on again is laid where it was loaded), the
    // launch direction.
    for (auto it = placement.moves.rbegin(); it != placement.moves.rend(); ++it) {
        const auto at = std::find(m_movable.begin(), m_movable.end(), it->piece);
        if (at == m_movable.end()) continue;
        const auto& home = m_homeCells[static_cast<size_t>(at - m_movable.begin())];
        Drop(it->piece, home.first, home.second);
    }
    for (auto it = placement.switches.rbegin(); it != placement.switches.rend(); ++it)
        Choose(it->piece, it->undo);
    if (turned) SetLaunch(m_loadedLaunch);
    return won;
}

SearchResult PlacementSearch::SearchAll(int tickLimit) {
    m_tickLimit = tickLimit;
    SearchResult result;
    const auto play = [&](const Placement& placement) {
        ++result.tried;
        if (!Try(placement)) return;
        ++result.wins;
        if (!result.firstWin) result.firstWin = placement;
    };
    for (const LaunchVelocity launch : m_launches) {
        for (const std::vector<MenuSwitch>& switches : m_switchSets) {
            // Two actions of the child at most: each switch takes the place of a moved piece.
            const size_t moves = 2 - std::min<size_t>(2, switches.size());
            play({{}, switches, launch});
            if (moves < 1) continue;
            for (const std::string& piece : m_movable) {
                for (const auto& cell : m_freeCells)
                    play({{{piece, cell.first, cell.second}}, switches, launch});
            }
            if (moves < 2) continue;
            for (size_t a = 0; a < m_movable.size(); ++a) {
                for (size_t b = a + 1; b < m_movable.size(); ++b) {
                    for (size_t i = 0; i < m_freeCells.size(); ++i) {
                        for (size_t j = 0; j < m_freeCells.size(); ++j) {
                            if (i == j) continue;
                            play({{{m_movable[a], m_freeCells[i].first, m_freeCells[i].second},
                                   {m_movable[b], m_freeCells[j].first, m_freeCells[j].second}},
                                  switches,
                                  launch});
                        }
                    }
                }
            }
        }
    }
    return result;
}

}  // namespace zg
