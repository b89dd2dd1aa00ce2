// The creatures a board grows from its pieces: gravity and star rings, wormhole lines, links
// between pairs, cross links, the chords of crossing rings, the kind switches and what a drop
// moves. Cell (c, r) of these boards has its corner at (182 + 48c, 85 + 48r); pieces are 48 wide.
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace zg::test {
namespace {

// The two ends of a line in stored order. The tests compare them exactly and in order, so a link
// drawn from its other end fails although it looks the same on screen.
struct Line {
    float x1, y1, x2, y2;
};

// Each test grows creatures on a small board and then compares positions, records and shapes with
// figures worked out from the cell corners. A piece's centre is its corner plus 24, so a planet in
// cell (0, 0) has its centre at (206, 109).
class BoardCreaturesTest : public ParticleBoardTest {
  protected:
    std::shared_ptr<TestBoard> Board(const std::vector<PiecePlacement>& pieces) {
        return Scene("puzzle", "unused", 4, 6, pieces);
    }
    // Keeps the order of the board's list, so index 0 is the creature added first. The type must
    // match exactly, case included. The returned pointers share ownership, which lets a test go on
    // examining a creature after the board has dropped it from its list.
    static std::vector<std::shared_ptr<GameObject>> OfType(const PuzzleObject& board,
                                                           const std::string& type) {
        std::vector<std::shared_ptr<GameObject>> found;
        for (const auto& piece : board.Pieces()) {
            if (piece->ObjectType() == type) found.push_back(piece);
        }
        return found;
    }
    // Puts a piece somewhere off the grid, as a drop or a drag would.
    static void Place(GameObject& piece, int x, int y) {
        // The object and its record each hold a position, and both must move or the checks on one
        // would disagree with the other. No creature follows from this alone; a test calls
        // AfterDrop when rings and links should catch up.
        piece.SetXpos(static_cast<int16_t>(x));
        piece.SetYpos(static_cast<int16_t>(y));
        piece.PuzzlePieceInfo()->UpdatePosition(piece.xpos(), piece.ypos());
    }
    static Line LineOf(const GameObject& piece) {
        const Shape& s = piece.PuzzlePieceInfo()->m_ptrShape;
        // A failed expectation here does not stop the function, so the coordinates of a shape of
        // another kind are still returned and the comparisons that follow fail as well.
        EXPECT_TRUE(s.IsLine()) << piece.ObjectName();
        return {s.m_nX1, s.m_nY1, s.m_nX2, s.m_nY2};
    }
    static void ExpectLine(const GameObject& piece, Line expected, const std::string& what = "") {
        const Line l = LineOf(piece);
        EXPECT_EQ(l.x1, expected.x1) << what;
        EXPECT_EQ(l.y1, expected.y1) << what;
        EXPECT_EQ(l.x2, expected.x2) << what;
        EXPECT_EQ(l.y2, expected.y2) << what;
    }
    static void ExpectRing(const GameObject& ring, int centreX, int centreY, int radius) {
        // For a circle, the first point of the shape is the centre, not a corner. A ring around a
        // piece at (182, 85) therefore has to report (206, 109), while the ring object itself
        // stays at (182, 85).
        const Shape& s = ring.PuzzlePieceInfo()->m_ptrShape;
        EXPECT_TRUE(s.IsCircle());
        EXPECT_EQ(s.m_strStyle, "ring");
        EXPECT_EQ(s.m_nX1, centreX);
        EXPECT_EQ(s.m_nY1, centreY);
        EXPECT_EQ(s.m_nRadius, radius);
    }
    static void ExpectAt(const GameObject& piece, int x, int y) {
        EXPECT_EQ(piece.xpos(), x) << piece.ObjectName();
        EXPECT_EQ(piece.ypos(), y) << piece.ObjectName();
    }
    static const Texture* TextureOf(const PuzzlePieceMemento& record) {
        return record.currTexture.texture.get();
    }
    // The result is a plain pointer for comparing identity. Two null pointers would compare equal,
    // so the tests assert that this one is not null before they compare a record's texture with
    // it.
    static const Texture* Particle(ParticleTexture which) { return GetParticleTexture(which).texture.get(); }

    // Two planets 60 pixels apart, centre to centre, each with a ring of radius 40.
    std::shared_ptr<TestBoard> CrossingRings() {
        // The planets are moved before their rings are made, so the rings start at the right
        // place. The centres are 60 apart, less than the radii's sum of 80, so the second
        // AddGravitas already produces the chord without a call to UpdateCrossings.
        auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}});
        Place(*board->Piece("planet0"), 200, 100);
        Place(*board->Piece("planet1"), 260, 100);
        board->AddGravitas(*board->Piece("planet0"), 40);
        board->AddGravitas(*board->Piece("planet1"), 40);
        return board;
    }
};

// ---- Gravity rings ----

