/*
 * Emits and moves sparks for fire, fountains, thrusts and comet tails. Each class's Reset gives
 * one particle its start, motion and colour, and on the screen a negative y speed means upward.
 * The thrust has an Update of its own that also moves its emitter, whereas the comet hooks into
 * the shared one through BeforeEmission and PlaceVertex. New emitter positions and colours reach
 * sparks as they are emitted, except that the comet's SetColor also repaints the living ones.
 */
#include "effects/fire_effects.h"

namespace zg {

namespace {

constexpr float kResetSize = 2.0f;
constexpr int32_t kThrustCallsPerRound = 101;

constexpr int16_t kParticlesPerOffsetStep = 25;

}  // namespace

void colFireFX::SetColor(float r, float g, float b, bool randomValue) {
    m_sngR = r;
    m_sngG = g;
    m_sngB = b;
    m_bColorSet = true;
    m_bRandomValue = randomValue;
}

void colFireFX::Reset(int32_t i) {
    // Each draw in the order the formula reads; see RndSingle.
    const float x = m_sngX + 10.0f * RndSingle();
    const float xSpeed = 0.8f * RndSingle() - 0.4f;
    const float ySpeed = -0.5f - 0.4f * RndSingle();
    const float yAcc = -0.3f * RndSingle();
    m_particles[i].ResetIt(x, m_sngY, xSpeed, ySpeed, 0.0f, yAcc, kResetSize);
    float r = 1.0f, g = 0.1f, b = 0.1f;
    // Random wins over a stored colour, which stays stored and returns once the flag is cleared.
    if (m_bRandomValue) {
        r = RndSingle();
        g = RndSingle();
        b = RndSingle();
    } else if (m_bColorSet) {
        r = m_sngR;
        g = m_sngG;
        b = m_sngB;
    }
    const float a = 0.6f + 0.2f * RndSingle();
    const float decay = 0.01f + 0.05f * RndSingle();
    m_particles[i].ResetColor(r, g, b, a, decay);
}

// Sparks leave at 1 to 11 upward while a downward pull of 0.5 to 1.5 brings them back. Sideways
// they start between -1 and 2, mostly to the right, and the acceleration of -0.7 to 0.3 tends to
// bend them left.
void colFountain::Reset(int32_t i) {
    const float x = m_sngX + 10.0f - 10.0f * RndSingle();
    const float xSpeed = 3.0f * RndSingle() - 1.0f;
    const float ySpeed = -1.0f - 10.0f * RndSingle();
    const float xAcc = RndSingle() - 0.7f;
    const float yAcc = 0.5f + RndSingle();
    m_particles[i].ResetIt(x, m_sngY, xSpeed, ySpeed, xAcc, yAcc, kResetSize);
    const float r = RndSingle();
    const float g = RndSingle();
    const float b = RndSingle();
    const float a = 0.6f + 0.2f * RndSingle();
    const float decay = 0.01f + 0.05f * RndSingle();
    m_particles[i].ResetColor(r, g, b, a, decay);
}

void colCometThrust::Reset(int32_t i) {
    const float vx = m_nStartVelX, vy = m_nStartVelY;
    // The acceleration is a fifth of the speed along the same line, so a spark speeds up without
    // turning: speed 4 gives 0.8.
    m_particles[i].ResetIt(m_sngX, m_sngY, vx, vy, vx / 5.0f, vy / 5.0f, kResetSize);
    m_particles[i].ResetColor(0.25f, 0.25f, 1.0f, 1.0f, 0.1f + 0.1f * RndSingle());
}

const TextureRef* colCometThrust::TextureToBind() const {
    return &GetParticleTexture(ParticleTexture::particle);
}

bool colCometThrust::Update() {
    // Moved before the loop, so sparks renewed in this call start from the new place. The move is
    // per call, not scaled by the time step.
    m_sngX += m_nStartVelX;
    m_sngY += m_nStartVelY;
    const float t = TakeTimeStep();
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.UpdateParticle(t);
        if (p.sngA <= 0.0f) {
            // The new spark shows from the next frame; its vertex keeps last frame's look.
            Reset(static_cast<int32_t>(i));
            continue;
        }
        ScreenVertex& v = m_vertices[i];
        v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
        // The jitter goes into the vertex only and so does not add up in the particle's path.
        v.x = p.sngX + 10.0f * RndSingle();
        v.y = p.sngY + 10.0f * RndSingle();
    }
    if (++m_nCalls < kThrustCallsPerRound) return false;
    m_nCalls = 0;
    return true;
}

void colComet::Begin(bool isHidden) {
    // Stored before the base Begin, since Reset chooses the spark colour by it.
    m_bIsHidden = isHidden;
    ParticleEffect::Begin();
}

void colComet::BeforeEmission() {
    // The countdown is left alone here, unlike in ResetOffset. On a fresh comet it is 0, so the
    // first particle after StartOffset already takes one pixel off.
    m_nOffset = m_nOriginalOffset;
    m_bShrinking = false;
}

void colComet::ResetOffset() {
    m_nOffset = m_nOriginalOffset;
    m_bShrinking = false;
    m_nCountdown = kParticlesPerOffsetStep;
}

void colComet::SetColor(float r, float g, float b) {
    m_sngR = r;
    m_sngG = g;
    m_sngB = b;
    // Alpha and decay are passed back unchanged, so sparks go on fading from where they were.
    for (Particle& p : m_particles) p.ResetColor(r, g, b, p.sngA, p.sngAlphaDecay);
}

void colComet::Reset(int32_t i) {
    // Sparks get no speed: the tail comes from the emitter moving on and leaving them behind.
    m_particles[i].ResetIt(m_sngX + RndSingle(), m_sngY, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const float decay = 0.1f + 0.3f * RndSingle();
    if (m_bIsHidden) {
        m_particles[i].ResetColor(1.0f, 0.0f, 0.0f, 0.8f, decay);
    } else {
        m_particles[i].ResetColor(m_sngR, m_sngG, m_sngB, 0.8f, decay);
    }
}

const TextureRef* colComet::TextureToBind() const {
    return &GetParticleTexture(ParticleTexture::glowparticle);
}

void colComet::PlaceVertex(int32_t, const Particle& p, ScreenVertex& v) {
    // The shrinking counts particles, not time: a longer tail shrinks faster.
    if (m_bShrinking) {
        // After ResetOffset 25 particles pass and the 26th takes the first pixel off. A tail of
        // 100 particles thus loses about 4 pixels per Update, and particles of one frame can be
        // drawn with different offsets.
        if (m_nCountdown <= 0) {
            m_nCountdown = kParticlesPerOffsetStep;
            if (m_nOffset > 0) --m_nOffset;
        }
        --m_nCountdown;
    }
    v.diffuse = PackParticleColour(p.sngR, p.sngG, p.sngB, p.sngA);
    v.x = m_bIsHidden ? p.sngX + m_nOffset : p.sngX - m_nOffset;
    v.y = p.sngY;
}

}  // namespace zg
