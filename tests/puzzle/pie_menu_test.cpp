// The pie menu: its items on the rings, where it opens beside its owner, the disc it draws
// under its items, showing and hiding by type, and one open menu on the software renderer
// (golden image in tests/fixtures/puzzle/golden; update with ZG_UPDATE_GOLDEN=1 and look at it).
#include "puzzle/pie_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "effects/effects_fixture.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/sdl/sdl_draw_device.h"
#include "puzzle/point_system.h"
#include "puzzle/puzzle_services.h"
#include "puzzle/register_board.h"
#include "support/golden_image.h"

namespace zg {
namespace {

using Position = std::pair<int, int>;
using Positions = std::vector<Position>;

// An item that marks where it is drawn with a small untextured square of its own colour.
class MarkerItem final : public ConcreteGameObject {
  public:
    static constexpr float kSize = 24;
    uint32_t colour = 0xFFFFFF00;

    void RefreshDirectX(Texture*, int16_t offsetX, int16_t offsetY, int16_t) override {
        if (!Visible()) return;
        const float x = static_cast<float>(offsetX + xpos());
        const float y = static_cast<float>(offsetY + ypos());
        ScreenVertex v[4];
        const float corners[4][2] = {{x, y + kSize}, {x, y}, {x + kSize, y + kSize}, {x + kSize, y}};
        for (int k = 0; k < 4; ++k) {
            v[k].x = corners[k][0];
            v[k].y = corners[k][1];
            v[k].diffuse = colour;
        }
        DrawDevice* device = Services().device;
        device->SetBlend(BlendMode::Alpha);
        device->SetTexture(nullptr);
        device->DrawTriangleStrip(v, 4);
    }
};

class PieMenuTest : public test::EffectsTest {
  protected:
    void TearDown() override {
        ResetBoardServices();
        ResetObjectTypes();
        ResetGlobals();  // showing by type sets TypeJustShown
        test::EffectsTest::TearDown();
    }