TEST_F(BoardCreaturesTest, GravityRingIsARingOfThePieceMassCentredOnIt) {
    auto board = Board({{"planet", 0, 0}});
    const size_t before = board->Pieces().size();
    auto ring = board->MakeGravityRing(*board->Piece("planet0"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(board->Pieces().size(), before);  // the caller adds it
    EXPECT_EQ(ring->ObjectType(), "Gravitas");
    ExpectAt(*ring, 182, 85);
    const PuzzlePieceMemento& record = *ring->PuzzlePieceInfo();
    // The ring needs a record of its own. If it shared the planet's, the name, tag and shape
    // written for the ring would overwrite those of the planet.
    EXPECT_NE(&record, board->Piece("planet0")->PuzzlePieceInfo().get());
    EXPECT_EQ(record.m_strName, ring->ObjectName());
    EXPECT_EQ(record.m_strTag, "planet0");
    EXPECT_EQ(record.m_strOriginalType, "Gravitas");
    EXPECT_TRUE(record.m_bVisible);
    // The planet's mass was never set here, so 15 is what it starts with, and the same number
    // serves as the ring's radius below.
    EXPECT_EQ(record.m_nMass, 15);
    EXPECT_EQ(record.m_nXPos, 182);
    EXPECT_EQ(record.m_nYPos, 85);
    ExpectRing(*ring, 206, 109, 15);
    // The field holds the bit pattern of a float in an integer, not its numeric value: 20.0f is
    // stored as 0x41A00000. A numeric conversion to 20 would not match.
    EXPECT_EQ(record.lngFloatSize, std::bit_cast<uint32_t>(20.0f));
    ASSERT_NE(Particle(ParticleTexture::glowparticle), nullptr);
    EXPECT_EQ(TextureOf(record), Particle(ParticleTexture::glowparticle));
}

TEST_F(BoardCreaturesTest, AddGravitasKeepsOneRingWhoseRadiusIsTheLastMass) {
    struct Case {
        int first, second;
    };
    // The three pairs repeat, raise and lower the mass. 30 then 45 must give 45 and not the sum
    // 75, and 45 then 20 must give 20, which rules out keeping the larger of the two.
    for (const Case c : {Case{30, 30}, Case{30, 45}, Case{45, 20}}) {
        auto board = Board({{"planet", 2, 1}});
        auto planet = board->Piece("planet0");
        board->AddGravitas(*planet, c.first);
        board->AddGravitas(*planet, c.second);
        const auto rings = OfType(*board, "Gravitas");
        ASSERT_EQ(rings.size(), 1u) << c.first << " then " << c.second;
        EXPECT_EQ(board->Pieces().back(), rings[0]);
        EXPECT_TRUE(rings[0]->ObjectOn());
        EXPECT_TRUE(rings[0]->Visible());
        EXPECT_EQ(rings[0]->PuzzlePieceInfo()->m_nMass, c.second);
        // AddGravitas also writes the mass into the planet's own record, so planet and ring must
        // agree after the second call.
        EXPECT_EQ(planet->PuzzlePieceInfo()->m_nMass, c.second);
        ExpectRing(*rings[0], 278 + 24, 133 + 24, c.second);
    }
}

TEST_F(BoardCreaturesTest, AddGravitasOnAHiddenBoardMakesAHiddenRing) {
    auto board = Scene("puzzlehidden", "unused", 4, 6, {{"planet", 0, 0}});
    board->AddGravitas(*board->Piece("planet0"), 30);
    const auto rings = OfType(*board, "Gravitas");
    ASSERT_EQ(rings.size(), 1u);
    // Being on and being visible are separate states: the ring of a hidden board takes part
    // although it is not shown.
    EXPECT_TRUE(rings[0]->ObjectOn());
    EXPECT_FALSE(rings[0]->Visible());
}

TEST_F(BoardCreaturesTest, GravitasChoicesLeaveAWormholesLineCreatureAlone) {
    auto board = Board({{"wormhole", 1, 1}});
    auto wormhole = board->Piece("wormhole0");
    // The line creature is made before the ring so that it stands earlier in the list. A search by
    // tag alone would find it first and resize or remove it in place of the ring.
    board->SwitchCreature("GlobbyGloba", true);
    auto line = OfType(*board, "GlobbyGloba").at(0);
    const Line before = LineOf(*line);

    board->AddGravitas(*wormhole, 30);
    ExpectLine(*line, before, "after addgravitas");
    ASSERT_EQ(OfType(*board, "Gravitas").size(), 1u);

    // The line creature comes first in the list and carries the same tag: the ring still goes.
    board->RemoveGravitas(*wormhole);
    EXPECT_TRUE(OfType(*board, "Gravitas").empty());
    ASSERT_EQ(OfType(*board, "GlobbyGloba").size(), 1u);
    ExpectLine(*line, before, "after removegravitas");
}

TEST_F(BoardCreaturesTest, RemoveGravitasTakesTheRingsChordsAlong) {
    auto board = CrossingRings();
    ASSERT_EQ(OfType(*board, "Tinkintas").size(), 1u);
    board->RemoveGravitas(*board->Piece("planet0"));
    const auto rings = OfType(*board, "Gravitas");
    ASSERT_EQ(rings.size(), 1u);
    // The tag names the planet that owns the ring, so this shows that planet0's ring went and not
    // just one of the two.
    EXPECT_EQ(rings[0]->PuzzlePieceInfo()->m_strTag, "planet1");
    EXPECT_TRUE(OfType(*board, "Tinkintas").empty());
    // A piece without a ring: nothing happens.
    const size_t count = board->Pieces().size();
    board->RemoveGravitas(*board->Piece("planet0"));
    EXPECT_EQ(board->Pieces().size(), count);
}

// ---- Chords of crossing rings ----

TEST_F(BoardCreaturesTest, TwoCrossingRingsShareOneChordAtItsMidpoint) {
    // The centres are 60 apart, so the chord lies 30 from each and its half height is sqrt(40 * 40
    // - 30 * 30) = 26.46. The ends 97.54 and 150.46 are rounded to 98 and 150.
    auto board = CrossingRings();
    const auto chords = OfType(*board, "Tinkintas");
    ASSERT_EQ(chords.size(), 1u);
    const GameObject& chord = *chords[0];
    // Centres (224, 124) and (284, 124): the chord is x = 254, 26.46 either side of y = 124.
    ExpectLine(chord, {254, 98, 254, 150});
    // A chord's position is its midpoint, unlike a ring, whose position is the corner of its
    // piece.
    ExpectAt(chord, 254, 124);
    const PuzzlePieceMemento& record = *chord.PuzzlePieceInfo();
    EXPECT_EQ(record.m_nXPos, 254);
    EXPECT_EQ(record.m_nYPos, 124);
    // The tag joins the names of the two rings, not of the planets, with the earlier ring in the
    // list first. It tells which pair a chord belongs to.
    EXPECT_EQ(record.m_strTag, "Gravitas0Gravitas1");
    EXPECT_FALSE(record.m_bMovable);
    EXPECT_TRUE(record.m_bVisible);
    EXPECT_TRUE(chord.Visible());
    EXPECT_TRUE(chord.ObjectOn());
    EXPECT_EQ(board->Pieces().back(), chords[0]);

    // Moving one planet away takes its ring along and the chord goes.
    auto planet1 = board->Piece("planet1");
    Place(*planet1, 400, 100);
    // AfterDrop brings the ring to the planet and then the chords up to date. The centres are now
    // 224 and 424, 200 apart against a radius sum of 80, so the rings no longer meet.
    board->AfterDrop(*planet1);
    ExpectRing(*OfType(*board, "Gravitas")[1], 424, 124, 40);
    EXPECT_TRUE(OfType(*board, "Tinkintas").empty());
    // The chord has left the board's list, but the vector above still owns it, so its state can be
    // read. Removal must also turn it off.
    EXPECT_FALSE(chord.ObjectOn());

    // Back again: a chord again.
    Place(*planet1, 260, 100);
    board->AfterDrop(*planet1);
    ASSERT_EQ(OfType(*board, "Tinkintas").size(), 1u);
    ExpectLine(*OfType(*board, "Tinkintas")[0], {254, 98, 254, 150});
}

TEST_F(BoardCreaturesTest, MovingCrossingRingsMovesTheirOneChord) {
    auto board = CrossingRings();
    const auto chord = OfType(*board, "Tinkintas").at(0);
    // Counted once the first chord exists, so that the moves below can be shown to add no further
    // start records.
    const size_t startRecords = board->StartRecords().size();
    auto planet1 = board->Piece("planet1");
    // The rings cross at both stops, 50 and 60 apart. If a drop added a chord without reusing the
    // present one, ten drops would leave a pile of them.
    for (int step = 0; step < 5; ++step) {
        Place(*planet1, 250, 100);
        board->AfterDrop(*planet1);
        Place(*planet1, 260, 100);
        board->AfterDrop(*planet1);
    }
    Place(*planet1, 250, 100);
    board->AfterDrop(*planet1);
    const auto chords = OfType(*board, "Tinkintas");
    ASSERT_EQ(chords.size(), 1u);
    // This compares pointers: while the rings go on crossing, the same chord object is moved and
    // not replaced by an equal one.
    EXPECT_EQ(chords[0], chord);
    // Centres 50 apart: x = 249, 31.22 either side of y = 124.
    ExpectLine(*chord, {249, 93, 249, 155});
    // Half the distance is 25, so the half height is sqrt(1600 - 625) = 31.22, and the ends 92.78
    // and 155.22 round to 93 and 155.
    ExpectAt(*chord, 249, 124);
    EXPECT_EQ(board->StartRecords().size(), startRecords);
}

TEST_F(BoardCreaturesTest, OnlyRingsWhoseOutlinesCrossGetAChord) {
    struct Case {
        const char* what;
        int offsetX;  // second planet from the first
        int mass0, mass1;
        bool chord;
    };
    // Outlines cross when the distance of the centres lies between the difference and the sum of
    // the radii. 60 lies between 0 and 80; 100 is above 80; 10 is below 60 - 15 = 45; 0 is below
    // 40 - 20 = 20. With a shared centre there is also no direction in which a chord could be
    // laid.
    const Case cases[] = {
        {"crossing", 60, 40, 40, true},
        {"apart", 100, 40, 40, false},
        {"small ring inside a large one", 10, 60, 15, false},
        {"concentric", 0, 40, 20, false},
    };
    for (const Case& c : cases) {
        auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}});
        Place(*board->Piece("planet0"), 200, 100);
        Place(*board->Piece("planet1"), 200 + c.offsetX, 100);
        board->AddGravitas(*board->Piece("planet0"), c.mass0);
        board->AddGravitas(*board->Piece("planet1"), c.mass1);
        EXPECT_EQ(OfType(*board, "Tinkintas").size(), c.chord ? 1u : 0u) << c.what;
    }
}

