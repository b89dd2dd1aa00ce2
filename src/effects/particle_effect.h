// The machinery every particle effect shares: the pool, the vertex array, the emitter, the time
// base, the point size and the one point-sprite draw per frame.
//
// Life cycle expected from an owner: create; set ParticleCounts (and the class's public
// variables); optionally SetTexture / SetSize / SetColor where the class has them; ReLocate;
// Begin; then every frame ReLocate (if the owner moves), Update, Render. Update and Render
// before Begin do nothing visible (the pool is empty).
//
// Memory: Begin (and, where a class has them, ResetAll and AddParticle) are the only calls that
// size the pool and the vertex array; Update and Render rewrite them in place, and Render hands
// the vertex array to the device without copying.
//
// Time: effects read Services().clock (the platform's millisecond clock, virtual when headless);
// a step is the elapsed milliseconds / 100. Without a clock, time stands still.
//
// Precision: particles, emission formulas and steps are computed in single precision throughout;
// the drawn positions depend on it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/draw_device.h"
#include "render/textures.h"

namespace zg {

// The time unit of every effect: speeds are pixels per 100 ms, decays alpha per 100 ms.
inline constexpr float kEffectTimeUnitMs = 100.0f;

// A plain record: position, velocity and acceleration in screen pixels and time units, colour
// components and alpha in 0..1 (alpha may fall below 0; see PackParticleColour).
struct Particle {
    float sngX = 0, sngY = 0;
    float sngSize = 0;  // kept from the emission; drawing uses the effect's point size
    float sngXSpeed = 0, sngYSpeed = 0;
    float sngXAccel = 0, sngYAccel = 0;
    float sngR = 0, sngG = 0, sngB = 0;
    float sngA = 0;
    float sngAlphaDecay = 0;  // alpha lost per time unit

    // Position, velocity, acceleration and size of a new emission.
    void ResetIt(float x, float y, float xSpeed, float ySpeed, float xAcc, float yAcc, float sngResetSize);
    // Colour, alpha and alpha decay of a new emission.
    void ResetColor(float sngRed, float sngGreen, float sngBlue, float sngAlpha, float sngDecay);
    // One step of `sngTime` time units. The position moves with the velocity from before the
    // step; then the velocity takes the acceleration and the alpha its decay.
    void UpdateParticle(float sngTime);
};

// The A8R8G8B8 colour of (r, g, b, a): each component clamped to 0..1, times 255, rounded
// half to even. Clamping makes a particle whose alpha fell below 0 invisible under additive
// blending, which the one-shot and background effects rely on.
uint32_t PackParticleColour(float r, float g, float b, float a);

// A uniform value in [0, 1) from the shared generator, as a float. One draw of the shared
// generator per call, so the formulas' draw order is the generator's order.
float RndSingle();

// Integer nearest to x, a half going to the even neighbour.
int32_t NearestInt(float x);

// What an owner holds in a list of effects: the particle effects and colAnimal.
class Effect {
  public:
    virtual ~Effect() = default;

    // The number of particles; set by the owner before Begin.
    int32_t ParticleCounts = 0;

    // Moves the emitter (screen pixels). Particles already emitted stay where they are; only
    // later emissions, and the positions that a class computes from the emitter, follow.
    void ReLocate(float sngNewX, float sngNewY);
    float EmitterX() const { return m_sngX; }
    float EmitterY() const { return m_sngY; }

    // Advances the effect by the time since the previous call. True once the effect has
    // finished: the one-shot effects when no particle is left alive, colCometThrust on every
    // 101st call, colAnimal when its object has left the screen; false from the others.
    virtual bool Update() = 0;
    virtual void Render() = 0;

  protected:
    float m_sngX = 0, m_sngY = 0;
};

// The texture-number table of the classes that draw by texVal (1 "smileyparticle" ... 14
// "glowparticle2"; any other value, 0 included, "smileyparticle").
ParticleTexture ParticleTextureForNumber(int16_t texVal);

class ParticleEffect : public Effect {
  public:
    // Builds the pool with ParticleCounts fresh particles, emits every one (index order) and
    // starts the time base. May be called again: the pool is rebuilt, while accumulators,
    // counters and ring divisors keep their values unless the class sets them here.
    void Begin();

    // The continuous step: every particle moves; one whose alpha is 0 or less is re-emitted in
    // the same call; then its vertex takes the particle's colour and drawn position.
    bool Update() override;
    // One point list of the pool with additive blending, the point size taken by Begin and the
    // class's texture (or, for a class that binds none, whatever the previous draw left).
    void Render() override;

    const std::vector<Particle>& Particles() const { return m_particles; }
    const std::vector<ScreenVertex>& Vertices() const { return m_vertices; }
    // The point size in pixels that Begin took (SetSize after Begin waits for the next Begin).
    float PointSize() const { return m_drawSize; }

  protected:
    explicit ParticleEffect(float pointSize) : m_sngSize(pointSize) {}

    // Point size in pixels, for the classes that let owners choose it; read by Begin.
    void SetSize(float value) { m_sngSize = value; }

    // Re-emits particle i.
    virtual void Reset(int32_t i) = 0;
    // Class settings around Begin's emission loop (some are set after it on purpose, so that
    // the first emission sees their initial values).
    virtual void BeforeEmission() {}
    virtual void AfterEmission() {}
    // The texture Render binds at stage 0; null binds nothing, keeping the previous draw's.
    virtual const TextureRef* TextureToBind() const = 0;
    // The continuous Update's last steps for particle i: its vertex takes the colour and the
    // drawn position (the particle's own unless a class draws elsewhere).
    virtual void PlaceVertex(int32_t i, const Particle& p, ScreenVertex& v);

    // Time units since the previous call (or Begin); moves the time base to now.
    float TakeTimeStep();
    // Draws `count` vertices from `first` as one point list (nothing for count 0).
    void DrawPoints(int32_t first, int32_t count, float pointSize) const;
    // The number of points a full draw covers: ParticleCounts, within the pool.
    int32_t DrawnCount() const;

    std::vector<Particle> m_particles;
    std::vector<ScreenVertex> m_vertices;
    float m_sngSize;       // as set; Begin copies it to m_drawSize
    float m_drawSize = 0;  // what Render uses
    uint32_t m_timeBase = 0;
};

// The classes whose texture is chosen by SetTexture: 1 "glowparticle", 2 "particle"; any other
// value binds nothing, so the texture left at stage 0 by the previous draw is used.
class SelectedTextureEffect : public ParticleEffect {
  public:
    void SetTexture(int16_t value) { m_nTexture = value; }
    int16_t TextureSelector() const { return m_nTexture; }

  protected:
    SelectedTextureEffect(float pointSize, int16_t texture)
        : ParticleEffect(pointSize), m_nTexture(texture) {}
    const TextureRef* TextureToBind() const override;

  private:
    int16_t m_nTexture;
};

// The classes that draw the particle texture numbered by texVal.
class NumberedTextureEffect : public ParticleEffect {
  public:
    int16_t texVal = 0;

  protected:
    explicit NumberedTextureEffect(float pointSize) : ParticleEffect(pointSize) {}
    const TextureRef* TextureToBind() const override;
};

}  // namespace zg
