// The creatures a board grows from its pieces (gravity rings, star rings, links), and the
// special-force piece: selection, mass changes, their hit tests and the decorations of the
// gravity ring and the Tinkintas chord.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/strings.h"
#include "puzzle/pieces.h"

namespace zg {

// ---- Special force ----

bool SpecialForceObject::AreWeOnTheObject(int x, int y) {
    const auto& record = PuzzlePieceInfo();
    if (!record) return false;
    const Shape& s = record->m_ptrShape;
    // Only the two ends of the shape can be hit, not the line between them. Each end has a square
    // around it, with the limit itself outside: for an end at x = 100, a pointer at 135 is near
    // and one at 136 is not.
    const auto near = [x, y](float ex, float ey) {
        return std::fabs(static_cast<float>(x) - ex) < 36.0f && std::fabs(static_cast<float>(y) - ey) < 36.0f;
    };
    return near(s.m_nX1, s.m_nY1) || near(s.m_nX2, s.m_nY2);
}

// ---- Creatures ----

void CreaturePiece::AddMass(const std::string& message) {
    // The amount is the message's third "_" word; with fewer words 0 is added and the circle is
    // still reloaded. With a mass of 100 and the word "2.7", the sum 102.7 is rounded to 103.
    const auto& record = PuzzlePieceInfo();
    if (!record) return;
    const std::vector<std::string> words = SplitNonEmpty(message, '_');
    const double added = words.size() >= 3 ? std::strtod(words[2].c_str(), nullptr) : 0.0;
    const double mass = std::nearbyint(static_cast<double>(record->m_nMass) + added);
    // Clamped while still a double, because converting a value outside the range of int16_t is
    // undefined.
    record->m_nMass = static_cast<int16_t>(std::fmax(-32768.0, std::fmin(32767.0, mass)));
    // The hit tests read this shape, so it has to be loaded again whenever the mass changes.
    record->m_ptrShape.LoadCircle(xpos(), ypos(), record->m_nMass, "normal");
}

// Mass is tested before the selection words, and only for creatures that take it; for the others a
// "mass" message runs through the remaining tests and may reach GameObject. In verify mode nothing
// is changed here.
void CreaturePiece::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                  bool& isValid) {
    const auto& record = PuzzlePieceInfo();
    if (m_bTakesMass && IContains(message, "mass")) {
        if (!verifyMode) AddMass(message);
        return;
    }
    // "unselectitem" contains "selectitem": it must be tested first.
    if (IContains(message, "unselectitem")) {
        if (!verifyMode && record) record->ReleasePiece();
        return;
    }
    if (IContains(message, "selectitem")) {
        if (!verifyMode && record) record->SelectPiece();
        return;
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

// Ring creatures are tested against the ring itself with a tolerance argument of 10. The others
// treat the pointer as a small circle and ask whether the two shapes collide. A creature without a
// record is never hit.
bool CreaturePiece::CreatureHit(int x, int y) const {
    const auto& record = PuzzlePieceInfo();
    if (!record) return false;
    if (m_hitTest == HitTest::Ring) {
        return record->m_ptrShape.DidWeHitRingCircle(static_cast<float>(x), static_cast<float>(y), 10);
    }
    Shape pointer;
    pointer.LoadCircle(static_cast<int16_t>(x), static_cast<int16_t>(y), 5, "normal");
    return record->m_ptrShape.DidWeCollide(pointer);
}

// ---- Gravity ring ----

std::string GravitasObject::ProcessState(const std::string& state) {
    // The record's colour follows the state, but the state is passed on even when there is no
    // record. States with neither word leave the colour alone.
    if (const auto& record = PuzzlePieceInfo()) {
        if (IContains(state, "highlight")) {
            record->SetColor(0.0f, 1.0f, 0.0f);
        } else if (IContains(state, "default")) {
            record->SetColor(-1.0f, 0.0f, 0.0f);
        }
    }
    return CreaturePiece::ProcessState(state);
}

// m_bHovered makes each change of state happen once, on entering and on leaving. While the pointer
// is on the ring, "mouseover" ends here and the base class does not see it. Any other action on
// the ring leaves the highlight as it is and goes on to the base class.
void GravitasObject::UpdateGameObject(int x, int y, const std::string& action) {
    const bool onRing = AreWeOnTheObject(x, y);
    if (IContains(action, "mouseover") && onRing) {
        if (!m_bHovered) {
            m_bHovered = true;
            ProcessState("highlight");
        }
        return;
    }
    // Only a ring that was lit goes back: entering "default" on every pointer move elsewhere
    // would restart its animation and scatter its colours again each time.
    if (!onRing && m_bHovered) {
        m_bHovered = false;
        ProcessState("default");
    }
    CreaturePiece::UpdateGameObject(x, y, action);
}

// ---- Tinkintas ----

bool TinkintasObject::LineEnds(float& x1, float& y1, float& x2, float& y2) const {
    // Without a record the four outputs are left untouched, so callers set them to zero first.
    const auto& record = PuzzlePieceInfo();
    if (!record) return false;
    const Shape& s = record->m_ptrShape;
    x1 = s.m_nX1;
    y1 = s.m_nY1;
    x2 = s.m_nX2;
    y2 = s.m_nY2;
    return true;
}

void TinkintasObject::TurnOn() {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The result can be ignored here: without a record both swirls simply begin at (0, 0), and
    // RefreshDirectX moves them to the line's ends before it draws them.
    LineEnds(x1, y1, x2, y2);
    m_swirl1.ParticleCounts = 100;
    m_swirl1.ReLocate(x1, y1);
    m_swirl1.Begin();
    m_swirl2.ParticleCounts = 100;
    m_swirl2.ReLocate(x2, y2);
    m_swirl2.Begin();
    LineCreature::TurnOn();
}

void TinkintasObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY,
                                     int16_t drawDirective) {
    LineCreature::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The swirls are drawn after the line and follow its ends on every call. Without a record they
    // are neither advanced nor drawn.
    if (!LineEnds(x1, y1, x2, y2)) return;
    m_swirl1.ReLocate(x1, y1);
    m_swirl1.Update();
    m_swirl1.Render();
    m_swirl2.ReLocate(x2, y2);
    m_swirl2.Update();
    m_swirl2.Render();
}

}  // namespace zg