TEST_F(BoardCreaturesTest, ARingGrownAroundTheOtherLosesTheChord) {
    auto board = CrossingRings();
    ASSERT_EQ(OfType(*board, "Tinkintas").size(), 1u);
    // The centres stay 60 apart while the radii become 120 and 40. Their difference of 80 exceeds
    // 60, so the second ring lies wholly inside the first. A change of mass must therefore recheck
    // the chords just as a move does.
    board->AddGravitas(*board->Piece("planet0"), 120);
    EXPECT_TRUE(OfType(*board, "Tinkintas").empty());
}

TEST_F(BoardCreaturesTest, AChordFromThePuzzleFileIsNoRingsChord) {
    auto board = Board({{"Tinkintas", 3, 3}, {"planet", 0, 0}, {"planet", 1, 0}});
    Place(*board->Piece("planet0"), 200, 100);
    Place(*board->Piece("planet1"), 400, 100);
    board->AddGravitas(*board->Piece("planet0"), 40);
    board->AddGravitas(*board->Piece("planet1"), 40);
    // These rings are 200 apart and have no chord. The update that clears out stale chords must
    // still spare the piece the puzzle file placed, although it has the same type.
    board->UpdateCrossings();
    ASSERT_EQ(OfType(*board, "Tinkintas").size(), 1u);
    EXPECT_EQ(OfType(*board, "Tinkintas")[0]->ObjectName(), "Tinkintas0");
}

