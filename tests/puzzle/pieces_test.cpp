// The piece types on bare objects: their messages, decorations, selection and hit tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/random.h"
#include "puzzle/pieces.h"
#include "puzzle/register_pieces.h"
#include "support/headless_services.h"

namespace zg::test {
namespace {

using Op = RecordingDevice::Op;

// Records the messages a piece passes on to its parent.
class Receiver final : public MessageReceiver {
  public:
    // Keeps just the text, in order of arrival; the sender and flags are ignored and the valid
    // flag is left as the caller set it.
    void HandleMessage(const std::string& message, GameObject*, bool, bool&) override {
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

// A goal that records the states it is put into.
class RecordingGoal final : public goal {
  public:
    // The state is noted before goal's own handling runs, so the piece still behaves as a goal
    // while the list shows each state and its order.
    std::string ProcessState(const std::string& state) override {
        states.push_back(state);
        return goal::ProcessState(state);
    }
    std::vector<std::string> states;
};

// Make is public because the factories in the case tables reach it through a PiecesTest reference
// from outside the class. Send, PassedOn and Draw are called only from test bodies, which derive
// from this fixture, so protected is enough for them.
class PiecesTest : public ::testing::Test, protected HeadlessServices {
  public:
    // The globals are reset first and AppPath set next, because InstallServices is handed that
    // path. The fixed seed and start time make random particle values and timed drawing repeat
    // from run to run.
    void SetUp() override {
        ResetGlobals();
        Globals().AppPath = std::string(ZG_FIXTURES) + "/puzzle/board";
        InstallServices(Globals().AppPath);
        SeedRandom(99);
        clock.Set(10000);
    }
    // One test registers piece types, so the type table is reset along with the globals to keep
    // tests independent of their order.
    void TearDown() override {
        ResetObjectTypes();
        ResetGlobals();
        UninstallServices();
    }

    // A bare piece at (100, 200) with a record, its messages going to `parent`, turned on.
    template <class T>
    std::shared_ptr<T> Make(bool turnOn = true) {
        // The piece holds the address of the fixture's own receiver, so it must not outlive the
        // fixture; pieces are locals of the test bodies and go first. Position and record are set
        // before TurnOn, so whatever it sets up can rely on them.
        auto piece = std::make_shared<T>();
        piece->SetParent(&parent);
        piece->SetXpos(100);
        piece->SetYpos(200);
        piece->SetPuzzlePieceInfo(PuzzlePieceMemento{});
        // Pass false when a message or a shape has to reach the piece before it is turned on; the
        // test then calls TurnOn itself.
        if (turnOn) piece->TurnOn();
        return piece;
    }

  protected:
    // Calls the piece directly with no sender. The valid flag is a throwaway local, so tests judge
    // a message by the piece's state and by what reached the parent.
    void Send(GameObject& piece, const std::string& message) {
        bool isValid = true;
        piece.HandleMessage(message, nullptr, false, isValid);
    }
    // Compares the whole text exactly, so a message counts only if it arrived unchanged, prefix
    // and case included. Messages pile up over a test, so loops clear the list before each case.
    bool PassedOn(const std::string& message) const {
        for (const auto& m : parent.messages) {
            if (m == message) return true;
        }
        return false;
    }
    // The point lists one drawing pass makes.
    std::vector<RecordingDevice::Call> Draw(GameObject& piece, int16_t directive = 2) {
        // Old calls are dropped so the result covers this pass alone, and the clock moves on 35 so
        // that time-driven particles see a later moment in each pass. Only point lists are
        // returned, so an empty result does not mean that nothing was drawn.
        device.calls.clear();
        clock.Advance(35);
        piece.RefreshDirectX(nullptr, 0, 0, directive);
        return device.CallsOf(Op::Points);
    }

    // Shared by all pieces of one test. GoogleTest builds a new fixture for each test, so it
    // starts out empty.
    Receiver parent;
};

// One switching word pair and the ring it should light. The piece comes from a factory, not a
// ready object, so each row gets an unlit one when its turn comes.
struct FireCase {
    const char* what;
    std::function<std::shared_ptr<FireRingPiece>(PiecesTest&)> make;
    const char* on;
    const char* off;
    int16_t texVal;
    float r, g, b;
    bool random;
};

TEST_F(PiecesTest, FireRingSwitchesByKind) {
    auto planet = [](PiecesTest& t) { return std::shared_ptr<FireRingPiece>(t.Make<PlanetObject>()); };
    auto star = [](PiecesTest& t) { return std::shared_ptr<FireRingPiece>(t.Make<StarObject>()); };
    auto wormhole = [](PiecesTest& t) { return std::shared_ptr<FireRingPiece>(t.Make<WormholeObject>()); };
    auto obstacle = [](PiecesTest& t) { return std::shared_ptr<FireRingPiece>(t.Make<ObstacleBasic>()); };
    // The expected ring depends on both the word and the piece: normalfire gives texture 5 in red
    // to planet and star alike, but random values only to the planet. The first row also mixes
    // case and adds an object prefix, so the match must allow for both.
    const FireCase cases[] = {
        {"planet heart", planet, "toobj_planet0_HeartFireOn", "heartfireoff", 8, 1, 0, 0, true},
        {"planet star", planet, "starfireOn", "starfireOff", 4, 0, 1, 0, true},
        {"planet normal", planet, "normalfireOn", "normalfireOff", 5, 1, 0, 0, true},
        {"star normal", star, "normalfireOn", "normalfireOff", 5, 1, 0, 0, false},
        {"wormhole star", wormhole, "starfireOn", "starfireOff", 4, 0, 1, 0, true},
        {"obstacle blue", obstacle, "bluefireOn", "bluefireOff", 5, 0, 0, 1, false},
    };
    for (const FireCase& c : cases) {
        parent.messages.clear();
        auto piece = c.make(*this);
        EXPECT_FALSE(piece->FireRingOn()) << c.what;
        Send(*piece, c.on);
        EXPECT_TRUE(piece->FireRingOn()) << c.what;
        EXPECT_EQ(piece->FireRing().texVal, c.texVal) << c.what;
        EXPECT_EQ(piece->FireRing().m_bRandomValue, c.random) << c.what;
        EXPECT_EQ(piece->FireRed(), c.r) << c.what;
        EXPECT_EQ(piece->FireGreen(), c.g) << c.what;
        EXPECT_EQ(piece->FireBlue(), c.b) << c.what;
        EXPECT_EQ(piece->FireRing().ParticleCounts, 50) << c.what;
        // The ring's centre lies 24 to the right of and 24 below the piece's position: 100 + 24 =
        // 124 and 200 + 24 = 224. Other decorations in these tests use the same offset.
        EXPECT_FLOAT_EQ(piece->FireRing().EmitterX(), 124) << c.what;
        EXPECT_FLOAT_EQ(piece->FireRing().EmitterY(), 224) << c.what;
        Send(*piece, c.off);
        EXPECT_FALSE(piece->FireRingOn()) << c.what;
        EXPECT_TRUE(parent.messages.empty()) << c.what << ": switching words stay with the piece";
    }
}

// A star takes normalfire but neither heartfire nor bluefire. Such words must leave the ring unlit
// and climb to the parent unchanged.
TEST_F(PiecesTest, FireWordsOfOtherKindsArePassedOn) {
    auto star = Make<StarObject>();
    Send(*star, "heartfireOn");
    Send(*star, "bluefireOn");
    EXPECT_FALSE(star->FireRingOn());
    EXPECT_TRUE(PassedOn("heartfireOn"));
    EXPECT_TRUE(PassedOn("bluefireOn"));
}

TEST_F(PiecesTest, PlanetHeartFireOffThenStarFireDrawsTheStarRing) {
    auto planet = Make<PlanetObject>();
    // Texture 8 is in place after TurnOn, before any fire word arrives. Starfire must therefore
    // replace it with 4 further down, not merely light the existing ring.
    EXPECT_EQ(planet->FireRing().texVal, 8);
    Send(*planet, "heartfireOn");
    EXPECT_EQ(Draw(*planet).size(), 1u);
    Send(*planet, "heartfireOff");
    EXPECT_TRUE(Draw(*planet).empty()) << "only the sprite; the explosion is never drawn";
    Send(*planet, "starfireOn");
    const auto points = Draw(*planet);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].vertices.size(), 50u);
    EXPECT_EQ(planet->FireRing().texVal, 4);
    EXPECT_EQ(planet->FireGreen(), 1.0f);
    // Lit rings follow the piece.
    planet->SetYpos(300);
    EXPECT_FLOAT_EQ(planet->FireRing().EmitterY(), 324);
}

TEST_F(PiecesTest, WormholeStartsBlueAndRestartsOnGotHitWhileLit) {
    auto wormhole = Make<WormholeObject>();
    EXPECT_EQ(wormhole->FireBlue(), 1.0f);
    EXPECT_FALSE(wormhole->FireRing().m_bRandomValue);
    // Used up by the piece even while unlit: the empty parent list checked further down covers
    // this message too.
    Send(*wormhole, "gothit");
    EXPECT_FALSE(wormhole->FireRingOn()) << "an unlit ring stays off";

    Send(*wormhole, "starfireOn");
    // Two passes let the particles move on from where they were emitted, so the restart has
    // something to undo.
    Draw(*wormhole);
    Draw(*wormhole);
    wormhole->SetXpos(10);
    Send(*wormhole, "gothit");
    EXPECT_TRUE(parent.messages.empty());
    // With x at 10 the centre is 10 + 24 = 34, and new particles start less than 10 to its right.
    // A particle left near the old centre at 124 would break the upper bound.
    for (const Particle& p : wormhole->FireRing().Particles()) {
        EXPECT_GE(p.sngX, 34.0f);
        EXPECT_LT(p.sngX, 44.0f) << "re-emitted at the new centre";
    }
}

TEST_F(PiecesTest, GlowAndSwirlPassesAndColours) {
    auto star = Make<StarObject>();
    EXPECT_EQ(Draw(*star, 2).size(), 1u) << "glow in the sprite pass";
    EXPECT_TRUE(Draw(*star, 3).empty()) << "no glow in the children pass";
    EXPECT_EQ(star->Glow().Particles().size(), 100u);
    EXPECT_EQ(star->Glow().TextureSelector(), 2);
    EXPECT_FLOAT_EQ(star->Glow().PointSize(), 30);

    auto wormhole = Make<WormholeObject>();
    // Unlike the star's glow, the swirl is drawn in all three passes, with one list of 200 points
    // each time.
    for (int16_t directive : {1, 2, 3}) {
        const auto points = Draw(*wormhole, directive);
        ASSERT_EQ(points.size(), 1u) << directive;
        EXPECT_EQ(points[0].vertices.size(), 200u);
    }

    struct ColourCase {
        std::string state;
        float starR, starG, starB, holeR, holeG, holeB;
    };
    // Highlight gives both pieces the same mainly red colour, while default is mainly blue for the
    // star and mainly green for the wormhole. Default comes second, so it also shows that
    // highlight is undone.
    const ColourCase colours[] = {
        {"highlight", 0.07371275f, 0.030843681f, 0.030642331f, 0.07371275f, 0.030843681f, 0.030642331f},
        {"default", 0.030843681f, 0.030642331f, 0.07371275f, 0.030843681f, 0.07371275f, 0.030642331f},
    };
    for (const ColourCase& c : colours) {
        star->ProcessState(c.state);
        wormhole->ProcessState(c.state);
        // No drawing happens between the state change and this read, so ProcessState itself must
        // recolour the existing particles. Particle 7 is just a sample.
        const Particle& s = star->Glow().Particles()[7];
        const Particle& w = wormhole->Swirl().Particles()[7];
        EXPECT_EQ(s.sngR, c.starR) << c.state;
        EXPECT_EQ(s.sngG, c.starG) << c.state;
        EXPECT_EQ(s.sngB, c.starB) << c.state;
        EXPECT_EQ(w.sngR, c.holeR) << c.state;
        EXPECT_EQ(w.sngG, c.holeG) << c.state;
        EXPECT_EQ(w.sngB, c.holeB) << c.state;
    }

    star->SetYpos(400);
    EXPECT_FLOAT_EQ(star->Glow().EmitterY(), 424);
    EXPECT_FLOAT_EQ(star->Glow().Particles()[0].sngY, 424) << "re-emitted around the new centre";
}

// The comet's selection, tail and forwarding are checked separately because one word can affect
// several: zindle hides the tail and still climbs to the parent.
struct CometCase {
    const char* message;
    bool selectedBefore;
    bool selectedAfter;
    bool tailShown;
    bool passedOn;  // reached the common implementation (an unknown word climbs to the parent)
};

TEST_F(PiecesTest, CometMessages) {
    const CometCase cases[] = {
        {"toobj_matter0_unselectitem", true, false, true, false},
        {"selectitem", false, true, true, false},
        {"zindle", false, false, false, true},
        {"zz_default", true, true, true, true},
        {"offset_20", false, false, true, false},
        {"begin", false, false, true, false},
        {"reset", false, false, true, false},
        {"ping", true, true, true, true},
    };
    for (const CometCase& c : cases) {
        parent.messages.clear();
        auto comet = Make<matter1>();
        // The select and unselect rows start from the opposite value, so the word must really
        // change the flag. The other rows check that it is left alone.
        comet->PuzzlePieceInfo()->m_bSelected = c.selectedBefore;
        Send(*comet, c.message);
        EXPECT_EQ(comet->PuzzlePieceInfo()->m_bSelected, c.selectedAfter) << c.message;
        EXPECT_EQ(comet->TailShown(), c.tailShown) << c.message;
        EXPECT_EQ(PassedOn(c.message), c.passedOn) << c.message;
    }
}

TEST_F(PiecesTest, CometTailOffsetAndHiding) {
    // The loader's "offset_15" comes before TurnOn.
    auto comet = Make<matter1>(false);
    Send(*comet, "offset_15");
    comet->TurnOn();
    EXPECT_EQ(comet->Tail().Offset(), 15);
    EXPECT_EQ(comet->Tail().Particles().size(), 60u);
    EXPECT_FLOAT_EQ(comet->Tail().EmitterX(), 124);
    // After begin, drawing eats into the offset; reset brings back the loaded 15, so the starting
    // value has to be kept apart from the running one.
    Send(*comet, "begin");
    Draw(*comet);
    EXPECT_LT(comet->Tail().Offset(), 15);
    Send(*comet, "reset");
    EXPECT_EQ(comet->Tail().Offset(), 15);

    EXPECT_EQ(Draw(*comet).size(), 1u);
    Send(*comet, "zindle");
    EXPECT_TRUE(Draw(*comet).empty());
    // Hiding outlasts drawing passes and unrelated state words; it takes a message ending in
    // default to bring the tail back.
    Send(*comet, "runstate_fly");
    EXPECT_TRUE(Draw(*comet).empty()) << "still hidden";
    Send(*comet, "changestate_default");
    EXPECT_EQ(Draw(*comet).size(), 1u);

    comet->ProcessState("highlight");
    EXPECT_FLOAT_EQ(comet->Tail().Particles()[3].sngR, 0.8f);
    EXPECT_FLOAT_EQ(comet->Tail().Particles()[3].sngG, 0.0f);
    comet->ProcessState("default");
    EXPECT_FLOAT_EQ(comet->Tail().Particles()[3].sngR, 0.0f);
    EXPECT_FLOAT_EQ(comet->Tail().Particles()[3].sngB, 1.0f);
}

TEST_F(PiecesTest, GoalTurnsSelectionIntoStates) {
    auto g = Make<RecordingGoal>();
    Send(*g, "selectitem");
    Send(*g, "unselectitem");
    // Comparing the whole list also proves that nothing else, TurnOn included, put the goal into a
    // state.
    EXPECT_EQ(g->states, (std::vector<std::string>{"highlight", "default"}));
}

struct CreatureCase {
    const char* kind;
    std::function<std::shared_ptr<GameObject>(PiecesTest&)> make;
    bool takesMass;
};

// The factories capture nothing and receive the running test's fixture, so one table serves
// several tests. They return the base type, which keeps the checks on the common GameObject
// interface.
std::vector<CreatureCase> Creatures() {
    return {
        {"Gravitas", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<GravitasObject>(); },
         true},
        {"Stapey", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<StapeyObject>(); }, true},
        {"GlobbyGloba",
         [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<GlobbyGlobaObject>(); }, true},
        {"ZiggyZaggy",
         [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<ZiggyZaggyObject>(); }, true},
        {"StarryStoppy",
         [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<StarryStoppyObject>(); }, true},
        {"Sacky", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<SackyObject>(); }, true},
        {"Tikitaki", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<TikitakiObject>(); },
         false},
        {"Sagey", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<SageyObject>(); }, false},
        {"Middleway", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<MiddlewayObject>(); },
         false},
        {"Tinkintas", [](PiecesTest& t) -> std::shared_ptr<GameObject> { return t.Make<TinkintasObject>(); },
         false},
    };
}