    // A menu with `n` marker items "item1" .. "itemN", laid out once.
    static std::shared_ptr<PieMenuObject> Menu(int n) {
        auto menu = std::make_shared<PieMenuObject>();
        menu->SetObjectName("menu");
        menu->SetObjectType("piemenu");
        for (int i = 1; i <= n; ++i) {
            auto item = std::make_shared<MarkerItem>();
            item->SetObjectName("item" + std::to_string(i));
            menu->AddChildObject(item);
        }
        menu->SetYpos(0);
        return menu;
    }
    static Positions ItemPositions(const GameObject& menu) {
        Positions out;
        for (const auto& item : menu.Children()) out.emplace_back(item->xpos(), item->ypos());
        return out;
    }
    // Centre of the disc drawn last.
    static Position DiscCentre(const PieMenuObject& menu) { return menu.DiscCentre(); }
};

const Positions kSixOnRingOne = {{38, 65}, {-37, 65}, {-75, 0}, {-38, -65}, {37, -65}, {75, 0}};

Positions Join(Positions a, const Positions& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PieMenuTest, ItemsLieOnRingsThatGrowWithTheirNumber) {
    struct Case {
        int n;
        int16_t radius;
        Positions items;
    };
    const Case cases[] = {
        {0, 115, {}},
        {1, 115, {{75, 0}}},
        {6, 115, kSixOnRingOne},
        // The seventh alone on ring 2 goes round seven times: angle 7 x 2 x 3.14.
        {7, 175, Join(kSixOnRingOne, {{130, -3}})},
        {18, 175,
         Join(kSixOnRingOne, {{-113, -65},
                              {-65, -112},
                              {0, -130},
                              {65, -113},
                              {112, -65},
                              {130, 0},
                              {113, 65},
                              {65, 112},
                              {1, 130},
                              {-65, 113},
                              {-112, 66},
                              {-130, 1}})},
        // Ring 2 is divided by n - 6 = 14 although only 12 items sit on it; ring 3 by 2.
        {20, 235,
         Join(kSixOnRingOne, {{-130, 0},
                              {-117, -56},
                              {-81, -101},
                              {-29, -127},
                              {29, -127},
                              {81, -102},
                              {117, -57},
                              {130, 0},
                              {117, 56},
                              {81, 101},
                              {29, 127},
                              {-28, 127},
                              {-185, 6},
                              {185, -6}})},
    };
    for (const Case& c : cases) {
        auto menu = Menu(c.n);
        EXPECT_EQ(menu->DiscRadius(), c.radius) << c.n << " items";
        EXPECT_EQ(ItemPositions(*menu), c.items) << c.n << " items";
    }
}

TEST_F(PieMenuTest, OnlySettingTheMenusYLaysTheItemsOut) {
    auto menu = Menu(0);
    auto item = std::make_shared<MarkerItem>();
    item->SetObjectName("late");
    item->SetXpos(5);
    item->SetYpos(6);
    menu->AddChildObject(item);
    menu->SetXpos(40);
    EXPECT_EQ(item->xpos(), 5);
    EXPECT_EQ(item->ypos(), 6);
    menu->SetYpos(30);
    EXPECT_EQ(menu->ypos(), 30);
    EXPECT_EQ(item->xpos(), 75);
    EXPECT_EQ(item->ypos(), 0);
}

TEST_F(PieMenuTest, OpensOnTheSideThatKeepsItOnTheScreen) {
    struct Case {
        const char* region;
        int ox, oy;
        Position menu;  // relative to the owner
        Position disc;  // on the screen
    };
    const Case cases[] = {
        {"left top", 0, 0, {94, 90}, {124, 114}},
        {"middle top", 200, 149, {14, 100}, {234, 273}},
        {"right top", 601, 100, {-94, 90}, {525, 214}},
        {"left middle", 199, 150, {104, -24}, {333, 150}},
        {"middle middle, low corner", 200, 150, {0, 0}, {224, 174}},
        {"middle middle, high corner", 600, 450, {0, 0}, {624, 474}},
        {"right middle", 700, 300, {-104, -24}, {624, 300}},
        {"left bottom", 10, 451, {94, -90}, {134, 385}},
        {"middle bottom", 599, 451, {14, -55}, {633, 417}},
        {"right bottom", 601, 451, {-94, -90}, {525, 385}},
        // Left of the screen: placed from the distances alone, whatever the row.
        {"left of the screen", -10, 300, {235, 480}, {130, 430}},
        {"left of and above the screen", -10, -20, {235, 200}, {130, 150}},
        // Where the distance does not fit in 16 bits the menu stops at the edge of the range.
        {"at the far end of the range", -32768, 0, {32767, 180}, {32888, 130}},
    };
    for (const Case& c : cases) {
        auto menu = Menu(3);
        menu->RefreshDirectX(nullptr, static_cast<int16_t>(c.ox), static_cast<int16_t>(c.oy), 1);
        EXPECT_EQ(Position(menu->xpos(), menu->ypos()), c.menu) << c.region;
        EXPECT_EQ(DiscCentre(*menu), c.disc) << c.region;
        // The placement moved the menu through its y, so the items were laid out again.
        EXPECT_EQ(menu->Children().Item(1)->xpos(), -37) << c.region;
    }
}

TEST_F(PieMenuTest, DrawsASoftRoundDiscUnderItsItems) {
    auto menu = Menu(7);
    m_recorder.calls.clear();
    menu->RefreshDirectX(nullptr, 300, 250, 1);

    const auto strips = m_recorder.CallsOf(RecordingDevice::Op::Strip);
    ASSERT_EQ(strips.size(), 9u);  // the disc's inside and its rim, then the seven items
    // Centre (324, 274), radius 175: the inside is solid translucent blue; the rim fades from
    // that to nothing at the radius. No picture: it stays smooth at any size.
    const auto distance = [](const ScreenVertex& v) { return std::hypot(v.x - 324.0f, v.y - 274.0f); };
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(strips[k].texture, nullptr) << k;
        EXPECT_EQ(strips[k].blend, BlendMode::Alpha) << k;
        ASSERT_EQ(strips[k].vertices.size(), 2u * (PieMenuObject::kDiscSegments + 1)) << k;
    }
    for (size_t i = 0; i < strips[1].vertices.size(); i += 2) {
        const ScreenVertex& in = strips[1].vertices[i];
        const ScreenVertex& out = strips[1].vertices[i + 1];
        EXPECT_NEAR(distance(in), 175 - PieMenuObject::kDiscRim, 0.01) << i;
        EXPECT_NEAR(distance(out), 175, 0.01) << i;
        EXPECT_EQ(in.diffuse, PieMenuObject::kDiscColour) << i;
        EXPECT_EQ(out.diffuse >> 24, 0u) << i;
        EXPECT_EQ(strips[0].vertices[i].diffuse, PieMenuObject::kDiscColour) << i;
        EXPECT_EQ(distance(strips[0].vertices[i]), 0.0f) << i;
    }
    EXPECT_EQ(PieMenuObject::kDiscColour >> 24, 0xBFu);
    // The first item is drawn at the menu's position (owner + (0, 0)) plus its ring place.
    EXPECT_EQ(strips[2].vertices[1].x, 300 + 38);
    EXPECT_EQ(strips[2].vertices[1].y, 250 + 65);
}

// A menu on a piece of a board on a screen that holds buttons: the items keep clear of the
// buttons (drawn over the menu), of the screen's edges and of the piece's own centre.
TEST_F(PieMenuTest, ItemsKeepClearOfButtonsTheScreenEdgesAndThePiecesCentre) {
    auto screen = std::make_shared<ConcreteGameObject>();
    screen->SetObjectName("puzzle");
    auto board = std::make_shared<ConcreteGameObject>();
    board->SetObjectName("board");
    board->SetParent(ParentLink(screen));
    screen->AddChildObject(board);
    auto go = std::make_shared<ConcreteGameObject>();
    go->SetObjectName("start");
    go->SetObjectType("button");
    go->SetXpos(684);
    go->SetYpos(190);
    go->SetWidth(110);
    go->SetHeight(110);
    screen->AddChildObject(go);
    struct Case {
        const char* where;
        int x, y, items;
    };
    const Case cases[] = {
        {"beside GO (a piece in the middle column)", 566, 229, 7},
        {"beside GO, a big menu", 566, 277, 18},
        {"bottom row, middle column: item 2 lay on the piece", 374, 469, 6},
        {"bottom row, middle column, one item", 374, 469, 2},
        {"top left corner", 182, 85, 18},
        {"bottom right corner", 614, 469, 20},
    };
    for (const Case& c : cases) {
        auto piece = std::make_shared<ConcreteGameObject>();
        piece->SetObjectName("planet0");
        piece->SetXpos(static_cast<int16_t>(c.x));
        piece->SetYpos(static_cast<int16_t>(c.y));
        piece->SetWidth(48);
        piece->SetHeight(48);
        piece->SetParent(ParentLink(board));
        board->AddChildObject(piece);
        auto menu = Menu(c.items);
        for (const auto& item : menu->Children()) {
            item->SetWidth(48);
            item->SetHeight(48);
        }
        menu->SetParent(ParentLink(piece));
        piece->AddChildObject(menu);
        menu->RefreshDirectX(nullptr, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 1);
        for (int i = 1; i <= c.items; ++i) {
            const auto [cx, cy] = menu->ItemCentre(c.x, c.y, i);
            const auto& item = menu->Children().Item(i);
            // Where it is drawn and where a click chooses it are the same place.
            EXPECT_EQ(c.x + menu->xpos() + item->xpos() + 24, cx) << c.where << " item " << i;
            EXPECT_EQ(c.y + menu->ypos() + item->ypos() + 24, cy) << c.where << " item " << i;
            const int left = cx - 24;
            const int top = cy - 24;
            EXPECT_TRUE(left >= 0 && top >= 0 && left + 48 <= 800 && top + 48 <= 600)
                << c.where << " item " << i;
            EXPECT_FALSE(left < 684 + 110 && 684 < left + 48 && top < 190 + 110 && 190 < top + 48)
                << c.where << " item " << i << " under GO at " << left << "," << top;
            EXPECT_FALSE(c.x + 24 >= left && c.x + 24 < left + 48 && c.y + 24 >= top && c.y + 24 < top + 48)
                << c.where << " item " << i << " on the piece's centre";
        }
        board->Children().Clear();
    }
}

TEST_F(PieMenuTest, TheDiscTakesInverseSourceAlphaAfterAParticlePassAndLeavesBlendingOff) {
    auto menu = Menu(0);
    m_recorder.SetBlend(BlendMode::Additive);
    menu->RefreshDirectX(nullptr, 300, 250, 1);
    const ScreenVertex after[3]{};
    m_recorder.DrawTriangleStrip(after, 3);

    const auto strips = m_recorder.CallsOf(RecordingDevice::Op::Strip);
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[0].blend, BlendMode::Alpha);
    EXPECT_EQ(strips[2].blend, BlendMode::Opaque);
}