TEST_F(BoardCreaturesTest, RemovingTheRingsRemovesEveryChord) {
    auto board = CrossingRings();
    // Given in lower case, while the type is "Gravitas". The chords depend on the rings and must
    // go with them, which leaves the two planets.
    board->RemoveKind("gravitas");
    EXPECT_TRUE(OfType(*board, "Gravitas").empty());
    EXPECT_TRUE(OfType(*board, "Tinkintas").empty());
    EXPECT_EQ(board->Pieces().size(), 2u);
}

TEST_F(BoardCreaturesTest, SwitchingAKindOffKeepsThePiecesThePuzzleFilePlaced) {
    // Star links join the star stoppers the file placed, and are star stoppers themselves.
    auto board = Board({{"StarryStoppy", 0, 0}, {"StarryStoppy", 4, 0}, {"Tinkintas", 3, 3}});
    // Each stopper's nearest partner is the other one, and a pair gets a single link, so two
    // placed pieces and one link make three.
    board->SwitchCreature("StarryStoppy", true);
    ASSERT_EQ(OfType(*board, "StarryStoppy").size(), 3u);
    board->SwitchCreature("StarryStoppy", false);
    EXPECT_EQ(OfType(*board, "StarryStoppy").size(), 2u);
    // Growing the link again shows that the placed stoppers are still there to be joined, and that
    // they were not counted as links when the kind went off.
    board->SwitchCreature("StarryStoppy", true);
    EXPECT_EQ(OfType(*board, "StarryStoppy").size(), 3u);
    board->SwitchCreature("Tinkintas", false);
    EXPECT_EQ(OfType(*board, "Tinkintas").size(), 1u);
}

// ---- Links between pairs ----

TEST_F(BoardCreaturesTest, ThreePlanetsInARowGetTwoMusicLinks) {
    auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}, {"planet", 2, 0}});
    board->SwitchCreature("Tikitaki", true);
    EXPECT_TRUE(board->CreatureOn("Tikitaki"));
    const auto links = OfType(*board, "Tikitaki");
    ASSERT_EQ(links.size(), 2u);
    // The first planet to the second; the second's nearest is the first again (a tie goes to
    // the first in the list), a pair already linked; the third to the second.
    ExpectLine(*links[0], {206, 109, 254, 109}, "first");
    ExpectLine(*links[1], {302, 109, 254, 109}, "second");
    // A music link's position is the midpoint between the two centres: (206 + 254) / 2 = 230.
    ExpectAt(*links[0], 230, 109);
    ExpectAt(*links[1], 278, 109);
    // The object and its record differ on purpose here: the object is at the middle of the link,
    // while the record's x is the corner of the piece the link starts from. Do not take one for
    // the other.
    EXPECT_EQ(links[0]->PuzzlePieceInfo()->m_nXPos, 182);  // the record reports the first piece
    EXPECT_EQ(links[1]->PuzzlePieceInfo()->m_nXPos, 278);
    for (const auto& link : links) {
        const PuzzlePieceMemento& record = *link->PuzzlePieceInfo();
        EXPECT_EQ(record.m_nMass, 50);
        // Music links carry no tag, so they cannot be traced to their planets through it.
        EXPECT_EQ(record.m_strTag, "");
        EXPECT_EQ(record.lngFloatSize, std::bit_cast<uint32_t>(30.0f));
        ASSERT_NE(Particle(ParticleTexture::musicparticle), nullptr);
        EXPECT_EQ(TextureOf(record), Particle(ParticleTexture::musicparticle));
        EXPECT_TRUE(link->ObjectOn());
        EXPECT_TRUE(link->Visible());
    }
    // The three planets hold indices 0 to 2, so the links are appended behind the pieces that were
    // there before.
    EXPECT_EQ(board->Pieces()[3], links[0]);
}

