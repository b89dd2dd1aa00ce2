/*
 * Computes where and in what colour a particle starts, one formula per pattern; stepping and
 * drawing are left to the shared particle code. The index gives the place on the curve. Some
 * patterns also keep an accumulator, counter or divisor that moves on with emissions, so a
 * re-emitted particle can land elsewhere and the result depends on the order of the Reset calls.
 */
#include "effects/pattern_effects.h"

#include <cmath>
#include <numbers>

namespace zg {

namespace {

constexpr float kResetSize = 2.0f;

// Puts particle p on ring(r, angle) around (cx, cy) with the given speed.
void EmitOnRing(Particle& p, float cx, float cy, float r, float angle, float speed) {
    p.ResetIt(cx + r * std::cos(angle), cy + r * std::sin(angle), speed, speed, 0.0f, 0.0f, kResetSize);
}

float F(int32_t i) {
    return static_cast<float>(i);
}

constexpr float kDivisorStep = 10.0f;

}  // namespace

// The radius stays between 35 and 65 pixels, and about 440 indexes make a full turn. Without
// fading the decay is 0 and its random number is not drawn, so alpha stays at 0.5.
void colGreenPlasma::Emit(Particle& p, int32_t i, float cx, float cy, float& accumulator, bool fades) {
    accumulator += 0.5f;
    const float r = 50.0f + 15.0f * RndSingle() * std::cos(2.0f * F(i) + accumulator);
    EmitOnRing(p, cx, cy, r, F(i) / 70.0f, 0.0f);
    const float decay = fades ? 0.3f * RndSingle() : 0.0f;
    p.ResetColor(0.2f, 0.8f, 0.4f, 0.5f, decay);
}

void colGreenPlasma::Reset(int32_t i) {
    Emit(m_particles[i], i, m_sngX, m_sngY, m_sngAccumulator, true);
}

void colButtonHighlight::Reset(int32_t i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * F(i) / static_cast<float>(m_particles.size());
    // The ring sits 24 pixels right of and below the emitter: owners place it at the button's
    // top-left corner and the ring falls around the centre of a 48-pixel button.
    const float x = m_sngX + 25.0f * std::cos(angle) + 24.0f;
    const float y = m_sngY + 25.0f * std::sin(angle) + 24.0f;
    m_particles[i].ResetIt(x, y, 0.0f, 0.0f, 0.0f, 0.0f, kResetSize);
    m_particles[i].ResetColor(0.2f, 0.8f, 0.4f, 0.5f, 0.3f * RndSingle());
}

void colAnimatedSign::Reset(int32_t i) {
    // Counts the emissions of particle 0; each one raises the angle's divisor and so packs the
    // indexes closer together.
    if (i == 0) ++m_nCounter;
    m_sngAccumulator += m_sngStep;
    if (m_sngAccumulator > 100.0f) {
        // Sets the sign rather than flipping it: a step of 0.15 can overshoot by more than 0.02,
        // and flipping on each call above 100 would hold the value there.
        m_sngStep = -0.02f;
    } else if (m_sngAccumulator < -100.0f) {
        m_sngStep = 0.02f;
    }
    const float r = m_sngAccumulator + 80.0f * std::cos(2.0f * F(i));
    EmitOnRing(m_particles[i], m_sngX, m_sngY, r, 5.0f * F(i) / (F(m_nCounter) + 1.0f), 0.0f);
    m_particles[i].ResetColor(1.0f, 0.5f, 0.4f, 1.0f, 0.2f);
}

void colAnimatedSign::AfterEmission() {
    m_sngStep = 0.15f;
}

void colAtomic::Reset(int32_t i) {
    const float r = 10.0f + 50.0f * std::sin(F(i) / 5.0f);
    EmitOnRing(m_particles[i], m_sngX, m_sngY, r, F(i) / 30.0f, 1.0f);
    m_particles[i].ResetColor(0.4f, 0.25f, 1.0f, 1.0f, 0.3f + 0.2f * RndSingle());
}

void TwirlEffect::Reset(int32_t i) {
    // The radius uses the value before this step, the angle the one after it: from 0 with step 1,
    // index 0 gets d = 10 and c = 2.
    const float before = m_sngAccumulator;
    m_sngAccumulator += m_sngStep;
    if (m_sngAccumulator > 50.0f) {
        m_sngStep = -1.0f;
    } else if (m_sngAccumulator < -50.0f) {
        m_sngStep = 1.0f;
    }
    const float c = 2.0f * (F(i) / 100.0f + m_sngAccumulator);
    const float d = 10.0f + before;
    m_particles[i].ResetIt(m_sngX + d * std::sin(c), m_sngY - d * std::cos(c), 1.0f, 1.0f, 0.0f, 0.0f,
                           kResetSize);
    float r, g, b;
    EmissionColour(r, g, b);
    const float a = RndSingle();
    const float decay = 0.1f + 0.3f * RndSingle();
    m_particles[i].ResetColor(r, g, b, a, decay);
}

void TwirlEffect::AfterEmission() {
    m_sngStep = 1.0f;
}

void colBlueTwirl::EmissionColour(float& r, float& g, float& b) {
    r = RndSingle();
    g = RndSingle();
    b = RndSingle();
}

void colRedTwirl::EmissionColour(float& r, float& g, float& b) {
    r = 0.1f + 0.25f * RndSingle();
    g = 0.25f * RndSingle();
    b = RndSingle();
}

void colGalaxy::Reset(int32_t i) {
    // The + 1 avoids dividing by zero at index 0. High indexes gather at the centre: at 999 the
    // radius is about 1.2 pixels.
    EmitOnRing(m_particles[i], m_sngX, m_sngY, 60.0f * std::sin(20.0f / (F(i) + 1.0f)), F(i), 0.0f);
    const float blue = 0.6f + 0.4f * RndSingle();
    const float decay = 0.3f * RndSingle();
    m_particles[i].ResetColor(0.2f, 0.2f, blue, 1.0f, decay);
}

void colRedFlower::Reset(int32_t i) {
    // The radius runs at twice the angle's rate, which draws a rose with four petals.
    EmitOnRing(m_particles[i], m_sngX, m_sngY, 50.0f * std::cos(F(i) / 5.0f), F(i) / 10.0f, 1.0f);
    const float r = RndSingle();
    const float g = RndSingle();
    const float b = RndSingle();
    const float a = RndSingle();
    const float decay = 0.1f + 0.3f * RndSingle();
    m_particles[i].ResetColor(r, g, b, a, decay);
}

void GlowSpiralEffect::Reset(int32_t i) {
    if (i == 0) m_sngDivisor += kDivisorStep;
    const float fi = static_cast<float>(i);
    // k scales the radius by 1, 2.72 or 7.39. With divisor 10, index 80 gives 8 % 3 = 2 and a
    // radius of 7.39 pixels, index 90 gives 0 and 1.125.
    const int32_t k = NearestInt(fi / m_sngDivisor) % 3;
    const float radius = fi / 80.0f * std::exp(static_cast<float>(k));
    m_particles[i].ResetIt(m_sngX + radius * std::cos(fi), m_sngY + radius * std::sin(fi), 0.0f, 0.0f, 0.0f,
                           0.0f, 2.0f);
    m_particles[i].ResetColor(m_sngR, m_sngG, m_sngB, 1.0f, m_sngDecay);
}

void GlowSpiralEffect::AfterEmission() {
    m_sngDivisor = kDivisorStep;
}

void GlowSpiralEffect::SetColor(float r, float g, float b) {
    m_sngR = r;
    m_sngG = g;
    m_sngB = b;
    m_sngDecay = kDefaultDecay;
    m_sngDivisor += kDivisorStep;
    // Keeps each particle's alpha, so live ones change colour without starting over.
    for (Particle& p : m_particles) p.ResetColor(r, g, b, p.sngA, m_sngDecay);
}

// Keeps the pool size and does not run AfterEmission, so the divisor raised by particle 0 stays
// raised.
void GlowSpiralEffect::ResetAll() {
    for (size_t i = 0; i < m_particles.size(); ++i) {
        m_particles[i] = Particle{};
        Reset(static_cast<int32_t>(i));
    }
}

}  // namespace zg
