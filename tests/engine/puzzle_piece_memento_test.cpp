// The piece record: its position update, what CopyVal carries over, and the particle ring drawn
// around circle pieces and along line creatures.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/puzzle_piece_memento.h"
#include "engine_fixture.h"
#include "platform/random.h"

namespace zg::test {
namespace {

using Op = RecordingDevice::Op;

// The top byte of an ARGB value is its alpha, and the unsigned shift brings in zeros, so
// 0x80FF0000 gives 128 with no mask needed.
uint32_t AlphaOf(uint32_t argb) {
    return argb >> 24;
}

class PieceRingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Several checks below compare values that come from random draws, such as neighbouring
        // particle colours or a jitter above 0.01. The fixed seed makes each run see the same
        // draws.
        SeedRandom(4242);
        clock.Set(50000);
    }

    // A begun record with a "normal" circle of radius `mass` on the piece at (x, y).
    PuzzlePieceMemento CircleRecord(int16_t mass, const std::string& style = "normal", int16_t x = 100,
                                    int16_t y = 200) {
        PuzzlePieceMemento r;
        // The order matters. UpdatePosition copies the mass into the shape's radius, so the mass
        // is set first, and Begin starts particle 0 on the ring centre, so the position is set
        // before it. With the default (100, 200) the centre lies 24 further on each axis, at (124,
        // 224).
        r.m_nMass = mass;
        r.m_ptrShape.LoadCircle(0, 0, mass, style);
        r.UpdatePosition(x, y);
        r.Begin();
        return r;
    }

    PuzzlePieceMemento LineRecord(float x1, float y1, float x2, float y2) {
        PuzzlePieceMemento r;
        // No UpdatePosition is needed here, because a line keeps the end points it was loaded
        // with.
        r.m_ptrShape.LoadLine(x1, y1, x2, y2, false, "standard");
        r.Begin();
        return r;
    }

    // One frame: time passes, then the record draws itself.
    void Frame(PuzzlePieceMemento& r) {
        // The clock moves first, so the record draws at a later time than the one Begin or the
        // previous frame saw.
        clock.Advance(35);
        r.RefreshDirectX(7, 9);
    }

    // The list is returned by value. A test that keeps a reference into it must first store the
    // list in a local, or the reference dangles at the end of the statement.
    std::vector<RecordingDevice::Call> Points() const { return device.CallsOf(Op::Points); }
};

TEST_F(PieceRingTest, UpdatePositionMovesCircleShapeAndRingCentre) {
    PuzzlePieceMemento circle;
    circle.m_nMass = 30;
    // The loaded centre (0, 0) and radius 5 differ on purpose from the expected 124, 224 and 30,
    // so the checks can pass only if UpdatePosition rewrote all three.
    circle.m_ptrShape.LoadCircle(0, 0, 5, "normal");
    circle.UpdatePosition(100, 200);
    EXPECT_EQ(circle.m_nXPos, 100);
    EXPECT_EQ(circle.m_nYPos, 200);
    EXPECT_FLOAT_EQ(circle.m_ptrShape.m_nX1, 124);
    EXPECT_FLOAT_EQ(circle.m_ptrShape.m_nY1, 224);
    EXPECT_EQ(circle.m_ptrShape.m_nRadius, 30);
    EXPECT_FLOAT_EQ(circle.sngNewX, 124);
    EXPECT_FLOAT_EQ(circle.sngNewY, 224);

    PuzzlePieceMemento line;
    // For a line the shape's end points stay put while the ring centre still moves to 100 + 24 =
    // 124.
    line.m_ptrShape.LoadLine(1, 2, 3, 4, false, "standard");
    line.UpdatePosition(100, 200);
    EXPECT_FLOAT_EQ(line.m_ptrShape.m_nX1, 1);
    EXPECT_FLOAT_EQ(line.sngNewX, 124);
}