TEST_F(PiecesTest, CreaturesSelectAndTakeMass) {
    for (const CreatureCase& c : Creatures()) {
        parent.messages.clear();
        auto creature = c.make(*this);
        PuzzlePieceMemento& record = *creature->PuzzlePieceInfo();
        Send(*creature, "selectitem");
        EXPECT_TRUE(record.m_bSelected) << c.kind;
        // The word contains "selectitem", so a plain search for that text would match it as well.
        // It is sent while the piece is selected, so such a mix-up would leave the flag set.
        Send(*creature, "toobj_x_unselectitem");
        EXPECT_FALSE(record.m_bSelected) << c.kind << ": not taken for selectitem";

        record.m_nMass = 15;
        Send(*creature, "allitems_mass_2.5");  // 17.5 rounds to the even 18
        if (c.takesMass) {
            EXPECT_EQ(record.m_nMass, 18) << c.kind;
            // A mass change also rebuilds the shape as a circle whose radius is the new mass. Its
            // centre is the piece's plain position, without the 24 added for decorations.
            EXPECT_TRUE(record.m_ptrShape.IsCircle()) << c.kind;
            EXPECT_EQ(record.m_ptrShape.m_strStyle, "normal") << c.kind;
            EXPECT_EQ(record.m_ptrShape.m_nRadius, 18) << c.kind;
            EXPECT_FLOAT_EQ(record.m_ptrShape.m_nX1, 100) << c.kind;
            EXPECT_FLOAT_EQ(record.m_ptrShape.m_nY1, 200) << c.kind;
            // Changes add up: this starts from 18, not 15. It is also the case that tells the
            // rounding rules apart, as rounding halves up would give 17.
            Send(*creature, "allitems_mass_-1.5");  // 16.5 rounds to the even 16
            EXPECT_EQ(record.m_nMass, 16) << c.kind;
            EXPECT_TRUE(parent.messages.empty()) << c.kind;
        } else {
            EXPECT_EQ(record.m_nMass, 15) << c.kind;
            EXPECT_TRUE(PassedOn("allitems_mass_2.5")) << c.kind;
        }
    }
}

