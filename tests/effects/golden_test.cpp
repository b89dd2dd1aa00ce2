// Effects drawn by the software device, compared with golden images in tests/fixtures/effects:
// the puzzle board's background fields, a burst of fireworks, a star's glow, a wormhole's swirl
// and a question button's highlight. Fixed seed, virtual clock, one frame every 35 ms; the
// picture is the last frame. Update the images with ZG_UPDATE_GOLDEN=1, and look at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "effects/effects.h"
#include "effects_fixture.h"
#include "platform/sdl/sdl_draw_device.h"
#include "support/golden_image.h"

namespace zg {
namespace {

class EffectsGoldenTest : public test::EffectsTest {
  protected:
    void SetUp() override {
        test::EffectsTest::SetUp();
        std::string error;
        m_device = SdlDrawDevice::CreateSoftware(&error);
        ASSERT_TRUE(m_device) << error;
        UseDevice(m_device.get());
    }
    void TearDown() override {
        test::EffectsTest::TearDown();  // drops the textures before their device
        m_device.reset();
    }

    // Runs `frames` frames of the owner's loop over `effects` and returns the last one.
    Picture Run(const std::vector<Effect*>& effects, int frames) {
        for (int k = 0; k < frames; ++k) {
            m_clock.Advance(35);
            m_device->Clear(0xFF000000u);
            m_device->BeginScene();
            for (Effect* e : effects) {
                e->Update();
                e->Render();
            }
            m_device->EndScene();
        }
        return m_device->ReadPixels();
    }

    static std::filesystem::path Golden(const char* name) {
        return std::filesystem::path(ZG_FIXTURES) / "effects" / name;
    }

    std::unique_ptr<SdlDrawDevice> m_device;
};

TEST_F(EffectsGoldenTest, BackgroundFields) {
    colBackgroundStars stars;
    stars.ParticleCounts = 10;
    stars.Begin();
    colBackgroundGlows glows;
    glows.ParticleCounts = 75;
    glows.texVal = 5;
    glows.Begin();
    colBackgroundCows cows;
    cows.ParticleCounts = 50;
    cows.Begin();
    const Picture frame = Run({&stars, &glows, &cows}, 20);
    EXPECT_TRUE(test::MatchesGolden(frame, Golden("background_fields.png")));
}

TEST_F(EffectsGoldenTest, Fireworks) {
    colFireworks fireworks;
    fireworks.ParticleCounts = 100;
    fireworks.texVal = 4;
    fireworks.SetSize(20);
    fireworks.ReLocate(400, 300);
    fireworks.Begin();
    const Picture frame = Run({&fireworks}, 15);
    EXPECT_TRUE(test::MatchesGolden(frame, Golden("fireworks.png")));
}

TEST_F(EffectsGoldenTest, GlowStar) {
    colGlowStar glow;
    glow.ParticleCounts = 100;
    glow.SetTexture(2);
    glow.SetSize(30);
    glow.ReLocate(400, 300);
    glow.Begin();
    const Picture frame = Run({&glow}, 30);
    EXPECT_TRUE(test::MatchesGolden(frame, Golden("glow_star.png")));
}

TEST_F(EffectsGoldenTest, WormholeSwirl) {
    colWormhole swirl;
    swirl.ParticleCounts = 200;
    swirl.SetTexture(1);
    swirl.SetSize(30);
    swirl.ReLocate(400, 300);
    swirl.Begin();
    const Picture frame = Run({&swirl}, 30);
    EXPECT_TRUE(test::MatchesGolden(frame, Golden("wormhole_swirl.png")));
}

TEST_F(EffectsGoldenTest, ButtonHighlight) {
    colButtonHighlight highlight;
    highlight.ParticleCounts = 100;
    highlight.SetTexture(1);
    highlight.ReLocate(376, 276);  // a 48-pixel button's corner: the ring centres on (400, 300)
    highlight.Begin();
    const Picture frame = Run({&highlight}, 20);
    EXPECT_TRUE(test::MatchesGolden(frame, Golden("button_highlight.png")));
}

}  // namespace
}  // namespace zg
