// The pie menu: its items on the rings, where it opens beside its owner, the disc it draws
// under its items, showing and hiding by type, and one open menu on the software renderer
// (golden image in tests/fixtures/puzzle/golden; update with ZG_UPDATE_GOLDEN=1 and look at it).
#include "puzzle/pie_menu.h"

#include <gtest/gtest.h>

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
    static Position DiscCentre(const PieMenuObject& menu) {
        const auto& v = menu.DiscVertices();
        return {static_cast<int>(v[1].x) + menu.DiscRadius(), static_cast<int>(v[1].y) + menu.DiscRadius()};
    }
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

TEST_F(PieMenuTest, DrawsTheTintedPieDiscUnderItsItems) {
    auto menu = Menu(7);
    m_recorder.calls.clear();
    menu->RefreshDirectX(nullptr, 300, 250, 1);

    const auto strips = m_recorder.CallsOf(RecordingDevice::Op::Strip);
    ASSERT_EQ(strips.size(), 8u);  // the disc, then the seven items
    const auto& disc = strips[0];
    EXPECT_EQ(disc.texture, TextureOf(ParticleTexture::pieparticle));
    EXPECT_EQ(disc.blend, BlendMode::Alpha);
    // Centre (324, 274), radius 175; left-bottom, left-top, right-bottom, right-top.
    const float expected[4][4] = {{149, 449, 0, 1}, {149, 99, 0, 0}, {499, 449, 1, 1}, {499, 99, 1, 0}};
    ASSERT_EQ(disc.vertices.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const ScreenVertex& v = disc.vertices[static_cast<size_t>(k)];
        EXPECT_EQ(v.x, expected[k][0]) << k;
        EXPECT_EQ(v.y, expected[k][1]) << k;
        EXPECT_EQ(v.u, expected[k][2]) << k;
        EXPECT_EQ(v.v, expected[k][3]) << k;
        EXPECT_EQ(v.z, 0.0f) << k;
        EXPECT_EQ(v.rhw, 1.0f) << k;
        EXPECT_EQ(v.diffuse, 0xBF0000FFu) << k;
    }
    // The first item is drawn at the menu's position (owner + (0, 0)) plus its ring place.
    EXPECT_EQ(strips[1].vertices[1].x, 300 + 38);
    EXPECT_EQ(strips[1].vertices[1].y, 250 + 65);
}

TEST_F(PieMenuTest, TheDiscTakesInverseSourceAlphaAfterAParticlePassAndLeavesBlendingOff) {
    auto menu = Menu(0);
    m_recorder.SetBlend(BlendMode::Additive);
    menu->RefreshDirectX(nullptr, 300, 250, 1);
    const ScreenVertex after[3]{};
    m_recorder.DrawTriangleStrip(after, 3);

    const auto strips = m_recorder.CallsOf(RecordingDevice::Op::Strip);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].blend, BlendMode::Alpha);
    EXPECT_EQ(strips[1].blend, BlendMode::Opaque);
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
        for (const auto& call : m_recorder.calls) {
            EXPECT_NE(call.texture, TextureOf(ParticleTexture::pieparticle)) << c.directive;
        }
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
    EXPECT_EQ(drawn(), 4u);  // the disc and three items
    EXPECT_EQ(DiscCentre(*menu), Position(324, 274));
    tell("hidetype_piemenu");
    EXPECT_EQ(drawn(), 0u);
    // The items were never hidden themselves: the menu shows them all again.
    for (const auto& item : menu->Children()) EXPECT_TRUE(item->Visible());
    tell("showtype_piemenu");
    EXPECT_EQ(drawn(), 4u);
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