TEST_F(PieMenuTest, OtherDirectivesNeitherPlaceNorDrawTheDisc) {
    struct Case {
        int16_t directive;
        size_t itemStrips;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 2}}) {
        auto menu = Menu(2);
        menu->SetXpos(11);
        m_recorder.calls.clear();
        menu->RefreshDirectX(nullptr, 300, 250, c.directive);
        EXPECT_EQ(menu->xpos(), 11) << c.directive;
        EXPECT_EQ(m_recorder.CallsOf(RecordingDevice::Op::Strip).size(), c.itemStrips) << c.directive;
    }
}

TEST_F(PieMenuTest, ShowingAndHidingByTypeShowsAndHidesTheDiscAndItems) {
    auto owner = std::make_shared<ConcreteGameObject>();
    owner->SetObjectName("board");
    owner->SetXpos(300);
    owner->SetYpos(250);
    auto menu = Menu(3);
    menu->SetVisible(false);
    owner->AddChildObject(menu);
    const auto drawn = [&] {
        m_recorder.calls.clear();
        owner->RefreshDirectX(nullptr, 0, 0, 1);
        return m_recorder.CallsOf(RecordingDevice::Op::Strip).size();
    };
    const auto tell = [&](const std::string& message) {
        bool isValid = true;
        owner->HandleMessage(message, nullptr, false, isValid);
    };

    EXPECT_EQ(drawn(), 0u);
    tell("showtype_PieMenu");
    EXPECT_TRUE(menu->Visible());
    EXPECT_EQ(drawn(), 5u);  // the disc (inside and rim) and three items
    EXPECT_EQ(DiscCentre(*menu), Position(324, 274));
    tell("hidetype_piemenu");
    EXPECT_EQ(drawn(), 0u);
    // The items were never hidden themselves: the menu shows them all again.
    for (const auto& item : menu->Children()) EXPECT_TRUE(item->Visible());
    tell("showtype_piemenu");
    EXPECT_EQ(drawn(), 5u);
}

