// GameObject: the sprite path (frames, puzzle-piece layers, children) and the CPU path that
// copies frame rectangles into a picture.
#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/strings.h"
#include "platform/platform.h"
#include "render/sprite.h"

namespace zg {

namespace {

bool HasPicture(const std::string& pictureName) {
    return !pictureName.empty() && !IEquals(pictureName, "nothing");
}

}  // namespace

// Draws one textured quad for each current frame, placed by the object's position, the frame's
// screen position and the caller's offset. Later frames are drawn over earlier ones.
void GameObject::DrawOwnFrames(int16_t offsetX, int16_t offsetY) {
    DrawDevice* device = Services().device;
    if (device == nullptr || !HasPicture(m_strPictureName)) return;
    for (const auto& frame : m_ptrCurrentFrames) {
        SpriteSource src;
        src.x = FramePosition(m_nXPos, frame->ScreenX, true) + offsetX;
        src.y = FramePosition(m_nYPos, frame->ScreenY, true) + offsetY;
        src.w = frame->width;
        src.h = frame->height;
        src.tx = frame->textureX;
        src.ty = frame->textureY;
        // A picture size of 0 is raised to 1, so the quad builder never gets an empty texture
        // size.
        src.texW = std::max<int>(m_nTextureWidth, 1);
        src.texH = std::max<int>(m_nTextureHeight, 1);
        SpriteQuad quad;
        // A frame that yields no quad is skipped alone; the frames after it are still drawn.
        if (!BuildSpriteQuad(src, quad)) continue;
        device->SetBlend(BlendMode::Alpha);
        device->SetTexture(m_texture.texture);
        device->DrawTriangleStrip(quad.data(), static_cast<int>(quad.size()));
    }
}

// Draws the puzzle-piece layers in list order, looking up each layer's name among the object's
// frames. A name without a frame is passed over.
void GameObject::DrawLayers(int16_t offsetX, int16_t offsetY) {
    DrawDevice* device = Services().device;
    if (device == nullptr || !m_ptrPuzzlePieceInfo || m_ptrPuzzlePieceInfo->m_ptrLayers.Empty()) return;
    // The layers draw from the object's own picture. Set it here too, so that a piece whose
    // own frames drew nothing does not draw its layers from whatever texture came before.
    device->SetBlend(BlendMode::Alpha);
    device->SetTexture(m_texture.texture);
    for (const variable& layer : m_ptrPuzzlePieceInfo->m_ptrLayers.Snapshot()) {
        auto* found = m_ptrFrames.Find(layer.m_strName);
        if (found == nullptr) continue;
        AnimationFrame& frame = **found;
        // The update comes before the angle and coordinates are read, so the quad is built from
        // the frame's values after it.
        frame.UpdateFrameData("");
        // Stored before the quad is built, so a layer that yields no quad still leaves its angle
        // in CurrentAngle.
        m_sngCurrentAngle = frame.GetAngle();
        SpriteSource src;
        src.x = FramePosition(m_nXPos, frame.GetXCoord(), frame.NormalCoordProcessing()) + offsetX;
        src.y = FramePosition(m_nYPos, frame.GetYCoord(), frame.NormalCoordProcessing()) + offsetY;
        src.w = frame.width;
        src.h = frame.height;
        src.tx = frame.textureX;
        src.ty = frame.textureY;
        src.texW = std::max<int>(m_nTextureWidth, 1);
        src.texH = std::max<int>(m_nTextureHeight, 1);
        SpriteQuad quad;
        if (!BuildLayerQuad(src, m_sngCurrentAngle, quad)) continue;
        device->DrawTriangleStrip(quad.data(), static_cast<int>(quad.size()));
    }
}

void GameObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) {
    if (!m_bVisible) return;
    // Each flag excludes a single directive: 2 drops the children, 3 drops the object's own frames
    // and layers, and any other value draws both. Own drawing comes first, which puts the children
    // on top.
    const bool own = drawDirective != 3;
    const bool children = drawDirective != 2;
    if (own) {
        DrawOwnFrames(offsetX, offsetY);
        DrawLayers(offsetX, offsetY);
    }
    if (!children) return;
    // Offsets add up on the way down the tree: an object at x 20 drawn with offset 100 passes 120
    // to its children. The sum is narrowed to 16 bits.
    const auto childX = static_cast<int16_t>(offsetX + m_nXPos);
    const auto childY = static_cast<int16_t>(offsetY + m_nYPos);
    for (const auto& child : LiveChildren()) {
        // The released flag is tested again at each turn because drawing one child may release
        // another that is still in this list. Children get directive 1, so their whole subtrees
        // are drawn.
        if (!child->m_bReleased && child->Visible()) child->RefreshDirectX(nullptr, childX, childY, 1);
    }
}

void GameObject::Refresh(Picture& surface, int16_t offsetX, int16_t offsetY) {
    if (!m_bVisible) return;
    // This shared pointer has to live through the copy loop, as the raw pointer below does not
    // keep the pixels alive.
    const std::shared_ptr<const Picture> picture = PictureHandle();
    const Picture* source = picture.get();
    // Without a picture only the object's own frames are left out; its children are still drawn.
    if (source != nullptr && HasPicture(m_strPictureName)) {
        for (const auto& frame : m_ptrCurrentFrames) {
            const int destX = offsetX + FramePosition(m_nXPos, frame->ScreenX, true);
            const int destY = offsetY + FramePosition(m_nYPos, frame->ScreenY, true);
            for (int row = 0; row < frame->height; ++row) {
                const int sy = frame->textureY + row;
                const int dy = destY + row;
                // Rows outside the source or the target are skipped one by one, which clips the
                // frame. With destY -3, rows 0 to 2 are dropped and row 3 lands on target row 0.
                if (sy < 0 || sy >= source->height || dy < 0 || dy >= surface.height) continue;
                for (int col = 0; col < frame->width; ++col) {
                    const int sx = frame->textureX + col;
                    const int dx = destX + col;
                    if (sx < 0 || sx >= source->width || dx < 0 || dx >= surface.width) continue;
                    const uint32_t pixel = source->At(sx, sy);
                    // The colour key marks what the window shows through; an own alpha of 0
                    // does the same.
                    if ((pixel & 0xFFFFFFu) == kTransparentColour || (pixel >> 24) == 0) continue;
                    // The pixel replaces the target whole, alpha included; a half-transparent one
                    // is not blended as on the sprite path.
                    surface.At(dx, dy) = pixel;
                }
            }
        }
    }
    // The children are placed by this object's own position, not by the accumulated offsets.
    for (const auto& child : LiveChildren()) {
        // An object at x 20 called with offset 100 passes 20 here, where RefreshDirectX would pass
        // 120.
        if (!child->m_bReleased && child->Visible()) child->Refresh(surface, m_nXPos, m_nYPos);
    }
}

}  // namespace zg
