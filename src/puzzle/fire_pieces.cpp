// The pieces with a fire ring: planets, stars, wormholes and basic obstacles, with the star's
// glow and the wormhole's swirl.
#include <array>

#include "engine/strings.h"
#include "puzzle/pieces.h"

namespace zg {

namespace {

using FireSwitch = FireRingPiece::FireSwitch;

// Each row holds the on word, the off word, the texture value, red, green, blue and whether
// colours are random. The rows share one fire ring: "starfireOn" after "heartfireOn" replaces the
// fire, and any of the off words puts out whichever is burning.
constexpr std::array<FireSwitch, 3> kPlanetSwitches = {{
    {"heartfireOn", "heartfireOff", 8, 1, 0, 0, true},
    {"starfireOn", "starfireOff", 4, 0, 1, 0, true},
    {"normalfireOn", "normalfireOff", 5, 1, 0, 0, true},
}};
constexpr std::array<FireSwitch, 1> kStarSwitches = {{{"normalfireOn", "normalfireOff", 5, 1, 0, 0, false}}};
constexpr std::array<FireSwitch, 1> kWormholeSwitches = {{{"starfireOn", "starfireOff", 4, 0, 1, 0, true}}};
constexpr std::array<FireSwitch, 1> kObstacleSwitches = {{{"bluefireOn", "bluefireOff", 5, 0, 0, 1, false}}};

// The glow and swirl colours: a faint red while highlighted, a faint blue (star) or green
// (wormhole) otherwise.
constexpr float kGlowStrong = 0.07371275f;
constexpr float kGlowWeak1 = 0.030843681f;
constexpr float kGlowWeak2 = 0.030642331f;

}  // namespace

// ---- The fire ring ----

void FireRingPiece::TurnOn() {
    // This only prepares the ring. It stays dark until a message with an on word reaches
    // LightFire.
    GameObject::TurnOn();
    m_fire.ParticleCounts = 50;
    m_fire.SetSize(20.0f);
    m_fire.texVal = m_turnOnTexVal;
    // Without a call to SetTurnOnColour the emitter keeps the colour it already has.
    if (m_bTurnOnColour) m_fire.SetColor(m_fireR, m_fireG, m_fireB, false);
    m_bFireOn = false;
}

// Takes effect at the next TurnOn, so it must be called before it, as the wormhole's constructor
// does. LightFire writes the same three fields, so a later TurnOn uses the colour of the last fire
// lit.
void FireRingPiece::SetTurnOnColour(float r, float g, float b) {
    m_bTurnOnColour = true;
    m_fireR = r;
    m_fireG = g;
    m_fireB = b;
}

void FireRingPiece::LightFire(int16_t texVal, float r, float g, float b, bool randomColours) {
    m_fire.texVal = texVal;
    m_fire.SetColor(r, g, b, randomColours);
    m_fireR = r;
    m_fireG = g;
    m_fireB = b;
    m_bFireRandom = randomColours;
    // Placed before it begins as well, so that the first sparks rise from the piece and not
    // from wherever the emitter was left.
    m_fire.ReLocate(CentreX(), CentreY());
    m_fire.Begin();
    m_fire.ReLocate(CentreX(), CentreY());
    m_bFireOn = true;
}

// Keeps the texture and colours and does not set m_bFireOn, so it shows only on a ring that is
// already lit.
void FireRingPiece::RestartFire() {
    m_fire.ReLocate(CentreX(), CentreY());
    m_fire.Begin();
}

// All on words are tried before the off words, in table order, and a match ends the handling here.
// Verify mode recognises the word without touching the fire.
void FireRingPiece::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                  bool& isValid) {
    for (const FireSwitch& s : m_switches) {
        if (IContains(message, s.onWord)) {
            if (!verifyMode) LightFire(s.texVal, s.r, s.g, s.b, s.randomColours);
            return;
        }
    }
    for (const FireSwitch& s : m_switches) {
        if (IContains(message, s.offWord)) {
            // The emitter itself is not stopped; clearing the flag keeps DrawFire from advancing
            // or drawing it.
            if (!verifyMode) m_bFireOn = false;
            return;
        }
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

void FireRingPiece::DrawFire() {
    if (!m_bFireOn) return;
    // Placed again at every draw, so the fire follows a piece that has moved.
    m_fire.ReLocate(CentreX(), CentreY());
    m_fire.Update();
    m_fire.Render();
}

void FireRingPiece::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY,
                                   int16_t drawDirective) {
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    DrawFire();
}

void FireRingPiece::SetYpos(int16_t yval) {
    GameObject::SetYpos(yval);
    // A dark ring needs no move here, since LightFire places it before it begins.
    if (m_bFireOn) m_fire.ReLocate(CentreX(), CentreY());
}

// ---- Planet ----

PlanetObject::PlanetObject() : FireRingPiece(8, kPlanetSwitches) {}

void PlanetObject::TurnOn() {
    FireRingPiece::TurnOn();
    m_explosion.ParticleCounts = 20;
    m_explosion.Begin();
}

// ---- Star ----

StarObject::StarObject() : FireRingPiece(5, kStarSwitches) {}

void StarObject::TurnOn() {
    FireRingPiece::TurnOn();
    m_glow.ParticleCounts = 100;
    m_glow.SetTexture(2);
    m_glow.SetSize(30.0f);
    m_glow.ReLocate(CentreX(), CentreY());
    m_glow.Begin();
}

// Every state without "highlight" gives the blue glow, not just "default".
std::string StarObject::ProcessState(const std::string& state) {
    if (IContains(state, "highlight")) {
        m_glow.SetColor(kGlowStrong, kGlowWeak1, kGlowWeak2);
    } else {
        m_glow.SetColor(kGlowWeak1, kGlowWeak2, kGlowStrong);
    }
    return FireRingPiece::ProcessState(state);
}

void StarObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) {
    // The glow lies under the star, in the sprite pass only.
    if (drawDirective == 2) {
        m_glow.ReLocate(CentreX(), CentreY());
        m_glow.Update();
        m_glow.Render();
    }
    FireRingPiece::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
}

