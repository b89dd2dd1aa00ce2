// Drawing on the recording device: for every class, the texture it binds (or leaves bound), its
// point sizes, the number of point lists per frame and additive blending, over 100 frames in
// which the pools and vertex arrays must not be reallocated. Also the texture-number table and
// the background fields' quarter batches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "effects_fixture.h"

namespace zg {
namespace {

using Op = RecordingDevice::Op;

// Adds nothing to the fixture; TEST_F takes the suite's name from this class.
class RenderTest : public test::EffectsTest {};

// One row of the table. It holds a factory instead of an effect, so each effect is built only when
// its row runs.
struct ClassCase {
    std::string name;
    std::function<std::unique_ptr<Effect>()> make;  // configured, placed and begun
    // When true, the texture field is not looked at and the rows fill it with PT::Count.
    bool bindsNothing;                              // uses the texture left by the previous draw
    ParticleTexture texture;                        // otherwise binds this one
    // In drawing order: call k of a frame must have size k, and the length of the list is the
    // exact number of draw calls allowed.
    std::vector<float> sizes;                       // one point list per size, every frame
};

// Builds the factory for one class. Both n and setup are captured by value, because the returned
// function outlives the arguments written in the table row.
template <typename T>
std::function<std::unique_ptr<Effect>()> Make(int n, std::function<void(T&)> setup = {}) {
    return [n, setup] {
        auto e = std::make_unique<T>();
        e->ParticleCounts = n;
        e->ReLocate(400, 300);
        // Runs after the defaults and before Begin, so a row can override the count or place and
        // Begin already sees its texture and size. An empty std::function must be skipped, since
        // calling it throws.
        if (setup) setup(*e);
        // The test is made at compile time, so for each T only the matching Begin call is
        // instantiated.
        if constexpr (std::is_same_v<T, colComet>) {
            e->Begin(false);
        } else {
            e->Begin();
        }
        // A trail is begun with no points and draws nothing until some are added. These 40 run
        // from x = 100 to x = 490 at y = 200, and they are added before the test notes the
        // addresses of the arrays.
        if constexpr (std::is_same_v<T, colGlowTrail>) {
            for (int16_t k = 0; k < 40; ++k) e->AddParticle(100 + 10 * k, 200);
        }
        return std::unique_ptr<Effect>(std::move(e));
    };
}

// A setup function for rows that change nothing but the texture number; T has to be named because
// it cannot be deduced from the value.
template <typename T>
std::function<void(T&)> WithTexture(int16_t value) {
    return [value](T& e) { e.SetTexture(value); };
}

// Two numberings meet in these rows. SetTexture takes 1 for glowparticle and 2 for particle, while
// 0 and 7 leave the bound texture alone. The texVal field goes through the longer table checked
// further down, where 5 is glowparticle and 8 is heart. Classes differ in which of the two they
// obey, so a new row needs the right one.
std::vector<ClassCase> ClassCases() {
    using PT = ParticleTexture;
    // Names for the bindsNothing column, so that the rows can be read without counting fields.
    const bool none = true, bound = false;
    return {
        {"FireFX, texVal 8",
         Make<colFireFX>(50, [](colFireFX& e) { e.texVal = 8, e.SetSize(20); }),
         bound,
         PT::heart,
         {20}},
        {"Comet", Make<colComet>(60), bound, PT::glowparticle, {20}},
        {"GlowStar, default texture", Make<colGlowStar>(100), bound, PT::glowparticle, {10}},
        {"GlowStar, texture 2, size 30",
         Make<colGlowStar>(100, [](colGlowStar& e) { e.SetTexture(2), e.SetSize(30); }),
         bound,
         PT::particle,
         {30}},
        {"GlowStar, texture 0", Make<colGlowStar>(100, WithTexture<colGlowStar>(0)), none, PT::Count, {10}},
        {"Wormhole, size 50",
         Make<colWormhole>(400, [](colWormhole& e) { e.SetSize(50); }),
         bound,
         PT::glowparticle,
         {50}},
        {"GreenPlasma, no SetTexture", Make<colGreenPlasma>(300), none, PT::Count, {10}},
        {"GreenPlasma, texture 1",
         Make<colGreenPlasma>(300, WithTexture<colGreenPlasma>(1)),
         bound,
         PT::glowparticle,
         {10}},
        {"ButtonHighlight, texture 1",
         Make<colButtonHighlight>(100, WithTexture<colButtonHighlight>(1)),
         bound,
         PT::glowparticle,
         {20}},
        {"AnimatedSign", Make<colAnimatedSign>(100), none, PT::Count, {10}},
        {"Atomic, texture 2", Make<colAtomic>(300, WithTexture<colAtomic>(2)), bound, PT::particle, {15}},
        {"BlueTwirl", Make<colBlueTwirl>(20), none, PT::Count, {15}},
        {"RedTwirl, texture 1",
         Make<colRedTwirl>(25, WithTexture<colRedTwirl>(1)),
         bound,
         PT::glowparticle,
         {15}},
        {"Galaxy, texture 1", Make<colGalaxy>(300, WithTexture<colGalaxy>(1)), bound, PT::glowparticle, {10}},
        {"RedFlower, texture 7",
         Make<colRedFlower>(150, WithTexture<colRedFlower>(7)),
         none,
         PT::Count,
         {15}},
        {"Fountain, texVal 5",
         Make<colFountain>(20, [](colFountain& e) { e.texVal = 5, e.SetSize(10); }),
         bound,
         PT::glowparticle,
         {10}},
        {"CometThrust",
         Make<colCometThrust>(10, [](colCometThrust& e) { e.m_nStartVelX = 4, e.SetSize(30); }),
         bound,
         PT::particle,
         {30}},
        {"Fireworks, texVal 11, SetTexture ignored",
         Make<colFireworks>(100, [](colFireworks& e) { e.texVal = 11, e.SetTexture(2), e.SetSize(50); }),
         bound,
         PT::lightning,
         {50}},
        {"PureSmile, texVal 1",
         Make<colPureSmile>(100, [](colPureSmile& e) { e.texVal = 1; }),
         bound,
         PT::smileyparticle,
         {10}},
        {"BlueExplosion", Make<colBlueExplosion>(20), bound, PT::particle, {10}},
        {"BackgroundStars", Make<colBackgroundStars>(10), bound, PT::particle, {5, 10, 15, 20}},
        {"BackgroundGlows, texVal 5",
         Make<colBackgroundGlows>(75, [](colBackgroundGlows& e) { e.texVal = 5; }),
         bound,
         PT::glowparticle,
         {5, 8, 10, 12}},
        {"BackgroundGlows, cows on",
         Make<colBackgroundGlows>(75, [](colBackgroundGlows& e) { e.texVal = 15; }),
         bound,
         PT::cowparticle,
         {5, 8, 10, 12}},
        {"BackgroundCows", Make<colBackgroundCows>(50), bound, PT::cowparticle, {15, 28, 30, 42}},
        {"GlowTrail, 40 points", Make<colGlowTrail>(0), bound, PT::glowparticle, {10}},
    };
}

TEST_F(RenderTest, EveryClassDrawsItsPointListsWithItsTextureAndSizesWithoutReallocating) {
    // Stands for whatever the previous draw of the frame left at stage 0.
    const auto previous = std::make_shared<RecordingDevice::FakeTexture>(1, 1);
    for (const ClassCase& c : ClassCases()) {
        SCOPED_TRACE(c.name);
        const auto effect = c.make();
        // The cast is to a reference, so a class that is not a ParticleEffect throws std::bad_cast
        // here instead of giving a null pointer.
        const auto& particles = dynamic_cast<const ParticleEffect&>(*effect);
        // Noted after Begin and before the first frame: allocating while an effect is set up is
        // allowed, allocating while it runs is not.
        const ScreenVertex* vertexData = particles.Vertices().data();
        const size_t vertexCapacity = particles.Vertices().capacity();
        const Particle* poolData = particles.Particles().data();
        const size_t poolCapacity = particles.Particles().capacity();
        // Only the chosen side is evaluated, so TextureOf is not asked about PT::Count in rows
        // that bind nothing.
        const Texture* expected = c.bindsNothing ? previous.get() : TextureOf(c.texture);
        ASSERT_NE(expected, nullptr);
        for (int frame = 0; frame < 100; ++frame) {
            m_recorder.calls.clear();
            // Texture and blend mode are put back before every frame. An effect that set additive
            // blending or its texture only once would pass the first frame and fail the second.
            m_recorder.SetTexture(previous);
            m_recorder.SetBlend(BlendMode::Alpha);
            // An Update that returns true means the effect has ended, so the one-shot bursts in
            // the table must also live through all 100 frames.
            ASSERT_FALSE(Frame(*effect));
            ASSERT_EQ(m_recorder.calls.size(), c.sizes.size()) << "frame " << frame;
            for (size_t k = 0; k < c.sizes.size(); ++k) {
                const auto& call = m_recorder.calls[k];
                EXPECT_EQ(call.op, Op::Points);
                EXPECT_EQ(call.blend, BlendMode::Additive);
                EXPECT_EQ(call.texture, expected);
                EXPECT_EQ(call.pointSize, c.sizes[k]);
            }
            // A single list must hold the whole vertex array. The background fields are left out
            // because their four batches need not add up to it: with 10 particles they draw 4 * 2
            // = 8 points.
            if (c.sizes.size() == 1) {
                EXPECT_EQ(m_recorder.calls[0].vertices.size(), particles.Vertices().size());
            }
        }
        // The address alone could match by chance if freed memory were handed out again, so the
        // capacity is compared as well.
        EXPECT_EQ(particles.Vertices().data(), vertexData);
        EXPECT_EQ(particles.Vertices().capacity(), vertexCapacity);
        EXPECT_EQ(particles.Particles().data(), poolData);
        EXPECT_EQ(particles.Particles().capacity(), poolCapacity);
    }
}

// Texture and size are set here as for a point effect, yet no device call may follow: the picture
// comes only from the object's Draw.
TEST_F(RenderTest, AnimalDrawsItsObjectAndNoPoints) {
    struct Debris final : AnimalDebris {
        int16_t X() const override { return 400; }
        int16_t Y() const override { return 300; }
        // Ignoring the move keeps the object at (400, 300), so it does not leave the screen and
        // the effect goes on for all 100 frames.
        void MoveTo(int16_t, int16_t) override {}
        void Draw() override { ++draws; }
        int draws = 0;
    };
    auto debris = std::make_shared<Debris>();
    colAnimal animal;
    animal.ParticleCounts = 1;
    animal.SetTexture(1);
    animal.SetSize(30);
    // Hands out the same shared object that the test holds, so its draw count can be read
    // afterwards.
    animal.m_debrisFactory = [&](const std::string&, int16_t, int16_t) { return debris; };
    animal.Begin();
    for (int frame = 0; frame < 100; ++frame) Frame(animal);
    EXPECT_EQ(debris->draws, 100);
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(RenderTest, TextureNumbersSelectTheParticleTextureTable) {
    using PT = ParticleTexture;
    // Indexed by texVal from 0 to 16, which is why the order matters and why the loop limit must
    // change together with the table. Numbers 0, 15 and 16 give the same picture as 1.
    const PT table[] = {PT::smileyparticle, PT::smileyparticle, PT::musicparticle, PT::flowerparticle,
                        PT::particle,       PT::glowparticle,   PT::inkblot,       PT::flower2,
                        PT::heart,          PT::apple,          PT::sun,           PT::lightning,
                        PT::checkmark,      PT::fireworks2,     PT::glowparticle2, PT::smileyparticle,
                        PT::smileyparticle};
    for (int16_t texVal = 0; texVal <= 16; ++texVal) {
        colFireFX fire;
        fire.ParticleCounts = 3;
        fire.texVal = texVal;
        fire.SetSize(20);
        fire.Begin();
        m_recorder.calls.clear();
        Frame(fire);
        ASSERT_EQ(m_recorder.calls.size(), 1u);
        EXPECT_EQ(m_recorder.calls[0].texture, TextureOf(table[texVal])) << texVal;
    }
    // Negative numbers must also end at the default picture instead of indexing before the table.
    EXPECT_EQ(ParticleTextureForNumber(-1), PT::smileyparticle);
}

// Batch q starts at n * q / 4 and holds n / 4 points, both rounded to the nearest integer with
// halves to even. For n = 10 the starts are 0, 2.5 -> 2, 5 and 7.5 -> 8, with 2.5 -> 2 points
// each, so points 4 and 7 belong to no batch. For n = 75 each batch has 18.75 -> 19 points, and
// point 56 is in both the third and the fourth.
TEST_F(RenderTest, BackgroundFieldsDrawFourQuarterBatches) {
    struct Case {
        int n;
        std::vector<int> starts;
        int count;
    };
    const Case cases[] = {
        {10, {0, 2, 5, 8}, 2}, {75, {0, 19, 38, 56}, 19}, {50, {0, 12, 25, 38}, 12}, {2, {0, 0, 1, 2}, 0}};
    for (const Case& c : cases) {
        colBackgroundStars stars;
        stars.ParticleCounts = c.n;
        stars.Begin();
        m_recorder.calls.clear();
        Frame(stars);
        const auto calls = m_recorder.CallsOf(Op::Points);
        // With n = 2 a batch would hold 0.5 -> 0 points.
        if (c.count == 0) {
            EXPECT_TRUE(calls.empty()) << c.n;  // no draw call with zero points
            continue;
        }
        // Has to stop the test on failure, because the loop below indexes four calls.
        ASSERT_EQ(calls.size(), 4u) << c.n;
        const float sizes[] = {5, 10, 15, 20};
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(BackgroundField::BatchStart(c.n, q), c.starts[q]) << c.n << " batch " << q;
            EXPECT_EQ(calls[q].pointSize, sizes[q]);
            ASSERT_EQ(calls[q].vertices.size(), static_cast<size_t>(c.count)) << c.n << " batch " << q;
            for (int k = 0; k < c.count; ++k) {
                const ScreenVertex& drawn = calls[q].vertices[k];
                // The recorded vertices are compared with the effect's own array, which still
                // holds the drawn values because no Update has run since the frame. They are the
                // same floats, so exact equality is right.
                const ScreenVertex& own = stars.Vertices()[c.starts[q] + k];
                EXPECT_EQ(drawn.x, own.x) << c.n << " batch " << q << " point " << k;
                EXPECT_EQ(drawn.y, own.y);
                EXPECT_EQ(drawn.diffuse, own.diffuse);
            }
        }
    }
}

// Three ways to have no particles: Update and Render without Begin, a burst begun with its count
// left unset, and a background field likewise.
TEST_F(RenderTest, NothingIsDrawnWithoutParticles) {
    colGreenPlasma notBegun;
    notBegun.ParticleCounts = 300;
    notBegun.Update();
    notBegun.Render();
    colFireworks empty;
    empty.Begin();
    // A burst is finished when its dead particles reach its count, and with a count of zero that
    // holds at the first Update.
    EXPECT_TRUE(empty.Update());  // no particle alive
    empty.Render();
    colBackgroundCows noCows;
    noCows.Begin();
    Frame(noCows);
    EXPECT_TRUE(m_recorder.calls.empty());
}

TEST_F(RenderTest, NoDeviceDrawsNothingAndDoesNotFail) {
    // Cleared before Begin, so that Begin, Update and Render all run without a device.
    Services().device = nullptr;
    colAtomic atomic;
    atomic.ParticleCounts = 10;
    atomic.Begin();
    Frame(atomic);
    EXPECT_TRUE(m_recorder.calls.empty());
}

}  // namespace
}  // namespace zg
