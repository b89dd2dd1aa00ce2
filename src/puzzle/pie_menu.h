// The pie menu ("piemenu"): a translucent blue disc with the menu's items on up to three rings
// around it. The board and pieces carry one as a child and show and hide it by type
// ("showtype_piemenu", "hidetype_piemenu"); the items are ordinary objects of the menu's
// children file, whose scripts talk to the board. TurnOn is the common one: the disc needs
// nothing made, it is rebuilt at every draw.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "engine/object_types.h"
#include "platform/draw_device.h"

namespace zg {

// The screen point a child clicks to choose item `index` (from 1) of a menu of `count` items
// whose items are `itemWidth` by `itemHeight`, once the menu has opened beside an owner at
// (ownerX, ownerY) on the screen: the middle of the item.
std::pair<int, int> PieMenuItemCentre(int ownerX, int ownerY, int index, int count, int itemWidth,
                                      int itemHeight);

class PieMenuObject : public ConcreteGameObject {
  public:
    // Disc radius by the number of items: up to 6, up to 18, more.
    static constexpr int16_t kSmallDiscRadius = 115;
    static constexpr int16_t kMediumDiscRadius = 175;
    static constexpr int16_t kLargeDiscRadius = 235;
    // The disc's colour: blue at three-quarter opacity, tinting the pie picture.
    static constexpr uint32_t kDiscColour = 0xBF0000FF;

    // Half the side of the disc quad (0 until the items are first laid out).
    int16_t DiscRadius() const { return m_nDiscRadius; }
    // The disc quad of the last sprite pass with directive 1, in strip order: left-bottom,
    // left-top, right-bottom, right-top.
    const std::array<ScreenVertex, 4>& DiscVertices() const { return m_discVertices; }

    // Moves the menu and lays its items out on the rings again (positions relative to the
    // menu): item i of n (from 1) sits at angle i / d x 2 x 3.14 on ring 1 (radius 75, items
    // 1-6), 2 (130, items 7-18) or 3 (185, the rest); d is n on a menu of up to 6 items, else
    // 6 on ring 1, n - 6 on ring 2 and n - 18 on ring 3. Coordinates round half to even.
    void SetYpos(int16_t yval) override;
    // The common loading, then the items go on their rings at once: until the first draw
    // places the menu they would all stand on the owner, and the click that opened the menu
    // would choose every one of them.
    void LoadChildrenObjects(const std::string& fileName, SurfaceHandle surface) override;
    // With directive 1: places the menu beside its owner, whose screen position is the offset,
    // on the side that keeps it on the screen, and draws the disc (the pie particle texture,
    // alpha blended, blending left off afterwards). Then, whatever the directive, the common
    // sprite pass (the menu's own frames and its items).
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    // Pointer events reach the items where the menu stands now: when the owner has moved since
    // the menu was last placed (a piece put down elsewhere and clicked again), the menu is first
    // placed beside the owner's new place, or the click that opens it again would fall on an
    // item left beside the old one.
    void UpdateGameObject(int x, int y, const std::string& action) override;

  private:
    // Moves the menu beside an owner whose screen position is (ownerX, ownerY).
    void PlaceBesideOwner(int ownerX, int ownerY);
    void LayOutItems();
    void DrawDisc(int centreX, int centreY);

    int16_t m_nDiscRadius = 0;
    // The owner's screen position and its own position when the menu was last placed.
    bool m_bPlaced = false;
    int m_nPlacedOffsetX = 0;
    int m_nPlacedOffsetY = 0;
    int m_nPlacedOwnerX = 0;
    int m_nPlacedOwnerY = 0;
    std::array<ScreenVertex, 4> m_discVertices{};
};

}  // namespace zg
