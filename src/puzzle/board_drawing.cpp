// PuzzleObject::RefreshDirectX and the grid's vertex list.
#include "puzzle/board_drawing.h"

#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/platform.h"
#include "platform/random.h"
#include "puzzle/puzzle_object.h"

namespace zg {

namespace {

constexpr uint32_t kBoardQuadColour = 0xAFFFFFFF;
// The cell under a piece that follows the pointer: red with a white cross when another piece
// stands there (the drop would go back), a soft green when the piece can go there.
constexpr uint32_t kTakenColour = 0xAFFF0000;
constexpr uint32_t kFreeColour = 0x7040E070;
constexpr uint32_t kCrossEdgeColour = 0xF0FFFFFF;
constexpr uint32_t kCrossColour = 0xFFE01818;
// The reference path after a failed run: a round red dot on every other step, large enough
// for a child to follow across the board.
constexpr uint32_t kPathColour = 0xE0FF3030;
constexpr float kDotSize = 10.0f;

ScreenVertex At(float x, float y, uint32_t colour, float u = 0.0f, float v = 0.0f) {
    ScreenVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// nearest(random x 25), negated when nearest(random x 2) is 1.
int16_t SignedJitter() {
    const auto d = static_cast<int16_t>(std::lrint(Rnd() * 25));
    return std::lrint(Rnd() * 2) == 1 ? static_cast<int16_t>(-d) : d;
}

}  // namespace

int GridLineVertexCount(int16_t rows, int16_t columns) {
    return 2 * (columns + 1) + 2 * (rows + 1);
}

int GridHighlightIndex(int16_t rows, int16_t columns) {
    return 2 * (rows + columns) + 6;
}

std::vector<ScreenVertex> MakeGridVertices(int16_t originX, int16_t originY, int16_t cellWidth,
                                           int16_t cellHeight, int16_t rows, int16_t columns,
                                           uint32_t colour) {
    std::vector<ScreenVertex> vertices(static_cast<size_t>(2 * (rows + columns) + 13), At(0, 0, colour));
    size_t n = 0;
    const float top = originY;
    const float bottom = originY + rows * cellHeight;
    for (int k = 1; k <= columns + 1; ++k) {
        const float x = originX + k * cellWidth;
        vertices[n++] = At(x, top, colour);
        vertices[n++] = At(x, bottom, colour);
    }
    const float left = originX + cellWidth;
    const float right = originX + (columns + 1) * cellWidth;
    for (int k = 0; k <= rows; ++k) {
        const float y = originY + k * cellHeight;
        vertices[n++] = At(left, y, colour);
        vertices[n++] = At(right, y, colour);
    }
    return vertices;
}

void PuzzleObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) {
    DrawDevice* device = Services().device;
    if (device == nullptr) return;
    int16_t b = 0;
    int16_t c = 0;
    ShakeOffset(b, c);
    // What belongs to the board stays inside its frame: comets flying on to the screen's edge
    // (the run ends there), their trails and the hit effects. Open menus may reach beyond it.
    device->SetClip(FrameRect());
    if (m_bIsHidden || m_bClassic) DrawBackgroundAndGrid(*device, b, c);
    if (m_bCowStorm && m_backgroundCows) {
        m_backgroundCows->Update();
        m_backgroundCows->Render();
    }
    if (!m_bIsHidden) {
        DrawReferencePath(*device);
        DrawHoverCell(*device);
        for (const auto& trail : m_glowTrails) {
            trail->Update();
            trail->Render();
        }
    }
    // Pieces are walked by index: drawing never changes the list, and a frame allocates nothing.
    for (size_t i = 0; i < m_ptrPieces.size(); ++i) {
        const std::shared_ptr<GameObject> piece = m_ptrPieces[i];
        if (!piece->Visible()) continue;
        // The path in mind flies along with the child's run: a second comet there reads as one
        // more to follow. After a failed run it is shown as the dotted path instead.
        if (m_bIsHidden && m_bRunning && IEquals(piece->ObjectType(), "matter1")) continue;
        int16_t dx = 0;
        int16_t dy = 0;
        if (m_bShaking) {
            dx = SignedJitter();
            dy = SignedJitter();
        }
        piece->RefreshDirectX(surface, dx, dy, 2);
        if (const auto& record = piece->PuzzlePieceInfo()) record->RefreshDirectX(0, 0);
    }
    // Over the pieces: the piece standing there and the one carried over it must not hide it.
    if (!m_bIsHidden) DrawTakenCross(*device);
    device->SetClip(std::nullopt);
    if (m_ptrBorder) m_ptrBorder->RefreshDirectX(surface, 0, 0, 1);
    device->SetClip(FrameRect());
    DrawTransientEffects();
    device->SetClip(std::nullopt);
    if (!m_bIsHidden) {
        for (size_t i = 0; i < m_ptrPieces.size(); ++i) {
            const std::shared_ptr<GameObject> piece = m_ptrPieces[i];
            if (!piece->Visible()) continue;
            // A piece's decorations (a comet's tail) stay in the frame; the selected piece's open
            // menu may reach beyond it.
            const bool menuOpen = m_bDragging && piece == m_ptrSelectedPiece;
            device->SetClip(menuOpen ? std::nullopt : std::optional(FrameRect()));
            piece->RefreshDirectX(surface, 0, 0, 3);
        }
        device->SetClip(std::nullopt);
    }
    GameObject::RefreshDirectX(surface, static_cast<int16_t>(-m_nOriginX), static_cast<int16_t>(-m_nOriginY),
                               1);
}

DrawDevice::ClipRect PuzzleObject::FrameRect() const {
    // The cells: one cell right of the origin, columns wide and rows high.
    return {m_nOriginX + m_nCellWidth, m_nOriginY, m_nColumns * m_nCellWidth, m_nRows * m_nCellHeight};
}

void PuzzleObject::ShakeOffset(int16_t& b, int16_t& c) {
    if (!m_bShaking) return;
    // The board moves right or left, and only down.
    const auto d = static_cast<int16_t>(std::lrint(Rnd() * 25));
    c = static_cast<int16_t>(std::lrint(Rnd() * 25));
    b = std::lrint(Rnd() * 2) == 1 ? static_cast<int16_t>(-d) : d;
    --m_nShakeFrames;
    if (m_nShakeFrames < 1) m_bShaking = false;
}

void PuzzleObject::DrawBackgroundAndGrid(DrawDevice& device, int16_t b, int16_t c) {
    const float ox = m_nOriginX;
    const float oy = m_nOriginY;
    const float left = ox + m_nCellWidth + b;
    const float right = ox + (m_nColumns + 1) * m_nCellWidth + b;
    const float top = oy + c;
    const float bottom = oy + m_nRows * m_nCellHeight + c;
    const std::array<ScreenVertex, 4> quad = {
        At(left, bottom, kBoardQuadColour, 0, 1), At(left, top, kBoardQuadColour, 0, 0),
        At(right, bottom, kBoardQuadColour, 1, 1), At(right, top, kBoardQuadColour, 1, 0)};
    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(m_ptrBackground.texture);
    device.DrawTriangleStrip(quad.data(), 4);

    if (m_backgroundStars) {
        m_backgroundStars->Update();
        m_backgroundStars->Render();
    }
    if (m_backgroundGlows) {
        m_backgroundGlows->Update();
        m_backgroundGlows->Render();
    }

    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(nullptr);
    const int lines = GridLineVertexCount(m_nRows, m_nColumns);
    if (m_nRows > 0 && m_nColumns > 0 && static_cast<int>(m_gridVertices.size()) >= lines) {
        device.DrawLineList(m_gridVertices.data(), lines);
    }
}

void PuzzleObject::DrawHoverCell(DrawDevice& device) {
    if (!(m_bDragging && m_bMoveMode) || !m_ptrHoverCell || !m_ptrSelectedPiece) return;
    const size_t h = static_cast<size_t>(GridHighlightIndex(m_nRows, m_nColumns));
    if (m_gridVertices.size() < h + 4) return;
    const uint32_t colour = CellTaken(*m_ptrHoverCell) ? kTakenColour : kFreeColour;
    const float x1 = m_ptrHoverCell->X1;
    const float y1 = m_ptrHoverCell->Y1;
    const float w = m_ptrSelectedPiece->width();
    const float ht = m_ptrSelectedPiece->height();
    m_gridVertices[h] = At(x1, y1 + ht, colour);
    m_gridVertices[h + 1] = At(x1, y1, colour);
    m_gridVertices[h + 2] = At(x1 + w, y1 + ht, colour);
    m_gridVertices[h + 3] = At(x1 + w, y1, colour);
    // Set here: the draw before may have been a pie menu's disc, which leaves blending off.
    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(nullptr);
    device.DrawTriangleStrip(&m_gridVertices[h], 4);
}

void PuzzleObject::DrawTakenCross(DrawDevice& device) {
    if (!(m_bDragging && m_bMoveMode) || !m_ptrHoverCell || !m_ptrSelectedPiece) return;
    if (!CellTaken(*m_ptrHoverCell)) return;
    const float x1 = m_ptrHoverCell->X1;
    const float y1 = m_ptrHoverCell->Y1;
    // A red cross edged in white over the taken cell, corner to corner, inset by a sixth: it
    // shows on the red cell and on pieces of any colour.
    const float cw = m_nCellWidth;
    const float ch = m_nCellHeight;
    const float l = x1 + cw / 6.0f;
    const float r = x1 + cw - cw / 6.0f;
    const float top = y1 + ch / 6.0f;
    const float b = y1 + ch - ch / 6.0f;
    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(nullptr);
    for (const auto& [colour, t] : {std::pair{kCrossEdgeColour, 4.0f}, std::pair{kCrossColour, 2.0f}}) {
        const ScreenVertex bars[2][4] = {{At(l - t, top + t, colour), At(l + t, top - t, colour),
                                          At(r - t, b + t, colour), At(r + t, b - t, colour)},
                                         {At(r - t, top - t, colour), At(r + t, top + t, colour),
                                          At(l - t, b - t, colour), At(l + t, b + t, colour)}};
        for (const auto& bar : bars) device.DrawTriangleStrip(bar, 4);
    }
}

void PuzzleObject::BuildReferenceDots() {
    m_referenceDots.clear();
    const float half = kCellSize / 2.0f;
    for (const Timeline& path : ReferencePaths()) {
        for (size_t i = 0; i < path.m_ptrTimesteps.size(); i += 2) {
            const Timestep& step = path.m_ptrTimesteps[i];
            const float cx = step.m_nX + half;
            const float cy = step.m_nY + half;
            // An octagon as one strip (zig-zagging between its two sides); a repeated first and
            // last corner joins it to the next dot unseen.
            constexpr int kOrder[8] = {0, 1, 7, 2, 6, 3, 5, 4};
            ScreenVertex corners[8];
            for (int k = 0; k < 8; ++k) {
                const double angle = (kOrder[k] + 0.5) * 0.78539816339744831;  // an eighth of a turn
                corners[k] = At(cx + static_cast<float>(std::cos(angle)) * kDotSize / 2.0f,
                                cy + static_cast<float>(std::sin(angle)) * kDotSize / 2.0f, kPathColour);
            }
            m_referenceDots.push_back(corners[0]);
            m_referenceDots.insert(m_referenceDots.end(), std::begin(corners), std::end(corners));
            m_referenceDots.push_back(corners[7]);
        }
    }
}

void PuzzleObject::DrawReferencePath(DrawDevice& device) {
    if (!m_bShowReferencePath || m_referenceDots.empty()) return;
    device.SetBlend(BlendMode::Alpha);
    device.SetTexture(nullptr);
    device.DrawTriangleStrip(m_referenceDots.data(), static_cast<int>(m_referenceDots.size()));
}

void PuzzleObject::DrawTransientEffects() {
    if (!m_bEffectsOn) return;
    // A finished effect is removed and the walk starts again from the first effect.
    bool again = true;
    while (again) {
        again = false;
        if (m_transientEffects.empty()) {
            m_bEffectsOn = false;
            return;
        }
        for (size_t i = 0; i < m_transientEffects.size(); ++i) {
            if (m_transientEffects[i]->Update()) {
                m_transientEffects.erase(m_transientEffects.begin() + static_cast<std::ptrdiff_t>(i));
                again = true;
                break;
            }
            m_transientEffects[i]->Render();
        }
    }
}

}  // namespace zg