TEST_F(PieceRingTest, BeginSizesTheArraysAndTakesDefaults) {
    PuzzlePieceMemento r;
    // The count must be set before Begin, which sizes both arrays to one more than it: 40 gives 41
    // elements.
    r.ParticleCounts = 40;
    r.Begin();
    EXPECT_EQ(r.RingParticles().size(), 41u);
    EXPECT_EQ(r.RingVertices().size(), 41u);
    // The size is held as the bit pattern of a float in an integer field, so it is compared
    // through bit_cast; the plain number 10 would not match.
    EXPECT_EQ(r.lngFloatSize, std::bit_cast<uint32_t>(10.0f));
    // A negative red is the default and stands for individual particle colours instead of one
    // shared colour, as the SetColor test shows with -1.
    EXPECT_LT(r.RingRed(), 0.0f);
    EXPECT_GE(r.RingGreen(), 0.0f);
    EXPECT_LT(r.RingGreen(), 1.0f);
    // Point 0 starts on the ring centre; every point fully opaque with the slow decay.
    EXPECT_FLOAT_EQ(r.RingParticles()[0].sngX, r.sngNewX);
    for (const Particle& p : r.RingParticles()) {
        EXPECT_FLOAT_EQ(p.sngA, 1.0f);
        EXPECT_FLOAT_EQ(p.sngAlphaDecay, 0.001f);
    }

    // A size and texture set before Begin stay.
    PuzzlePieceMemento sized;
    const auto texture = std::make_shared<RecordingDevice::FakeTexture>(8, 8);
    // Begin fills in 10.0 only when no size was set, so 25.0 has to survive it. The 101 particles
    // checked below show that the default count is 100.
    sized.SetParticleSize(25.0f);
    sized.SetParticleTexture(TextureRef{texture, 8, 8});
    sized.Begin();
    EXPECT_EQ(sized.lngFloatSize, std::bit_cast<uint32_t>(25.0f));
    EXPECT_EQ(sized.currTexture.texture, texture);
    EXPECT_EQ(sized.RingParticles().size(), 101u);
}

TEST_F(PieceRingTest, NormalCircleDrawsItsRingAtTheMass) {
    PuzzlePieceMemento r = CircleRecord(30);
    const auto texture = std::make_shared<RecordingDevice::FakeTexture>(8, 8);
    r.SetParticleTexture(TextureRef{texture, 8, 8});
    // The address of the vertex storage is remembered, since an equal address after two frames
    // shows that the vector was refilled in place.
    const ScreenVertex* storage = r.RingVertices().data();
    Frame(r);
    Frame(r);
    EXPECT_EQ(r.RingVertices().data(), storage) << "frames must not reallocate";

    const auto calls = Points();
    ASSERT_EQ(calls.size(), 2u);
    const auto& call = calls.back();
    EXPECT_EQ(call.vertices.size(), 100u) << "ParticleCounts points; the spare one is not drawn";
    EXPECT_EQ(call.blend, BlendMode::Additive);
    EXPECT_EQ(call.texture, texture.get());
    EXPECT_FLOAT_EQ(call.pointSize, 10.0f);
    for (size_t i = 0; i < call.vertices.size(); ++i) {
        // The 3.14 must match the ring's own constant. With a fuller value of pi, point 99 would
        // land about 0.09 away at radius 30, far outside the 1e-3 tolerance. Point 25 has phi 1.57
        // and so lies near (124.02, 254).
        const float phi = static_cast<float>(i) / 100.0f * 2.0f * 3.14f;
        EXPECT_NEAR(call.vertices[i].x, 124.0f + 30.0f * std::cos(phi), 1e-3) << i;
        EXPECT_NEAR(call.vertices[i].y, 224.0f + 30.0f * std::sin(phi), 1e-3) << i;
        // The last call is compared with the particles' present state, which works because no
        // frame has run since. Alpha is rounded, not cut off: 0.999 * 255 = 254.7 becomes 255.
        EXPECT_EQ(AlphaOf(call.vertices[i].diffuse), std::lrint(r.RingParticles()[i].sngA * 255.0f)) << i;
    }

    // The ring follows a mass change and a recolouring.
    r.m_nMass = 45;
    // The mass was changed without UpdatePosition, so the next frame itself has to pick up the new
    // radius: point 0 moves from 154 to 169.
    r.SetColor(0.0f, 1.0f, 0.0f);
    Frame(r);
    // The list is stored before a reference is taken into it, because Points returns a temporary.
    const auto afterCalls = Points();
    const auto& after = afterCalls.back().vertices;
    EXPECT_NEAR(after[0].x, 124.0f + 45.0f, 1e-3);
    // The mask drops the alpha byte, which differs between particles as they fade.
    for (const ScreenVertex& v : after) EXPECT_EQ(v.diffuse & 0xFFFFFF, 0x00FF00u);
}

