// The buttons decorated with a particle effect.
#include "screens/button_types.h"

#include <cmath>
#include <string>

#include "engine/strings.h"
#include "platform/random.h"

namespace zg {

namespace {

// Where the buttons centre their effects: the middle of the button, 5 pixels to the left.
// Half a pixel of an odd size is kept; the emitter takes fractions.
float CentreX(const GameObject& o) {
    // The division is done in float: x 100 and width 45 give 100 + 22.5 - 5 = 117.5.
    return static_cast<float>(o.xpos()) + static_cast<float>(o.width()) / 2.0f - 5.0f;
}
float CentreY(const GameObject& o) {
    return static_cast<float>(o.ypos()) + static_cast<float>(o.height()) / 2.0f;
}

// The effect comes back not yet begun, so the caller can still set size, texture and place before
// calling Begin.
template <class T>
std::unique_ptr<T> Made(int32_t count) {
    auto effect = std::make_unique<T>();
    effect->ParticleCounts = count;
    return effect;
}

}  // namespace

// ---- KeyButtonObject ----

void KeyButtonObject::TurnOn() {
    GameObject::TurnOn();
    // Assigning frees the effect of an earlier TurnOn, so turning on twice leaves one swirl,
    // started anew.
    m_effect = Made<colWormhole>(400);
    m_effect->SetSize(50);
    m_effect->SetTexture(1);
    m_effect->ReLocate(CentreX(*this), CentreY(*this));
    m_effect->Begin();
}

void KeyButtonObject::TurnOff() {
    GameObject::TurnOff();
    m_effect.reset();
}

void KeyButtonObject::RefreshDirectX(Texture*, int16_t, int16_t, int16_t) {
    if (!m_effect) return;
    // The sprite pass itself advances the swirl, so drawing the button twice in a frame would also
    // update it twice.
    m_effect->Update();
    m_effect->Render();
}

// ---- UnlockableButton ----

std::unique_ptr<ParticleEffect> MakeUnlockableEffect(double r) {
    // With r = 0.04 the product 0.4 rounds to 0 and gives the wormhole; r = 0.06 gives 0.6, which
    // rounds to 1. The wormhole thus takes about a twentieth of the range.
    if (std::lrint(10.0 * r) == 0) return Made<colWormhole>(500);
    return Made<colGreenPlasma>(300);
}

void UnlockableButton::TurnOn() {
    GameObject::TurnOn();
    m_effect = MakeUnlockableEffect(Rnd());
    m_effect->ReLocate(CentreX(*this), CentreY(*this));
    m_effect->Begin();
}

void UnlockableButton::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY,
                                      int16_t drawDirective) {
    if (m_effect) {
        m_effect->Update();
        m_effect->Render();
    }
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
}

// ---- QuestionButton ----

void QuestionButton::TurnOn() {
    GameObject::TurnOn();
    m_effect = Made<colButtonHighlight>(100);
    m_effect->SetTexture(1);
    m_effect->ReLocate(static_cast<float>(xpos() + kRingOffset), static_cast<float>(ypos() + kRingOffset));
    m_effect->Begin();
}

void QuestionButton::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY,
                                    int16_t drawDirective) {
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    if (!m_effect || !IContains(CurrentState(), "high")) return;
    // Replaces the place set by TurnOn or SetYpos: with xpos 100 and offsetX 0 the emitter goes to
    // 100, not 124. Outside a "high" state the return above leaves the ring neither moved nor
    // updated.
    m_effect->ReLocate(static_cast<float>(offsetX + xpos()), static_cast<float>(offsetY + ypos()));
    m_effect->Update();
    m_effect->Render();
}

void QuestionButton::SetYpos(int16_t yval) {
    // The base call comes first because ypos() is read back below to place the ring.
    GameObject::SetYpos(yval);
    if (m_effect) {
        m_effect->ReLocate(static_cast<float>(xpos() + kRingOffset),
                           static_cast<float>(ypos() + kRingOffset));
    }
}

// ---- PuzzleButtonObject ----

std::unique_ptr<SelectedTextureEffect> MakePuzzleButtonDecoration(double r) {
    // Rounding gives uneven shares: r = 0.05 makes 0.4, case 0, which takes just the first
    // sixteenth of the range, while r = 0.9 makes 7.2 and falls to the default, which takes all
    // above 6.5. A tie goes to the even case, so 2.5 gives case 2.
    switch (std::lrint(8.0 * r)) {
        case 0:
            return Made<colWormhole>(400);
        case 1:
            return Made<colGalaxy>(300);
        case 2:
            return Made<colRedFlower>(150);
        case 3:
            return Made<colRedTwirl>(25);
        case 4:
            return Made<colBlueTwirl>(20);
        case 5:
            return Made<colAnimatedSign>(100);
        case 6:
            return Made<colAtomic>(300);
        default:
            return Made<colGreenPlasma>(300);
    }
}

void PuzzleButtonObject::TurnOn() {
    GameObject::TurnOn();
    m_effect = MakePuzzleButtonDecoration(Rnd());
    m_effect->SetTexture(1);
    m_effect->ReLocate(CentreX(*this), CentreY(*this));
    m_effect->Begin();
}

void PuzzleButtonObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t) {
    const std::string state = CurrentState();
    // In other states the decoration is not updated either, so it is held as it was until one of
    // these two comes back.
    if (m_effect && (IEquals(state, "default") || IEquals(state, "highlight"))) {
        m_effect->Update();
        m_effect->Render();
    }
    GameObject::RefreshDirectX(surface, offsetX, offsetY, 1);
}

}  // namespace zg
