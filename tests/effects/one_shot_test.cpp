// Effects that do not re-emit: the one-shot bursts and their ending, the background fields'
// creep, the glow trails, and the flying debris of colAnimal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "effects_fixture.h"

namespace zg {
namespace {

using Op = RecordingDevice::Op;
constexpr float kCx = 400.0f, kCy = 300.0f;

class OneShotTest : public test::EffectsTest {
  protected:
    size_t PointCalls() const { return m_recorder.CallsOf(Op::Points).size(); }
};

TEST_F(OneShotTest, FireworksEndInTheFrameTheirParticlesDie) {
    colFireworks fireworks;
    fireworks.ParticleCounts = 100;
    fireworks.texVal = 4;
    fireworks.ReLocate(kCx, kCy);
    fireworks.Begin();
    EXPECT_EQ(fireworks.DeadCount(), 0);
    // Alpha 1, decay 0.001 at five times the pace: 10 s take half of it.
    EXPECT_FALSE(Frame(fireworks, 10000));
    EXPECT_EQ(PointCalls(), 1u);
    EXPECT_FLOAT_EQ(fireworks.Particles()[0].sngA, 0.5f);
    EXPECT_EQ(fireworks.DeadCount(), 0);

    EXPECT_TRUE(Frame(fireworks, 10000));  // all die together ...
    EXPECT_EQ(fireworks.DeadCount(), 100);
    EXPECT_EQ(PointCalls(), 1u);  // ... and that frame is not drawn
    // An owner that goes on anyway still draws nothing.
    EXPECT_TRUE(Frame(fireworks));
    EXPECT_EQ(fireworks.DeadCount(), 200);
    EXPECT_EQ(PointCalls(), 1u);
}

TEST_F(OneShotTest, BlueExplosionNeverReportsFinishedButStopsDrawing) {
    colBlueExplosion burst;
    burst.ParticleCounts = 20;
    burst.ReLocate(kCx, kCy);
    burst.Begin();
    const Particle start = burst.Particles()[3];
    // Normal pace: decay 0.008 per unit; 100 units take 0.8.
    EXPECT_FALSE(Frame(burst, 10000));
    EXPECT_EQ(PointCalls(), 1u);
    // Drawn where the particle is: moved by (cos 3, sin 3) per unit.
    EXPECT_FLOAT_EQ(burst.Vertices()[3].x, start.sngX + std::cos(3.0f) * 100);
    EXPECT_EQ(burst.Vertices()[3].x, burst.Particles()[3].sngX);
    EXPECT_FALSE(Frame(burst, 10000));
    EXPECT_EQ(burst.DeadCount(), 20);
    EXPECT_EQ(PointCalls(), 1u);
}

TEST_F(OneShotTest, FireworksDrawThreeWideningHalfRings) {
    constexpr int n = 60;
    colFireworks fireworks;
    fireworks.ParticleCounts = n;
    fireworks.ReLocate(kCx, kCy);
    fireworks.Begin();
    m_clock.Advance(35);
    fireworks.Update();
    fireworks.Update();  // no time: the ring still grows
    EXPECT_EQ(fireworks.Radius(), 9.0f);
    // Moving the emitter moves the drawn rings at the next Update.
    fireworks.ReLocate(100, 100);
    fireworks.Update();
    const float r = 13.0f;
    struct Case {
        int i;
        float radius;
        float side;  // +1 on the emitter's lower-right half, -1 on the opposite one
    };
    const Case cases[] = {{0, r + 10, -1}, {6, r + 10, -1}, {5, r + 10, 1}, {25, r + 10, 1},
                          {4, r + 5, -1},  {8, r + 5, -1},  {3, r + 5, 1},  {9, r + 5, 1},
                          {1, r, 1},       {7, r, 1},       {2, r, -1},     {14, r, -1}};
    for (const Case& c : cases) {
        const float theta = 3.14f * c.i / n;
        EXPECT_FLOAT_EQ(fireworks.Vertices()[c.i].x, 100 + c.side * c.radius * std::cos(theta)) << c.i;
        EXPECT_FLOAT_EQ(fireworks.Vertices()[c.i].y, 100 + c.side * c.radius * std::sin(theta)) << c.i;
    }
}

TEST_F(OneShotTest, PureSmileShowsOnlyItsOddParticlesBelowTheCentre) {
    constexpr int n = 40;
    colPureSmile smile;
    smile.ParticleCounts = n;
    smile.ReLocate(kCx, kCy);
    smile.Begin();
    m_clock.Advance(35);
    smile.Update();
    EXPECT_EQ(smile.Radius(), 11.0f);  // grows 10 per Update
    for (int i = 0; i < n; ++i) {
        const ScreenVertex& v = smile.Vertices()[i];
        if (i % 2 == 0) {
            EXPECT_EQ(v.diffuse, 0u) << i;
            continue;
        }
        const float theta = 3.14f * i / n;
        EXPECT_NE(v.diffuse >> 24, 0u) << i;
        EXPECT_GE(v.x, kCx + 11 * std::cos(theta)) << i;
        EXPECT_LT(v.x, kCx + 11 * std::cos(theta) + 3) << i;
        EXPECT_GE(v.y, kCy + 11 * std::sin(theta)) << i;
        EXPECT_LT(v.y, kCy + 11 * std::sin(theta) + 3) << i;
    }
}

TEST_F(OneShotTest, BackgroundPointsCreepAQuarterPixelPerFrameAndWrap) {
    colBackgroundStars stars;
    stars.ParticleCounts = 10;
    stars.Begin();
    // The rightmost point, and the number of frames it needs to reach x = 800.
    size_t far = 0;
    for (size_t i = 1; i < 10; ++i) {
        if (stars.Vertices()[i].x > stars.Vertices()[far].x) far = i;
    }
    const float x0 = stars.Vertices()[far].x, y0 = stars.Vertices()[far].y;
    const int frames = static_cast<int>(std::ceil((800.0f - x0) / 0.25f));
    const Particle p0 = stars.Particles()[far];
    for (int k = 1; k < frames; ++k) stars.Update();
    EXPECT_FLOAT_EQ(stars.Vertices()[far].x, x0 + 0.25f * (frames - 1));
    EXPECT_EQ(stars.Vertices()[far].y, y0);
    // Time stood still: the particle did not move and did not fade.
    EXPECT_EQ(stars.Particles()[far].sngX, p0.sngX);
    EXPECT_EQ(stars.Particles()[far].sngA, 1.0f);
    stars.Update();
    EXPECT_EQ(stars.Vertices()[far].x, 0.0f);
    EXPECT_NE(stars.Vertices()[far].y, y0);
    EXPECT_GE(stars.Vertices()[far].y, 0.0f);
    EXPECT_LT(stars.Vertices()[far].y, 600.0f);
}

TEST_F(OneShotTest, BackgroundParticlesFadeWithoutReEmission) {
    colBackgroundGlows glows;
    glows.ParticleCounts = 75;
    glows.Begin();
    const std::vector<Particle> start = glows.Particles();
    m_clock.Advance(200000);  // 2000 units: every decay above 0.0005 has emptied its alpha
    glows.Update();
    glows.Render();
    for (size_t i = 0; i < 75; ++i) {
        const Particle& p = glows.Particles()[i];
        // Moved along (cos i, sin i), never put back.
        EXPECT_FLOAT_EQ(p.sngX, start[i].sngX + std::cos(static_cast<float>(i)) * 2000) << i;
        if (p.sngA <= 0) {
            EXPECT_EQ(glows.Vertices()[i].diffuse >> 24, 0u) << i;
        }
    }
    EXPECT_EQ(PointCalls(), 4u);  // always drawn
}

TEST_F(OneShotTest, GlowTrailGrowsByAddedPointsAndFlickersItsGreen) {
    colGlowTrail trail;
    trail.m_strLightName = "comet1";
    trail.Begin();
    Frame(trail);
    EXPECT_EQ(PointCalls(), 0u);  // no points, no draw
    trail.AddParticle(100, 120);
    trail.AddParticle(-5, 700);
    trail.AddParticle(300, 310);
    EXPECT_EQ(trail.ParticleCounts, 3);
    for (int frame = 0; frame < 3; ++frame) Frame(trail, 5000);
    const auto calls = m_recorder.CallsOf(Op::Points);
    ASSERT_EQ(calls.size(), 3u);
    ASSERT_EQ(calls.back().vertices.size(), 3u);
    EXPECT_EQ(calls.back().vertices[1].x, -5.0f);
    EXPECT_EQ(calls.back().vertices[1].y, 700.0f);
    bool flickered = false;
    for (size_t i = 0; i < 3; ++i) {
        // Plasma colour (0.2, 0.8, 0.4) at alpha 0.5 that never fades; green a random share.
        const Particle& p = trail.Particles()[i];
        EXPECT_EQ(p.sngA, 0.5f);
        EXPECT_EQ(p.sngAlphaDecay, 0.0f);
        const uint32_t c = calls.back().vertices[i].diffuse;
        EXPECT_EQ(c & 0xFFFF00FFu, 0x80330066u) << i;
        EXPECT_LE((c >> 8) & 0xFF, 204u) << i;
        flickered |= ((calls[1].vertices[i].diffuse >> 8) & 0xFF) != ((c >> 8) & 0xFF);
    }
    EXPECT_TRUE(flickered);
}

TEST_F(OneShotTest, AGlowTrailKeepsItsNewestPointsOnceFull) {
    colGlowTrail trail;
    trail.Begin();
    const int16_t total = static_cast<int16_t>(colGlowTrail::kMaxPoints + 5);
    for (int16_t k = 0; k < total; ++k) trail.AddParticle(k, 7);
    EXPECT_EQ(trail.ParticleCounts, static_cast<int32_t>(colGlowTrail::kMaxPoints));
    Frame(trail);
    const auto calls = m_recorder.CallsOf(Op::Points);
    ASSERT_FALSE(calls.empty());
    const auto& drawn = calls.back().vertices;
    ASSERT_EQ(drawn.size(), colGlowTrail::kMaxPoints);
    // The five oldest points gave their places to the five newest; the rest stayed.
    std::vector<float> xs;
    for (const auto& v : drawn) xs.push_back(v.x);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs.front(), 5.0f);
    EXPECT_EQ(xs.back(), static_cast<float>(total - 1));
    EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << "each point once";
}

// A debris object that only records what the effect does with it.
class FakeDebris final : public AnimalDebris {
  public:
    FakeDebris(int16_t x, int16_t y) : m_x(x), m_y(y) {}
    int16_t X() const override { return m_x; }
    int16_t Y() const override { return m_y; }
    void MoveTo(int16_t x, int16_t y) override { m_x = x, m_y = y; }
    void Draw() override { ++draws; }
    int draws = 0;

