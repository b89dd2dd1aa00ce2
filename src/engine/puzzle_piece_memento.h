// The physics and layer record a puzzle piece or critter carries as its PuzzlePieceInfo.
// Drawing reads only the layer list: names of frames of the object's own frames file that are
// drawn, rotated, over it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/keyed_collection.h"
#include "engine/variable.h"

namespace zg {

struct PuzzlePieceMemento {
    std::string m_strName;
    // The puzzle state the piece stands for; a script's "<puzzlestate>" sound looks it up in
    // the question table.
    std::string m_strState;
    // Pixels moved per tick; the accelerations are stored and copied only.
    int16_t m_nVelocityX = 0;
    int16_t m_nVelocityY = 0;
    int16_t m_nAccelerationX = 0;
    int16_t m_nAccelerationY = 0;
    // Also the collision radius of a circle-shaped piece. 10 for a bare record; the loaders
    // of pieces and critters set 15.
    int16_t m_nMass = 10;
    // Whether the child may pick the piece up.
    bool m_bMovable = false;
    // The position last reported to the record, and the piece's grid cell.
    int16_t m_nXPos = 0;
    int16_t m_nYPos = 0;
    int16_t m_nGridPosX = 0;
    int16_t m_nGridPosY = 0;
    // Stored and copied, not used.
    int16_t m_nTemperature = 0;
    bool m_bVisible = false;
    // In drawing order. m_strName and m_pValue both hold the frame name; entries read from a
    // puzzle file are also keyed by it, others are appended without a key.
    KeyedCollection<variable> m_ptrLayers;

    // Appends a layer named `frameName` without a key.
    void AddLayer(const std::string& frameName) { m_ptrLayers.Append(variable{frameName, "", frameName}); }
};

}  // namespace zg
