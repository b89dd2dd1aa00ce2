// The services effects run on in tests: a virtual clock, a drawing device (recording unless a
// test installs the software one) and the eighteen particle textures, drawn here as small
// BMP files in a temporary game folder so that each texture is recognisable in a picture:
// a hard dot ("particle"), a soft glow ("glowparticle"), a cow on the key grey, and coloured
// rings for the numbered ones.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "effects/particle_effect.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sdl/sdl_picture.h"
#include "render/textures.h"

namespace zg::test {

inline constexpr int kTextureSize = 32;
inline constexpr uint32_t kTestSeed = 20240611;

// The picture of particle texture `which` at (x, y), as 0xRRGGBB.
inline uint32_t ParticleTexel(ParticleTexture which, int x, int y) {
    const float dx = x + 0.5f - kTextureSize / 2.0f, dy = y + 0.5f - kTextureSize / 2.0f;
    const float d = std::sqrt(dx * dx + dy * dy) / (kTextureSize / 2.0f);  // 0 centre, 1 edge
    auto grey = [](float v) {
        const auto c = static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
        return c << 16 | c << 8 | c;
    };
    switch (which) {
        case ParticleTexture::particle:
            return d < 0.35f ? 0xFFFFFF : grey(1.6f * (0.75f - d));
        case ParticleTexture::glowparticle:
            return grey((1.0f - d) * (1.0f - d));
        case ParticleTexture::cowparticle: {
            if (d > 0.9f) return 0xC8C8C8;  // the cow's key
            const bool spot = (x / 6 + y / 7) % 3 == 0;
            return spot ? 0x101010 : 0xF0F0F0;
        }
        default: {
            // A ring tinted by the texture's number: red, green and blue from its bits.
            if (d < 0.45f || d > 0.9f) return 0x000000;
            const int n = static_cast<int>(which) + 1;
            return (n & 1 ? 0xFF0000u : 0x400000u) | (n & 2 ? 0x00FF00u : 0x004000u) |
                   (n & 4 ? 0x0000FFu : 0x000040u);
        }
    }
}

inline void WriteParticleBmp(const std::filesystem::path& file, ParticleTexture which) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTextureSize, kTextureSize, 24, SDL_PIXELFORMAT_BGR24);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < kTextureSize; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < kTextureSize; ++x) {
            const uint32_t c = ParticleTexel(which, x, y);
            row[x * 3 + 0] = static_cast<uint8_t>(c);  // BGR24 stores blue first
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    ASSERT_EQ(SDL_SaveBMP(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

inline const char* ParticleFileName(ParticleTexture which) {
    static const char* const names[] = {"particle.bmp",      "question.bmp",       "glowparticle.bmp",
                                        "musicparticle.bmp", "smileyparticle.bmp", "flowerparticle.bmp",
                                        "pieparticle.bmp",   "flower2.bmp",        "inkblot.bmp",
                                        "heart.bmp",         "apple.bmp",          "sun.bmp",
                                        "lightning.bmp",     "checkmark.bmp",      "fireworks2.bmp",
                                        "glowparticle2.bmp", "bowtie.bmp",         "cowparticle.bmp"};
    return names[static_cast<int>(which)];
}

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_folder = std::filesystem::path(::testing::TempDir()) / ("zg_effects_" + std::to_string(getpid()));
        const auto particles = m_folder / "Info" / "GlobalReferences" / "images" / "particles";
        std::filesystem::create_directories(particles);
        for (int i = 0; i < static_cast<int>(ParticleTexture::Count); ++i) {
            const auto which = static_cast<ParticleTexture>(i);
            WriteParticleBmp(particles / ParticleFileName(which), which);
        }
        m_saved = Services();
        m_files = std::make_unique<PathResolver>(m_folder);
        m_pictures = std::make_unique<PictureCache>(m_decoder);
        Services().clock = &m_clock;
        Services().files = m_files.get();
        Services().pictures = m_pictures.get();
        UseDevice(&m_recorder);
        SeedRandom(kTestSeed);
    }
    void TearDown() override {
        ReleaseParticleTextures();
        ClearTextureCache();
        Services() = m_saved;
        std::filesystem::remove_all(m_folder);
    }

    // Installs `device` and makes the particle textures on it.
    void UseDevice(DrawDevice* device) {
        ReleaseParticleTextures();
        ClearTextureCache();
        Services().device = device;
        LoadParticleTextures();
    }

    static const Texture* TextureOf(ParticleTexture which) { return GetParticleTexture(which).texture.get(); }

    // One frame of the owner's loop: time passes, then Update and Render.
    bool Frame(Effect& effect, uint32_t ms = 35) {
        m_clock.Advance(ms);
        const bool finished = effect.Update();
        effect.Render();
        return finished;
    }

    VirtualClock m_clock{100000};
    RecordingDevice m_recorder;
    std::filesystem::path m_folder;

  private:
    SdlPictureDecoder m_decoder;
    std::unique_ptr<PathResolver> m_files;
    std::unique_ptr<PictureCache> m_pictures;
    Platform m_saved;
};

}  // namespace zg::test
