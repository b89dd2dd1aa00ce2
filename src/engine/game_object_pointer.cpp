// GameObject: pointer events down the tree, the rectangle hit test, the region lookup with its
// pixel test, and frames cut out as bitmaps.
#include <memory>
#include <string>

#include "engine/bitmap_object.h"
#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/region.h"
#include "engine/strings.h"
#include "platform/platform.h"

namespace zg {

namespace {

// A point no object covers, for a press that was taken by an object above.
constexpr int kNowhere = -32768;

}  // namespace

void GameObject::UpdateGameObject(int x, int y, const std::string& action) {
    // The script may make this object's last owner let go of it.
    std::shared_ptr<GameObject> keepAlive = weak_from_this().lock();
    std::string text;
    if (x == -1 && y == -1 && m_bVisible) {
        text = action;
    } else {
        const bool on = AreWeOnTheObject(x, y);
        text = m_bVisible && on ? LookupRegion(x, y) + action : action + "not";
    }
    // The script runs whether or not the pointer is on the object.
    if (m_ptrCurrObjState) RunScript(m_ptrCurrObjState->ScriptState, text);
    // An invisible object keeps its events from its children.
    if (m_bReleased || !m_bVisible) return;
    const bool press = IContains(action, "mouseclick") && !(x == -1 && y == -1);
    const auto children = LiveChildren();
    // A press claimed by a later child, drawn over the earlier ones, is that child's alone.
    size_t claimedBy = 0;
    for (size_t i = 0; press && i < children.size(); ++i) {
        const auto& child = children[i];
        if (child->Visible() && child->ClaimsPress(x - m_nXPos, y - m_nYPos)) claimedBy = i;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        const auto& child = children[i];
        if (!StillChild(child) || !child->Visible()) continue;
        if (press && (i < claimedBy || Globals().PointerPressTaken)) {
            // An earlier child, drawn over this one, acted on the press: one press does one thing.
            child->UpdateGameObject(kNowhere, kNowhere, action);
            continue;
        }
        // Relative to the receiving object's parent: this object, at its position now.
        child->UpdateGameObject(x - m_nXPos, y - m_nYPos, action);
    }
}

bool GameObject::AreWeOnTheObject(int x, int y) {
    const bool hasSomethingToHit =
        Services().device != nullptr ? static_cast<bool>(m_texture) : m_ptrOpacity != nullptr;
    if (!hasSomethingToHit) return false;
    const int dx = x - m_nXPos;
    if (y == -1) return dx >= 0 && dx < m_nWidth;
    const int dy = y - m_nYPos;
    if (dx < 0 || dy < 0 || dx > m_nWidth || dy > m_nHeight) return false;
    for (const auto& frame : m_ptrCurrentFrames) {
        const int fx = FramePosition(m_nXPos, frame->ScreenX, true);
        const int fy = FramePosition(m_nYPos, frame->ScreenY, true);
        if (fx < x && x < fx + frame->width && fy < y && y < fy + frame->height) {
            // The first frame that contains the point decides.
            return frame->textureX >= 0 && frame->textureY >= 0;
        }
    }
    return false;
}

std::string GameObject::LookupRegion(int x, int y) {
    if (m_ptrFrameRegions.Empty()) {
        m_strCurrentRegion.clear();
        return {};
    }
    const std::shared_ptr<AnimationFrame>* hit = nullptr;
    int localX = 0;
    int localY = 0;
    for (const auto& frame : m_ptrCurrentFrames) {
        const int fx = FramePosition(m_nXPos, frame->ScreenX, true);
        const int fy = FramePosition(m_nYPos, frame->ScreenY, true);
        // Bounds included, unlike the hit test.
        if (x < fx || x > fx + frame->width || y < fy || y > fy + frame->height) continue;
        const int64_t px = static_cast<int64_t>(frame->textureX) + (x - fx);
        const int64_t py = static_cast<int64_t>(frame->textureY) + (y - fy);
        // Colour-keyed and clear pixels show what lies behind. A shared global picture has no
        // mask and counts as opaque everywhere.
        if (m_ptrOpacity && !m_ptrOpacity->Opaque(px, py)) continue;
        // A later frame overrides an earlier one.
        hit = &frame;
        localX = x - fx;
        localY = y - fy;
    }
    if (hit != nullptr && !IEquals((*hit)->RegionName, "nothing")) {
        const RegionList* regions = m_ptrFrameRegions.Find((*hit)->RegionName);
        if (regions != nullptr && !regions->empty()) {
            std::string name;
            bool matched = false;
            for (const auto& region : *regions) {
                if (region->X1 <= localX && localX <= region->X2 && region->Y1 <= localY &&
                    localY <= region->Y2) {
                    name = region->Name;
                    matched = true;
                }
            }
            // No region there: the region found last time stays current.
            if (matched) m_strCurrentRegion = name;
            return name;
        }
    }
    m_strCurrentRegion.clear();
    return {};
}

std::string GameObject::PeekCurrentState(int x, int y, const std::string& action) {
    if (!GameObject::AreWeOnTheObject(x, y)) return "nothing";
    return LookupRegion(x, y) + action;
}

std::unique_ptr<BitmapObject> GameObject::GetFrameAsObject(const std::string& framename) {
    const AnimationFrame* frame = QueryFrameState(framename);
    if (frame == nullptr) return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    const std::shared_ptr<const Picture> picture = PictureHandle();
    bitmap->GenerateBitmap(picture.get(), static_cast<int16_t>(frame->width),
                           static_cast<int16_t>(frame->height), frame->textureX, frame->textureY);
    return bitmap;
}

}  // namespace zg
