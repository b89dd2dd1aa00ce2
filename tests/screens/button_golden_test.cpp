// Decorated buttons drawn through their own types by the software device, compared with golden
// images in tests/fixtures/screens/golden: a key button (its swirl alone), a puzzle button (its
// decoration under its sprite) and a question button in its highlight state (the sparkle over
// its sprite). Fixed seed, virtual clock, one frame every 35 ms; the picture is the part of the
// last frame around the button. Update the images with ZG_UPDATE_GOLDEN=1, and look at them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <typeindex>

#include "effects/effects_fixture.h"  // the particle textures' pictures
#include "interface_fixture.h"
#include "platform/random.h"
#include "platform/sdl/sdl_draw_device.h"
#include "screens/button_types.h"
#include "support/golden_image.h"

namespace zg {
namespace {

class ButtonGoldenTest : public test::InterfaceTest {
  protected:
    void SetUp() override {
        test::InterfaceTest::SetUp();
        std::string error;
        m_sdl = SdlDrawDevice::CreateSoftware(&error);
        ASSERT_TRUE(m_sdl) << error;
        const auto particles = root / "Info" / "GlobalReferences" / "images" / "particles";
        std::filesystem::create_directories(particles);
        for (int i = 0; i < static_cast<int>(ParticleTexture::Count); ++i) {
            const auto which = static_cast<ParticleTexture>(i);
            test::WriteParticleBmp(particles / test::ParticleFileName(which), which);
        }
        resolver.Invalidate();
        Services().device = m_sdl.get();
        LoadParticleTextures();
        SeedRandom(test::kTestSeed);
    }
    void TearDown() override {
        // The textures go before their device.
        ReleaseParticleTextures();
        ClearTextureCache();
        test::InterfaceTest::TearDown();
        m_sdl.reset();
    }

    // Draws `frames` frames of `button` alone and returns the 240 x 240 pixels around (400, 300).
    Picture Run(GameObject& button, int frames) {
        for (int k = 0; k < frames; ++k) {
            clock.Advance(35);
            m_sdl->Clear(0xFF000000u);
            m_sdl->BeginScene();
            button.RefreshDirectX(nullptr, 0, 0, 1);
            m_sdl->EndScene();
        }
        const Picture frame = m_sdl->ReadPixels();
        Picture part{240, 240, {}};
        part.pixels.resize(240 * 240);
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) part.At(x, y) = frame.At(280 + x, 180 + y);
        }
        return part;
    }

    static std::filesystem::path Golden(const char* name) {
        return std::filesystem::path(ZG_FIXTURES) / "screens" / "golden" / name;
    }

    std::unique_ptr<SdlDrawDevice> m_sdl;
};

TEST_F(ButtonGoldenTest, KeyButton) {
    auto button = LoadAs<KeyButtonObject>("Interface\\keybuttonheader.txt");
    button->TurnOn();
    EXPECT_TRUE(test::MatchesGolden(Run(*button, 30), Golden("key_button.png")));
}

TEST_F(ButtonGoldenTest, PuzzleButton) {
    auto button = LoadAs<PuzzleButtonObject>("Interface\\puzzlebuttonheader.txt");
    SeedRandom(1);  // its first draw picks the galaxy
    button->TurnOn();
    ASSERT_NE(button->Decoration(), nullptr);
    EXPECT_EQ(std::type_index(typeid(*button->Decoration())), std::type_index(typeid(colGalaxy)));
    EXPECT_TRUE(test::MatchesGolden(Run(*button, 20), Golden("puzzle_button.png")));
}

TEST_F(ButtonGoldenTest, QuestionButtonHighlighted) {
    auto button = LoadAs<QuestionButton>("Interface\\questionbuttonheader.txt");
    button->TurnOn();
    ASSERT_EQ(button->CurrentState(), "highlight");
    EXPECT_TRUE(test::MatchesGolden(Run(*button, 20), Golden("question_button.png")));
}

}  // namespace
}  // namespace zg
