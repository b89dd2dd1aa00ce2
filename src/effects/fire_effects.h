// Sparks that flow from a point: the fire rising from pieces (colFireFX), the fountain and the
// diagonal thrusts of the puzzle's hit effects (colFountain, colCometThrust), and the tail of a
// moving comet (colComet).
#pragma once
#include <cstdint>

#include "effects/particle_effect.h"

namespace zg {

// Sparks rising from the emitter, 10 pixels wide. Texture by texVal; point size by SetSize
// (no default: owners pass 20). Colour: random per spark when m_bRandomValue is true, else the
// SetColor colour once set, else red (1, 0.1, 0.1).
class colFireFX final : public NumberedTextureEffect {
  public:
    colFireFX() : NumberedTextureEffect(0.0f) {}
    using ParticleEffect::SetSize;

    // Stores the colour and the random flag; only later emissions change.
    void SetColor(float r, float g, float b, bool randomValue);

    bool m_bRandomValue = false;

  protected:
    void Reset(int32_t i) override;

  private:
    float m_sngR = 1.0f, m_sngG = 0.1f, m_sngB = 0.1f;
    bool m_bColorSet = false;
};

// A spray thrown up and sideways, falling back. Texture by texVal; point size by SetSize.
class colFountain final : public NumberedTextureEffect {
  public:
    colFountain() : NumberedTextureEffect(0.0f) {}
    using ParticleEffect::SetSize;

  protected:
    void Reset(int32_t i) override;
};

// A jet whose emitter flies with (m_nStartVelX, m_nStartVelY) pixels per Update; its sparks
// jitter up to 10 pixels. Texture "particle"; point size by SetSize. Update returns true on
// every 101st call (the owner then drops it).
class colCometThrust final : public ParticleEffect {
  public:
    colCometThrust() : ParticleEffect(0.0f) {}
    using ParticleEffect::SetSize;

    bool Update() override;

    int16_t m_nStartVelX = 0;
    int16_t m_nStartVelY = 0;

  protected:
    void Reset(int32_t i) override;
    const TextureRef* TextureToBind() const override;

  private:
    int32_t m_nCalls = 0;
};

// The tail of a moving comet (colComet): sparks left behind at the emitter, drawn shifted
// sideways by an offset that can shrink to 0 while the comet gathers speed.

// Point size 20, texture "glowparticle". Sparks are red while the comet is hidden and take the
// effect colour (cyan by default) otherwise. A hidden comet's tail is drawn `offset` pixels to
// the right of its sparks, a shown one's to the left.
//
// The offset starts at SetOriginalOffset's value (at Begin and ResetOffset). After StartOffset
// it shrinks by 1 (down to 0) for every 25 particles that Update processes.
class colComet final : public ParticleEffect {
  public:
    colComet() : ParticleEffect(20.0f) {}

    // Stores `isHidden` in m_bIsHidden, then begins as every effect does.
    void Begin(bool isHidden);

    // Stores the colour and recolours every particle at once (alpha kept).
    void SetColor(float r, float g, float b);

    void SetOriginalOffset(int16_t val) { m_nOriginalOffset = val; }
    void StartOffset() { m_bShrinking = true; }
    // Back to the starting offset, not shrinking, the countdown full.
    void ResetOffset();

    int16_t Offset() const { return m_nOffset; }
    bool m_bIsHidden = false;

  protected:
    void Reset(int32_t i) override;
    void BeforeEmission() override;
    const TextureRef* TextureToBind() const override;
    void PlaceVertex(int32_t i, const Particle& p, ScreenVertex& v) override;

  private:
    // The argument-less Begin of other effects has no meaning here.
    using ParticleEffect::Begin;

    float m_sngR = 0.0f, m_sngG = 1.0f, m_sngB = 1.0f;
    int16_t m_nOriginalOffset = 0;
    int16_t m_nOffset = 0;
    int16_t m_nCountdown = 0;
    bool m_bShrinking = false;
};

}  // namespace zg
