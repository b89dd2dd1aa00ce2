/*
 * Runs a pool of point sprites: Begin sizes and fills it through the subclass's Reset, Update ages
 * the particles, re-emits the spent ones and writes their vertices, and Render passes those
 * vertices to the device. Index i is the same sprite in the particle and vertex arrays.
 * TakeTimeStep moves the one time base on, so an Update should take its step just once.
 */
#include "effects/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/random.h"

namespace zg {

namespace {

// The clamp keeps the result in 0..255, so the shifts in PackParticleColour cannot spill into a
// neighbouring channel; 0.5 gives 127.5, which rounds to 128.
uint32_t Channel(float c) {
    // NaN compares false both ways and ends at 0.
    const float clamped = c > 0.0f ? std::min(c, 1.0f) : 0.0f;
    return static_cast<uint32_t>(std::lrint(clamped * 255.0f));
}

uint32_t ClockNow() {
    const Clock* clock = Services().clock;
    return clock ? clock->Now() : 0;
}

}  // namespace

void Particle::ResetIt(float x, float y, float xSpeed, float ySpeed, float xAcc, float yAcc,
                       float sngResetSize) {
    sngX = x;
    sngY = y;
    sngXSpeed = xSpeed;
    sngYSpeed = ySpeed;
    sngXAccel = xAcc;
    sngYAccel = yAcc;
    sngSize = sngResetSize;
}

void Particle::ResetColor(float sngRed, float sngGreen, float sngBlue, float sngAlpha, float sngDecay) {
    sngR = sngRed;
    sngG = sngGreen;
    sngB = sngBlue;
    sngA = sngAlpha;
    sngAlphaDecay = sngDecay;
}

void Particle::UpdateParticle(float sngTime) {
    // Moved before the speed changes: with speed 2, acceleration 1 and a step of 1 the particle
    // goes 2 pixels, and in the next step 3.
    sngX += sngXSpeed * sngTime;
    sngY += sngYSpeed * sngTime;
    sngXSpeed += sngXAccel * sngTime;
    sngYSpeed += sngYAccel * sngTime;
    sngA -= sngAlphaDecay * sngTime;
}

uint32_t PackParticleColour(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

float RndSingle() {
    // A double just below 1 would round up to 1.0f; the largest float below 1 keeps [0, 1).
    return std::min(static_cast<float>(Rnd()), 0x1.fffffep-1f);
}

int32_t NearestInt(float x) {
    return static_cast<int32_t>(std::lrint(x));
}

void Effect::ReLocate(float sngNewX, float sngNewY) {
    m_sngX = sngNewX;
    m_sngY = sngNewY;
}

ParticleTexture ParticleTextureForNumber(int16_t texVal) {
    switch (texVal) {
        case 1:
            return ParticleTexture::smileyparticle;
        case 2:
            return ParticleTexture::musicparticle;
        case 3:
            return ParticleTexture::flowerparticle;
        case 4:
            return ParticleTexture::particle;
        case 5:
            return ParticleTexture::glowparticle;
        case 6:
            return ParticleTexture::inkblot;
        case 7:
            return ParticleTexture::flower2;
        case 8:
            return ParticleTexture::heart;
        case 9:
            return ParticleTexture::apple;
        case 10:
            return ParticleTexture::sun;
        case 11:
            return ParticleTexture::lightning;
        case 12:
            return ParticleTexture::checkmark;
        case 13:
            return ParticleTexture::fireworks2;
        case 14:
            return ParticleTexture::glowparticle2;
        default:
            return ParticleTexture::smileyparticle;
    }
}

void ParticleEffect::Begin() {
    m_drawSize = m_sngSize;
    // A negative count becomes an empty pool rather than a huge unsigned size.
    const size_t n = static_cast<size_t>(std::max(ParticleCounts, 0));
    // Fresh particles and vertices: every field 0 but the vertices' rhw.
    m_particles.assign(n, Particle{});
    ScreenVertex fresh;
    fresh.diffuse = 0;
    m_vertices.assign(n, fresh);
    BeforeEmission();
    // Runs after the arrays are sized, as Reset writes into m_particles and may divide by its
    // size.
    for (size_t i = 0; i < n; ++i) Reset(static_cast<int32_t>(i));
    AfterEmission();
    // Taken last, so time spent emitting is not part of the first step.
    m_timeBase = ClockNow();
}

// With the base at 0xFFFFFFF0 and the clock at 0x10, the difference is 32 ms and the step 0.32.
float ParticleEffect::TakeTimeStep() {
    const uint32_t now = ClockNow();
    // Unsigned difference: the millisecond clock wraps at 2^32.
    const uint32_t elapsed = now - m_timeBase;
    m_timeBase = now;
    return static_cast<float>(elapsed) / kEffectTimeUnitMs;
}

void ParticleEffect::PlaceVertex(int32_t, const Particle& p, ScreenVertex& v) {
    v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
    v.x = p.sngX;
    v.y = p.sngY;
}

bool ParticleEffect::Update() {
    const float t = TakeTimeStep();
    for (size_t i = 0; i < m_particles.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        m_particles[i].UpdateParticle(t);
        // Re-emission comes before PlaceVertex, so the vertex shows the new particle and not the
        // spent one. A long step re-emits a particle once and drops the leftover time.
        if (m_particles[i].sngA <= 0.0f) Reset(index);
        PlaceVertex(index, m_particles[i], m_vertices[i]);
    }
    return false;
}

int32_t ParticleEffect::DrawnCount() const {
    // ParticleCounts is public and may change after Begin: with a pool of 100, 150 draws 100, 40
    // draws the first 40 and -1 draws none.
    return std::clamp(ParticleCounts, 0, static_cast<int32_t>(m_vertices.size()));
}

void ParticleEffect::DrawPoints(int32_t first, int32_t count, float pointSize) const {
    DrawDevice* device = Services().device;
    // A range that passes the end of the array is refused whole, not shortened.
    if (!device || count <= 0 || first < 0 || first + count > static_cast<int32_t>(m_vertices.size())) return;
    device->SetBlend(BlendMode::Additive);
    if (const TextureRef* texture = TextureToBind()) device->SetTexture(texture->texture);
    device->DrawPointList(m_vertices.data() + first, count, pointSize);
}

void ParticleEffect::Render() {
    DrawPoints(0, DrawnCount(), m_drawSize);
}

const TextureRef* SelectedTextureEffect::TextureToBind() const {
    switch (m_nTexture) {
        case 1:
            return &GetParticleTexture(ParticleTexture::glowparticle);
        case 2:
            return &GetParticleTexture(ParticleTexture::particle);
        default:
            return nullptr;
    }
}

// Not null for any number, since the table has a default, so each draw binds a texture.
const TextureRef* NumberedTextureEffect::TextureToBind() const {
    return &GetParticleTexture(ParticleTextureForNumber(texVal));
}

}  // namespace zg
