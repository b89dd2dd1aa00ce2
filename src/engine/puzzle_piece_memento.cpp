/*
 * Maintains a piece record's frame layers and position, and copies its values to another record.
 * The layers sit in one collection that is searched by name from the front, so a layer added
 * without a key is found and removed like a keyed one. UpdatePosition stores the reported
 * position, derives a centre from it and passes that to a circle shape and, through ReLocate, to
 * the particle ring, so the two stay together.
 */
#include "engine/puzzle_piece_memento.h"

#include "engine/strings.h"

namespace zg {

void PuzzlePieceMemento::AddLayer(const std::string& frameName) {
    for (const variable& layer : m_ptrLayers) {
        if (IEquals(layer.m_strName, frameName)) return;
    }
    m_ptrLayers.Append(variable{frameName, "", frameName});
}

void PuzzlePieceMemento::AddKeyedLayer(const std::string& frameName) {
    // A repeated name in a puzzle file is kept as a second, unkeyed layer.
    if (!m_ptrLayers.Add(frameName, variable{frameName, "", frameName})) {
        m_ptrLayers.Append(variable{frameName, "", frameName});
    }
}

void PuzzlePieceMemento::RemoveLayer(const std::string& frameName) {
    // Positions count from 1, and the method returns right after the removal, so the shifted
    // positions are not walked.
    for (size_t i = 1; i <= m_ptrLayers.Count(); ++i) {
        if (IEquals(m_ptrLayers.Item(i).m_strName, frameName)) {
            m_ptrLayers.RemoveAt(i);
            return;
        }
    }
}

void PuzzlePieceMemento::UpdatePosition(int16_t x, int16_t y) {
    m_nXPos = x;
    m_nYPos = y;
    // The centre lies 24 pixels right of and below the stored position: (100, 40) gives (124, 64).
    const auto cx = static_cast<int16_t>(x + 24);
    const auto cy = static_cast<int16_t>(y + 24);
    if (m_ptrShape.IsCircle()) m_ptrShape.UpdateCircle(cx, cy, m_nMass);
    ReLocate(cx, cy);
}

// The shape in dest keeps its centre and radius although the position and m_nMass change here;
// calling UpdatePosition on dest brings a circle into line.
void PuzzlePieceMemento::CopyVal(PuzzlePieceMemento& dest) const {
    dest.m_nVelocityX = m_nVelocityX;
    dest.m_nVelocityY = m_nVelocityY;
    dest.m_nAccelerationX = m_nAccelerationX;
    dest.m_nAccelerationY = m_nAccelerationY;
    dest.m_nMass = m_nMass;
    dest.m_bMovable = m_bMovable;
    dest.m_nXPos = m_nXPos;
    dest.m_nYPos = m_nYPos;
    dest.m_nTemperature = m_nTemperature;
    dest.m_strState = m_strState;
    dest.m_bVisible = m_bVisible;
    dest.m_strName = m_strName;
    dest.m_nGridPosX = m_nGridPosX;
    dest.m_nGridPosY = m_nGridPosY;
    dest.m_strSubType = m_strSubType;
    dest.m_nAngle = m_nAngle;
    dest.m_strTag = m_strTag;
    dest.m_strType = m_strType;
    dest.m_strOriginalType = m_strOriginalType;
    dest.currTexture = currTexture;
    dest.lngFloatSize = lngFloatSize;
    dest.m_ptrLayers = m_ptrLayers;
}

void PuzzlePieceMemento::ReLocate(float x, float y) {
    sngNewX = x;
    sngNewY = y;
}

}  // namespace zg
