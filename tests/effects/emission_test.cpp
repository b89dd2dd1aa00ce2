// Emission formulas: every class's Begin, on a seeded generator, against the formulas written
// out again here with the generator replayed from the same seed, drawn in the order the formulas
// read. A wrong constant, a swapped draw or a double-precision shortcut shows as a mismatch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "effects/effects.h"
#include "effects_fixture.h"

namespace zg {
namespace {

using test::kTestSeed;

// The two coordinates differ, so a formula that mixes up x and y gives a mismatch.
constexpr float kCx = 100.0f, kCy = 200.0f;
// Thirty particles take the spirals' band index, nearest(i / 10) mod 3, through 0, 1 and 2 and
// back to 0 from particle 26 on.
constexpr int kN = 30;

// The generator from the seed the effect used.
struct Replay {
    // The generator is global, so making a Replay rewinds it for everyone. Make one only after the
    // effect's Begin has taken its draws.
    Replay() { SeedRandom(kTestSeed); }
    // Each call moves the sequence on by one. The formulas therefore store draws in named locals
    // before calling Make: C++ leaves the order in which function arguments are evaluated open.
    float operator()() { return RndSingle(); }
};

// Arguments come in x, y pairs for position, speed and acceleration, then size, colour, alpha and
// alpha decay.
Particle Make(float x, float y, float xs, float ys, float xa, float ya, float size, float r, float g, float b,
              float a, float d) {
    Particle p;
    p.ResetIt(x, y, xs, ys, xa, ya, size);
    p.ResetColor(r, g, b, a, d);
    return p;
}

// A particle on ring(radius, angle) around the emitter.
Particle OnRing(float radius, float angle, float speed, float size, float r, float g, float b, float a,
                float d) {
    // The one speed goes to both axes, and the acceleration is zero. A negative radius is allowed
    // and puts the particle on the opposite side of the emitter.
    return Make(kCx + radius * std::cos(angle), kCy + radius * std::sin(angle), speed, speed, 0, 0, size, r,
                g, b, a, d);
}

// Keeps the index arithmetic in single precision: i / 10 on an int would drop the fraction, and
// std::cos of an int would be computed in double.
float F(int i) {
    return static_cast<float>(i);
}

// EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place. The checks do not stop
// at a mismatch, so one run reports all wrong fields of a particle, with the trace naming the case
// and index.
void ExpectSame(const Particle& actual, const Particle& expected, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_FLOAT_EQ(actual.sngX, expected.sngX);
    EXPECT_FLOAT_EQ(actual.sngY, expected.sngY);
    EXPECT_FLOAT_EQ(actual.sngSize, expected.sngSize);
    EXPECT_FLOAT_EQ(actual.sngXSpeed, expected.sngXSpeed);
    EXPECT_FLOAT_EQ(actual.sngYSpeed, expected.sngYSpeed);
    EXPECT_FLOAT_EQ(actual.sngXAccel, expected.sngXAccel);
    EXPECT_FLOAT_EQ(actual.sngYAccel, expected.sngYAccel);
    EXPECT_FLOAT_EQ(actual.sngR, expected.sngR);
    EXPECT_FLOAT_EQ(actual.sngG, expected.sngG);
    EXPECT_FLOAT_EQ(actual.sngB, expected.sngB);
    EXPECT_FLOAT_EQ(actual.sngA, expected.sngA);
    EXPECT_FLOAT_EQ(actual.sngAlphaDecay, expected.sngAlphaDecay);
}

// One row of the table: a factory for the effect and the formula to hold it against. The formula
// may carry state from particle to particle, as GreenPlasma's does, so one row serves a single
// pass.
struct EmissionCase {
    std::string name;
    // Makes the effect with kN particles at (kCx, kCy) and begins it.
    std::function<std::unique_ptr<ParticleEffect>()> begin;
    // The expected emission of particle i (called for i = 0, 1, ... in order).
    std::function<Particle(int i, Replay& rnd)> expected;
};

// Returns the concrete type, not yet begun, so that the caller can still use the class's own
// setters or its own form of Begin.
template <typename T>
std::unique_ptr<T> Placed() {
    auto e = std::make_unique<T>();
    e->ParticleCounts = kN;
    e->ReLocate(kCx, kCy);
    return e;
}

// Returns a factory instead of an effect: nothing is emitted while the table is built, and the
// test can seed the generator right before Begin. The setup runs before Begin, so its colours and
// velocities already apply to the first emission.
template <typename T>
std::function<std::unique_ptr<ParticleEffect>()> Begun(std::function<void(T&)> setup = {}) {
    return [setup] {
        auto e = Placed<T>();
        // Calling an empty std::function would throw, and most cases pass no setup.
        if (setup) setup(*e);
        e->Begin();
        return std::unique_ptr<ParticleEffect>(std::move(e));
    };
}

// Takes six draws per spark in a fixed colour and nine in a random one. The order is x, both
// speeds, vertical acceleration, colour if random, alpha, decay.
Particle FireSpark(Replay& rnd, bool randomColour, float r, float g, float b) {
    const float x = kCx + 10 * rnd();
    // Centred on zero: a draw of 0.5 gives no sideways speed, a draw of 0.25 gives -0.2.
    const float xs = 0.8f * rnd() - 0.4f;
    const float ys = -0.5f - 0.4f * rnd();
    const float ya = -0.3f * rnd();
    // The colour draws must be skipped for a fixed colour, or alpha and decay would be compared
    // with draws that lie three places further on.
    if (randomColour) {
        r = rnd();
        g = rnd();
        b = rnd();
    }
    const float a = 0.6f + 0.2f * rnd();
    const float d = 0.01f + 0.05f * rnd();
    return Make(x, kCy, xs, ys, 0, ya, 2, r, g, b, a, d);
}

// The twirls on their first Begin: the step is 0 during the loop, so the accumulator stays 0.
Particle TwirlPoint(int i, float r, float g, float b, Replay& rnd) {
    // The angle starts straight above the emitter: particle 0 is at (100, 190), and particle 25
    // has turned by 0.5 radians. With a moving accumulator both this angle and the radius of 10
    // would grow.
    const float c = 2 * (F(i) / 100);
    const float d = 10;
    // The callers have already drawn the three colours, so alpha and decay are the fourth and
    // fifth draws of each particle.
    const float a = rnd();
    const float decay = 0.1f + 0.3f * rnd();
    return Make(kCx + d * std::sin(c), kCy - d * std::cos(c), 1, 1, 0, 0, 2, r, g, b, a, decay);
}

// Fireworks, smiles and blue explosions start on ring(atan(i mod 3), i / 10).
Particle BurstStart(int i, float xs, float ys, float r, float g, float b, float d) {
    // The radius cycles through 0, 0.785 and 1.107, so every third particle starts exactly on the
    // emitter. Particle 4 has radius atan(1) and angle 0.4.
    const float radius = std::atan(F(i % 3)), angle = F(i) / 10;
    return Make(kCx + radius * std::cos(angle), kCy + radius * std::sin(angle), xs, ys, 0, 0, 5, r, g, b, 1,
                d);
}

std::vector<EmissionCase> Cases() {
    std::vector<EmissionCase> cases;
    cases.push_back({"FireFX red by default", Begun<colFireFX>(),
                     [](int, Replay& rnd) { return FireSpark(rnd, false, 1, 0.1f, 0.1f); }});
    cases.push_back({"FireFX in its set colour",
                     Begun<colFireFX>([](colFireFX& e) { e.SetColor(0, 0, 1, false); }),
                     [](int, Replay& rnd) { return FireSpark(rnd, false, 0, 0, 1); }});
    // The zeros handed to FireSpark are placeholders that its colour draws overwrite.
    cases.push_back({"FireFX in random colours, which win over a set one", Begun<colFireFX>([](colFireFX& e) {
                         e.SetColor(0, 0, 1, false);
                         e.m_bRandomValue = true;
                     }),
                     [](int, Replay& rnd) { return FireSpark(rnd, true, 0, 0, 0); }});
    // Ten draws per particle, in the order written. A first draw of 0.25 gives x = 110 - 2.5 =
    // 107.5.
    cases.push_back({"Fountain", Begun<colFountain>(), [](int, Replay& rnd) {
                         const float x = kCx + 10 - 10 * rnd();
                         const float xs = 3 * rnd() - 1;
                         const float ys = -1 - 10 * rnd();
                         const float xa = rnd() - 0.7f;
                         const float ya = 0.5f + rnd();
                         const float r = rnd(), g = rnd(), b = rnd();
                         const float a = 0.6f + 0.2f * rnd();
                         const float d = 0.01f + 0.05f * rnd();
                         return Make(x, kCy, xs, ys, xa, ya, 2, r, g, b, a, d);
                     }});
    for (const bool hidden : {false, true}) {
        cases.push_back({hidden ? "Comet, hidden: red" : "Comet, shown: cyan",
                         [hidden] {
                             // Begun calls Begin without an argument, so the comet gets its own
                             // factory to pass the flag. Both lambdas copy the flag because they
                             // run after this loop has ended.
                             auto e = Placed<colComet>();
                             e->Begin(hidden);
                             return std::unique_ptr<ParticleEffect>(std::move(e));
                         },
                         [hidden](int, Replay& rnd) {
                             const float x = kCx + rnd();
                             const float d = 0.1f + 0.3f * rnd();
                             return hidden ? Make(x, kCy, 0, 0, 0, 0, 0, 1, 0, 0, 0.8f, d)
                                           : Make(x, kCy, 0, 0, 0, 0, 0, 0, 1, 1, 0.8f, d);
                         }});
    }
    cases.push_back(
        {"GlowStar: three bands of the spiral with divisor 10", Begun<colGlowStar>(), [](int i, Replay&) {
             // nearbyint rounds halves to the even number by default: particle 5 gets band 0,
             // while 15 and 25 both get band 2. Particle 26 rounds to 3 and wraps to band 0.
             // Rounding halves up would move particles 5 and 25.
             const int k = static_cast<int>(std::nearbyint(F(i) / 10)) % 3;
             return OnRing(F(i) / 80 * std::exp(F(k)), F(i), 0, 2, 0.030843681f, 0.030642331f, 0.073712751f,
                           1, 0.0008498436f);
         }});
    // The same spiral as GlowStar with the green and blue values exchanged. Neither takes a draw.
    cases.push_back({"Wormhole: green", Begun<colWormhole>(), [](int i, Replay&) {
                         const int k = static_cast<int>(std::nearbyint(F(i) / 10)) % 3;
                         return OnRing(F(i) / 80 * std::exp(F(k)), F(i), 0, 2, 0.030843681f, 0.073712751f,
                                       0.030642331f, 1, 0.0008498436f);
                     }});
    // The accumulator lives in the lambda and grows before it is used: particle 0 sees 0.5,
    // particle 29 sees 15. Skipping an index, or asking for one twice, would shift all later
    // radii.
    cases.push_back({"GreenPlasma", Begun<colGreenPlasma>(), [acc = 0.0f](int i, Replay& rnd) mutable {
                         acc += 0.5f;
                         const float r = 50 + 15 * rnd() * std::cos(2 * F(i) + acc);
                         const float d = 0.3f * rnd();
                         return OnRing(r, F(i) / 70, 0, 2, 0.2f, 0.8f, 0.4f, 0.5f, d);
                     }});
    cases.push_back({"ButtonHighlight: ring of 25 around the emitter + 24", Begun<colButtonHighlight>(),
                     [](int i, Replay& rnd) {
                         // Dividing by the particle count closes the ring whatever the count is.
                         // With 30 particles the step is 12 degrees, and particle 0 sits at (149,
                         // 224).
                         const float angle = 2 * std::numbers::pi_v<float> * F(i) / kN;
                         const float d = 0.3f * rnd();
                         return Make(kCx + 25 * std::cos(angle) + 24, kCy + 25 * std::sin(angle) + 24, 0, 0,
                                     0, 0, 2, 0.2f, 0.8f, 0.4f, 0.5f, d);
                     }});
    cases.push_back(
        {"AnimatedSign: counter 1, step 0 in the first Begin", Begun<colAnimatedSign>(), [](int i, Replay&) {
             return OnRing(80 * std::cos(2 * F(i)), 5 * F(i) / 2, 0, 2, 1, 0.5f, 0.4f, 1, 0.2f);
         }});
    cases.push_back({"Atomic", Begun<colAtomic>(), [](int i, Replay& rnd) {
                         const float d = 0.3f + 0.2f * rnd();
                         return OnRing(10 + 50 * std::sin(F(i) / 5), F(i) / 30, 1, 2, 0.4f, 0.25f, 1, 1, d);
                     }});
    cases.push_back({"BlueTwirl", Begun<colBlueTwirl>(), [](int i, Replay& rnd) {
                         const float r = rnd(), g = rnd(), b = rnd();
                         return TwirlPoint(i, r, g, b, rnd);
                     }});
    cases.push_back({"RedTwirl", Begun<colRedTwirl>(), [](int i, Replay& rnd) {
                         const float r = 0.1f + 0.25f * rnd();
                         const float g = 0.25f * rnd();
                         const float b = rnd();
                         return TwirlPoint(i, r, g, b, rnd);
                     }});
    // The + 1 keeps the division defined for particle 0, whose radius is 60 sin(20), about 54.8.
    cases.push_back({"Galaxy: blue drawn before the decay", Begun<colGalaxy>(), [](int i, Replay& rnd) {
                         const float b = 0.6f + 0.4f * rnd();
                         const float d = 0.3f * rnd();
                         return OnRing(60 * std::sin(20 / (F(i) + 1)), F(i), 0, 2, 0.2f, 0.2f, b, 1, d);
                     }});
    cases.push_back({"RedFlower", Begun<colRedFlower>(), [](int i, Replay& rnd) {
                         const float r = rnd(), g = rnd(), b = rnd(), a = rnd();
                         const float d = 0.1f + 0.3f * rnd();
                         return OnRing(50 * std::cos(F(i) / 5), F(i) / 10, 1, 2, r, g, b, a, d);
                     }});
    cases.push_back({"CometThrust: speed and a fifth of it as acceleration",
                     Begun<colCometThrust>([](colCometThrust& e) {
                         // Opposite signs on the two axes make an exchange of them visible in both
                         // speed and acceleration.
                         e.m_nStartVelX = -4;
                         e.m_nStartVelY = 4;
                     }),
                     [](int, Replay& rnd) {
                         const float d = 0.1f + 0.1f * rnd();
                         return Make(kCx, kCy, -4, 4, -0.8f, 0.8f, 2, 0.25f, 0.25f, 1, 1, d);
                     }});
    auto burst = [](int i, Replay& rnd) {
        const float r = 0.1f + 0.9f * rnd();
        const float g = 0.1f + 0.9f * rnd();
        const float b = rnd();
        return BurstStart(i, 0.01f, 0.01f, r, g, b, 0.001f);
    };
    cases.push_back({"Fireworks", Begun<colFireworks>(), burst});
    cases.push_back({"PureSmile", Begun<colPureSmile>(), burst});
    // The start position uses angle i / 10 but the velocity uses angle i, so particles do not fly
    // straight out from the emitter. Each has speed 1.
    cases.push_back(
        {"BlueExplosion: thrown along angle i", Begun<colBlueExplosion>(), [](int i, Replay& rnd) {
             const float r = 0.16f * rnd();
             const float g = 0.1f + 0.9f * rnd();
             const float b = rnd();
             return BurstStart(i, std::cos(F(i)), std::sin(F(i)), r, g, b, 0.008f);
         }});
    // Positions are spread over an 800 by 600 area and ignore the emitter, although Placed has set
    // one.
    auto scattered = [](int i, Replay& rnd) {
        const float x = 800 * rnd(), y = 600 * rnd();
        const float r = rnd(), g = rnd(), b = rnd();
        const float d = 0.008f * rnd();
        return Make(x, y, std::cos(F(i)), std::sin(F(i)), 0, 0, 5, r, g, b, 1, d);
    };
    cases.push_back({"BackgroundStars", Begun<colBackgroundStars>(), scattered});
    cases.push_back({"BackgroundGlows", Begun<colBackgroundGlows>(), scattered});
    cases.push_back({"BackgroundCows", Begun<colBackgroundCows>(), scattered});
    return cases;
}

class EmissionTest : public test::EffectsTest {};

// For each case the effect emits from the seed, then the generator is rewound and the formulas
// consume the same sequence. One draw too many or too few shifts everything after it.
TEST_F(EmissionTest, BeginEmitsEveryParticleByItsClassFormula) {
    for (const EmissionCase& c : Cases()) {
        // Reseeding per case makes the cases independent of their order and of how many draws the
        // previous one took.
        SeedRandom(kTestSeed);
        const auto effect = c.begin();
        // Stops the test here on a wrong count, since the loop below indexes kN particles.
        ASSERT_EQ(effect->Particles().size(), static_cast<size_t>(kN)) << c.name;
        // Must be taken before Replay rewinds the generator. For a fixed-colour FireFX this is
        // draw 181, after 30 particles of six draws.
        const float nextDraw = RndSingle();
        Replay rnd;
        for (int i = 0; i < kN; ++i) {
            ExpectSame(effect->Particles()[i], c.expected(i, rnd),
                       c.name + ", particle " + std::to_string(i));
        }
        // Begin drew nothing more than the formulas did.
        EXPECT_EQ(nextDraw, rnd()) << c.name;
    }
}

// Begin alone must place these vertices: there is no Update here, and no ReLocate because the
// positions do not depend on the emitter.
TEST_F(EmissionTest, BackgroundPointsStartAtTheirParticles) {
    colBackgroundGlows glows;
    glows.ParticleCounts = 75;
    glows.Begin();
    for (size_t i = 0; i < 75; ++i) {
        EXPECT_EQ(glows.Vertices()[i].x, glows.Particles()[i].sngX);
        EXPECT_EQ(glows.Vertices()[i].y, glows.Particles()[i].sngY);
    }
}

TEST_F(EmissionTest, FreshVerticesAreBlankUntilTheFirstUpdate) {
    colAtomic atomic;
    atomic.ParticleCounts = 5;
    atomic.ReLocate(kCx, kCy);
    atomic.Begin();
    for (const ScreenVertex& v : atomic.Vertices()) {
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.diffuse, 0u);
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
}

}  // namespace
}  // namespace zg