TEST_F(PieMenuTest, TheItemUnderThePointerShowsItsNameInACaptionAboveIt) {
    auto caption = std::make_shared<RecordingDevice::FakeTexture>(60, 20);
    std::vector<std::string> asked;
    BoardServices().ItemCaption = [&](const std::string& name) {
        asked.push_back(name);
        return TextureRef{caption, 60, 20};
    };
    auto menu = Menu(3);
    for (const auto& item : menu->Children()) {
        item->SetWidth(48);
        item->SetHeight(48);
    }
    const auto captionStrips = [&] {
        m_recorder.calls.clear();
        menu->RefreshDirectX(nullptr, 300, 250, 1);
        std::vector<RecordingDevice::Call> found;
        for (const auto& call : m_recorder.CallsOf(RecordingDevice::Op::Strip)) {
            if (call.texture == caption.get()) found.push_back(call);
        }
        return found;
    };
    // Placed beside an owner at (300, 250) (the middle: the menu on the owner), item 2 of 3
    // stands at (-38, -65) from it. Pointer events reach the menu relative to its owner.
    menu->RefreshDirectX(nullptr, 300, 250, 1);
    const std::shared_ptr<GameObject> second = menu->Children().Item(2);
    menu->UpdateGameObject(second->xpos() + 10, second->ypos() + 10, "mouseover_hand");
    EXPECT_EQ(menu->HoverItem(), second);
    const auto shown = captionStrips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(asked.back(), "item2");
    // Centred over the item, just above it.
    const auto& quad = shown[0].vertices;
    EXPECT_EQ(quad[1].x, 300 + second->xpos() + 24 - 30);
    EXPECT_EQ(quad[1].y, 250 + second->ypos() - 20 - 2);
    EXPECT_EQ(quad[2].x - quad[1].x, 60);

    // Off the items, or hidden, the menu shows no caption.
    menu->UpdateGameObject(0, 0, "mouseover_hand");
    EXPECT_FALSE(menu->HoverItem());
    EXPECT_TRUE(captionStrips().empty());
    menu->UpdateGameObject(second->xpos() + 10, second->ypos() + 10, "mouseover_hand");
    menu->SetVisible(false);
    menu->UpdateGameObject(second->xpos() + 10, second->ypos() + 10, "mouseover_hand");
    EXPECT_FALSE(menu->HoverItem());
}

