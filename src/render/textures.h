// Textures made from picture files, with the colour keys of the three kinds of picture.
// A texture is made once per file and kind, and shared.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_device.h"

namespace zg {

// A texture and the size of the source image it was made from.
struct TextureRef {
    std::shared_ptr<Texture> texture;
    int width = 0;   // source image width (m_nTextureWidth / m_nWidth)
    int height = 0;  // source image height
    explicit operator bool() const { return texture != nullptr; }
};

enum class TextureKind { GlobalPicture, ObjectPicture, ObjectButton, Particle };

// Loads `gamePath` (a path below AppPath with backslashes) through the picture cache and the
// device, applying `keyRgb` as the colour key (opaque texels of exactly that RGB become
// transparent black). Returns an empty reference when the file cannot be read or there is no
// device. Shared by (resolved path, key).
TextureRef LoadTexture(const std::string& gamePath, uint32_t keyRgb = 0xC8C8C8);

// Drops every shared texture (shutdown, tests).
void ClearTextureCache();

// The eighteen particle textures, in the order of the particle table.
enum class ParticleTexture {
    particle,
    question,
    glowparticle,
    musicparticle,
    smileyparticle,
    flowerparticle,
    pieparticle,
    flower2,
    inkblot,
    heart,
    apple,
    sun,
    lightning,
    checkmark,
    fireworks2,
    glowparticle2,
    bowtie,
    cowparticle,
    Count
};

// Creates the particle textures from "\Info\GlobalReferences\images\particles\...".
// A missing file leaves that texture empty.
void LoadParticleTextures();
const TextureRef& GetParticleTexture(ParticleTexture which);
void ReleaseParticleTextures();

}  // namespace zg
