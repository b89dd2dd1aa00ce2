// The puzzle piece types. What a piece does to a comet is the board's business (decided by the
// piece's object type); a piece class adds its own particle decorations, its reaction to being
// picked up ("selectitem" / "unselectitem") and, for some kinds, its own hit test. Every other
// member is the common GameObject implementation.
//
// A piece's centre is (xpos + 24, ypos + 24): the pieces are 48-pixel sprites.
//
// Verify mode: the messages a piece intercepts for itself are recognised and left undone;
// every other message goes to the common implementation with the mode.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "effects/effects.h"
#include "engine/object_types.h"

namespace zg {

// The common part of the pieces with a fire ring: sparks rising from the centre, off until a
// switching message turns them on. Each switch is matched anywhere in a message, ignoring
// case, in table order (the "on" words first, then the "off" words).
class FireRingPiece : public ConcreteGameObject {
  public:
    struct FireSwitch {
        const char* onWord;
        const char* offWord;
        int16_t texVal;
        float r, g, b;
        bool randomColours;
    };

    // The common TurnOn, then the ring is set up (50 particles, size 20), not yet begun: off.
    void TurnOn() override;
    // A switching word turns the ring on or off; every other message goes on.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    // The common drawing, then the ring at the centre while it is on (every pass).
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    // Moves the piece; a lit ring follows to the new centre.
    void SetYpos(int16_t yval) override;

    bool FireRingOn() const { return m_bFireOn; }
    const colFireFX& FireRing() const { return m_fire; }
    // The colour and random flag of the last switch that lit the ring (the TurnOn colour before).
    float FireRed() const { return m_fireR; }
    float FireGreen() const { return m_fireG; }
    float FireBlue() const { return m_fireB; }

  protected:
    FireRingPiece(int16_t turnOnTexVal, std::span<const FireSwitch> switches)
        : m_turnOnTexVal(turnOnTexVal), m_switches(switches) {}
    float CentreX() const { return static_cast<float>(xpos() + 24); }
    float CentreY() const { return static_cast<float>(ypos() + 24); }
    // Lights the ring: texture and colour, moved to the centre and begun.
    void LightFire(int16_t texVal, float r, float g, float b, bool randomColours);
    // Restarts a lit ring at the centre.
    void RestartFire();
    // Sets the colour the ring takes at TurnOn (the wormhole's blue).
    void SetTurnOnColour(float r, float g, float b);
    // Draws the lit ring once (after the piece's own frames).
    void DrawFire();

  private:
    colFireFX m_fire;
    bool m_bFireOn = false;
    int16_t m_turnOnTexVal;
    std::span<const FireSwitch> m_switches;
    bool m_bTurnOnColour = false;
    float m_fireR = 1.0f, m_fireG = 0.1f, m_fireB = 0.1f;
    bool m_bFireRandom = false;
};

// "planet": heart, star and normal fires; also a blue explosion that is begun and never drawn.
class PlanetObject : public FireRingPiece {
  public:
    PlanetObject();
    void TurnOn() override;

  private:
    colBlueExplosion m_explosion;
};

// "star": a normal fire and a faint glow (drawn in the sprite pass only, under the star), bluish
// by default and reddish while highlighted.
class StarObject : public FireRingPiece {
  public:
    StarObject();
    void TurnOn() override;
    // Recolours the glow ("highlight" or not), then enters the state.
    std::string ProcessState(const std::string& state) override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    // Moves the piece; the glow is re-emitted around the new centre.
    void SetYpos(int16_t yval) override;

    const colGlowStar& Glow() const { return m_glow; }

  private:
    colGlowStar m_glow;
};

// "wormhole": a blue star fire, restarted by "gothit" while lit, and a swirl drawn over the
// wormhole in every pass, greenish by default and reddish while highlighted.
class WormholeObject : public FireRingPiece {
  public:
    WormholeObject();
    void TurnOn() override;
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    std::string ProcessState(const std::string& state) override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    void SetYpos(int16_t yval) override;

    const colWormhole& Swirl() const { return m_swirl; }