TEST_F(BoardCreaturesTest, MidLinksJoinEachPieceToItsNearestPartner) {
    struct Case {
        const char* kind;
        std::vector<Line> lines;
        std::vector<std::pair<int, int>> positions;
    };
    // planet0 (182, 85), planet1 (326, 85), wormhole0 (230, 181).
    const Case cases[] = {
        {"Sacky", {{206, 109, 254, 205}, {350, 109, 254, 205}}, {{206, 133}, {278, 133}}},
        {"ZiggyZaggy", {{206, 109, 350, 109}}, {{254, 85}}},
        // Only pieces of its own kind are paired, and a board has none to begin with.
        {"StarryStoppy", {}, {}},
    };
    for (const Case& c : cases) {
        auto board = Board({{"planet", 0, 0}, {"planet", 3, 0}, {"wormhole", 1, 2}, {"star", 4, 2}});
        // Sacky joins each planet to the wormhole, giving two links, while ZiggyZaggy joins the
        // planets to each other and gives one for the pair. The star must stay out of all of them.
        board->SwitchCreature(c.kind, true);
        const auto links = OfType(*board, c.kind);
        ASSERT_EQ(links.size(), c.lines.size()) << c.kind;
        for (size_t i = 0; i < links.size(); ++i) {
            ExpectLine(*links[i], c.lines[i], c.kind);
            // These positions are midpoints of the corners, not of the centres as for music links:
            // (182 + 230) / 2 = 206 and (85 + 181) / 2 = 133.
            ExpectAt(*links[i], c.positions[i].first, c.positions[i].second);
            EXPECT_EQ(links[i]->PuzzlePieceInfo()->m_nMass, 50) << c.kind;
            // The first pieces are the planets at 182 and 326, which are 144 apart, so the formula
            // gives the starting piece of either link.
            EXPECT_EQ(links[i]->PuzzlePieceInfo()->m_nXPos, 182 + 144 * static_cast<int>(i)) << c.kind;
        }
    }
}

TEST_F(BoardCreaturesTest, APieceWithoutAPartnerGetsNoLink) {
    auto board = Board({{"planet", 0, 0}, {"star", 2, 2}});
    // A lone planet has neither a second planet nor a wormhole to pair with, and the star is no
    // partner for these kinds. The kinds stay switched on as the loop goes on, so the final count
    // covers all four together.
    for (const char* kind : {"Tikitaki", "Sacky", "ZiggyZaggy", "Middleway"}) {
        board->SwitchCreature(kind, true);
        EXPECT_TRUE(OfType(*board, kind).empty()) << kind;
    }
    EXPECT_EQ(board->Pieces().size(), 2u);
}

TEST_F(BoardCreaturesTest, MiddlewayLiesOnThePerpendicularBisector) {
    struct Case {
        const char* what;
        int ax, ay, bx, by;
        int mx, my;
        Line line;
    };
    // In the first case the centres are (206, 109) and (302, 157), so the link has slope 48 / 96 =
    // 0.5 and its perpendicular -2: 24 to the left of the middle the line is 48 lower, at (230,
    // 181). For two pieces in one row that slope would be a division by zero, so the line must
    // come out vertical, 48 to either side.
    const Case cases[] = {
        {"slope -2", 182, 85, 278, 133, 254, 133, {230, 181, 278, 85}},
        {"one row: vertical", 182, 85, 278, 85, 254, 109, {254, 61, 254, 157}},
        // Halves go to the even neighbour: 124.5 -> 124 and 128.5 -> 128.
        {"rounding", 100, 100, 101, 110, 124, 129, {124, 129, 125, 128}},
    };
    for (const Case& c : cases) {
        auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}});
        auto a = board->Piece("planet0");
        auto b = board->Piece("planet1");
        Place(*a, c.ax, c.ay);
        Place(*b, c.bx, c.by);
        auto middleway = board->MakeBisector(*a, *b);
        ASSERT_TRUE(middleway);
        ExpectAt(*middleway, c.mx, c.my);
        // Here the record and the object share the middle position, unlike a music link, whose
        // record keeps the x of its first piece.
        EXPECT_EQ(middleway->PuzzlePieceInfo()->m_nXPos, c.mx) << c.what;
        EXPECT_EQ(middleway->PuzzlePieceInfo()->m_nYPos, c.my) << c.what;
        ExpectLine(*middleway, c.line, c.what);
        EXPECT_EQ(middleway->PuzzlePieceInfo()->m_strTag, "planet0planet1") << c.what;
        EXPECT_EQ(middleway->PuzzlePieceInfo()->m_nMass, 50) << c.what;
    }
}

