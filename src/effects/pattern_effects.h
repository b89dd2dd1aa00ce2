// The patterns drawn around an emitter, whose texture is chosen by SetTexture: the slow glows
// of stars and wormholes, and the decorations of buttons (rings, twirls, flowers, a galaxy).
// Each particle is re-emitted on its pattern when it has faded.
//
// Angles are in radians; "ring(r, a)" below is the point (cx + r cos a, cy + r sin a) around
// the emitter (cx, cy); i is the particle's index. The button decorations start with texture
// selector 0 (nothing bound: the previous draw's texture is used) and have fixed point sizes.
#pragma once
#include <cstdint>

#include "effects/particle_effect.h"

namespace zg {

// Green plasma around a button: ring(50 + 15 rnd cos(2i + acc), i/70), acc growing by 0.5 per
// emission. Point size 10. Also the emission of the glow trails' points.
class colGreenPlasma final : public SelectedTextureEffect {
  public:
    colGreenPlasma() : SelectedTextureEffect(10.0f, 0) {}

    // The plasma's emission of particle i around (cx, cy), moving `accumulator` on. A point
    // that `fades` loses 0.3 rnd alpha per time unit (drawn after the radius's rnd); one that
    // does not never fades and draws no second rnd.
    static void Emit(Particle& p, int32_t i, float cx, float cy, float& accumulator, bool fades);

  protected:
    void Reset(int32_t i) override;

  private:
    float m_sngAccumulator = 0.0f;
};

// A green ring of radius 25 around (cx + 24, cy + 24), N points evenly spaced: a question
// button's highlight. Point size 20.
class colButtonHighlight final : public SelectedTextureEffect {
  public:
    colButtonHighlight() : SelectedTextureEffect(20.0f, 0) {}

  protected:
    void Reset(int32_t i) override;
};

// A pulsing rosette: ring(acc + 80 cos 2i, 5i / (counter + 1)); acc drifts by a step that
// turns at +100 and -100, the counter counts emissions of point 0. Point size 10.
class colAnimatedSign final : public SelectedTextureEffect {
  public:
    colAnimatedSign() : SelectedTextureEffect(10.0f, 0) {}

  protected:
    void Reset(int32_t i) override;
    void AfterEmission() override;

  private:
    float m_sngAccumulator = 0.0f;
    float m_sngStep = 0.0f;  // 0 until the first Begin's emission is over
    int32_t m_nCounter = 0;
};

// Electron orbits: ring(10 + 50 sin(i/5), i/30), drifting down-right. Point size 15.
class colAtomic final : public SelectedTextureEffect {
  public:
    colAtomic() : SelectedTextureEffect(15.0f, 0) {}

  protected:
    void Reset(int32_t i) override;
};

// The twirls: a radius that swings between -50 and +50 by a step of 1 per emission, points
// drifting down-right. Point size 15. Blue twirls take random colours, red twirls reddish ones.
class TwirlEffect : public SelectedTextureEffect {
  protected:
    TwirlEffect() : SelectedTextureEffect(15.0f, 0) {}
    void Reset(int32_t i) override;
    void AfterEmission() override;
    // Colour of a new point, drawn after its position.
    virtual void EmissionColour(float& r, float& g, float& b) = 0;

  private:
    float m_sngAccumulator = 0.0f;
    float m_sngStep = 0.0f;  // 0 until the first Begin's emission is over
};

class colBlueTwirl final : public TwirlEffect {
  protected:
    void EmissionColour(float& r, float& g, float& b) override;
};

class colRedTwirl final : public TwirlEffect {
  protected:
    void EmissionColour(float& r, float& g, float& b) override;
};

// A spiral galaxy: ring(60 sin(20 / (i + 1)), i), bluish. Point size 10.
class colGalaxy final : public SelectedTextureEffect {
  public:
    colGalaxy() : SelectedTextureEffect(10.0f, 0) {}

  protected:
    void Reset(int32_t i) override;
};

// A flower of petals: ring(50 cos(i/5), i/10), random colours, drifting down-right. Point
// size 15.
class colRedFlower final : public SelectedTextureEffect {
  public:
    colRedFlower() : SelectedTextureEffect(15.0f, 0) {}

  protected:
    void Reset(int32_t i) override;
};

// The slow glows of stars (colGlowStar) and the swirls of wormholes, the Tinkintas creature and
// buttons (colWormhole): a spiral of faint, long-lived points around the emitter.

// Point i sits on the spiral at angle i (radians), radius i/80 times e^k, where
// k = nearest(i / divisor) mod 3 bands the spiral into three widths. The ring divisor grows by
// 10 at every emission of point 0 and by 10 at every SetColor, so the bands drift slowly; Begin
// sets it back to 10 after its emission loop.
//
// Point size by SetSize, 10 by default; texture by SetTexture, 1 ("glowparticle") by default.
class GlowSpiralEffect : public SelectedTextureEffect {
  public:
    static constexpr float kDefaultDecay = 0.0008498436f;

    using ParticleEffect::SetSize;

    // Stores the colour, resets the decay to its default, moves the bands on (divisor + 10)
    // and recolours every point, keeping positions and alpha.
    void SetColor(float r, float g, float b);
    // Re-emits every point, as fresh particles, around the present emitter (after the owner
    // has moved).
    void ResetAll();

    float RingDivisor() const { return m_sngDivisor; }

  protected:
    GlowSpiralEffect(float r, float g, float b)
        : SelectedTextureEffect(10.0f, 1), m_sngR(r), m_sngG(g), m_sngB(b) {}
    void Reset(int32_t i) override;
    void AfterEmission() override;

  private:
    float m_sngR, m_sngG, m_sngB;
    float m_sngDecay = kDefaultDecay;
    float m_sngDivisor = 0.0f;
};

// A star's glow: faint blue by default.
class colGlowStar final : public GlowSpiralEffect {
  public:
    colGlowStar() : GlowSpiralEffect(0.030843681f, 0.030642331f, 0.073712751f) {}
};

// A wormhole's swirl: faint green by default.
class colWormhole final : public GlowSpiralEffect {
  public:
    colWormhole() : GlowSpiralEffect(0.030843681f, 0.073712751f, 0.030642331f) {}
};

}  // namespace zg
