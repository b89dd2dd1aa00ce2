/*
 * Emits a fixed pool once and plays it out, or throws a single object across the screen. For the
 * bursts, Begin calls BeforeEmission and then Reset for each index; later StepAll ages the pool
 * and passes live particles to DrawLive, which writes their vertices. The dead count kept by
 * StepAll is what makes Render stop, whatever Update returns. The thrown object uses no pool and
 * holds its own position.
 */
#include "effects/one_shot_effects.h"

#include <cmath>
#include <limits>

namespace zg {

namespace {

constexpr float kBurstResetSize = 5.0f;
constexpr float kDivisorStep = 10.0f;
// The hit effects run their particles at five times the real pace.
constexpr float kBurstTimeScale = 5.0f;

constexpr int32_t kScreenRight = 800;
constexpr int32_t kScreenBottom = 600;

// Whole pixels of a 16-bit position; a value beyond the range stops at its end.
int16_t ToPixel(float v) {
    // Needed before the clamp: fmax ignores a NaN operand, so NaN would otherwise come out as
    // -32768.
    if (!(v == v)) return 0;  // NaN
    const float limited = std::fmin(std::fmax(v, -32768.0f), 32767.0f);
    return static_cast<int16_t>(std::lrint(limited));
}

int16_t AddClamped(int16_t a, int16_t b) {
    const int32_t sum = static_cast<int32_t>(a) + b;
    if (sum > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (sum < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(sum);
}

}  // namespace

void OneShotEffect::BeforeEmission() {
    m_nDeadCount = 0;
    m_sngRadius = 1.0f;
}

void OneShotEffect::AddDead() {
    // Saturates: an owner that keeps updating a finished burst must not overflow the count.
    if (m_nDeadCount < std::numeric_limits<int32_t>::max()) ++m_nDeadCount;
}

void OneShotEffect::EmitOnSeedRing(Particle& p, int32_t i, float xSpeed, float ySpeed) {
    // Relies on index 0 coming first: the divisor starts at 0 and is divided by below. Nothing
    // clears it, so a second Begin emits with 20.
    if (i == 0) m_sngDivisor += kDivisorStep;
    const float r = std::atan(static_cast<float>(i % 3));
    const float angle = static_cast<float>(i) / m_sngDivisor;
    p.ResetIt(m_sngX + r * std::cos(angle), m_sngY + r * std::sin(angle), xSpeed, ySpeed, 0.0f, 0.0f,
              kBurstResetSize);
}

float OneShotEffect::Theta(int32_t i) const {
    return 3.14f * static_cast<float>(i) / static_cast<float>(m_particles.size());
}

// An empty pool returns true at once. A dead particle is counted again on each later call, so the
// count can pass the pool size.
bool OneShotEffect::StepAll(float t) {
    bool anyAlive = false;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.UpdateParticle(t);
        if (p.sngA <= 0.0f) {
            AddDead();  // its vertex keeps its last look; Render stops drawing anyway
            continue;
        }
        anyAlive = true;
        DrawLive(static_cast<int32_t>(i), p, m_vertices[i]);
    }
    return !anyAlive;
}

void OneShotEffect::Render() {
    if (m_nDeadCount < ParticleCounts) ParticleEffect::Render();
}

// The ring widens per call, while fading follows the clock: alpha 1 at 0.001 per unit and five
// times the pace lasts 200 units of 100 ms, about 20 seconds.
bool RingBurstEffect::Update() {
    const float t = TakeTimeStep() * kBurstTimeScale;
    m_sngRadius += m_sngGrowth;
    return StepAll(t);
}

void RingBurstEffect::Reset(int32_t i) {
    Particle& p = m_particles[i];
    EmitOnSeedRing(p, i, 0.01f, 0.01f);
    const float r = 0.1f + 0.9f * RndSingle();
    const float g = 0.1f + 0.9f * RndSingle();
    const float b = RndSingle();
    p.ResetColor(r, g, b, 1.0f, 0.001f);
}

const TextureRef* RingBurstEffect::TextureToBind() const {
    return &GetParticleTexture(ParticleTextureForNumber(texVal));
}

void colFireworks::DrawLive(int32_t i, const Particle& p, ScreenVertex& v) {
    v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
    // Three rings (r + 10, r + 5, r), each split into the two opposite halves.
    float radius = m_sngRadius, side = 1.0f;
    // The order of the tests decides: 12 is divisible by 6, 4, 3 and 2 but takes only this branch.
    // Indexes such as 1 and 7 match none and keep the plain radius and side.
    if (i % 6 == 0) {
        radius += 10.0f, side = -1.0f;
    } else if (i % 5 == 0) {
        radius += 10.0f;
    } else if (i % 4 == 0) {
        radius += 5.0f, side = -1.0f;
    } else if (i % 3 == 0) {
        radius += 5.0f;
    } else if (i % 2 == 0) {
        side = -1.0f;
    }
    const float theta = Theta(i);
    v.x = m_sngX + side * radius * std::cos(theta);
    v.y = m_sngY + side * radius * std::sin(theta);
}

void colPureSmile::DrawLive(int32_t i, const Particle& p, ScreenVertex& v) {
    if (i % 2 == 0) {
        v.diffuse = 0;
        return;
    }
    v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
    const float theta = Theta(i);
    const float x = m_sngX + m_sngRadius * std::cos(theta) + 3.0f * RndSingle();
    const float y = m_sngY + m_sngRadius * std::sin(theta) + 3.0f * RndSingle();
    v.x = x;
    v.y = y;
}

bool colBlueExplosion::Update() {
    // The result is dropped, but the dead count still ends the drawing once alpha 1 has lost 0.008
    // per unit for 125 units, about 12.5 seconds.
    StepAll(TakeTimeStep());
    return false;
}

void colBlueExplosion::Reset(int32_t i) {
    Particle& p = m_particles[i];
    const float fi = static_cast<float>(i);
    // The speed has length 1, so a spark flies one pixel per 100 ms, its direction one radian on
    // from the previous index.
    EmitOnSeedRing(p, i, std::cos(fi), std::sin(fi));
    const float r = 0.16f * RndSingle();
    const float g = 0.1f + 0.9f * RndSingle();
    const float b = RndSingle();
    p.ResetColor(r, g, b, 1.0f, 0.008f);
}

const TextureRef* colBlueExplosion::TextureToBind() const {
    return &GetParticleTexture(ParticleTexture::particle);
}

void colBlueExplosion::DrawLive(int32_t, const Particle& p, ScreenVertex& v) {
    v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
    v.x = p.sngX;
    v.y = p.sngY;
}

void colAnimal::Begin() {
    m_debris.reset();
    if (m_debrisFactory) m_debris = m_debrisFactory(m_strDebrisName, ToPixel(m_sngX), ToPixel(m_sngY));
}

bool colAnimal::Update() {
    if (!m_debris) return true;
    const int16_t x = AddClamped(m_debris->X(), m_nStartVelX);
    const int16_t y = AddClamped(m_debris->Y(), m_nStartVelY);
    m_debris->MoveTo(x, y);
    // The edges count as on the screen: x = 800 continues, 801 finishes.
    return x < 0 || y < 0 || y > kScreenBottom || x > kScreenRight;
}

void colAnimal::Render() {
    if (m_debris) m_debris->Draw();
}

}  // namespace zg
