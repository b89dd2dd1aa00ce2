// PuzzleObject: the creatures a board grows from its own pieces. Gravity rings around planets
// and stars, lines across wormholes, links between pairs of pieces, cross links over links and
// chords where two rings cross. They are ordinary pieces of the list, each with a record of its
// own whose tag names the piece(s) it came from, so that a move or a removal finds them again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/particle_effect.h"
#include "engine/strings.h"
#include "puzzle/board_common.h"
#include "puzzle/puzzle_object.h"
#include "render/textures.h"

namespace zg {

namespace {

constexpr int16_t kLinkMass = 50;
constexpr float kRingParticleSize = 20.0f;
constexpr float kMusicParticleSize = 30.0f;
// A partner this far away (or farther) is never linked.
constexpr long kFarthestLink = 100000;
// How far a wormhole's line reaches out before and past the wormhole's sprite.
constexpr int kWormholeLineBefore = 100;
constexpr int kWormholeLinePast = 20;
constexpr int kWormholeLineAfterDrop = 50;

enum class LinkForm { Mid, Music, Bisector };

// Which pieces a pair kind links: each piece of type `a` to its nearest piece of type `b`.
struct PairRule {
    const char* kind;
    const char* a;
    const char* b;
    LinkForm form;
};

constexpr PairRule kPairRules[] = {
    {"Tikitaki", "planet", "planet", LinkForm::Music},
    {"Sacky", "planet", "wormhole", LinkForm::Mid},
    {"StarryStoppy", "StarryStoppy", "StarryStoppy", LinkForm::Mid},
    {"ZiggyZaggy", "planet", "planet", LinkForm::Mid},
    {"Middleway", "planet", "planet", LinkForm::Bisector},
};

const PairRule* FindPairRule(const std::string& kind) {
    for (const PairRule& rule : kPairRules) {
        if (IEquals(rule.kind, kind)) return &rule;
    }
    return nullptr;
}

bool IsType(const GameObject& piece, const char* type) {
    return IEquals(piece.ObjectType(), type);
}

struct Point16 {
    int16_t x = 0;
    int16_t y = 0;
};

Point16 Centre(const GameObject& piece) {
    return {Nearest16(piece.xpos() + piece.width() / 2.0f), Nearest16(piece.ypos() + piece.height() / 2.0f)};
}

// The part of the perpendicular bisector through m of a pair dx, dy apart. Its x runs from a
// quarter to three quarters of dx past `fromX`; a pair on one row (dy 0) gets a vertical line of
// length dx through m. The slope is a single, as the game's lines have always been laid.
struct Segment {
    float x1, y1, x2, y2;
};

Segment BisectorLine(Point16 m, float fromX, float dx, float dy) {
    if (dy == 0.0f) {
        return {static_cast<float>(m.x), static_cast<float>(Nearest16(m.y - dx / 2.0f)),
                static_cast<float>(m.x), static_cast<float>(Nearest16(m.y + dx / 2.0f))};
    }
    const float k = -dx / dy;
    const float c = Nearest16(m.y - k * m.x);
    const float x1 = Nearest16(fromX + 0.25f * dx);
    const float x2 = Nearest16(fromX + 0.75f * dx);
    return {x1, static_cast<float>(Nearest16(k * x1 + c)), x2, static_cast<float>(Nearest16(k * x2 + c))};
}

void LoadSegment(Shape& shape, const Segment& s) {
    shape.LoadLine(s.x1, s.y1, s.x2, s.y2, false, "standard");
}

// The line of a wormhole creature standing at (x, y): from up and left of the wormhole to past
// its far corner.
Segment WormholeLine(const GameObject& creature, int16_t x, int16_t y) {
    return {static_cast<float>(x - kWormholeLineBefore), static_cast<float>(y - kWormholeLineBefore),
            static_cast<float>(x + creature.width() + kWormholeLinePast),
            static_cast<float>(y + creature.height() + kWormholeLinePast)};
}

// A line from a's centre to b's.
void LoadCentreLine(Shape& shape, const GameObject& a, const GameObject& b) {
    const Point16 from = Centre(a);
    const Point16 to = Centre(b);
    shape.LoadLine(from.x, from.y, to.x, to.y, false, "standard");
}

// What every link between two pieces has: its mass, the line between their centres, and a
// record that reports the first piece's position (the line stays where it is).
void LayLink(PuzzlePieceMemento& record, const GameObject& a, const GameObject& b) {
    record.m_nMass = kLinkMass;
    LoadCentreLine(record.m_ptrShape, a, b);
    record.UpdatePosition(a.xpos(), a.ypos());
}

int16_t MassOf(const GameObject& piece) {
    const auto& record = piece.PuzzlePieceInfo();
    return record ? record->m_nMass : int16_t{15};
}

// Whether a chord's tag names the two rings (in the order they were scanned, or the other).
bool ChordTagNames(const std::string& tag, const std::string& ring1, const std::string& ring2) {
    return IEquals(tag, ring1 + ring2) || IEquals(tag, ring2 + ring1);
}

}  // namespace

// ---- Making creatures ----

std::shared_ptr<GameObject> PuzzleObject::NewCreature(const std::string& keyword, int16_t x, int16_t y) {
    std::shared_ptr<GameObject> creature = CreatePiece(keyword);
    if (!creature) return nullptr;
    creature->SetXpos(x);
    creature->SetYpos(y);
    auto record = std::make_shared<PuzzlePieceMemento>();
    record->m_strName = creature->ObjectName();
    record->m_bVisible = true;
    record->m_strOriginalType = creature->ObjectType();
    record->m_nXPos = x;
    record->m_nYPos = y;
    creature->SharePuzzlePieceInfo(std::move(record));
    return creature;
}

void PuzzleObject::AddCreature(const std::shared_ptr<GameObject>& creature, bool visible) {
    if (!creature) return;
    creature->TurnOn();
    creature->SetVisible(visible);
    m_ptrPieces.push_back(creature);
}

std::shared_ptr<GameObject> PuzzleObject::MakeRing(const std::string& type, const GameObject& source) {
    if (TaggedPiece(type, source.ObjectName())) return nullptr;
    auto ring = NewCreature(type, source.xpos(), source.ypos());
    if (!ring) return nullptr;
    PuzzlePieceMemento& record = *ring->PuzzlePieceInfo();
    record.m_nMass = MassOf(source);
    record.m_ptrShape.LoadCircle(ring->xpos(), ring->ypos(), record.m_nMass, "ring");
    record.UpdatePosition(ring->xpos(), ring->ypos());
    record.m_strTag = source.ObjectName();
    return ring;
}

std::shared_ptr<GameObject> PuzzleObject::MakeGravityRing(const GameObject& piece) {
    auto ring = MakeRing("Gravitas", piece);
    if (!ring) return nullptr;
    PuzzlePieceMemento& record = *ring->PuzzlePieceInfo();
    record.SetParticleSize(kRingParticleSize);
    record.SetParticleTexture(GetParticleTexture(ParticleTexture::glowparticle));
    return ring;
}

std::shared_ptr<GameObject> PuzzleObject::MakeStarRing(const GameObject& star) {
    return MakeRing("Stapey", star);
}

std::shared_ptr<GameObject> PuzzleObject::MakeWormholeCreature(const GameObject& wormhole) {
    if (TaggedPiece("GlobbyGloba", wormhole.ObjectName())) return nullptr;
    auto creature = NewCreature("GlobbyGloba", wormhole.xpos(), wormhole.ypos());
    if (!creature) return nullptr;
    PuzzlePieceMemento& record = *creature->PuzzlePieceInfo();
    record.m_nMass = MassOf(wormhole);
    LoadSegment(record.m_ptrShape, WormholeLine(*creature, creature->xpos(), creature->ypos()));
    record.UpdatePosition(creature->xpos(), creature->ypos());
    record.m_strTag = wormhole.ObjectName();
    return creature;
}

std::shared_ptr<GameObject> PuzzleObject::MakeMidLink(const std::string& kind, const GameObject& a,
                                                      const GameObject& b) {
    auto link = NewCreature(kind, Nearest16(a.xpos() + 0.5f * (b.xpos() - a.xpos())),
                            Nearest16(a.ypos() + 0.5f * (b.ypos() - a.ypos())));
    if (!link) return nullptr;
    LayLink(*link->PuzzlePieceInfo(), a, b);
    return link;
}

std::shared_ptr<GameObject> PuzzleObject::MakeMusicLink(const GameObject& a, const GameObject& b) {
    auto link = NewCreature("Tikitaki", Nearest16(a.xpos() + a.width() / 2.0f + 0.5f * (b.xpos() - a.xpos())),
                            Nearest16(a.ypos() + b.height() / 2.0f + 0.5f * (b.ypos() - a.ypos())));
    if (!link) return nullptr;
    PuzzlePieceMemento& record = *link->PuzzlePieceInfo();
    LayLink(record, a, b);
    record.SetParticleSize(kMusicParticleSize);
    record.SetParticleTexture(GetParticleTexture(ParticleTexture::musicparticle));
    return link;
}

void PuzzleObject::PlaceBisector(GameObject& creature, const GameObject& a, const GameObject& b) {
    const auto& record = creature.PuzzlePieceInfo();
    if (!record) return;
    const float dx = static_cast<float>(b.xpos() - a.xpos());
    const float dy = static_cast<float>(b.ypos() - a.ypos());
    const float fromX = a.xpos() + a.width() / 2.0f;
    const Point16 m{Nearest16(fromX + 0.5f * dx), Nearest16(a.ypos() + a.height() / 2.0f + 0.5f * dy)};
    creature.SetXpos(m.x);
    creature.SetYpos(m.y);
    LoadSegment(record->m_ptrShape, BisectorLine(m, fromX, dx, dy));
    record->UpdatePosition(m.x, m.y);
    record->m_strTag = a.ObjectName() + b.ObjectName();
}

std::shared_ptr<GameObject> PuzzleObject::MakeBisector(const GameObject& a, const GameObject& b) {
    auto creature = NewCreature("Middleway", a.xpos(), a.ypos());
    if (!creature) return nullptr;
    creature->PuzzlePieceInfo()->m_nMass = kLinkMass;
    PlaceBisector(*creature, a, b);
    return creature;
}

std::shared_ptr<GameObject> PuzzleObject::MakeCrossLink(const GameObject& sacky) {
    const auto& link = sacky.PuzzlePieceInfo();
    if (!link) return nullptr;
    const Shape& line = link->m_ptrShape;
    const int16_t dx = Nearest16(line.m_nX2 - line.m_nX1);
    const int16_t dy = Nearest16(line.m_nY2 - line.m_nY1);
    const Point16 m{Nearest16(line.m_nX1 + 0.5f * dx), Nearest16(line.m_nY1 + 0.5f * dy)};
    auto cross = NewCreature("Sagey", m.x, m.y);
    if (!cross) return nullptr;
    PuzzlePieceMemento& record = *cross->PuzzlePieceInfo();
    record.m_nMass = kLinkMass;
    // Measured from the link's first end, so that the cross link straddles the link's middle
    // (measured from the link piece's own position it would lie beside the link, not across).
    LoadSegment(record.m_ptrShape, BisectorLine(m, line.m_nX1, dx, dy));
    record.UpdatePosition(m.x, m.y);
    record.m_strTag = sacky.ObjectName();
    return cross;
}

// ---- Pairs ----

void PuzzleObject::LinkPairs(const std::string& kind, LinkMode mode) {
    const PairRule* rule = FindPairRule(kind);
    if (rule == nullptr) return;
    std::shared_ptr<GameObject> lastOfKind;
    for (const auto& piece : m_ptrPieces) {
        if (IsType(*piece, rule->kind)) lastOfKind = piece;
    }
    if (mode == LinkMode::Update && !lastOfKind) return;

    std::set<std::pair<std::string, std::string>> linked;
    std::vector<std::shared_ptr<GameObject>> made;
    const std::vector<std::shared_ptr<GameObject>> pieces = m_ptrPieces;
    for (const auto& a : pieces) {
        if (!IsType(*a, rule->a)) continue;
        const GameObject* b = nullptr;
        long best = kFarthestLink;
        for (const auto& candidate : pieces) {
            if (candidate == a || !IsType(*candidate, rule->b)) continue;
            const double dx = candidate->xpos() - a->xpos();
            const double dy = candidate->ypos() - a->ypos();
            const long distance = std::lrint(std::sqrt(dx * dx + dy * dy));
            if (distance < best) {
                best = distance;
                b = candidate.get();
            }
        }
        if (b == nullptr) continue;
        std::string nameA = ToLowerAscii(a->ObjectName());
        std::string nameB = ToLowerAscii(b->ObjectName());
        if (nameB < nameA) std::swap(nameA, nameB);
        if (!linked.emplace(nameA, nameB).second) continue;

        if (mode == LinkMode::Build) {
            std::shared_ptr<GameObject> link = rule->form == LinkForm::Music ? MakeMusicLink(*a, *b)
                                               : rule->form == LinkForm::Mid ? MakeMidLink(rule->kind, *a, *b)
                                                                             : MakeBisector(*a, *b);
            if (link) made.push_back(std::move(link));
        } else if (rule->form == LinkForm::Bisector) {
            // A bisector keeps its own shape when it is re-laid.
            PlaceBisector(*lastOfKind, *a, *b);
        } else if (const auto& record = lastOfKind->PuzzlePieceInfo()) {
            LoadCentreLine(record->m_ptrShape, *a, *b);
        }
    }
    // A hidden board's creatures stay unseen like its other pieces: they only steer its run-ahead.
    for (const auto& link : made) AddCreature(link, !m_bIsHidden);
}

// ---- Crossing rings ----

std::shared_ptr<GameObject> PuzzleObject::TaggedPiece(const std::string& type, const std::string& tag) const {
    for (const auto& piece : m_ptrPieces) {
        const auto& record = piece->PuzzlePieceInfo();
        if (record && IEquals(piece->ObjectType(), type) && IEquals(record->m_strTag, tag)) return piece;
    }
    return nullptr;
}

std::shared_ptr<GameObject> PuzzleObject::ChordOf(const std::string& ring1, const std::string& ring2,
                                                  bool last) const {
    std::shared_ptr<GameObject> found;
    for (const auto& piece : m_ptrPieces) {
        const auto& record = piece->PuzzlePieceInfo();
        if (!record || !IsType(*piece, "Tinkintas") || !ChordTagNames(record->m_strTag, ring1, ring2))
            continue;
        found = piece;
        if (!last) break;
    }
    return found;
}

void PuzzleObject::LayChord(const GameObject& ring1, const GameObject& ring2, gPoint p1, gPoint p2) {
    std::shared_ptr<GameObject> chord = ChordOf(ring1.ObjectName(), ring2.ObjectName(), true);
    const bool isNew = !chord;
    if (isNew) {
        chord = CreatePiece("Tinkintas");
        if (!chord) return;
        // Only a new chord gets a start record: re-laying one on every drop would pile them up.
        CreateStartRecord(chord);
        chord->PuzzlePieceInfo()->m_strOriginalType = chord->ObjectType();
    }
    const auto& record = chord->PuzzlePieceInfo();
    if (!record) return;
    record->m_bMovable = false;
    record->m_ptrShape.LoadLine(p1.X, p1.Y, p2.X, p2.Y, false, "standard");
    record->UpdatePosition(p1.X, p1.Y);
    const int16_t midX = Nearest16(p1.X + 0.5f * (p2.X - p1.X));
    const int16_t midY = Nearest16(p1.Y + 0.5f * (p2.Y - p1.Y));
    chord->SetXpos(midX);
    chord->SetYpos(midY);
    record->m_nXPos = midX;
    record->m_nYPos = midY;
    // Turned on again when moved: its end swirls start at the new ends.
    chord->TurnOn();
    chord->SetVisible(!m_bIsHidden);
    record->m_bVisible = !m_bIsHidden;
    record->m_strTag = ring1.ObjectName() + ring2.ObjectName();
    if (isNew) m_ptrPieces.push_back(chord);
}

void PuzzleObject::RemoveOrphanChords() {
    std::vector<std::string> rings;
    for (const auto& piece : m_ptrPieces) {
        if (IsType(*piece, "Gravitas")) rings.push_back(piece->ObjectName());
    }
    const auto madeOfRings = [&rings](const std::string& tag) {
        for (size_t i = 0; i < rings.size(); ++i) {
            for (size_t j = i + 1; j < rings.size(); ++j) {
                if (ChordTagNames(tag, rings[i], rings[j])) return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < m_ptrPieces.size();) {
        const GameObject& piece = *m_ptrPieces[i];
        const auto& record = piece.PuzzlePieceInfo();
        // A chord placed by a puzzle file has no tag and belongs to no rings.
        if (IsType(piece, "Tinkintas") && record && !record->m_strTag.empty() &&
            !madeOfRings(record->m_strTag)) {
            RemovePieceAt(i);
        } else {
            ++i;
        }
    }
}

void PuzzleObject::UpdateCrossings() {
    RemoveOrphanChords();
    bool removed = true;
    while (removed) {
        removed = false;
        std::vector<std::shared_ptr<GameObject>> rings;
        for (const auto& piece : m_ptrPieces) {
            if (IsType(*piece, "Gravitas") && piece->PuzzlePieceInfo()) rings.push_back(piece);
        }
        for (size_t k = 0; k < rings.size() && !removed; ++k) {
            for (size_t m = k + 1; m < rings.size() && !removed; ++m) {
                const Shape& s1 = rings[k]->PuzzlePieceInfo()->m_ptrShape;
                const Shape& s2 = rings[m]->PuzzlePieceInfo()->m_ptrShape;
                if (s1.DidWeCollide(s2)) {
                    const std::vector<gPoint> points = s1.CollisionPoints(s2);
                    if (points.size() == 2) {
                        LayChord(*rings[k], *rings[m], points[0], points[1]);
                        continue;
                    }
                }
                const auto chord = ChordOf(rings[k]->ObjectName(), rings[m]->ObjectName(), false);
                if (!chord) continue;
                const auto at = std::find(m_ptrPieces.begin(), m_ptrPieces.end(), chord);
                RemovePieceAt(static_cast<size_t>(at - m_ptrPieces.begin()));
                removed = true;
            }
        }
    }
}

// ---- Removing ----

void PuzzleObject::RemovePieceAt(size_t index) {
    if (index >= m_ptrPieces.size()) return;
    const std::shared_ptr<GameObject> piece = m_ptrPieces[index];
    m_ptrPieces.erase(m_ptrPieces.begin() + static_cast<std::ptrdiff_t>(index));
    piece->TurnOff();
    if (const auto& record = piece->PuzzlePieceInfo()) {
        std::erase(m_ptrStartRecords, record);
    }
}

void PuzzleObject::RemoveKind(const std::string& type) {
    for (;;) {
        // Only what the board grew: a piece the puzzle file placed (its record keeps the file's
        // type keyword) stays. Star stoppers are both the pieces star links are made from and
        // the links themselves; switching the links off must not take the stoppers away.
        const auto at = std::find_if(m_ptrPieces.begin(), m_ptrPieces.end(), [&type](const auto& piece) {
            const auto& record = piece->PuzzlePieceInfo();
            return IEquals(piece->ObjectType(), type) && (!record || record->m_strType.empty());
        });
        if (at == m_ptrPieces.end()) break;
        RemovePieceAt(static_cast<size_t>(at - m_ptrPieces.begin()));
    }
    if (IEquals(type, "Gravitas")) RemoveKind("Tinkintas");
    if (IEquals(type, "Sacky")) RemoveKind("Sagey");
}

// ---- The player's choices ----

bool PuzzleObject::*PuzzleObject::CreatureSwitch(const std::string& kind) {
    static constexpr std::pair<const char*, bool PuzzleObject::*> kSwitches[] = {
        {"Tikitaki", &PuzzleObject::m_bTikitakiOn},
        {"Tinkintas", &PuzzleObject::m_bTinkintasOn},
        {"GlobbyGloba", &PuzzleObject::m_bGlobbyGlobaOn},
        {"ZiggyZaggy", &PuzzleObject::m_bZiggyZaggyOn},
        {"StarryStoppy", &PuzzleObject::m_bStarryStoppyOn},
        {"Stapey", &PuzzleObject::m_bStapeyOn},
        {"Sagey", &PuzzleObject::m_bSageyOn},
        {"Sacky", &PuzzleObject::m_bSackyOn},
        {"Middleway", &PuzzleObject::m_bMiddlewayOn},
    };
    for (const auto& [name, member] : kSwitches) {
        if (IEquals(name, kind)) return member;
    }
    return nullptr;
}

void PuzzleObject::ClearCreatureSwitches() {
    for (bool PuzzleObject::*member :
         {&PuzzleObject::m_bTikitakiOn, &PuzzleObject::m_bTinkintasOn, &PuzzleObject::m_bGlobbyGlobaOn,
          &PuzzleObject::m_bZiggyZaggyOn, &PuzzleObject::m_bStarryStoppyOn, &PuzzleObject::m_bStapeyOn,
          &PuzzleObject::m_bSageyOn, &PuzzleObject::m_bSackyOn, &PuzzleObject::m_bMiddlewayOn})
        this->*member = false;
}

bool PuzzleObject::CreatureOn(const std::string& kind) const {
    bool PuzzleObject::*member = CreatureSwitch(kind);
    return member != nullptr && this->*member;
}

void PuzzleObject::SwitchCreature(const std::string& kind, bool on) {
    bool PuzzleObject::*member = CreatureSwitch(kind);
    if (member == nullptr) return;
    this->*member = on;
    if (!on) {
        RemoveKind(kind);
        return;
    }
    if (FindPairRule(kind) != nullptr) {
        LinkPairs(kind, LinkMode::Build);
        return;
    }
    if (IEquals(kind, "Tinkintas")) {
        UpdateCrossings();
        return;
    }
    // One creature for every source piece; the list grows only after the walk.
    std::vector<std::shared_ptr<GameObject>> made;
    for (const auto& piece : m_ptrPieces) {
        std::shared_ptr<GameObject> creature;
        if (IEquals(kind, "GlobbyGloba") && IsType(*piece, "wormhole"))
            creature = MakeWormholeCreature(*piece);
        if (IEquals(kind, "Stapey") && IsType(*piece, "star")) creature = MakeStarRing(*piece);
        if (IEquals(kind, "Sagey") && IsType(*piece, "Sacky")) creature = MakeCrossLink(*piece);
        if (creature) made.push_back(std::move(creature));
    }
    for (const auto& creature : made) AddCreature(creature, !m_bIsHidden);
}

void PuzzleObject::AddGravitas(GameObject& selected, int mass) {
    const auto& record = selected.PuzzlePieceInfo();
    if (!record) return;
    record->m_nMass = static_cast<int16_t>(std::clamp(mass, INT16_MIN, INT16_MAX));
    AddCreature(MakeGravityRing(selected), !m_bIsHidden);
    // The piece's rings take the new mass as their radius. Only rings: a line creature tagged
    // with the same piece (a wormhole's) keeps its line.
    for (const auto& piece : m_ptrPieces) {
        const auto& ring = piece->PuzzlePieceInfo();
        if (!ring || !IEquals(ring->m_strTag, selected.ObjectName())) continue;
        if (!IsType(*piece, "Gravitas") && !IsType(*piece, "Stapey")) continue;
        ring->m_nMass = record->m_nMass;
        ring->m_ptrShape.LoadCircle(selected.xpos(), selected.ypos(), ring->m_nMass, "ring");
        ring->UpdatePosition(piece->xpos(), piece->ypos());
    }
    UpdateCrossings();
}

void PuzzleObject::RemoveGravitas(GameObject& selected) {
    const auto ring = TaggedPiece("Gravitas", selected.ObjectName());
    if (!ring) return;
    RemovePieceAt(
        static_cast<size_t>(std::find(m_ptrPieces.begin(), m_ptrPieces.end(), ring) - m_ptrPieces.begin()));
    // Its chords go with it: no later scan looks at a ring that is gone.
    RemoveOrphanChords();
}

void PuzzleObject::AfterDrop(GameObject& dropped) {
    const int16_t x = dropped.xpos();
    const int16_t y = dropped.ypos();
    const std::string& name = dropped.ObjectName();
    const auto follow = [x, y](const std::shared_ptr<GameObject>& creature) {
        if (!creature) return;
        creature->SetXpos(x);
        creature->SetYpos(y);
        if (const auto& record = creature->PuzzlePieceInfo()) record->UpdatePosition(x, y);
    };
    if (IsType(dropped, "planet")) follow(TaggedPiece("Gravitas", name));
    if (m_bGlobbyGlobaOn) {
        const auto creature = TaggedPiece("GlobbyGloba", name);
        follow(creature);
        // A drop lays the line a little shorter past the piece than when it was made.
        if (creature && creature->PuzzlePieceInfo()) {
            LoadSegment(
                creature->PuzzlePieceInfo()->m_ptrShape,
                {static_cast<float>(x - kWormholeLineBefore), static_cast<float>(y - kWormholeLineBefore),
                 static_cast<float>(x + kWormholeLineAfterDrop),
                 static_cast<float>(y + kWormholeLineAfterDrop)});
        }
    }
    if (m_bTikitakiOn) LinkPairs("Tikitaki", LinkMode::Update);
    if (m_bZiggyZaggyOn) LinkPairs("ZiggyZaggy", LinkMode::Update);
    if (m_bStarryStoppyOn) LinkPairs("StarryStoppy", LinkMode::Update);
    if (m_bStapeyOn) follow(TaggedPiece("Stapey", name));
    if (m_bMiddlewayOn) {
        // Counted first: re-laying a bisector changes its tag.
        size_t count = 0;
        for (const auto& piece : m_ptrPieces) {
            const auto& record = piece->PuzzlePieceInfo();
            if (record && IsType(*piece, "Middleway") && IContains(record->m_strTag, name)) ++count;
        }
        for (size_t i = 0; i < count; ++i) LinkPairs("Middleway", LinkMode::Update);
    }
    UpdateCrossings();
}

}  // namespace zg