TEST_F(BoardCreaturesTest, CrossLinkStraddlesTheMiddleOfItsLink) {
    struct Case {
        const char* what;
        int wormholeColumn, wormholeRow;
        int mx, my;
        Line line;
    };
    const Case cases[] = {
        // Link (206, 109)-(302, 157): the cross link's middle is the link's middle.
        {"slanting link", 2, 1, 254, 133, {230, 181, 278, 85}},
        {"level link", 2, 0, 254, 109, {254, 61, 254, 157}},
    };
    for (const Case& c : cases) {
        auto board = Board({{"planet", 0, 0}, {"wormhole", c.wormholeColumn, c.wormholeRow}});
        // Sacky has to be on first, because a cross link is laid over an existing Sacky link and
        // carries that link's name as its tag.
        board->SwitchCreature("Sacky", true);
        board->SwitchCreature("Sagey", true);
        const auto crosses = OfType(*board, "Sagey");
        ASSERT_EQ(crosses.size(), 1u) << c.what;
        ExpectAt(*crosses[0], c.mx, c.my);
        ExpectLine(*crosses[0], c.line, c.what);
        const Line l = LineOf(*crosses[0]);
        // Checked apart from the exact ends to state the rule itself: (230 + 278) / 2 = 254 and
        // (181 + 85) / 2 = 133 give back the middle of the link.
        EXPECT_EQ((l.x1 + l.x2) / 2, c.mx) << c.what;
        EXPECT_EQ((l.y1 + l.y2) / 2, c.my) << c.what;
        EXPECT_EQ(crosses[0]->PuzzlePieceInfo()->m_strTag, "Sacky0") << c.what;
        EXPECT_EQ(crosses[0]->PuzzlePieceInfo()->m_nMass, 50) << c.what;
    }
}

// ---- Switches ----

TEST_F(BoardCreaturesTest, SwitchingSackyOffAlsoRemovesItsCrossLinks) {
    // Two planets and one wormhole give two Sacky links, and each of them gets its own cross link.
    auto board = Board({{"planet", 0, 0}, {"wormhole", 2, 1}, {"planet", 4, 3}});
    board->SwitchCreature("Sacky", true);
    board->SwitchCreature("Sagey", true);
    ASSERT_EQ(OfType(*board, "Sagey").size(), 2u);
    const auto cross = OfType(*board, "Sagey")[0];
    // Cross links have no meaning without the link they lie on, so they go too although Sagey
    // itself is not switched off here. The different case shows that the name is matched loosely.
    board->SwitchCreature("SACKY", false);
    EXPECT_FALSE(board->CreatureOn("sacky"));
    EXPECT_TRUE(OfType(*board, "Sacky").empty());
    EXPECT_TRUE(OfType(*board, "Sagey").empty());
    EXPECT_FALSE(cross->ObjectOn());
    EXPECT_EQ(board->Pieces().size(), 3u);
}

TEST_F(BoardCreaturesTest, KindsAreMatchedIgnoringCaseAndOtherWordsDoNothing) {
    auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}});
    board->SwitchCreature("tikitaki", true);
    EXPECT_TRUE(board->CreatureOn("TIKITAKI"));
    EXPECT_EQ(OfType(*board, "Tikitaki").size(), 1u);
    const size_t count = board->Pieces().size();
    // Gravity rings come from AddGravitas and not from a switch, so this must neither make a ring
    // nor record the kind as on. Switching off "planet" must likewise not remove the planets.
    board->SwitchCreature("Gravitas", true);
    board->SwitchCreature("planet", false);
    EXPECT_FALSE(board->CreatureOn("Gravitas"));
    EXPECT_EQ(board->Pieces().size(), count);
    board->SwitchCreature("TikiTaki", false);
    EXPECT_FALSE(board->CreatureOn("Tikitaki"));
    EXPECT_EQ(board->Pieces().size(), 2u);
}

