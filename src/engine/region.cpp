/*
 * Reads named rectangles from a text file into a list of shared Region objects, one record at a
 * time, with nextName finding the line where each record starts.
 */
#include "engine/region.h"

#include "engine/data_file.h"
#include "engine/strings.h"

namespace zg {

RegionList ReadRegionFile(const std::string& path) {
    RegionList regions;
    auto reader = OpenDataFile(path);
    if (!reader) return regions;
    std::string name;
    // Blank lines between records (a trailing one, most often) are passed over.
    auto nextName = [&]() {
        while (reader->ReadLine(name)) {
            if (!TrimBlanks(name).empty()) return true;
        }
        return false;
    };
    // The word "nothing" ends the read only as the first name; in a later record it is an ordinary
    // name.
    if (!nextName() || IEquals(name, "nothing")) return regions;
    do {
        auto region = std::make_shared<Region>();
        // Trimming served only the blank test, so the name keeps any outer spaces.
        region->Name = name;
        region->X1 = ReadNumberLine16(*reader, path);
        region->Y1 = ReadNumberLine16(*reader, path);
        region->X2 = ReadNumberLine16(*reader, path);
        region->Y2 = ReadNumberLine16(*reader, path);
        regions.push_back(std::move(region));
    } while (nextName());
    return regions;
}

}  // namespace zg
