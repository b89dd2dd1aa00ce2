/*
 * Loads picture files into textures and keeps them in two stores: a cache that shares one texture
 * per resolved path and colour key, and a fixed table of particle textures indexed by their enum
 * value. The table is filled through the cache, so both hold a reference to the same texture. Its
 * entries are empty until it is loaded. To let a particle texture go, both stores must be emptied,
 * and copies held by callers keep it alive too.
 */
#include "render/textures.h"

#include <array>
#include <cstdio>
#include <unordered_map>

#include "platform/platform.h"

namespace zg {

namespace {

std::unordered_map<std::string, TextureRef>& Cache() {
    static std::unordered_map<std::string, TextureRef> cache;
    return cache;
}

std::array<TextureRef, static_cast<size_t>(ParticleTexture::Count)>& Particles() {
    static std::array<TextureRef, static_cast<size_t>(ParticleTexture::Count)> textures;
    return textures;
}

struct ParticleFile {
    const char* file;
    uint32_t key;
};

// In the order of ParticleTexture; black is the key except for the cow.
constexpr ParticleFile kParticleFiles[] = {
    {"particle.bmp", 0x000000},      {"question.bmp", 0x000000},       {"glowparticle.bmp", 0x000000},
    {"musicparticle.bmp", 0x000000}, {"smileyparticle.bmp", 0x000000}, {"flowerparticle.bmp", 0x000000},
    {"pieparticle.bmp", 0x000000},   {"flower2.bmp", 0x000000},        {"inkblot.bmp", 0x000000},
    {"heart.bmp", 0x000000},         {"apple.bmp", 0x000000},          {"sun.bmp", 0x000000},
    {"lightning.bmp", 0x000000},     {"checkmark.bmp", 0x000000},      {"fireworks2.bmp", 0x000000},
    {"glowparticle2.bmp", 0x000000}, {"bowtie.bmp", 0x000000},         {"cowparticle.bmp", 0xC8C8C8},
};
// Checks the number of rows, not their order: a swapped pair would still compile and give the
// wrong picture for an enum value.
static_assert(std::size(kParticleFiles) == static_cast<size_t>(ParticleTexture::Count));

}  // namespace

TextureRef LoadTexture(const std::string& gamePath, uint32_t keyRgb) {
    Platform& p = Services();
    // Returns before the cache is touched, so a call made before these services exist leaves no
    // empty entry behind.
    if (!p.files || !p.pictures) return {};
    const auto resolved = p.files->Resolve(gamePath);
    char keyText[16];
    // The low 24 bits enter the key: 0xC8C8C8 gives "|C8C8C8", eight bytes with the terminator.
    std::snprintf(keyText, sizeof keyText, "|%06X", keyRgb & 0xFFFFFFu);
    const std::string key = resolved.string() + keyText;
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;

    TextureRef ref;
    if (auto picture = p.pictures->Get(resolved)) {
        ref.width = picture->width;
        ref.height = picture->height;
        if (p.device) ref.texture = p.device->CreateTexture(*picture, keyRgb);
    } else {
        std::fprintf(stderr, "picture %s could not be read\n", resolved.string().c_str());
    }
    // Failures are cached too: a broken file is read and reported once.
    Cache().emplace(key, ref);
    return ref;
}

void ClearTextureCache() {
    Cache().clear();
}

void LoadParticleTextures() {
    for (size_t i = 0; i < std::size(kParticleFiles); ++i) {
        Particles()[i] =
            LoadTexture(std::string("\\Info\\GlobalReferences\\images\\particles\\") + kParticleFiles[i].file,
                        kParticleFiles[i].key);
    }
}

// The result refers to the table slot itself, so a later load or release shows through it.
const TextureRef& GetParticleTexture(ParticleTexture which) {
    return Particles()[static_cast<size_t>(which)];
}

void ReleaseParticleTextures() {
    for (auto& t : Particles()) t = {};
}

}  // namespace zg
