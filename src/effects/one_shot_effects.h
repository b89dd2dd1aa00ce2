// Effects that run once and end: the bursts of the puzzle's hit effects (colFireworks,
// colPureSmile) and of planets (colBlueExplosion), and the flying debris (colAnimal).
//
// In a burst every particle is emitted once, by Begin, and never again. All particles start together with one
// decay, so they die in the same Update. A dead count (0 at Begin) grows by one for every particle found dead
// after its step, and Render draws nothing once it has reached ParticleCounts: the frame in which the burst
// dies is not drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "effects/particle_effect.h"

namespace zg {

class OneShotEffect : public ParticleEffect {
  public:
    void Render() override;
    int32_t DeadCount() const { return m_nDeadCount; }
    // The widening radius of the drawn ring: 1 at Begin, grown at the start of every Update.
    float Radius() const { return m_sngRadius; }

  protected:
    OneShotEffect(float pointSize, float growth) : ParticleEffect(pointSize), m_sngGrowth(growth) {}
    void BeforeEmission() override;
    // The burst's start: ring(atan(i mod 3), i / divisor), the divisor growing by 10 at the
    // emission of particle 0 (so it is 10 for the first burst). Size 5.
    void EmitOnSeedRing(Particle& p, int32_t i, float xSpeed, float ySpeed);
    // Steps every particle by `t`, counts the dead and calls DrawLive for each live one.
    // Returns true when none was alive.
    bool StepAll(float t);
    virtual void DrawLive(int32_t i, const Particle& p, ScreenVertex& v) = 0;
    // The angle of particle i on the drawn ring: 3.14 i / N (half a turn, below the centre).
    float Theta(int32_t i) const;

    float m_sngRadius = 1.0f;
    const float m_sngGrowth;

  private:
    void AddDead();
    int32_t m_nDeadCount = 0;
    float m_sngDivisor = 0.0f;
};

// The bursts of the hit effects: sparks of random warm colours on a half-ring that widens by
// a fixed growth per Update. Texture by texVal; point size by SetSize, 10 by default. Updates
// step the particles five times faster than real time.
class RingBurstEffect : public OneShotEffect {
  public:
    using ParticleEffect::SetSize;
    // Stored only: the texture comes from texVal.
    void SetTexture(int16_t value) { m_nTexture = value; }
    bool Update() override;

    int16_t texVal = 0;

  protected:
    explicit RingBurstEffect(float growth) : OneShotEffect(10.0f, growth) {}
    void Reset(int32_t i) override;
    const TextureRef* TextureToBind() const override;

  private:
    int16_t m_nTexture = 0;
};

// Fireworks: rings at r, r + 5 and r + 10 around the emitter, each in two opposite halves; the
// ring grows 4 per Update.
class colFireworks final : public RingBurstEffect {
  public:
    colFireworks() : RingBurstEffect(4.0f) {}

  protected:
    void DrawLive(int32_t i, const Particle& p, ScreenVertex& v) override;
};

// A widening smile below the emitter: the odd particles on a half-ring that grows 10 per
// Update, with 3 pixels of jitter; the even ones invisible.
class colPureSmile final : public RingBurstEffect {
  public:
    colPureSmile() : RingBurstEffect(10.0f) {}

  protected:
    void DrawLive(int32_t i, const Particle& p, ScreenVertex& v) override;
};

// Sparks thrown outwards in every direction, drawn where they are; real-time steps. Point size
// 10, texture "particle". Its Update never reports finished: the burst is never dropped.
class colBlueExplosion final : public OneShotEffect {
  public:
    colBlueExplosion() : OneShotEffect(10.0f, 0.0f) {}
    bool Update() override;

  protected:
    void Reset(int32_t i) override;
    const TextureRef* TextureToBind() const override;
    void DrawLive(int32_t i, const Particle& p, ScreenVertex& v) override;
};

// The flying debris of some hit effects (colAnimal): not particles but one game object, a
// cow for instance, thrown across the screen until it leaves it.
//
// The effects library knows nothing of game objects: the owner hands in a factory that makes
// the object (the engine loads the "animal" button from the space-debris data file, gives it
// a puzzle-piece record with the debris layer, turns it on, places it and plays the debris
// sound), and the effect only moves and draws it through the small AnimalDebris interface.

// What colAnimal needs of its object: its position (16-bit screen pixels) and its drawing.
class AnimalDebris {
  public:
    virtual ~AnimalDebris() = default;
    virtual int16_t X() const = 0;
    virtual int16_t Y() const = 0;
    virtual void MoveTo(int16_t x, int16_t y) = 0;
    // The object's own drawing (its frames, layers and children).
    virtual void Draw() = 0;
};

// Makes the debris object named by `debrisName` (layer and sound), turned on and placed at
// (x, y). Null when it cannot be made.
using AnimalDebrisFactory =
    std::function<std::shared_ptr<AnimalDebris>(const std::string& debrisName, int16_t x, int16_t y)>;

class colAnimal final : public Effect {
  public:
    // Makes the object through m_debrisFactory at the emitter (rounded to whole pixels).
    void Begin();
    // Moves the object by (m_nStartVelX, m_nStartVelY). True once it is off the screen: x or
    // y below 0, x above 800 or y above 600, and at once when there is no object.
    bool Update() override;
    void Render() override;
    // Kept for the common calling order; nothing reads them.
    void SetTexture(int16_t value) { m_nTexture = value; }
    void SetSize(float value) { m_sngSize = value; }

    const std::shared_ptr<AnimalDebris>& Debris() const { return m_debris; }

    int16_t m_nStartVelX = 0;
    int16_t m_nStartVelY = 0;
    // The debris layer and sound name ("cow").
    std::string m_strDebrisName;
    AnimalDebrisFactory m_debrisFactory;

  private:
    std::shared_ptr<AnimalDebris> m_debris;
    int16_t m_nTexture = 0;
    float m_sngSize = 0.0f;
};

}  // namespace zg