TEST_F(BoardCreaturesTest, WormholesAndStarsGetOneCreatureEach) {
    auto board = Board({{"wormhole", 1, 1}, {"star", 3, 2}, {"wormhole", 0, 3}});
    board->SwitchCreature("GlobbyGloba", true);
    // Switching on a kind that is already on must not give a piece a second creature, hence the
    // exact counts below.
    board->SwitchCreature("GlobbyGloba", true);
    board->SwitchCreature("Stapey", true);
    board->SwitchCreature("Stapey", true);
    const auto lines = OfType(*board, "GlobbyGloba");
    ASSERT_EQ(lines.size(), 2u);
    ExpectAt(*lines[0], 230, 133);
    // The wormhole's corner is (230, 133). The line begins 100 before it on both axes, at (130,
    // 33), and ends 68 past it, at (298, 201). After a drop the far end is laid at another
    // distance.
    ExpectLine(*lines[0], {130, 33, 298, 201});
    EXPECT_EQ(lines[0]->PuzzlePieceInfo()->m_strTag, "wormhole0");
    EXPECT_EQ(lines[1]->PuzzlePieceInfo()->m_strTag, "wormhole1");
    EXPECT_EQ(lines[0]->PuzzlePieceInfo()->m_nMass, 15);
    const auto rings = OfType(*board, "Stapey");
    ASSERT_EQ(rings.size(), 1u);
    ExpectRing(*rings[0], 326 + 24, 181 + 24, 15);
    EXPECT_EQ(rings[0]->PuzzlePieceInfo()->m_strTag, "star0");
    EXPECT_EQ(rings[0]->PuzzlePieceInfo()->lngFloatSize, 0u);  // no particle settings of its own
}

// ---- After a drop ----

TEST_F(BoardCreaturesTest, AfterADropOnlyTheLastMusicLinkChangesItsLine) {
    auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}, {"planet", 2, 0}});
    board->SwitchCreature("Tikitaki", true);
    const auto links = OfType(*board, "Tikitaki");
    ASSERT_EQ(links.size(), 2u);
    auto planet0 = board->Piece("planet0");
    // planet0 now has its centre at (206, 205). planet1 is still its nearest, but planet1 is now
    // nearer to planet2, 48 away, than to planet0, about 107 away, so the pairs change.
    Place(*planet0, 182, 181);
    board->AfterDrop(*planet0);
    // The pairs are now (planet0, planet1) and (planet1, planet2); the last link takes each
    // line in turn and keeps the last one.
    ExpectLine(*links[0], {206, 109, 254, 109}, "first");
    // The last link first gets the line of planet0 and planet1, which that of planet1 and planet2
    // then overwrites. The first link keeps its old line, starting at (206, 109) where planet0 no
    // longer is.
    ExpectLine(*links[1], {254, 109, 302, 109}, "last");
    ExpectAt(*links[0], 230, 109);
    ExpectAt(*links[1], 278, 109);
    EXPECT_EQ(OfType(*board, "Tikitaki").size(), 2u);
}

TEST_F(BoardCreaturesTest, ADroppedPieceTakesItsOwnCreaturesAlong) {
    auto board = Board({{"planet", 0, 0}, {"star", 2, 0}, {"wormhole", 4, 0}, {"planet", 0, 3}});
    board->AddGravitas(*board->Piece("planet0"), 30);
    board->AddGravitas(*board->Piece("planet1"), 30);
    board->SwitchCreature("Stapey", true);
    board->SwitchCreature("GlobbyGloba", true);

    // All three go to the same spot, column 1 of row 3. Each creature must follow its own piece,
    // whatever else lies there, so the tag decides and not the position.
    for (const char* name : {"planet0", "star0", "wormhole0"}) {
        Place(*board->Piece(name), 230, 229);
        board->AfterDrop(*board->Piece(name));
    }
    const auto gravitas = OfType(*board, "Gravitas");
    ExpectAt(*gravitas[0], 230, 229);
    ExpectRing(*gravitas[0], 254, 253, 30);
    ExpectAt(*gravitas[1], 182, 229);  // another planet's ring stays
    ExpectRing(*gravitas[1], 206, 253, 30);
    const auto stapey = OfType(*board, "Stapey").at(0);
    ExpectAt(*stapey, 230, 229);
    ExpectRing(*stapey, 254, 253, 15);
    // The wormhole's line follows, reaching 50 past the new position.
    const auto line = OfType(*board, "GlobbyGloba").at(0);
    ExpectAt(*line, 230, 229);
    EXPECT_EQ(line->PuzzlePieceInfo()->m_nXPos, 230);
    // The near end is again 100 before the position, (230 - 100, 229 - 100). The far end is 50
    // past it, not the 68 of a newly made line.
    ExpectLine(*line, {130, 129, 280, 279});
}

TEST_F(BoardCreaturesTest, AfterADropAMiddlewayIsLaidOnTheNewBisector) {
    auto board = Board({{"planet", 0, 0}, {"planet", 2, 0}});
    board->SwitchCreature("Middleway", true);
    // Held from before the drop, so the later checks show that this very object is laid anew.
    const auto middleway = OfType(*board, "Middleway").at(0);
    ExpectLine(*middleway, {254, 61, 254, 157}, "made");
    auto planet1 = board->Piece("planet1");
    Place(*planet1, 278, 133);
    board->AfterDrop(*planet1);
    ExpectLine(*middleway, {230, 181, 278, 85}, "after the drop");
    ExpectAt(*middleway, 254, 133);
    EXPECT_EQ(middleway->PuzzlePieceInfo()->m_strTag, "planet0planet1");
}

