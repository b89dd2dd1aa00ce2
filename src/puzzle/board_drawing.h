// How a puzzle board draws itself each frame (PuzzleObject::RefreshDirectX, in
// board_drawing.cpp): background picture and grid on hidden and classic boards, the cell
// highlight while a piece is moved, glow trails, the pieces and their rings, the border, the
// hit effects and finally the board's own children.
//
// The grid vertex list is built once at TurnOn; a frame allocates nothing.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/draw_device.h"

namespace zg {

// Grid vertices of a board with `rows` x `columns` cells, all in `colour`: two per vertical line
// (x = originX + k cell widths for k = 1 .. columns + 1), then two per horizontal line
// (y = originY + k cell heights for k = 0 .. rows), then two spare vertices and six highlight
// vertices; 2 (rows + columns) + 13 in all.
std::vector<ScreenVertex> MakeGridVertices(int16_t originX, int16_t originY, int16_t cellWidth,
                                           int16_t cellHeight, int16_t rows, int16_t columns,
                                           uint32_t colour);
// The number of vertices drawn as the grid's line list.
int GridLineVertexCount(int16_t rows, int16_t columns);
// The 0-based index of the first highlight vertex.
int GridHighlightIndex(int16_t rows, int16_t columns);

}  // namespace zg
