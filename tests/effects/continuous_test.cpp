// The continuous effects over time: re-emission of faded particles, the accumulators and
// divisors that Begin leaves behind, moving the emitter, the comet's tail offset, the thrusts'
// jitter and count, and the size that Begin takes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effects.h"
#include "effects_fixture.h"

namespace zg {
namespace {

constexpr float kCx = 300.0f, kCy = 250.0f;

template <typename T>
void Prepare(T& effect, int n) {
    effect.ParticleCounts = n;
    effect.ReLocate(kCx, kCy);
}

class ContinuousTest : public test::EffectsTest {};

TEST_F(ContinuousTest, AParticleWhoseAlphaReachesExactlyZeroIsReEmittedInTheSameUpdate) {
    // Animated-sign particles start at alpha 1 and lose 0.2 per time unit: after 500 ms the
    // alpha is exactly 0 (0.2f * 5 rounds to 1.0f).
    colAnimatedSign sign;
    Prepare(sign, 20);
    sign.Begin();
    m_clock.Advance(499);
    sign.Update();
    EXPECT_GT(sign.Particles()[0].sngA, 0.0f);
    EXPECT_LT(sign.Particles()[0].sngA, 0.01f);

    colAnimatedSign exact;
    Prepare(exact, 20);
    exact.Begin();
    m_clock.Advance(500);
    exact.Update();
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(exact.Particles()[i].sngA, 1.0f) << i;
        // The vertex shows the new particle, opaque.
        EXPECT_EQ(exact.Vertices()[i].diffuse >> 24, 0xFFu) << i;
        EXPECT_EQ(exact.Vertices()[i].x, exact.Particles()[i].sngX) << i;
    }
    // Re-emitted after Begin: the counter is 2 and the step 0.15, so particle 0 sits on angle 0
    // at radius 0.15 + 80.
    EXPECT_FLOAT_EQ(exact.Particles()[0].sngX, kCx + 80.15f);
    EXPECT_FLOAT_EQ(exact.Particles()[0].sngY, kCy);
    EXPECT_FLOAT_EQ(exact.Particles()[3].sngX, kCx + (0.6f + 80 * std::cos(6.0f)) * std::cos(5.0f * 3 / 3));
}

TEST_F(ContinuousTest, TwirlsStartSwingingOnlyAfterBegin) {
    colBlueTwirl twirl;
    Prepare(twirl, 10);
    twirl.Begin();
    // Every twirl particle has faded after 2 s (decay at least 0.1, alpha at most 1).
    m_clock.Advance(2000);
    twirl.Update();
    // Particle 0: accumulator 0 before, 1 after the step; particle 1: 1 before, 2 after.
    EXPECT_FLOAT_EQ(twirl.Particles()[0].sngX, kCx + 10 * std::sin(2.0f));
    EXPECT_FLOAT_EQ(twirl.Particles()[0].sngY, kCy - 10 * std::cos(2.0f));
    EXPECT_FLOAT_EQ(twirl.Particles()[1].sngX, kCx + 11 * std::sin(2 * (0.01f + 2)));
    EXPECT_FLOAT_EQ(twirl.Particles()[1].sngY, kCy - 11 * std::cos(2 * (0.01f + 2)));
}

TEST_F(ContinuousTest, TwirlAccumulatorTurnsBackAtFifty) {
    colRedTwirl twirl;
    Prepare(twirl, 1);
    twirl.Begin();
    // One emission per Update; the radius d = 10 + accumulator before the step.
    std::vector<float> radii;
    for (int k = 0; k < 110; ++k) {
        m_clock.Advance(5000);
        twirl.Update();
        const Particle& p = twirl.Particles()[0];
        radii.push_back(std::hypot(p.sngX - kCx, p.sngY - kCy));
    }
    // The accumulator climbs 1, 2, ..., 51 (the step turns above 50), then falls.
    EXPECT_NEAR(radii[0], 10.0f, 1e-3f);
    EXPECT_NEAR(radii[50], 60.0f, 1e-3f);
    EXPECT_NEAR(radii[51], 61.0f, 1e-3f);
    EXPECT_NEAR(radii[52], 60.0f, 1e-3f);
    EXPECT_NEAR(radii[60], 52.0f, 1e-3f);
}

TEST_F(ContinuousTest, GlowSpiralDivisorDriftsWithReEmissionColourAndRestart) {
    colGlowStar glow;
    Prepare(glow, 100);
    glow.Begin();
    EXPECT_EQ(glow.RingDivisor(), 10.0f);
    auto radiusOf = [&](int i) {
        const Particle& p = glow.Particles()[i];
        return std::hypot(p.sngX - glow.EmitterX(), p.sngY - glow.EmitterY());
    };
    // Divisor 10: particle 15 is in band nearest(1.5) = 2.
    EXPECT_NEAR(radiusOf(15), 15 / 80.0f * std::exp(2.0f), 1e-4f);

    // ResetAll around a new emitter: particle 0's emission moves the divisor to 20, and
    // particle 15 falls in band nearest(0.75) = 1.
    glow.ReLocate(500, 100);
    glow.ResetAll();
    EXPECT_EQ(glow.RingDivisor(), 20.0f);
    EXPECT_NEAR(radiusOf(15), 15 / 80.0f * std::exp(1.0f), 1e-4f);
    EXPECT_FLOAT_EQ(glow.Particles()[1].sngX, 500 + 1 / 80.0f * std::cos(1.0f));

    // SetColor: every particle takes the colour, keeps position and alpha; the divisor moves on.
    m_clock.Advance(1000);
    glow.Update();
    const Particle before = glow.Particles()[7];
    glow.SetColor(0.5f, 0.25f, 0.125f);
    EXPECT_EQ(glow.RingDivisor(), 30.0f);
    const Particle& after = glow.Particles()[7];
    EXPECT_EQ(after.sngR, 0.5f);
    EXPECT_EQ(after.sngB, 0.125f);
    EXPECT_EQ(after.sngA, before.sngA);
    EXPECT_EQ(after.sngX, before.sngX);
    EXPECT_EQ(after.sngAlphaDecay, colGlowStar::kDefaultDecay);

    // A restart emits with the divisor carried on (30 + 10) and leaves it at 10.
    glow.Begin();
    EXPECT_NEAR(radiusOf(15), 15 / 80.0f * std::exp(0.0f), 1e-4f);  // nearest(15/40) = 0
    EXPECT_EQ(glow.RingDivisor(), 10.0f);
}

TEST_F(ContinuousTest, RestartedGreenPlasmaKeepsItsAccumulator) {
    colGreenPlasma plasma;
    Prepare(plasma, 4);
    plasma.Begin();  // the accumulator goes 0.5, 1, 1.5, 2
    SeedRandom(1);
    plasma.Begin();
    SeedRandom(1);
    const float rnd = RndSingle();
    // Particle 0 on angle 0 at radius 50 + 15 rnd cos(0 + 2.5).
    EXPECT_FLOAT_EQ(plasma.Particles()[0].sngX, kCx + 50 + 15 * rnd * std::cos(2.5f));
    EXPECT_FLOAT_EQ(plasma.Particles()[0].sngY, kCy);
}

TEST_F(ContinuousTest, ReLocateMovesOnlyLaterEmissions) {
    colFireFX fire;
    Prepare(fire, 30);
    fire.SetSize(20);
    fire.Begin();
    const std::vector<Particle> before = fire.Particles();
    fire.ReLocate(50, 60);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fire.Particles()[i].sngX, before[i].sngX);
    // Sparks lose at least 0.01 alpha per unit from at most 0.8: after 100 units all are new.
    m_clock.Advance(10000);
    fire.Update();
    for (const Particle& p : fire.Particles()) {
        EXPECT_GE(p.sngX, 50.0f);
        EXPECT_LE(p.sngX, 60.0f);
        EXPECT_EQ(p.sngY, 60.0f);
    }
}

