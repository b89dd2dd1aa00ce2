/*
 * Runs the point fields behind the board and the trails left on it. In both, a point's place lives
 * in its vertex and is not copied back from its particle, which supplies just the colour. The
 * fields are filled once by Reset and then creep and wrap in Update, while a trail grows through
 * AddParticle and turns into a ring once full.
 */
#include "effects/board_effects.h"

#include <algorithm>
#include <cmath>

#include "effects/pattern_effects.h"

namespace zg {

namespace {

constexpr float kFieldWidth = 800.0f;
constexpr float kFieldHeight = 600.0f;
constexpr float kCreepPerFrame = 0.25f;

}  // namespace

// Random values go into locals one by one because C++ does not fix the order in which call
// arguments are evaluated.
void BackgroundField::Reset(int32_t i) {
    const float x = kFieldWidth * RndSingle();
    const float y = kFieldHeight * RndSingle();
    const float fi = static_cast<float>(i);
    // The speed is stored but never drawn: the points creep instead.
    m_particles[i].ResetIt(x, y, std::cos(fi), std::sin(fi), 0.0f, 0.0f, 5.0f);
    m_vertices[i].x = x;
    m_vertices[i].y = y;
    const float r = RndSingle();
    const float g = RndSingle();
    const float b = RndSingle();
    m_particles[i].ResetColor(r, g, b, 1.0f, 0.008f * RndSingle());
}

bool BackgroundField::Update() {
    const float t = TakeTimeStep();
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.UpdateParticle(t);
        ScreenVertex& v = m_vertices[i];
        v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
        // Added per call and not scaled by the time step, so a full crossing takes 3200 updates.
        v.x += kCreepPerFrame;
        if (v.x >= kFieldWidth) {
            v.x = 0.0f;
            v.y = kFieldHeight * RndSingle();
        }
    }
    return false;
}

int32_t BackgroundField::BatchStart(int32_t n, int q) {
    return NearestInt(static_cast<float>(q) * static_cast<float>(n) / 4.0f);
}

int32_t BackgroundField::BatchCount(int32_t n) {
    return NearestInt(static_cast<float>(n) / 4.0f);
}

void BackgroundField::Render() {
    const int32_t n = DrawnCount();
    const int32_t count = BatchCount(n);
    for (int q = 0; q < 4; ++q) {
        const int32_t first = BatchStart(n, q);
        // The min stops the last batch at n if rounding lifts both its start and its count. With n
        // = 7 the last batch starts at 5 (5.25) and holds 2 (1.75), ending exactly at 7.
        DrawPoints(first, std::min(count, n - first), m_sizes[q]);
    }
}

const TextureRef* colBackgroundStars::TextureToBind() const {
    return &GetParticleTexture(ParticleTexture::particle);
}

const TextureRef* colBackgroundGlows::TextureToBind() const {
    return &GetParticleTexture(texVal == 15 ? ParticleTexture::cowparticle : ParticleTexture::glowparticle);
}

const TextureRef* colBackgroundCows::TextureToBind() const {
    return &GetParticleTexture(ParticleTexture::cowparticle);
}

void colGlowTrail::AddParticle(int16_t x, int16_t y) {
    ScreenVertex v;
    v.x = x;
    v.y = y;
    v.diffuse = 0;  // shows from the next Update
    if (m_particles.size() >= kMaxPoints) {
        // Index 0 is the oldest when the pool fills, so the 1201st point overwrites 0, the next
        // one 1, and after 1199 it starts over.
        const size_t i = m_oldest;
        m_oldest = (m_oldest + 1) % kMaxPoints;
        m_vertices[i] = v;
        Reset(static_cast<int32_t>(i));
        return;
    }
    // Both arrays grow together, before Reset, which indexes the new particle.
    m_vertices.push_back(v);
    m_particles.emplace_back();
    ParticleCounts = static_cast<int32_t>(m_particles.size());
    Reset(ParticleCounts - 1);
}

void colGlowTrail::Reset(int32_t i) {
    colGreenPlasma::Emit(m_particles[i], i, m_sngX, m_sngY, m_sngAccumulator, false);
}

bool colGlowTrail::Update() {
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const Particle& p = m_particles[i];
        // The random share is applied to the packed colour alone; the particle keeps its green, so
        // the flicker does not darken it over time.
        m_vertices[i].diffuse = PackParticleColour(p.sngR, p.sngG * RndSingle(), p.sngB, p.sngA);
    }
    return false;
}

const TextureRef* colGlowTrail::TextureToBind() const {
    return &GetParticleTexture(ParticleTexture::glowparticle);
}

}  // namespace zg