TEST_F(BoardCreaturesTest, ADropWithNothingSwitchedOnMovesNoLinks) {
    auto board = Board({{"planet", 0, 0}, {"planet", 1, 0}, {"wormhole", 3, 3}});
    board->SwitchCreature("Tikitaki", true);
    board->SwitchCreature("GlobbyGloba", true);
    // The kinds have been on and are off again, so a drop must go by their present state and not
    // bring back what was removed.
    board->SwitchCreature("Tikitaki", false);
    board->SwitchCreature("GlobbyGloba", false);
    auto planet0 = board->Piece("planet0");
    Place(*planet0, 182, 229);
    board->AfterDrop(*planet0);
    EXPECT_EQ(board->Pieces().size(), 3u);
}

// A puzzle's board script ("<name>script", run when the board is turned on) can switch creature
// kinds on. Fixture "links": a comet falls between two planets on one row; only their music
// link lies across its way. "boarddata.txt" gives the board no script, "scripteddata.txt" one
// that switches the music links on.
class ScriptedCreaturesTest : public ParticleBoardTest {
  protected:
    std::shared_ptr<TestBoard> Links(const std::string& type, const std::string& dataFile) {
        // The board is loaded here directly because the data file decides whether it has a script.
        // TurnOn must follow LoadObject, as the script runs only then, and the board is added to
        // the fixture's list before it is returned.
        auto board = std::make_shared<TestBoard>();
        int16_t width = 0;
        int16_t height = 0;
        board->LoadObject(type, "links", Globals().AppPath + "\\Info\\Boards\\" + dataFile, 1, &parent, width,
                          height, "nothing", "unused", 0);
        board->TurnOn();
        boards.push_back(board);
        return board;
    }
    static size_t CountOf(const PuzzleObject& board, const std::string& type) {
        size_t n = 0;
        for (const auto& piece : board.Pieces()) n += piece->ObjectType() == type ? 1 : 0;
        return n;
    }
};

TEST_F(ScriptedCreaturesTest, AHiddenBoardRunsAheadWithTheKindsItsScriptSwitchesOn) {
    Links("puzzlehidden", "boarddata.txt");
    ASSERT_EQ(ReferencePaths().size(), 1u);
    // Taken as a copy, because loading the next hidden board leaves a single path again, its own,
    // and this one is needed for the comparison.
    const Timeline straight = ReferencePaths()[0];

    auto scripted = Links("puzzlehidden", "scripteddata.txt");
    EXPECT_TRUE(scripted->CreatureOn("Tikitaki"));
    ASSERT_EQ(CountOf(*scripted, "Tikitaki"), 1u);
    ASSERT_EQ(ReferencePaths().size(), 1u);
    const Timeline linked = ReferencePaths()[0];
    EXPECT_FALSE(linked.IsEqual(straight));
    // Up to the link the paths agree; there the link turns the comet aside.
    ASSERT_GT(straight.m_ptrTimesteps.size(), 5u);
    EXPECT_EQ(linked.m_ptrTimesteps[2].m_nX, straight.m_ptrTimesteps[2].m_nX);
    // A comet that falls straight down keeps its x, so a different x at the end shows that the
    // link turned it.
    EXPECT_NE(linked.m_ptrTimesteps.back().m_nX, straight.m_ptrTimesteps.back().m_nX);
    // Like every piece of a hidden board but its comets, the link is not seen.
    for (const auto& piece : scripted->Pieces()) {
        if (piece->ObjectType() != "Matter1") {
            EXPECT_FALSE(piece->Visible()) << piece->ObjectName();
        }
    }
}

TEST_F(ScriptedCreaturesTest, StartAgainGivesThePlayersBoardBackTheKindsItsScriptSwitchesOn) {
    auto board = Links("puzzle", "scripteddata.txt");
    ASSERT_EQ(CountOf(*board, "Tikitaki"), 1u);
    bool isValid = true;
    // The player turns off what the script had turned on. Starting again must therefore run the
    // script anew and not just keep the present switches.
    board->HandleMessage("selecteditem_tikitaki_off", nullptr, false, isValid);
    EXPECT_EQ(CountOf(*board, "Tikitaki"), 0u);
    board->HandleMessage("selecteditem_startagain", nullptr, false, isValid);
    EXPECT_TRUE(board->CreatureOn("Tikitaki"));
    ASSERT_EQ(CountOf(*board, "Tikitaki"), 1u);
    for (const auto& piece : board->Pieces()) EXPECT_TRUE(piece->Visible()) << piece->ObjectName();

    // Without a script, start again switches every kind off.
    auto plain = Links("puzzle", "boarddata.txt");
    // Here the kind comes from the player alone, so after the restart there is nothing to bring it
    // back, and both the switch and the link must be gone.
    plain->HandleMessage("selecteditem_ziggyzaggy_on", nullptr, false, isValid);
    ASSERT_EQ(CountOf(*plain, "ZiggyZaggy"), 1u);
    plain->HandleMessage("selecteditem_startagain", nullptr, false, isValid);
    EXPECT_FALSE(plain->CreatureOn("ZiggyZaggy"));
    EXPECT_EQ(CountOf(*plain, "ZiggyZaggy"), 0u);
}

}  // namespace
}  // namespace zg::test