TEST_F(ContinuousTest, SetSizeWaitsForTheNextBegin) {
    colFireFX fire;
    Prepare(fire, 5);
    fire.SetSize(20);
    fire.Begin();
    fire.SetSize(40);
    EXPECT_EQ(fire.PointSize(), 20.0f);
    Frame(fire);
    ASSERT_EQ(m_recorder.calls.size(), 1u);
    EXPECT_EQ(m_recorder.calls[0].pointSize, 20.0f);
    fire.Begin();
    Frame(fire);
    EXPECT_EQ(m_recorder.calls.back().pointSize, 40.0f);
}

// The drawn x minus the particle's x for every vertex after one Update.
std::vector<float> DrawnOffsets(const colComet& comet) {
    std::vector<float> out;
    for (size_t i = 0; i < comet.Particles().size(); ++i) {
        out.push_back(comet.Vertices()[i].x - comet.Particles()[i].sngX);
    }
    return out;
}

TEST_F(ContinuousTest, CometTailOffsetShrinksEveryTwentyFiveParticlesToZero) {
    colComet comet;
    Prepare(comet, 60);
    comet.SetOriginalOffset(3);
    comet.Begin(false);
    comet.ResetOffset();
    m_clock.Advance(35);
    comet.Update();
    // Not shrinking: the shown comet's tail is drawn 3 pixels to the left of its sparks.
    for (float d : DrawnOffsets(comet)) EXPECT_FLOAT_EQ(d, -3.0f);

    comet.StartOffset();
    m_clock.Advance(35);
    comet.Update();
    auto offsets = DrawnOffsets(comet);
    EXPECT_FLOAT_EQ(offsets[0], -3.0f);
    EXPECT_FLOAT_EQ(offsets[24], -3.0f);
    EXPECT_FLOAT_EQ(offsets[25], -2.0f);
    EXPECT_FLOAT_EQ(offsets[49], -2.0f);
    EXPECT_FLOAT_EQ(offsets[50], -1.0f);
    EXPECT_EQ(comet.Offset(), 1);
    m_clock.Advance(35);
    comet.Update();  // the countdown goes on: particle 15 takes it to 0, and it stays there
    offsets = DrawnOffsets(comet);
    EXPECT_FLOAT_EQ(offsets[14], -1.0f);
    EXPECT_FLOAT_EQ(offsets[15], 0.0f);
    EXPECT_FLOAT_EQ(offsets[59], 0.0f);
    for (int k = 0; k < 5; ++k) comet.Update();
    EXPECT_EQ(comet.Offset(), 0);

    // ResetOffset starts again from the starting offset.
    comet.ResetOffset();
    m_clock.Advance(35);
    comet.Update();
    for (float d : DrawnOffsets(comet)) EXPECT_FLOAT_EQ(d, -3.0f);
}

