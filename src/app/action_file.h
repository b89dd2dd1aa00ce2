// The action file of the puzzle runner (`--simulate SCREEN --actions FILE`): what a child does
// on the screen, one action a line. Words are separated by blanks; blank lines are skipped, and
// a '#' at the start of a line or after a blank begins a comment that runs to the end of the line.
//
//   move X Y              the pointer moves to screen pixel (X, Y)
//   click X Y             the pointer moves there and presses
//   wait N                N ticks of 100 ms pass on the virtual clock
//   run                   ticks pass until every run started on the screen is over
//   send BOARD MESSAGE    the board named BOARD is sent MESSAGE
//   pieces BOARD          prints the board's pieces
//   screen NAME           the game switches to the screen NAME, as a "cs_" message does
//
// Action words ignore letter case. X and Y are whole numbers of the 16-bit screen range; N is a
// whole number from 0. The whole file is read and checked before anything runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zg {

struct RunnerAction {
    enum class Kind { Move, Click, Wait, Run, Send, Pieces, Screen };
    Kind kind = Kind::Run;
    int line = 0;   // where it stands in its file, from 1
    int16_t x = 0;  // move, click: the screen pixel
    int16_t y = 0;
    int ticks = 0;        // wait
    std::string board;    // send, pieces: the board's name as written
    std::string message;  // send
    std::string screen;   // screen
};

struct ActionFile {
    std::vector<RunnerAction> actions;
    // One line per refused line, "FILE:LINE: what is wrong"; empty when the file is good.
    std::vector<std::string> errors;
};

// Reads actions from `text`; `fileName` names the file in the errors.
ActionFile ParseActions(const std::string& text, const std::string& fileName);
// Reads the file at `path` (a path of the system, not a game path); a file that cannot be read
// gives one error.
ActionFile ReadActionFile(const std::string& path);

}  // namespace zg
