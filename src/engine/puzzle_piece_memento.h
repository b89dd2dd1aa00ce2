// The physics and layer record a puzzle piece or critter carries as its PuzzlePieceInfo.
// Drawing reads only the layer list: names of frames of the object's own frames file that are
// drawn, rotated, over it.
#pragma once
#include <string>

#include "engine/keyed_collection.h"
#include "engine/variable.h"

namespace zg {

struct PuzzlePieceMemento {
    std::string m_strName;
    // In drawing order. m_strName and m_pValue both hold the frame name; entries read from a
    // puzzle file are also keyed by it, others are appended without a key.
    KeyedCollection<variable> m_ptrLayers;

    // Appends a layer named `frameName` without a key.
    void AddLayer(const std::string& frameName) { m_ptrLayers.Append(variable{frameName, "", frameName}); }
};

}  // namespace zg
