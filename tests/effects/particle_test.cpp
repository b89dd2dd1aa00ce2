// The particle record: its integration step and the packing of its colour into a vertex.
#include <gtest/gtest.h>

#include <limits>

#include "effects/particle_effect.h"
#include "platform/random.h"

namespace zg {
namespace {

// The arguments of ResetIt are position, speed, acceleration and size, in x, y order. With a step
// of 2 the speeds become 2 + 0.5 * 2 = 3 and -1 + 4 * 2 = 7, and alpha falls from 0.9 by 0.25 * 2
// to 0.4.
TEST(ParticleTest, StepMovesWithTheOldVelocityThenAcceleratesAndFades) {
    Particle p;
    p.ResetIt(10.0f, 20.0f, 2.0f, -1.0f, 0.5f, 4.0f, 2.0f);
    p.ResetColor(0.1f, 0.2f, 0.3f, 0.9f, 0.25f);
    p.UpdateParticle(2.0f);
    EXPECT_FLOAT_EQ(p.sngX, 14.0f);  // 10 + 2 * 2, not the accelerated speed
    EXPECT_FLOAT_EQ(p.sngY, 18.0f);
    EXPECT_FLOAT_EQ(p.sngXSpeed, 3.0f);
    EXPECT_FLOAT_EQ(p.sngYSpeed, 7.0f);
    EXPECT_FLOAT_EQ(p.sngA, 0.4f);
    // The second step uses the speeds the first one left: 14 + 3 = 17 and 18 + 7 = 25.
    p.UpdateParticle(1.0f);
    EXPECT_FLOAT_EQ(p.sngX, 17.0f);
    EXPECT_FLOAT_EQ(p.sngY, 25.0f);
    EXPECT_FLOAT_EQ(p.sngA, 0.15f);
    // Size and colour are untouched by steps.
    EXPECT_EQ(p.sngSize, 2.0f);
    EXPECT_EQ(p.sngR, 0.1f);
}

TEST(ParticleTest, ZeroStepChangesNothing) {
    Particle p;
    p.ResetIt(1, 2, 3, 4, 5, 6, 7);
    p.ResetColor(0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    const Particle before = p;
    p.UpdateParticle(0.0f);
    EXPECT_EQ(p.sngX, before.sngX);
    EXPECT_EQ(p.sngYSpeed, before.sngYSpeed);
    EXPECT_EQ(p.sngA, before.sngA);
}

TEST(ParticleColourTest, PacksArgbRoundingHalvesToEvenAndClamping) {
    struct Case {
        float r, g, b, a;
        uint32_t argb;
    };
    // Converting NaN to an integer is undefined in C++, so the packing has to settle it
    // beforehand; the channel must come out as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Inputs are listed r, g, b, a, but alpha lands in the top byte. The hexadecimal floats are
    // 2.5 / 255 and 4.5 / 255, so scaling by 255 hits the halves.
    const Case cases[] = {
        {1, 0, 0, 1, 0xFFFF0000u},
        {0.2f, 0.8f, 0.4f, 0.5f, 0x8033CC66u},                // 127.5 -> 128 (even), 51, 204, 102
        {0x1.414142p-7f, 0x1.212122p-6f, 0, 1, 0xFF020400u},  // 2.5 -> 2, 4.5 -> 4 (even)
        {2.0f, -1.0f, 0.0f, -0.3f, 0x00FF0000u},              // a faded particle is fully transparent
        {nan, 0.0f, 0.0f, 1.0f, 0xFF000000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackParticleColour(c.r, c.g, c.b, c.a), c.argb)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
    }
}

TEST(RandomSingleTest, StaysBelowOneAndFollowsTheSharedGenerator) {
    SeedRandom(7);
    const double first = Rnd();
    SeedRandom(7);
    EXPECT_EQ(RndSingle(), static_cast<float>(first));
    for (int i = 0; i < 10000; ++i) {
        const float r = RndSingle();
        ASSERT_GE(r, 0.0f);
        // The bound is strict on the float: a double just below 1 can become 1.0f when narrowed.
        ASSERT_LT(r, 1.0f);
    }
}

TEST(NearestIntTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(NearestInt(2.5f), 2);
    EXPECT_EQ(NearestInt(3.5f), 4);
    EXPECT_EQ(NearestInt(-0.5f), 0);
    EXPECT_EQ(NearestInt(18.75f), 19);
    EXPECT_EQ(NearestInt(7.49f), 7);
}

}  // namespace
}  // namespace zg
