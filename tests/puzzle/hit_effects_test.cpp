// The table of hit effects: which effects each name makes, how they are set up and where.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "effects/effects.h"
#include "engine/globals.h"
#include "platform/random.h"
#include "puzzle/hit_effects.h"
#include "support/headless_services.h"

namespace zg::test {
namespace {

// A debris object that only remembers where it is.
class FakeDebris final : public AnimalDebris {
  public:
    FakeDebris(int16_t x, int16_t y) : m_x(x), m_y(y) {}
    int16_t X() const override { return m_x; }
    int16_t Y() const override { return m_y; }
    // Stores the position exactly, with no bounds or drawing, so a test can read back where an
    // effect moved it.
    void MoveTo(int16_t x, int16_t y) override {
        m_x = x;
        m_y = y;
    }
    void Draw() override {}

  private:
    int16_t m_x, m_y;
};

class HitEffectsTest : public ::testing::Test, protected HeadlessServices {
  protected:
    // Globals are reset before the services go in, so nothing left by an earlier test is seen. The
    // fixed seed makes the random part of the effects repeatable.
    void SetUp() override {
        ResetGlobals();
        InstallServices(std::string(ZG_FIXTURES) + "/puzzle/board");
        SeedRandom(5);
        // Records each request as name@x,y, which lets a test check the rounded integer position,
        // and returns a fake that needs no data file.
        SetHitEffectDebrisFactory([this](const std::string& name, int16_t x, int16_t y) {
            debrisMade.push_back(name + "@" + std::to_string(x) + "," + std::to_string(y));
            return std::make_shared<FakeDebris>(x, y);
        });
    }
    void TearDown() override {
        // The factory captures this fixture by pointer, so it must be dropped before the fixture
        // is destroyed; a later call would otherwise write to a dead debrisMade.
        SetHitEffectDebrisFactory({});
        ResetGlobals();
        UninstallServices();
    }

    // A 47 x 48 piece at (100, 200): its centre is (123.5, 224).
    static std::vector<std::unique_ptr<Effect>> Make(const std::string& name) {
        // The odd width puts the centre on a half, which tells an emitter kept as a float (123.5)
        // from a debris position rounded to an integer (124).
        return MakeHitEffects(name, 100, 200, 47, 48);
    }