void StarObject::SetYpos(int16_t yval) {
    FireRingPiece::SetYpos(yval);
    // Moved first, so that the reset happens with the emitter at its new place.
    m_glow.ReLocate(CentreX(), CentreY());
    m_glow.ResetAll();
}

// ---- Wormhole ----

WormholeObject::WormholeObject() : FireRingPiece(4, kWormholeSwitches) {
    SetTurnOnColour(0, 0, 1);
}

void WormholeObject::TurnOn() {
    FireRingPiece::TurnOn();
    m_swirl.ParticleCounts = 200;
    m_swirl.SetTexture(1);
    m_swirl.SetSize(30.0f);
    m_swirl.ReLocate(CentreX(), CentreY());
    m_swirl.Begin();
}

void WormholeObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                   bool& isValid) {
    // A hit restarts a burning ring and the message ends here. With the ring dark, "gothit" is
    // handled like any other message by the base classes.
    if (FireRingOn() && IContains(message, "gothit")) {
        if (!verifyMode) RestartFire();
        return;
    }
    FireRingPiece::HandleMessage(message, child, verifyMode, isValid);
}

std::string WormholeObject::ProcessState(const std::string& state) {
    if (IContains(state, "highlight")) {
        m_swirl.SetColor(kGlowStrong, kGlowWeak1, kGlowWeak2);
    } else {
        // The strong value sits in the green channel here, where the star has it in blue; the
        // highlight colour is the same for both.
        m_swirl.SetColor(kGlowWeak1, kGlowStrong, kGlowWeak2);
    }
    return FireRingPiece::ProcessState(state);
}

void WormholeObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY,
                                    int16_t drawDirective) {
    // GameObject is called directly and the fire drawn by DrawFire. Going through FireRingPiece as
    // well would advance and draw the fire twice. The swirl comes last, over sprite and fire, and
    // runs for every directive, unlike the star's glow.
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    DrawFire();
    m_swirl.ReLocate(CentreX(), CentreY());
    m_swirl.Update();
    m_swirl.Render();
}

void WormholeObject::SetYpos(int16_t yval) {
    FireRingPiece::SetYpos(yval);
    // As with the star's glow, the swirl is moved before it is reset.
    m_swirl.ReLocate(CentreX(), CentreY());
    m_swirl.ResetAll();
}

// ---- Basic obstacle ----

ObstacleBasic::ObstacleBasic() : FireRingPiece(5, kObstacleSwitches) {}

}  // namespace zg