TEST_F(PieceRingTest, ShapesWithoutARingDrawNothingVisible) {
    PuzzlePieceMemento comet = CircleRecord(15, "comet");
    Frame(comet);
    EXPECT_TRUE(comet.Update());
    // A comet may still issue draw calls, but each vertex in them must be fully transparent. No
    // calls at all would pass too.
    for (const auto& call : Points()) {
        for (const ScreenVertex& v : call.vertices) EXPECT_EQ(AlphaOf(v.diffuse), 0u);
    }

    // The comet's calls are cleared so that the empty check at the end speaks only for the record
    // with mass 0 and the one with no shape loaded.
    device.calls.clear();
    PuzzlePieceMemento massless = CircleRecord(0);
    Frame(massless);
    PuzzlePieceMemento unloaded;
    unloaded.Begin();
    Frame(unloaded);
    EXPECT_TRUE(Points().empty());
}

TEST_F(PieceRingTest, RingNeverBegunStartsOnItsFirstDrawing) {
    PuzzlePieceMemento r;
    r.m_nMass = 20;
    r.m_ptrShape.LoadCircle(0, 0, 20, "ring");
    // Begin was not called, so Update has no particles to work on and must still return true. The
    // frame that follows creates the 101 elements and draws once.
    EXPECT_TRUE(r.Update()) << "no arrays yet";
    Frame(r);
    ASSERT_EQ(Points().size(), 1u);
    EXPECT_EQ(r.RingVertices().size(), 101u);
}

TEST_F(PieceRingTest, SelectedPieceFreezesItsRing) {
    PuzzlePieceMemento r = CircleRecord(30);
    Frame(r);
    // This is a copy on purpose; a reference would follow the record and compare the ring with
    // itself.
    const std::vector<ScreenVertex> frozen = r.RingVertices();
    r.SelectPiece();
    clock.Advance(35);
    // Neither a direct Update nor a whole frame may change colour or position while the piece is
    // selected, although the clock moves on before both.
    EXPECT_TRUE(r.Update());
    Frame(r);
    const auto drawnCalls = Points();
    const auto& drawn = drawnCalls.back().vertices;
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].diffuse, frozen[i].diffuse) << i;
        EXPECT_EQ(drawn[i].x, frozen[i].x) << i;
    }
    r.ReleasePiece();
    Frame(r);
    // Once released, the ring changes again, and a changed alpha byte is enough to make the whole
    // diffuse value of point 5 differ.
    EXPECT_NE(Points().back().vertices[5].diffuse, frozen[5].diffuse);
}

TEST_F(PieceRingTest, JitterCountsDownPerPlacedPoint) {
    PuzzlePieceMemento r = CircleRecord(30);
    r.m_bRandomOn = true;
    // The ticks count placed points, not frames. A frame places 101 points, the spare one
    // included, so 200 leaves 99 after the first frame.
    r.m_bRandomTicks = 200;
    // Gives how far point i lies from its place on the plain circle. The record is captured by
    // reference, so each call reads the latest frame.
    auto offRing = [&](size_t i) {
        const float phi = static_cast<float>(i) / 100.0f * 2.0f * 3.14f;
        const ScreenVertex& v = r.RingVertices()[i];
        return std::pair{v.x - (124.0f + 30.0f * std::cos(phi)), v.y - (224.0f + 30.0f * std::sin(phi))};
    };

    Frame(r);  // 101 points placed, all jittered
    EXPECT_TRUE(r.m_bRandomOn);
    EXPECT_EQ(r.m_bRandomTicks, 99);
    for (size_t i = 0; i <= 100; ++i) {
        const auto [dx, dy] = offRing(i);
        // Jitter only pushes right and down, by 0 up to but not including 25 on each axis. The
        // small negative bound allows for float rounding.
        EXPECT_GE(dx, -1e-3f) << i;
        EXPECT_LT(dx, 25.0f) << i;
        EXPECT_GE(dy, -1e-3f) << i;
        EXPECT_LT(dy, 25.0f) << i;
    }
    // The range checks above would also pass with no jitter at all, so one point must show a real
    // offset.
    EXPECT_GT(offRing(50).first + offRing(50).second, 0.01f);

    Frame(r);  // the 99 left are spent on points 0 to 98
    EXPECT_FALSE(r.m_bRandomOn);
    EXPECT_EQ(r.m_bRandomTicks, 0);
    EXPECT_GT(offRing(98).first + offRing(98).second, 0.01f);
    // Points 99 and 100 come after the last tick was spent, so they are back on the circle within
    // the same frame.
    EXPECT_NEAR(offRing(99).first, 0.0f, 1e-3);
    EXPECT_NEAR(offRing(100).second, 0.0f, 1e-3);
}

