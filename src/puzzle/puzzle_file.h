// Puzzle files and the piece factory.
//
// A puzzle file is one value per line: two free lines, rows, columns, two free lines, then the
// piece records. Two lines come before the first record and three after each record's
// "endlayers"; the last of these is the end test ("endobjectdefinitions" ends the list). A
// record: keyword, velocity x and y, acceleration x and y, mass (ignored), movable, x and y
// offset, grid column and row, temperature, state, visible, five reserved lines, layer names,
// "endlayers". Keywords ignore case.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/game_object.h"

namespace zg {

// One row of the factory table. "{F}" in a path stands for the board's pieces folder.
struct PieceKind {
    const char* keyword;
    // The object type given to the piece, written exactly so.
    const char* objectType;
    // The name is the prefix followed by the kind's counter (the prefix alone without one).
    const char* namePrefix;
    // The counter shared by the kinds that name the same key; null: no counter.
    const char* counterKey;
    // Below AppPath; ObstacleBasic picks one of five data files instead.
    const char* dataFile;
    // Relative, for the loader to resolve; "nothing" for none.
    const char* childrenFile;
    std::shared_ptr<GameObject> (*make)();
};

// The factory row of a keyword (ignoring case), or null.
const PieceKind* FindPieceKind(const std::string& keyword);

// "True"/"False" (ignoring case) or a number, non-zero being true; nothing for anything else.
std::optional<bool> ParseBooleanLine(const std::string& text);

// Reports a problem with the board's data: on the data-error channel and in the event log,
// with the file and line (0 when unknown).
void ReportBoardProblem(const std::string& file, int line, const std::string& what);

}  // namespace zg