TEST_F(ContinuousTest, HiddenCometTailIsRedAndDrawnToTheRight) {
    colComet comet;
    Prepare(comet, 10);
    comet.SetOriginalOffset(7);
    comet.Begin(true);
    EXPECT_TRUE(comet.m_bIsHidden);
    Frame(comet);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(comet.Vertices()[i].x, comet.Particles()[i].sngX + 7) << i;
        EXPECT_EQ(comet.Vertices()[i].diffuse & 0x00FFFFFFu, 0xFF0000u) << i;
    }
    // SetColor recolours at once, alpha kept.
    const float alpha = comet.Particles()[4].sngA;
    comet.SetColor(0, 1, 0);
    EXPECT_EQ(comet.Particles()[4].sngG, 1.0f);
    EXPECT_EQ(comet.Particles()[4].sngR, 0.0f);
    EXPECT_EQ(comet.Particles()[4].sngA, alpha);
}

TEST_F(ContinuousTest, CometThrustFinishesEveryHundredAndFirstCall) {
    colCometThrust thrust;
    Prepare(thrust, 10);
    thrust.m_nStartVelX = 4;
    thrust.m_nStartVelY = -4;
    thrust.SetSize(30);
    thrust.Begin();
    std::vector<int> finishedCalls;
    for (int call = 1; call <= 303; ++call) {
        if (Frame(thrust)) finishedCalls.push_back(call);
    }
    EXPECT_EQ(finishedCalls, (std::vector<int>{101, 202, 303}));
    // The emitter flew with the start velocity on every call.
    EXPECT_FLOAT_EQ(thrust.EmitterX(), kCx + 4 * 303);
    EXPECT_FLOAT_EQ(thrust.EmitterY(), kCy - 4 * 303);
}

TEST_F(ContinuousTest, CometThrustJittersLiveSparksAndKeepsTheVertexOfANewOne) {
    colCometThrust thrust;
    Prepare(thrust, 10);
    thrust.m_nStartVelX = -4;
    thrust.Begin();
    Frame(thrust);
    for (size_t i = 0; i < 10; ++i) {
        const ScreenVertex& v = thrust.Vertices()[i];
        const Particle& p = thrust.Particles()[i];
        EXPECT_GE(v.x - p.sngX, 0.0f);
        EXPECT_LT(v.x - p.sngX, 10.0f);
        EXPECT_GE(v.y - p.sngY, 0.0f);
        EXPECT_LT(v.y - p.sngY, 10.0f);
    }
    // After 10 s every spark has faded (decay at least 0.1) and is re-emitted: the vertices
    // are last frame's, while the particles start again at the moved emitter.
    const std::vector<ScreenVertex> last = thrust.Vertices();
    m_clock.Advance(10000);
    thrust.Update();
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(thrust.Vertices()[i].x, last[i].x);
        EXPECT_EQ(thrust.Vertices()[i].diffuse, last[i].diffuse);
        EXPECT_EQ(thrust.Particles()[i].sngX, thrust.EmitterX());
    }
}

TEST_F(ContinuousTest, TimeStepsFollowThePlatformClockAcrossItsWrap) {
    m_clock.Set(0xFFFFFFFFu - 49);  // 50 ms before the 32-bit clock wraps
    colAtomic atomic;
    Prepare(atomic, 1);
    atomic.Begin();
    const Particle start = atomic.Particles()[0];
    m_clock.Advance(100);  // wraps; one time unit has passed
    atomic.Update();
    EXPECT_FLOAT_EQ(atomic.Particles()[0].sngX, start.sngX + 1.0f);  // speed (1, 1)
    EXPECT_FLOAT_EQ(atomic.Particles()[0].sngA, 1.0f - start.sngAlphaDecay);
}

}  // namespace
}  // namespace zg