struct LineCase {
    const char* what;
    float x1, y1, x2, y2;
    float stepX, stepY;  // position of point i: start + i * step
    size_t lastVisible;  // points after it overshoot the extent and are hidden
};

TEST_F(PieceRingTest, LineRingsWalkTheLineAndHideTheOvershoot) {
    // The horizontal line is 200 long, so 100 steps move 2 each. The diagonal moves sqrt(20000) /
    // 100 = 1.414 per axis: point 70 is at 98.99, point 71 at 100.41 is the first past the end and
    // still shows, and point 72 is hidden. The shallow line likewise shows point 10, at x = 100.5.
    const LineCase cases[] = {
        {"horizontal", 100, 50, 300, 50, 2.0f, 0.0f, 100},
        {"horizontal, right to left", 300, 50, 100, 50, -2.0f, 0.0f, 100},
        {"vertical", 70, 10, 70, 90, 0.0f, 0.8f, 100},
        {"vertical, upwards", 70, 90, 70, 10, 0.0f, -0.8f, 100},
        // A sloped line steps one y unit at a time in direction (dx/dy, 1) scaled by L/N.
        {"diagonal", 0, 0, 100, 100, std::sqrt(20000.0f) / 100, std::sqrt(20000.0f) / 100, 71},
        {"shallow", 0, 0, 100, 10, 10 * std::sqrt(10100.0f) / 100, std::sqrt(10100.0f) / 100, 10},
    };
    for (const LineCase& c : cases) {
        PuzzlePieceMemento r = LineRecord(c.x1, c.y1, c.x2, c.y2);
        Frame(r);
        const auto& v = r.RingVertices();
        for (size_t i = 0; i <= 100; ++i) {
            EXPECT_NEAR(v[i].x, c.x1 + c.stepX * static_cast<float>(i), 1e-2) << c.what << " point " << i;
            EXPECT_NEAR(v[i].y, c.y1 + c.stepY * static_cast<float>(i), 1e-2) << c.what << " point " << i;
            // Hidden points keep their computed position and only get a diffuse of 0, which is why
            // the position checks run for all 101 points.
            EXPECT_EQ(v[i].diffuse == 0, i > c.lastVisible) << c.what << " point " << i;
        }
    }
}

TEST_F(PieceRingTest, SetColorRecoloursEveryParticle) {
    PuzzlePieceMemento r = CircleRecord(30);
    // The colour reaches the existing particles at once, with no frame in between.
    r.SetColor(0.25f, 0.5f, 0.75f);
    for (const Particle& p : r.RingParticles()) {
        EXPECT_FLOAT_EQ(p.sngR, 0.25f);
        EXPECT_FLOAT_EQ(p.sngB, 0.75f);
    }
    r.SetColor(-1.0f, 0.0f, 0.0f);
    const auto& ps = r.RingParticles();
    EXPECT_NE(ps[0].sngR, ps[1].sngR);
    EXPECT_NE(ps[0].sngG, ps[0].sngB);
    EXPECT_LT(r.RingRed(), 0.0f);
}