  private:
    int16_t m_x, m_y;
};

TEST_F(OneShotTest, AnimalIsMadeAtTheRoundedEmitterAndFliesUntilItLeavesTheScreen) {
    struct Case {
        float x, y;
        int16_t vx, vy;
        int updatesOnScreen;  // Updates that return false before the one that returns true
    };
    const Case cases[] = {
        {6.5f, 300, -4, -4, 1},  // 6 (half to even) -> 2 -> -2
        {7.5f, 300, -4, 0, 2},   // 8 -> 4 -> 0 (still on) -> -4
        {400, 596.4f, 0, 2, 2},  // 596 -> 598 -> 600 (on the edge) -> 602
        {796, 10, 2, 0, 2},      // 796 -> 798 -> 800 -> 802
        {400, 300, 0, 0, 1000},  // does not move: never leaves
    };
    for (const Case& c : cases) {
        std::shared_ptr<FakeDebris> made;
        std::string madeName;
        colAnimal animal;
        animal.ParticleCounts = 1;
        animal.m_strDebrisName = "cow";
        animal.m_nStartVelX = c.vx;
        animal.m_nStartVelY = c.vy;
        animal.m_debrisFactory = [&](const std::string& name, int16_t x, int16_t y) {
            madeName = name;
            made = std::make_shared<FakeDebris>(x, y);
            return made;
        };
        animal.ReLocate(c.x, c.y);
        animal.Begin();
        ASSERT_TRUE(made);
        EXPECT_EQ(madeName, "cow");
        EXPECT_EQ(made->X(), static_cast<int16_t>(std::nearbyint(c.x)));
        int onScreen = 0;
        while (onScreen < 1000 && !animal.Update()) {
            animal.Render();
            ++onScreen;
        }
        EXPECT_EQ(onScreen, c.updatesOnScreen) << c.x << "," << c.y;
        EXPECT_EQ(made->draws, onScreen);
    }
}

TEST_F(OneShotTest, AnimalWithoutAnObjectFinishesAtOnce) {
    colAnimal animal;
    animal.m_strDebrisName = "cow";
    animal.m_debrisFactory = [](const std::string&, int16_t, int16_t) {
        return std::shared_ptr<AnimalDebris>();
    };
    animal.Begin();
    EXPECT_TRUE(animal.Update());
    animal.Render();
    colAnimal noFactory;
    noFactory.Begin();
    EXPECT_TRUE(noFactory.Update());
    EXPECT_TRUE(m_recorder.calls.empty());
}

}  // namespace
}  // namespace zg