  private:
    colWormhole m_swirl;
};

// "ObstacleBasic": a blue fire.
class ObstacleBasic : public FireRingPiece {
  public:
    ObstacleBasic();
};

// "Matter1", the comet, with its tail. The tail exists from construction, so the loader's
// "offset_15" (sent before TurnOn) sets its starting offset.
class matter1 : public ConcreteGameObject {
  public:
    // The common TurnOn, then the tail (60 particles) begins at the centre, shown.
    void TurnOn() override;
    // By containment, in order: "unselectitem" releases the record, "selectitem" selects it;
    // "zindle" hides the tail and "default" shows it (both passed on); "offset" sets the
    // tail's starting offset from the message's second word; "begin" starts and "reset" resets
    // the offset. Anything else goes on.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    // Tail magenta for "highlight", cyan for "default"; then the state is entered.
    std::string ProcessState(const std::string& state) override;
    // The common drawing, then the tail at the centre while shown (every pass).
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    bool TailShown() const { return m_bTailShown; }
    const colComet& Tail() const { return m_tail; }

    // A comet of a hidden board: its tail is drawn red (the board sets it before TurnOn).
    bool m_bIsHidden = false;

  private:
    colComet m_tail;
    bool m_bTailShown = false;
};

// "goal": picking it up and putting it down show as its "highlight" and "default" states.
class goal : public ConcreteGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
};

class ObstacleBounce : public ConcreteGameObject {};

// "specialforce": hit within 36 pixels (exclusive, on both axes) of either end of its line.
class SpecialForceObject : public ConcreteGameObject {
  public:
    bool AreWeOnTheObject(int x, int y) override;
};

// The creatures the board grows from other pieces. All answer "selectitem" / "unselectitem"
// through their record.
class CreaturePiece : public ConcreteGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

  protected:
    enum class HitTest { Ring, Line };
    CreaturePiece(bool takesMass, HitTest hitTest) : m_bTakesMass(takesMass), m_hitTest(hitTest) {}
    // The ring kinds: within 5 pixels of the ring. The line kinds: a 5-pixel circle at the
    // pointer touches the line. False without a record.
    bool CreatureHit(int x, int y) const;

  private:
    // "..._..._n": the record's mass grows by n (rounded) and its shape becomes a "normal"
    // circle of that radius at the piece's position.
    void AddMass(const std::string& message);

    bool m_bTakesMass;
    HitTest m_hitTest;
};

// "Gravitas", the gravity ring: lights up under the pointer.
class GravitasObject : public CreaturePiece {
  public:
    GravitasObject() : CreaturePiece(true, HitTest::Ring) {}
    bool AreWeOnTheObject(int x, int y) override { return CreatureHit(x, y); }
    // "highlight" paints the ring green, "default" gives every point its own random colour;
    // then the state is entered.
    std::string ProcessState(const std::string& state) override;
    // Over the ring ("mouseover"): "highlight" once, and the event stops here. Off the ring: a
    // hovered ring goes back to "default", and the event goes on.
    void UpdateGameObject(int x, int y, const std::string& action) override;

    bool Hovered() const { return m_bHovered; }

  private:
    bool m_bHovered = false;
};

class StapeyObject : public CreaturePiece {
  public:
    StapeyObject() : CreaturePiece(true, HitTest::Ring) {}
    bool AreWeOnTheObject(int x, int y) override { return CreatureHit(x, y); }
};

// The line creatures that take "mass" messages.
class MassLineCreature : public CreaturePiece {
  public:
    bool AreWeOnTheObject(int x, int y) override { return CreatureHit(x, y); }

  protected:
    MassLineCreature() : CreaturePiece(true, HitTest::Line) {}
};

class GlobbyGlobaObject : public MassLineCreature {};
class ZiggyZaggyObject : public MassLineCreature {};
class StarryStoppyObject : public MassLineCreature {};
class SackyObject : public MassLineCreature {};

// The line creatures that only answer selection.
class LineCreature : public CreaturePiece {
  public:
    bool AreWeOnTheObject(int x, int y) override { return CreatureHit(x, y); }

  protected:
    LineCreature() : CreaturePiece(false, HitTest::Line) {}
};

class TikitakiObject : public LineCreature {};
class SageyObject : public LineCreature {};
class MiddlewayObject : public LineCreature {};

// "Tinkintas", the chord where two gravity rings cross, with a swirl at either end.
class TinkintasObject : public LineCreature {
  public:
    // Both swirls (100 points each) begin at the ends of the record's line, before the common
    // TurnOn.
    void TurnOn() override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    const colWormhole& EndSwirl(int end) const { return end == 0 ? m_swirl1 : m_swirl2; }

  private:
    // The ends of the record's line; false without a record.
    bool LineEnds(float& x1, float& y1, float& x2, float& y2) const;

    colWormhole m_swirl1;
    colWormhole m_swirl2;
};

}  // namespace zg
