// The pie menu: ring layout of the items, placement beside the owner, and the disc.
#include "puzzle/pie_menu.h"

#include <cmath>
#include <cstdlib>

#include "platform/platform.h"
#include "puzzle/board_common.h"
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

ScreenVertex DiscCorner(float x, float y, float u, float v) {
    ScreenVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = PieMenuObject::kDiscColour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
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

std::pair<int, int> PieMenuItemCentre(int ownerX, int ownerY, int index, int count, int itemWidth,
                                      int itemHeight) {
    const Placement place = PlaceBeside(ownerX, ownerY);
    const auto [dx, dy] = ItemOffset(index, count);
    return {ownerX + place.menuX + dx + itemWidth / 2, ownerY + place.menuY + dy + itemHeight / 2};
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
        const Placement place = PlaceBeside(offsetX, offsetY);
        DrawDisc(place.discX, place.discY);
        m_bPlaced = true;
        m_nPlacedOffsetX = offsetX;
        m_nPlacedOffsetY = offsetY;
        if (const std::shared_ptr<GameObject> owner = m_parent.Object()) {
            m_nPlacedOwnerX = owner->xpos();
            m_nPlacedOwnerY = owner->ypos();
        }
    }
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
}

void PieMenuObject::PlaceBesideOwner(int ownerX, int ownerY) {
    const Placement place = PlaceBeside(ownerX, ownerY);
    // An owner at the far end of the 16-bit range must not throw the menu to the other side.
    SetXpos(Clamp16(place.menuX));
    SetYpos(Clamp16(place.menuY));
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
    GameObject::UpdateGameObject(x, y, action);
}

void PieMenuObject::DrawDisc(int centreX, int centreY) {
    const auto ex = static_cast<float>(centreX);
    const auto ey = static_cast<float>(centreY);
    const auto r = static_cast<float>(m_nDiscRadius);
    m_discVertices = {DiscCorner(ex - r, ey + r, 0, 1), DiscCorner(ex - r, ey - r, 0, 0),
                      DiscCorner(ex + r, ey + r, 1, 1), DiscCorner(ex + r, ey - r, 1, 0)};
    DrawDevice* device = Services().device;
    if (device == nullptr) return;
    // Inverse source alpha as the destination factor, whatever the previous draw left: after a
    // particle effect the disc would otherwise add up to white.
    device->SetBlend(BlendMode::Alpha);
    device->SetTexture(GetParticleTexture(ParticleTexture::pieparticle).texture);
    device->DrawTriangleStrip(m_discVertices.data(), static_cast<int>(m_discVertices.size()));
    device->SetBlend(BlendMode::Opaque);
}

}  // namespace zg
