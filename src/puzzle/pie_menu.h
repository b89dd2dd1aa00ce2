// The pie menu ("piemenu"): a soft, round, translucent blue disc with the menu's items on up to
// three rings around it. The board and pieces carry one as a child and show and hide it by type
// ("showtype_piemenu", "hidetype_piemenu"); the items are ordinary objects of the menu's
// children file, whose scripts talk to the board. TurnOn is the common one: the disc needs
// nothing made, it is rebuilt at every draw.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object_types.h"
#include "platform/draw_device.h"

namespace zg {

class PieMenuObject : public ConcreteGameObject {
  public:
    // Disc radius by the number of items: up to 6, up to 18, more.
    static constexpr int16_t kSmallDiscRadius = 115;
    static constexpr int16_t kMediumDiscRadius = 175;
    static constexpr int16_t kLargeDiscRadius = 235;
    // The disc's colour: blue at three-quarter opacity inside, fading out over its rim.
    static constexpr uint32_t kDiscColour = 0xBF2040C0;
    static constexpr int kDiscRim = 18;
    static constexpr int kDiscSegments = 72;

    // The disc's radius (0 until the items are first laid out).
    int16_t DiscRadius() const { return m_nDiscRadius; }
    // The disc's centre on the screen at the last sprite pass with directive 1.
    std::pair<int, int> DiscCentre() const { return {m_nDiscX, m_nDiscY}; }

    // The screen point a child clicks to choose item `index` (from 1) once the menu has opened
    // beside an owner at (ownerX, ownerY) on the screen: the middle of the item.
    std::pair<int, int> ItemCentre(int ownerX, int ownerY, int index);
    // The item under the pointer at the last pointer event (null when none), whose name the
    // menu shows in a caption beside it.
    std::shared_ptr<GameObject> HoverItem() const { return m_hoverItem.lock(); }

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
    // on the side that keeps it on the screen, and draws the disc (alpha blended, blending
    // left off afterwards). Then, whatever the directive, the common sprite pass (the menu's
    // own frames and its items), and with directive 1 the caption of the item under the pointer.
    //
    // The placement of the table is moved, as little as it takes, when an item would leave the
    // 800 x 600 screen, lie over a button of the screen (GO, the lamp, Back: drawn over the
    // menu, they would hide it) or cover the owner's centre (a second click on the owner would
    // choose that item).
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    // Pointer events reach the items where the menu stands now: when the owner has moved since
    // the menu was last placed (a piece put down elsewhere and clicked again), the menu is first
    // placed beside the owner's new place, or the click that opens it again would fall on an
    // item left beside the old one.
    void UpdateGameObject(int x, int y, const std::string& action) override;
    // The content checks see the items where a child sees them: the menu is first placed
    // beside its owner as when it opens (a menu of two rings around a piece near the edge of
    // the screen would otherwise seem to reach off it).
    bool Verify() override;

  private:
    // Moves the menu beside an owner whose screen position is (ownerX, ownerY).
    void PlaceBesideOwner(int ownerX, int ownerY);
    void LayOutItems();
    void DrawDisc(int centreX, int centreY);
    void DrawCaption(int offsetX, int offsetY);
    // The table's placement for an owner at (ownerX, ownerY), moved clear of the screen's
    // edges, its buttons and the owner's centre; remembered for the same owner position.
    struct Spot {
        int menuX, menuY;  // relative to the owner
        int discX, discY;  // on the screen
    };
    Spot SpotFor(int ownerX, int ownerY);

    int16_t m_nDiscRadius = 0;
    int m_nDiscX = 0;
    int m_nDiscY = 0;
    std::weak_ptr<GameObject> m_hoverItem;
    bool m_bSpotKnown = false;
    int m_nSpotOwnerX = 0;
    int m_nSpotOwnerY = 0;
    size_t m_nSpotItems = 0;
    Spot m_spot{};
    // The owner's screen position and its own position when the menu was last placed.
    bool m_bPlaced = false;
    int m_nPlacedOffsetX = 0;
    int m_nPlacedOffsetY = 0;
    int m_nPlacedOwnerX = 0;
    int m_nPlacedOwnerY = 0;
    // The disc: a fan of the inner part (centre and rim, alternating) and the fading rim.
    std::array<ScreenVertex, 2 * (kDiscSegments + 1)> m_discInner{};
    std::array<ScreenVertex, 2 * (kDiscSegments + 1)> m_discRim{};
};

}  // namespace zg