TEST_F(PieMenuTest, TheBoardsFactoryMakesPieMenusAndPointSystems) {
    RegisterPuzzleBoardTypes();
    const std::pair<const char*, std::type_index> cases[] = {
        {"piemenu", typeid(PieMenuObject)},
        {"PieMenu", typeid(PieMenuObject)},
        {"pointsystem", typeid(PointSystemObject)},
    };
    for (const auto& [keyword, type] : cases) {
        auto object = CreateGameObject(keyword);
        ASSERT_NE(object, nullptr) << keyword;
        EXPECT_EQ(std::type_index(typeid(*object)), type) << keyword;
    }
}

class PieMenuGoldenTest : public PieMenuTest {
  protected:
    void SetUp() override {
        PieMenuTest::SetUp();
        std::string error;
        m_sdl = SdlDrawDevice::CreateSoftware(&error);
        ASSERT_TRUE(m_sdl) << error;
        UseDevice(m_sdl.get());
    }
    void TearDown() override {
        // The textures go before their device.
        PieMenuTest::TearDown();
        m_sdl.reset();
    }
    std::unique_ptr<SdlDrawDevice> m_sdl;
};

TEST_F(PieMenuGoldenTest, AnOpenMenuOfEightItems) {
    auto menu = Menu(8);
    uint32_t colour = 0xFFFF4040;
    for (const auto& item : menu->Children()) {
        static_cast<MarkerItem&>(*item).colour = colour;
        colour = (colour & 0xFF000000u) | ((colour << 8) & 0x00FFFF00u) | ((colour >> 16) & 0xFFu);
    }
    m_sdl->Clear(0xFF202020u);
    m_sdl->BeginScene();
    menu->RefreshDirectX(nullptr, 300, 250, 1);
    m_sdl->EndScene();
    const Picture frame = m_sdl->ReadPixels();
    // The 400 x 400 pixels around the disc's centre (324, 274).
    Picture part{400, 400, {}};
    part.pixels.resize(400 * 400);
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) part.At(x, y) = frame.At(124 + x, 74 + y);
    }
    EXPECT_TRUE(
        test::MatchesGolden(part, std::filesystem::path(ZG_FIXTURES) / "puzzle" / "golden" / "pie_menu.png"));
}

}  // namespace
}  // namespace zg
