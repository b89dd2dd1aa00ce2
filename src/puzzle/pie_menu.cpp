// The pie menu: ring layout of the items, placement beside the owner, and the disc.
#include "puzzle/pie_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/strings.h"
#include "platform/platform.h"
#include "puzzle/board_common.h"
#include "puzzle/keep_clear.h"
#include "puzzle/puzzle_services.h"
#include "render/textures.h"

namespace zg {

namespace {

// The game's own value of pi: the layouts were tuned with it.
constexpr double kPi = 3.14;

struct Ring {
    int16_t radius;
    int divisor;
};

// Which ring item `i` (from 1) of `n` goes on.
Ring RingOf(int i, int n) {
    if (n <= 6) return {75, n};
    if (i <= 6) return {75, 6};
    if (n <= 18 || i <= 18) return {130, n - 6};
    return {185, n - 18};
}

int16_t DiscRadiusFor(int n) {
    if (n <= 6) return PieMenuObject::kSmallDiscRadius;
    if (n <= 18) return PieMenuObject::kMediumDiscRadius;
    return PieMenuObject::kLargeDiscRadius;
}

struct Placement {
    int menuX, menuY;  // relative to the owner
    int discX, discY;  // the disc's centre on the screen
};

// Where the menu opens for an owner at (ox, oy) on the screen: away from the nearest edges.
Placement PlaceBeside(int ox, int oy) {
    if (ox < 0) {
        const int ax = std::abs(ox);
        const int ay = std::abs(oy);
        return {ax + 225, ay + 180, ax + 120, ay + 130};
    }
    const int column = ox < 200 ? 0 : (ox <= 600 ? 1 : 2);
    const int row = oy < 150 ? 0 : (oy <= 450 ? 1 : 2);
    struct Entry {
        int menuX, menuY, discDx, discDy;
    };
    static constexpr Entry kTable[3][3] = {
        // left, middle, right
        {{94, 90, 124, 114}, {14, 100, 34, 124}, {-94, 90, -76, 114}},     // top
        {{104, -24, 134, 0}, {0, 0, 24, 24}, {-104, -24, -76, 0}},         // middle
        {{94, -90, 124, -66}, {14, -55, 34, -34}, {-94, -90, -76, -66}}};  // bottom
    const Entry& e = kTable[row][column];
    return {e.menuX, e.menuY, ox + e.discDx, oy + e.discDy};
}

ScreenVertex Coloured(float x, float y, uint32_t colour) {
    ScreenVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = colour;
    return vertex;
}

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// How far, and in which steps, a menu may be moved to keep its items clear.
constexpr int kShiftStep = 6;
constexpr int kMaxShift = 240;

using Rect = DrawDevice::ClipRect;

bool Contains(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Where item `i` (from 1) of `n` stands relative to its menu.
std::pair<int, int> ItemOffset(int i, int n) {
    const Ring ring = RingOf(i, n);
    // The index runs on across the rings, so the outer rings start where the inner ended.
    const double theta = static_cast<double>(i) / ring.divisor * 2.0 * kPi;
    return {static_cast<int>(std::lrint(ring.radius * std::cos(theta))),
            static_cast<int>(std::lrint(ring.radius * std::sin(theta)))};
}

}  // namespace

std::pair<int, int> PieMenuObject::ItemCentre(int ownerX, int ownerY, int index) {
    const int n = static_cast<int>(m_children.Count());
    if (index < 1 || index > n) return {ownerX, ownerY};
    const Spot spot = SpotFor(ownerX, ownerY);
    const auto [dx, dy] = ItemOffset(index, n);
    const std::shared_ptr<GameObject> item = m_children.Item(index);
    return {ownerX + spot.menuX + dx + item->width() / 2, ownerY + spot.menuY + dy + item->height() / 2};
}

PieMenuObject::Spot PieMenuObject::SpotFor(int ownerX, int ownerY) {
    const size_t n = m_children.Count();
    if (m_bSpotKnown && ownerX == m_nSpotOwnerX && ownerY == m_nSpotOwnerY && n == m_nSpotItems)
        return m_spot;
    const Placement place = PlaceBeside(ownerX, ownerY);
    // The owner's centre, and the items' rectangles where the table puts them.
    int centreX = ownerX + 24;
    int centreY = ownerY + 24;
    if (const std::shared_ptr<GameObject> owner = m_parent.Object()) {
        centreX = ownerX + owner->width() / 2;
        centreY = ownerY + owner->height() / 2;
    }
    std::vector<Rect> items;
    int i = 0;
    for (const std::shared_ptr<GameObject>& item : m_children) {
        const auto [dx, dy] = ItemOffset(++i, static_cast<int>(n));
        items.push_back(
            {ownerX + place.menuX + dx, ownerY + place.menuY + dy, item->width(), item->height()});
    }
    const std::shared_ptr<GameObject> screen = ScreenOf(m_parent.Object());
    const std::vector<ScreenRect> keepOut = screen ? ButtonRects(*screen) : std::vector<ScreenRect>{};
    const auto [bestX, bestY] =
        ClearingMove(items, keepOut, std::pair{centreX, centreY}, kShiftStep, kMaxShift);
    m_spot = {place.menuX + bestX, place.menuY + bestY, place.discX + bestX, place.discY + bestY};
    m_bSpotKnown = true;
    m_nSpotOwnerX = ownerX;
    m_nSpotOwnerY = ownerY;
    m_nSpotItems = n;
    return m_spot;
}

void PieMenuObject::SetYpos(int16_t yval) {
    GameObject::SetYpos(yval);
    LayOutItems();
}

void PieMenuObject::LoadChildrenObjects(const std::string& fileName, SurfaceHandle surface) {
    GameObject::LoadChildrenObjects(fileName, surface);
    LayOutItems();
}

void PieMenuObject::LayOutItems() {
    // Runs at every drawn frame: the items are walked in place (moving them leaves the list as
    // it is).
    const int n = static_cast<int>(m_children.Count());
    m_nDiscRadius = DiscRadiusFor(n);
    int i = 0;
    for (const std::shared_ptr<GameObject>& item : m_children) {
        const auto [x, y] = ItemOffset(++i, n);
        item->SetXpos(static_cast<int16_t>(x));
        item->SetYpos(static_cast<int16_t>(y));
    }
}

void PieMenuObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY,
                                   int16_t drawDirective) {
    if (drawDirective == 1) {
        PlaceBesideOwner(offsetX, offsetY);
        const Spot spot = SpotFor(offsetX, offsetY);
        DrawDisc(spot.discX, spot.discY);
        m_bPlaced = true;
        m_nPlacedOffsetX = offsetX;
        m_nPlacedOffsetY = offsetY;
        if (const std::shared_ptr<GameObject> owner = m_parent.Object()) {
            m_nPlacedOwnerX = owner->xpos();
            m_nPlacedOwnerY = owner->ypos();
        }
    }
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    if (drawDirective == 1 && m_bVisible) DrawCaption(offsetX, offsetY);
}

void PieMenuObject::PlaceBesideOwner(int ownerX, int ownerY) {
    const Spot place = SpotFor(ownerX, ownerY);
    // An owner at the far end of the 16-bit range must not throw the menu to the other side.
    SetXpos(Clamp16(place.menuX));
    SetYpos(Clamp16(place.menuY));
}

bool PieMenuObject::Verify() {
    int ownerX = 0;
    int ownerY = 0;
    int depth = 0;
    AncestorsOrigin(ownerX, ownerY, depth);
    if (depth > 0) PlaceBesideOwner(ownerX, ownerY);
    return GameObject::Verify();
}

void PieMenuObject::UpdateGameObject(int x, int y, const std::string& action) {
    if (m_bPlaced) {
        if (const std::shared_ptr<GameObject> owner = m_parent.Object()) {
            const int dx = owner->xpos() - m_nPlacedOwnerX;
            const int dy = owner->ypos() - m_nPlacedOwnerY;
            if (dx != 0 || dy != 0) {
                m_nPlacedOffsetX += dx;
                m_nPlacedOffsetY += dy;
                m_nPlacedOwnerX = owner->xpos();
                m_nPlacedOwnerY = owner->ypos();
                PlaceBesideOwner(m_nPlacedOffsetX, m_nPlacedOffsetY);
            }
        }
    }
    // The item under the pointer (the last one drawn there): (x, y) are relative to the owner.
    m_hoverItem.reset();
    if (m_bVisible && !(x == -1 && y == -1)) {
        for (const std::shared_ptr<GameObject>& item : m_children) {
            const Rect r{m_nXPos + item->xpos(), m_nYPos + item->ypos(), item->width(), item->height()};
            if (item->Visible() && Contains(r, x, y)) m_hoverItem = item;
        }
    }
    GameObject::UpdateGameObject(x, y, action);
}

void PieMenuObject::DrawCaption(int offsetX, int offsetY) {
    const std::shared_ptr<GameObject> item = m_hoverItem.lock();
    DrawDevice* device = Services().device;
    if (!item || device == nullptr || !BoardServices().ItemCaption) return;
    const TextureRef caption = BoardServices().ItemCaption(item->ObjectName());
    if (!caption) return;
    // Above the item, centred on it; below it when there is no room above; always on the screen.
    const int itemX = offsetX + m_nXPos + item->xpos();
    const int itemY = offsetY + m_nYPos + item->ypos();
    int x = itemX + item->width() / 2 - caption.width / 2;
    int y = itemY - caption.height - 2;
    if (y < 0) y = itemY + item->height() + 2;
    x = std::clamp(x, 0, std::max(0, kScreenWidth - caption.width));
    y = std::clamp(y, 0, std::max(0, kScreenHeight - caption.height));
    const auto l = static_cast<float>(x);
    const auto t = static_cast<float>(y);
    const auto r = static_cast<float>(x + caption.width);
    const auto b = static_cast<float>(y + caption.height);
    ScreenVertex quad[4] = {Coloured(l, b, 0xFFFFFFFF), Coloured(l, t, 0xFFFFFFFF),
                            Coloured(r, b, 0xFFFFFFFF), Coloured(r, t, 0xFFFFFFFF)};
    quad[0].v = 1;
    quad[2].u = 1;
    quad[2].v = 1;
    quad[3].u = 1;
    device->SetBlend(BlendMode::Alpha);
    device->SetTexture(caption.texture);
    device->DrawTriangleStrip(quad, 4);
    device->SetTexture(nullptr);
}

void PieMenuObject::DrawDisc(int centreX, int centreY) {
    m_nDiscX = centreX;
    m_nDiscY = centreY;
    const auto ex = static_cast<float>(centreX);
    const auto ey = static_cast<float>(centreY);
    const auto outer = static_cast<float>(m_nDiscRadius);
    const float inner = std::max(0.0f, outer - kDiscRim);
    // Drawn from vertex colours, smooth at any size: a picture stretched to the disc's size
    // showed its pixels and its edges.
    constexpr uint32_t kClear = kDiscColour & 0x00FFFFFFu;
    for (int k = 0; k <= kDiscSegments; ++k) {
        const double phi = 2.0 * M_PI * k / kDiscSegments;
        const auto c = static_cast<float>(std::cos(phi));
        const auto s = static_cast<float>(std::sin(phi));
        const auto at = static_cast<size_t>(2 * k);
        m_discInner[at] = Coloured(ex, ey, kDiscColour);
        m_discInner[at + 1] = Coloured(ex + inner * c, ey + inner * s, kDiscColour);
        m_discRim[at] = Coloured(ex + inner * c, ey + inner * s, kDiscColour);
        m_discRim[at + 1] = Coloured(ex + outer * c, ey + outer * s, kClear);
    }
    DrawDevice* device = Services().device;
    if (device == nullptr) return;
    // Inverse source alpha as the destination factor, whatever the previous draw left: after a
    // particle effect the disc would otherwise add up to white.
    device->SetBlend(BlendMode::Alpha);
    device->SetTexture(nullptr);
    device->DrawTriangleStrip(m_discInner.data(), static_cast<int>(m_discInner.size()));
    device->DrawTriangleStrip(m_discRim.data(), static_cast<int>(m_discRim.size()));
    device->SetBlend(BlendMode::Opaque);
}

}  // namespace zg