    std::vector<std::string> debrisMade;
};

struct BurstCase {
    const char* name;
    // A reference is enough here, since type_info objects live until the program ends.
    const std::type_info& type;
    int32_t particles;
    int16_t texVal;  // -1: the class has none
    float size;
};

// Reads the texture number through whichever class declares it. colFireworks and colPureSmile are
// not named here, yet their rows expect a real number, so they have to match through a base class.
int16_t TexValOf(const Effect& e) {
    if (auto* f = dynamic_cast<const RingBurstEffect*>(&e)) return f->texVal;
    if (auto* f = dynamic_cast<const colFountain*>(&e)) return f->texVal;
    if (auto* f = dynamic_cast<const colFireFX*>(&e)) return f->texVal;
    return -1;
}

// Each of these names makes exactly one effect, centred on the piece. The lookup ignores case, as
// the "PlanetEffect2" row shows.
TEST_F(HitEffectsTest, SingleEffectsAtThePieceCentre) {
    const BurstCase cases[] = {
        {"obstaclebasiceffect1", typeid(colFireworks), 100, 1, 10},
        {"obstaclebasiceffect3", typeid(colFountain), 20, 5, 10},
        {"planeteffect1", typeid(colFireworks), 100, 5, 10},
        {"PlanetEffect2", typeid(colFireworks), 50, 2, 50},
        {"planeteffect3", typeid(colFireworks), 100, 8, 20},
        {"stareffect1", typeid(colFireworks), 100, 4, 20},
        {"stareffect3", typeid(colFireworks), 25, 8, 50},
        {"wormholeeffect1", typeid(colFireworks), 100, 8, 20},
        {"wormholeeffect2", typeid(colFireFX), 100, 8, 20},
        {"wormholeeffect3", typeid(colFireworks), 100, 11, 20},
        {"gravitaseffect1", typeid(colFireworks), 25, 11, 50},
        {"gravitaseffect2", typeid(colFireworks), 75, 9, 20},
        {"gravitaseffect3", typeid(colFireworks), 25, 1, 50},
        {"sackyeffect3", typeid(colPureSmile), 100, 1, 10},
        {"rewardquestion", typeid(colFireworks), 100, 4, 10},
    };
    for (const BurstCase& c : cases) {
        const auto made = Make(c.name);
        // An assertion rather than an expectation, because the next line indexes the first
        // element; a wrong count ends the test there.
        ASSERT_EQ(made.size(), 1u) << c.name;
        const Effect& e = *made[0];
        // typeid on the reference gives the exact run-time class, so a subclass of the expected
        // type fails, where a dynamic_cast would let it pass.
        EXPECT_EQ(typeid(e), c.type) << c.name;
        EXPECT_EQ(e.ParticleCounts, c.particles) << c.name;
        EXPECT_EQ(TexValOf(e), c.texVal) << c.name;
        EXPECT_FLOAT_EQ(e.EmitterX(), 123.5f) << c.name;
        EXPECT_FLOAT_EQ(e.EmitterY(), 224.0f) << c.name;
        const auto& particles = dynamic_cast<const ParticleEffect&>(e);
        EXPECT_FLOAT_EQ(particles.PointSize(), c.size) << c.name << ": size set before Begin";
        // The particle list has to hold the full count already, which shows that the effect comes
        // back started and the caller need not begin it.
        EXPECT_EQ(particles.Particles().size(), static_cast<size_t>(c.particles)) << c.name << ": begun";
    }
}

TEST_F(HitEffectsTest, StarFireworksAtTheFourCorners) {
    const auto made = Make("stareffect2");
    ASSERT_EQ(made.size(), 4u);
    // The far corners are 100 + 47 = 147 and 200 + 48 = 248. The order is part of the check, since
    // each effect is compared with the corner of the same index.
    const float corners[4][2] = {{100, 200}, {147, 200}, {100, 248}, {147, 248}};
    for (size_t i = 0; i < 4; ++i) {
        const auto* f = dynamic_cast<const colFireworks*>(made[i].get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ParticleCounts, 100);
        EXPECT_EQ(f->texVal, 4);
        EXPECT_FLOAT_EQ(f->PointSize(), 10);
        EXPECT_FLOAT_EQ(f->EmitterX(), corners[i][0]) << i;
        EXPECT_FLOAT_EQ(f->EmitterY(), corners[i][1]) << i;
    }
}

// All four start from the centre and differ only in velocity: the first two fly opposite ways
// along one diagonal, the last two along the other.
TEST_F(HitEffectsTest, FourThrustsFlyOutDiagonally) {
    const auto made = Make("obstaclebasiceffect2");
    ASSERT_EQ(made.size(), 4u);
    const int16_t velocities[4][2] = {{-4, -4}, {4, 4}, {-4, 4}, {4, -4}};
    for (size_t i = 0; i < 4; ++i) {
        const auto* t = dynamic_cast<const colCometThrust*>(made[i].get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->ParticleCounts, 10);
        EXPECT_EQ(t->m_nStartVelX, velocities[i][0]) << i;
        EXPECT_EQ(t->m_nStartVelY, velocities[i][1]) << i;
        EXPECT_FLOAT_EQ(t->PointSize(), 30);
        EXPECT_FLOAT_EQ(t->EmitterX(), 123.5f);
    }
}

// Two names share one result, and the second is in capitals to show that case does not matter here
// either.
TEST_F(HitEffectsTest, CowDebris) {
    for (const char* name : {"obstaclebasiceffect4", "GRAVITASEFFECT4"}) {
        // The list grows with each call, so without clearing it the second name would be compared
        // with two entries.
        debrisMade.clear();
        const auto made = Make(name);
        ASSERT_EQ(made.size(), 1u) << name;
        const auto* animal = dynamic_cast<const colAnimal*>(made[0].get());
        ASSERT_NE(animal, nullptr) << name;
        EXPECT_EQ(animal->m_strDebrisName, "cow");
        EXPECT_EQ(animal->m_nStartVelX, -4);
        EXPECT_EQ(animal->m_nStartVelY, -4);
        // Begun: the object is made at the centre, rounded half to even.
        EXPECT_EQ(debrisMade, (std::vector<std::string>{"cow@124,224"})) << name;
        ASSERT_NE(animal->Debris(), nullptr);
    }
}

// An empty factory selects the built-in loader, which reads under AppPath. The data file is not
// found there, so one dialog names it, but an object is still made at the rounded centre.
TEST_F(HitEffectsTest, DefaultDebrisLoadsTheAnimalButton) {
    SetHitEffectDebrisFactory({});
    Globals().AppPath = std::string(ZG_FIXTURES) + "/puzzle/board";
    const auto made = Make("obstaclebasiceffect4");
    ASSERT_EQ(made.size(), 1u);
    const auto& debris = dynamic_cast<const colAnimal&>(*made[0]).Debris();
    ASSERT_NE(debris, nullptr) << "a missing data file still gives an object to throw";
    EXPECT_EQ(debris->X(), 124);
    EXPECT_EQ(debris->Y(), 224);
    // Exactly one box: the failure is reported, and reported once.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("spacedebrisdata.txt"), std::string::npos);
    made[0]->Update();
    // One update moves the debris by its start velocity, 124 - 4 = 120, so the effect drives the
    // same object that Debris returned.
    EXPECT_EQ(debris->X(), 120);
}

// Unlisted names give an empty list rather than an error or a null entry. Matching ignores case
// but does not trim: "planeteffect1" with a trailing space is not found.
TEST_F(HitEffectsTest, NamesOutsideTheTableMakeNothing) {
    for (const char* name :
         {"off", "false", "", "OFF", "sackyeffect1", "sackyeffect2", "sageyeffect1", "starrystoppyeffect2",
          "tikitakieffect3", "tinkintaseffect1", "planeteffect4", "planeteffect1 "}) {
        EXPECT_TRUE(Make(name).empty()) << "'" << name << "'";
    }
    // Checked after the loop, so it covers all the names together: none of them may reach the
    // debris factory.
    EXPECT_TRUE(debrisMade.empty());
}

}  // namespace
}  // namespace zg::test
