// A named rectangle inside a frame, in the frame's own coordinates (relative to the top-left
// corner of the frame as drawn). A frame's regions refine the action text of a pointer event
// ("head" followed by "mouseclick"); the puzzle board also tests points against them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zg {

class Region {
  public:
    std::string Name;
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    // X1 <= x < X2 and Y1 <= y < Y2: the right and bottom edges are outside. (The object's
    // region lookup counts them inside; it compares the bounds itself.)
    bool AreWeInRegion(int x, int y) const { return X1 <= x && x < X2 && Y1 <= y && y < Y2; }
};

using RegionList = std::vector<std::shared_ptr<Region>>;

// Reads a region file (a full game path): the first line "nothing" means no regions, otherwise
// records of five lines (name, X1, Y1, X2, Y2) in file order. A missing file shows the "not
// found" box and gives no regions; numbers that cannot be read count 0 and are reported.
RegionList ReadRegionFile(const std::string& path);

}  // namespace zg