TEST_F(PieceRingTest, CopyValCarriesRecordValuesButNotPlayState) {
    PuzzlePieceMemento src;
    src.m_strName = "planet3";
    src.m_strType = "planet";
    src.m_strOriginalType = "star";
    src.m_strState = "ready";
    src.m_nVelocityX = 3;
    src.m_nVelocityY = -4;
    src.m_nAccelerationX = 5;
    src.m_nAccelerationY = 6;
    src.m_nMass = 22;
    src.m_bMovable = true;
    src.m_nXPos = 182;
    src.m_nYPos = 85;
    src.m_nGridPosX = 1;
    src.m_nGridPosY = 2;
    src.m_nTemperature = 7;
    src.m_bVisible = true;
    src.m_strSubType = "sub";
    src.m_nAngle = 90;
    src.m_strTag = "planet1star2";
    src.SetParticleSize(33.0f);
    src.SetParticleTexture(TextureRef{std::make_shared<RecordingDevice::FakeTexture>(4, 4), 4, 4});
    src.AddKeyedLayer("sparkle");
    src.AddLayer("hat");
    src.m_ptrShape.LoadCircle(10, 10, 22, "normal");
    src.m_bSelected = true;
    src.m_strSoundName = "boing";
    src.m_strSpecialEffectName = "planeteffect1";
    src.m_bGlowTrailOn = true;
    src.m_bQuakeOn = true;
    src.m_bRandomOn = true;
    src.m_bRandomTicks = 50;
    src.SetColor(0.1f, 0.2f, 0.3f);

    PuzzlePieceMemento dest;
    // The target starts with a layer and a colour of its own. The layer must be replaced, as
    // appending would give three, while the colour must stay.
    dest.AddLayer("old");
    dest.SetColor(0.9f, 0.8f, 0.7f);
    src.CopyVal(dest);

    EXPECT_EQ(dest.m_strName, "planet3");
    EXPECT_EQ(dest.m_strType, "planet");
    EXPECT_EQ(dest.m_strOriginalType, "star");
    EXPECT_EQ(dest.m_strState, "ready");
    EXPECT_EQ(dest.m_nVelocityX, 3);
    EXPECT_EQ(dest.m_nVelocityY, -4);
    EXPECT_EQ(dest.m_nAccelerationX, 5);
    EXPECT_EQ(dest.m_nAccelerationY, 6);
    EXPECT_EQ(dest.m_nMass, 22);
    EXPECT_TRUE(dest.m_bMovable);
    EXPECT_EQ(dest.m_nXPos, 182);
    EXPECT_EQ(dest.m_nYPos, 85);
    EXPECT_EQ(dest.m_nGridPosX, 1);
    EXPECT_EQ(dest.m_nGridPosY, 2);
    EXPECT_EQ(dest.m_nTemperature, 7);
    EXPECT_TRUE(dest.m_bVisible);
    EXPECT_EQ(dest.m_strSubType, "sub");
    EXPECT_EQ(dest.m_nAngle, 90);
    EXPECT_EQ(dest.m_strTag, "planet1star2");
    EXPECT_EQ(dest.lngFloatSize, std::bit_cast<uint32_t>(33.0f));
    EXPECT_EQ(dest.currTexture.texture, src.currTexture.texture);
    // Item counts from 1, and the order of the source is kept. The keyed layer must also still be
    // found by its key after the copy.
    ASSERT_EQ(dest.m_ptrLayers.Count(), 2u);
    EXPECT_EQ(dest.m_ptrLayers.Item(1).m_pValue, "sparkle");
    EXPECT_TRUE(dest.m_ptrLayers.Contains("sparkle"));
    EXPECT_EQ(dest.m_ptrLayers.Item(2).m_pValue, "hat");
    // The copy's layers are its own.
    dest.RemoveLayer("hat");
    EXPECT_EQ(src.m_ptrLayers.Count(), 2u);

    // Not copied: shape, selection, hit sound and effect, trail, quake, jitter and colour.
    EXPECT_TRUE(dest.m_ptrShape.shapeType.empty());
    EXPECT_FALSE(dest.m_bSelected);
    EXPECT_TRUE(dest.m_strSoundName.empty());
    EXPECT_TRUE(dest.m_strSpecialEffectName.empty());
    EXPECT_FALSE(dest.m_bGlowTrailOn);
    EXPECT_FALSE(dest.m_bQuakeOn);
    EXPECT_FALSE(dest.m_bRandomOn);
    EXPECT_EQ(dest.m_bRandomTicks, 0);
    EXPECT_FLOAT_EQ(dest.RingRed(), 0.9f);
}

TEST_F(PieceRingTest, LayersIgnoreCaseAndRemoveTheFirstOnly) {
    PuzzlePieceMemento r;
    r.AddLayer("Hat");
    r.AddLayer("hat");
    EXPECT_EQ(r.m_ptrLayers.Count(), 1u);
    r.AddKeyedLayer("bow");
    r.AddKeyedLayer("BOW");  // a repeated file line stays, unkeyed
    EXPECT_EQ(r.m_ptrLayers.Count(), 3u);
    // Removal by name ignores case and takes the first match, so "bow" goes and the unkeyed "BOW"
    // moves up to place 2.
    r.RemoveLayer("Bow");
    ASSERT_EQ(r.m_ptrLayers.Count(), 2u);
    EXPECT_EQ(r.m_ptrLayers.Item(2).m_pValue, "BOW");
}

}  // namespace
}  // namespace zg::test