TEST_F(PiecesTest, RingAndLineHitTests) {
    for (const CreatureCase& c : Creatures()) {
        auto creature = c.make(*this);
        Shape& shape = creature->PuzzlePieceInfo()->m_ptrShape;
        const bool ring = std::string(c.kind) == "Gravitas" || std::string(c.kind) == "Stapey";
        if (ring) {
            // Only a band around the rim counts. With radius 30, a point 33 from the centre hits,
            // while 12 is too far inside and 36 too far outside.
            shape.LoadCircle(124, 224, 30, "ring");
            EXPECT_FALSE(creature->AreWeOnTheObject(124 + 12, 224)) << c.kind;
            EXPECT_TRUE(creature->AreWeOnTheObject(124, 224 - 33)) << c.kind;
            EXPECT_FALSE(creature->AreWeOnTheObject(124 + 36, 224)) << c.kind;
        } else {
            // The line runs along y = 100, so 4 off it hits and 6 misses. The point (97, 97) lies
            // about 4.2 beyond the end, so the tolerance reaches past the ends too.
            shape.LoadLine(100, 100, 200, 100, false, "standard");
            EXPECT_TRUE(creature->AreWeOnTheObject(150, 104)) << c.kind;
            EXPECT_FALSE(creature->AreWeOnTheObject(150, 106)) << c.kind;
            EXPECT_TRUE(creature->AreWeOnTheObject(97, 97)) << c.kind;
        }
    }
    // Without a record nothing is hit.
    auto bare = std::make_shared<GravitasObject>();
    // Built without Make, which would have attached a record.
    EXPECT_FALSE(bare->AreWeOnTheObject(0, 0));
}

