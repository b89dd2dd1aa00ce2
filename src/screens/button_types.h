// The buttons decorated with a particle effect. Each makes its effect when turned on, placed
// by the button's own xpos/ypos (relative to its parent; the effects draw in screen pixels, so
// these buttons belong on a screen at the origin), and drives it from its sprite pass.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "effects/effects.h"
#include "engine/object_types.h"

namespace zg {

// A key button: a wormhole swirl (400 particles, size 50, glow texture) centred on the button,
// 5 pixels to the left. Its sprite pass draws the swirl only: never the button's frames nor
// its children.
class KeyButtonObject : public ConcreteGameObject {
  public:
    void TurnOn() override;
    void TurnOff() override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    // The swirl, null while off.
    const colWormhole* Swirl() const { return m_effect.get(); }

  private:
    std::unique_ptr<colWormhole> m_effect;
};

// An unlockable button: at every TurnOn a fresh effect drawn from the shared generator (see
// MakeUnlockableEffect), centred on the button, 5 pixels to the left. The sprite pass draws
// the effect, then the button.
// One effect, replaced at each TurnOn: keeping every old one would draw more and more
// particles each time the screen comes back.
class UnlockableButton : public ConcreteGameObject {
  public:
    void TurnOn() override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    // The effect, null before the first TurnOn. It stays after TurnOff.
    const ParticleEffect* Effect() const { return m_effect.get(); }

  private:
    std::unique_ptr<ParticleEffect> m_effect;
};

// The effect of an unlockable button for a draw r in [0, 1): 10r rounded half to even; 0 gives
// a wormhole swirl of 500 particles, anything else green plasma of 300. Not yet begun.
std::unique_ptr<ParticleEffect> MakeUnlockableEffect(double r);

// A question button: a highlight ring (100 particles, glow texture) made at every TurnOn, drawn
// after the button only while the current state's name contains "high", with its emitter at
// the button's corner on screen (the ring itself lies 24 pixels further right and down).
class QuestionButton : public ConcreteGameObject {
  public:
    static constexpr int16_t kRingOffset = 24;

    void TurnOn() override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    // Moves the button; the ring's emitter follows to (x + 24, y + 24).
    void SetYpos(int16_t yval) override;

    const colButtonHighlight* Highlight() const { return m_effect.get(); }

  private:
    std::unique_ptr<colButtonHighlight> m_effect;
};

// A puzzle button: at every TurnOn a decoration drawn from the shared generator (see
// MakePuzzleButtonDecoration) with the glow texture, centred on the button, 5 pixels to the
// left. The sprite pass draws the decoration only in the states "default" and "highlight",
// then the button (always as a plain sprite pass, directive 1).
class PuzzleButtonObject : public ConcreteGameObject {
  public:
    void TurnOn() override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    const SelectedTextureEffect* Decoration() const { return m_effect.get(); }

  private:
    std::unique_ptr<SelectedTextureEffect> m_effect;
};

// The decoration of a puzzle button for a draw r in [0, 1): 8r rounded half to even picks
// 0 wormhole (400 particles), 1 galaxy (300), 2 red flower (150), 3 red twirl (25), 4 blue
// twirl (20), 5 animated sign (100), 6 atomic (300), 7 or 8 green plasma (300). Not yet begun.
std::unique_ptr<SelectedTextureEffect> MakePuzzleButtonDecoration(double r);

}  // namespace zg
