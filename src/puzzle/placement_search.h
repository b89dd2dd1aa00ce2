// The search over placements for puzzle authors (`--solve SCREEN`): every way of putting up to
// two movable pieces of a player board into free cells, or one piece and one creature switch of
// the pieces' menus, or two switches, with every launch direction the board's comet menus
// offer, is played on the board and judged as in play, against the reference paths the hidden
// board published when it ran ahead.
//
// A placement is made the way a child makes it: the piece is chosen, "move" is chosen from its
// menu, and it is dropped on the cell with a pointer move and a click (so the drop's rules and
// the rebuilds after a drop apply). The run is the board's own run, its ticks called one after
// the other (a tick is 100 ms of the virtual clock; nothing else on the screen moves meanwhile).
// After each try the pieces are dropped back on their cells, the switches are undone and the
// launch direction is put back, so every try starts from the board as loaded.
//
// While the search runs, the board's parent is a sink that only listens for the verdict: the
// guide does not react, the hidden board is not started again and no reward is placed on the
// screen.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace zg {

class PuzzleObject;

struct PieceMove {
    std::string piece;  // the piece's object name
    int16_t column = 0;
    int16_t row = 0;
};

struct LaunchVelocity {
    int16_t vx = 0;
    int16_t vy = 0;
    bool operator==(const LaunchVelocity&) const = default;
};

// A creature switch a piece's menu offers: clicking the piece and the item that makes `choice`
// switches a creature kind on (or, when the board starts with it, off), or gives the piece a
// gravity ring. `undo` is the board's choice that puts it back.
struct MenuSwitch {
    std::string piece;   // the piece whose menu offers it (object name)
    std::string choice;  // "selecteditem_tikitaki_on", "selecteditem_addgravitas_40", ...
    std::string undo;
    bool operator==(const MenuSwitch&) const = default;
};

struct Placement {
    std::vector<PieceMove> moves;      // none, one or two, in the order they are made
    std::vector<MenuSwitch> switches;  // made after the moves, in this order
    LaunchVelocity launch;
};

struct SearchResult {
    int wins = 0;
    int tried = 0;
    std::optional<Placement> firstWin;  // the first winning placement in search order
};

class PlacementSearch {
  public:
    // `board` is a player board on a shown screen (turned on, its hidden twin has run ahead).
    explicit PlacementSearch(PuzzleObject& board);
    PlacementSearch(const PlacementSearch&) = delete;
    PlacementSearch& operator=(const PlacementSearch&) = delete;
    ~PlacementSearch();

    // The pieces the child may move (their record says movable and their menu has "move"), in
    // list order.
    const std::vector<std::string>& MovablePieces() const { return m_movable; }
    // Cells whose top-left corner holds no piece as loaded, row by row.
    const std::vector<std::pair<int16_t, int16_t>>& FreeCells() const { return m_freeCells; }
    // The launch directions of the comets' menus ("selecteditem_gravity_X_Y" choices), the
    // loaded one first; just the loaded one when no menu offers any.
    const std::vector<LaunchVelocity>& Launches() const { return m_launches; }

    // The creature switches the menus of the board's pieces offer, in list order of the pieces
    // (a kind once, a gravity ring once per piece), leaving out those that change nothing on the
    // board as loaded.
    const std::vector<MenuSwitch>& Switches() const { return m_switches; }
    // The sets of switches a search combines with the placements: none, each switch alone,
    // and each two of them where both add to what the other made.
    const std::vector<std::vector<MenuSwitch>>& SwitchSets() const { return m_switchSets; }

    // Plays one placement from the board as loaded; true when it wins.
    bool Try(const Placement& placement);
    // Every placement of up to two actions of the child: no piece moved, one piece into each
    // free cell, two different pieces into two different free cells (each pair of cells once
    // per pair of pieces); switch sets take the place of moves (one switch and one piece
    // moved, two switches and none), each with every launch direction. `tickLimit` bounds one
    // run.
    SearchResult SearchAll(int tickLimit);

    void SetTickLimit(int ticks) { m_tickLimit = ticks; }

  private:
    class Sink : public MessageReceiver {
      public:
        void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                           bool& isValid) override;
        bool won = false;
    };

    void Drop(const std::string& piece, int16_t column, int16_t row);
    // Chooses the piece and then the menu choice, as a click on the piece and on its item do.
    void Choose(const std::string& piece, const std::string& choice);
    void CollectSwitches();
    // The number of pieces on the board after the switches are made (then undone).
    size_t PiecesAfter(const std::vector<MenuSwitch>& switches);
    void SetLaunch(LaunchVelocity launch);
    void CollectLaunches();

    PuzzleObject& m_board;
    Sink m_sink;
    ParentLink m_oldParent;
    int m_tickLimit = 2000;
    std::vector<std::string> m_movable;
    // Where each movable piece stands as loaded.
    std::vector<std::pair<int16_t, int16_t>> m_homeCells;
    std::vector<std::pair<int16_t, int16_t>> m_freeCells;
    std::vector<LaunchVelocity> m_launches;
    std::vector<MenuSwitch> m_switches;
    std::vector<std::vector<MenuSwitch>> m_switchSets;
    LaunchVelocity m_loadedLaunch;
};

}  // namespace zg
