// Keeping what the board puts on the screen (pie-menu items, the reward card) where a child
// can see and click it: on the 800 x 600 screen, off the screen's buttons (GO, the lamp, Back),
// which are drawn over the board, and off a point that must stay free (a piece's centre).
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "platform/draw_device.h"

namespace zg {

using ScreenRect = DrawDevice::ClipRect;

// The screen rectangles of the visible children of type "button" of `screen`.
std::vector<ScreenRect> ButtonRects(const GameObject& screen);
// The screen: the top of the object tree `object` hangs in (itself when it has no parent object).
std::shared_ptr<GameObject> ScreenOf(const std::shared_ptr<GameObject>& object);

// What a figure following the pointer at screen point (x, y) must leave in sight on `screen`
// (the piece under the pointer, the open menu's items), as screen rectangles.
std::vector<ScreenRect> PointerKeepOut(const GameObject& screen, int x, int y);

// The smallest move (dx, dy) after which every one of `rects` lies on the screen, off every
// `keepOut` rectangle and off the point `keepFree`: moves are tried nearest first, in steps of
// `step` pixels up to `limit` pixels each way. When none clears them all, the move that leaves
// the fewest rectangles in the wrong place ((0, 0) when nothing is gained).
std::pair<int, int> ClearingMove(const std::vector<ScreenRect>& rects, const std::vector<ScreenRect>& keepOut,
                                 std::optional<std::pair<int, int>> keepFree, int step, int limit);

}  // namespace zg