TEST_F(PiecesTest, SpecialForceIsHitNearEitherEnd) {
    auto force = Make<SpecialForceObject>();
    force->PuzzlePieceInfo()->m_ptrShape.LoadLine(100, 100, 300, 300, false, "standard");
    struct Case {
        int x, y;
        bool on;
    };
    // Each end has a square zone reaching 35 both ways, edge included. From (100, 100), the corner
    // (135, 65) hits though it is about 49 away, while (135, 64) and (64, 100) miss by one. The
    // line's middle at (200, 200) does not count.
    const Case cases[] = {{135, 65, true},   {135, 64, false}, {64, 100, false}, {65, 135, true},
                          {200, 200, false}, {265, 335, true}, {336, 300, false}};
    for (const Case& c : cases) EXPECT_EQ(force->AreWeOnTheObject(c.x, c.y), c.on) << c.x << "," << c.y;
}

TEST_F(PiecesTest, GravitasLightsUpUnderThePointer) {
    auto ring = Make<GravitasObject>();
    PuzzlePieceMemento& record = *ring->PuzzlePieceInfo();
    record.m_ptrShape.LoadCircle(124, 224, 30, "ring");
    // The point is on the rim: 124 + 30 = 154.
    ring->UpdateGameObject(154, 224, "handmouseover");
    EXPECT_TRUE(ring->Hovered());
    EXPECT_EQ(record.RingRed(), 0.0f);
    EXPECT_EQ(record.RingGreen(), 1.0f);
    ring->UpdateGameObject(300, 300, "handmouseover");
    EXPECT_FALSE(ring->Hovered());
    // A red value below zero is no real colour; it marks the ring as using random ones.
    EXPECT_LT(record.RingRed(), 0.0f) << "random colours again";
}

