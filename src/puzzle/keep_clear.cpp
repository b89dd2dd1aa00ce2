/*
 * Collects the screen areas that must stay in sight and searches for a short move that takes a set
 * of rectangles off them. ScreenOf climbs to the top object, whose children ButtonRects and
 * PointerKeepOut turn into rectangles in screen coordinates. ClearingMove works on plain
 * rectangles in those same coordinates and moves nothing itself: the caller applies the offset it
 * returns.
 */
#include "puzzle/keep_clear.h"

#include <cmath>
#include <cstdlib>

#include "engine/strings.h"
#include "puzzle/puzzle_object.h"

namespace zg {

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Rectangles that only share an edge do not overlap: one ending at x = 10 is clear of one starting
// there.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const ScreenRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

// A null object gives null. The climb ends only at an object without a parent, so the parent links
// must not form a loop.
std::shared_ptr<GameObject> ScreenOf(const std::shared_ptr<GameObject>& object) {
    std::shared_ptr<GameObject> screen = object;
    while (screen) {
        std::shared_ptr<GameObject> up = screen->Parent().Object();
        if (!up) break;
        screen = up;
    }
    return screen;
}

std::vector<ScreenRect> ButtonRects(const GameObject& screen) {
    std::vector<ScreenRect> rects;
    for (const auto& child : screen.Children().Snapshot()) {
        if (!child || !child->Visible() || !IEquals(child->ObjectType(), "button")) continue;
        rects.push_back(
            {screen.xpos() + child->xpos(), screen.ypos() + child->ypos(), child->width(), child->height()});
    }
    return rects;
}

std::vector<ScreenRect> PointerKeepOut(const GameObject& screen, int x, int y) {
    std::vector<ScreenRect> rects;
    for (const auto& child : screen.Children().Snapshot()) {
        // The cast also yields null for an empty child, so no separate test is needed.
        const auto* board = dynamic_cast<const PuzzleObject*>(child.get());
        if (!board || !board->Visible()) continue;
        const int ox = screen.xpos() + board->xpos(), oy = screen.ypos() + board->ypos();
        // The board works in its own coordinates, so the pointer is shifted in and the answers are
        // shifted back. With the board at (100, 50), pointer (130, 90) is asked as (30, 40), and a
        // rectangle at (20, 30) returns as (120, 80).
        for (ScreenRect r : board->PointerKeepOut(x - ox, y - oy)) {
            r.x += ox;
            r.y += oy;
            rects.push_back(r);
        }
    }
    return rects;
}

std::pair<int, int> ClearingMove(const std::vector<ScreenRect>& rects, const std::vector<ScreenRect>& keepOut,
                                 std::optional<std::pair<int, int>> keepFree, int step, int limit) {
    // How many rectangles are in the wrong place after a move of (sx, sy).
    const auto faults = [&](int sx, int sy) {
        int count = 0;
        for (const ScreenRect& r : rects) {
            // Nothing to see or to click: an empty rectangle is never in the way.
            if (r.w <= 0 || r.h <= 0) continue;
            const ScreenRect moved{r.x + sx, r.y + sy, r.w, r.h};
            bool bad = moved.x < 0 || moved.y < 0 || moved.x + moved.w > kScreenWidth ||
                       moved.y + moved.h > kScreenHeight ||
                       (keepFree && Contains(moved, keepFree->first, keepFree->second));
            for (const ScreenRect& k : keepOut) bad = bad || Overlaps(moved, k);
            // A rectangle counts once, however many rules it breaks.
            if (bad) ++count;
        }
        return count;
    };
    int bestX = 0;
    int bestY = 0;
    int bestFaults = faults(0, 0);
    // Square rings around no move, the nearest move of a ring first.
    for (int d = step; bestFaults > 0 && d <= limit; d += step) {
        int ringFaults = bestFaults;
        int ringX = 0;
        int ringY = 0;
        double ringDistance = 0;
        for (int sy = -d; sy <= d; sy += step) {
            for (int sx = -d; sx <= d; sx += step) {
                // Only the ring's edge is tried, as the moves inside it belong to earlier rings.
                if (std::abs(sx) != d && std::abs(sy) != d) continue;
                const int f = faults(sx, sy);
                const double distance = std::hypot(sx, sy);
                // Fewer faults win, then the shorter move; on a full tie the first one scanned
                // stays, so up comes before left, right and down.
                if (f < ringFaults || (f == ringFaults && f < bestFaults && distance < ringDistance)) {
                    ringFaults = f;
                    ringX = sx;
                    ringY = sy;
                    ringDistance = distance;
                }
            }
        }
        // A farther ring must be strictly better. A lone 48 x 48 rectangle at (-10, 100) with step
        // 6 still sticks out after 6 pixels, so the result is (12, 0).
        if (ringFaults < bestFaults) {
            bestFaults = ringFaults;
            bestX = ringX;
            bestY = ringY;
        }
    }
    return {bestX, bestY};
}

}  // namespace zg