TEST_F(PiecesTest, TinkintasSwirlsSitOnTheChordEnds) {
    auto chord = Make<TinkintasObject>(false);
    // The line must be loaded before TurnOn, since the swirls are expected at its ends right
    // afterwards. They sit exactly on the end points, with no 24 offset.
    chord->PuzzlePieceInfo()->m_ptrShape.LoadLine(150, 120, 150, 180, false, "standard");
    chord->TurnOn();
    EXPECT_FLOAT_EQ(chord->EndSwirl(0).EmitterY(), 120);
    EXPECT_FLOAT_EQ(chord->EndSwirl(1).EmitterY(), 180);
    const auto points = Draw(*chord);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].vertices.size(), 100u);
    EXPECT_EQ(points[1].vertices.size(), 100u);
}

TEST_F(PiecesTest, ObjectFileKeywordsMakePieceClasses) {
    // Has to come before the first CreateGameObject call, which looks classes up by keyword. A
    // keyword that gave no object would show up as a null cast result.
    RegisterPuzzlePieceTypes();
    EXPECT_NE(dynamic_cast<PlanetObject*>(CreateGameObject("PlanetObject").get()), nullptr);
    EXPECT_NE(dynamic_cast<StarObject*>(CreateGameObject("starobject").get()), nullptr);
    EXPECT_NE(dynamic_cast<WormholeObject*>(CreateGameObject("wormholeobject").get()), nullptr);
}

}  // namespace
}  // namespace zg::test
