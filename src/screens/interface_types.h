// The concrete types of the interface: screens, menus, plain buttons, backgrounds, shooting
// stars, critters, the characters ("doctor", "patient"), sub-games and the tool bar. Each
// derives from ConcreteGameObject and overrides only where it behaves differently; every other
// member is the common implementation's. The decorated buttons are in button_types.h.
//
// Verify mode: the messages a type intercepts for itself are recognised in verify mode and
// left undone; messages passed on carry the mode with them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "effects/board_effects.h"
#include "engine/object_types.h"

namespace zg {

// A screen ("hall", "overlay"). The screen named "tools" is the tool bar: it keeps its tools
// in a row along the bottom of the screen (ArrangeTools) whenever its children change or it
// is turned on, and answers whether another tool may join.
class ScreenObject : public ConcreteGameObject {
  public:
    // The tool row: y of every shown child, x of the k-th shown tool = first + k * step.
    static constexpr int16_t kToolRowY = 500;
    static constexpr int16_t kFirstToolX = 60;
    static constexpr int16_t kToolStepX = 85;
    // With a full bar (9 children or more): six tools are shown at a time; the other children
    // (the scroll buttons) sit at x 15, then 620, 670, ...
    static constexpr int kShownTools = 6;
    static constexpr int kFullBarChildren = 9;
    static constexpr int16_t kFirstOtherX = 15;
    static constexpr int16_t kOtherBaseX = 570;
    static constexpr int16_t kOtherStepX = 50;

    // True when the object's name is "tools" (set by LoadObject).
    bool IsToolsScreen() const { return m_bIsToolsScreen; }
    // How many tools the bar has scrolled past (hidden at its left).
    int16_t ToolScrollOffset() const { return m_nToolScrollOffset; }

    void LoadObject(const std::string& objType, const std::string& objName, const std::string& dataFileName,
                    int16_t depth, ParentLink parent, int16_t& width, int16_t& height,
                    const std::string& childrenFile, const std::string& preferences,
                    SurfaceHandle drawingSurface) override;
    void TurnOn() override;
    void AddChildObject(std::shared_ptr<GameObject> newObject) override;
    void RemoveChild(const std::string& name) override;
    // In order, the first that applies: "addglobalobj" anywhere (common handling, then the bar
    // scrolls to its end when it holds more than 7 children); exactly "inctoolcounter" /
    // "dectoolcounter" (scroll); "tool" anywhere without "removeobj", "runscript" or "toobj",
    // or "subgame" anywhere (passed up to the parent); on the tool bar "removeallchildren",
    // "removechildren" and "addchild?_<name>" (see the .cpp); "addchild_<name>" (the global
    // object of that name joins this screen); anything else the common handling.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    // Enters the state; the answer is always empty.
    std::string ProcessState(const std::string& state) override;

    // Tool bar only (does nothing elsewhere). Fewer than 9 children: the tools are shown in a
    // row from x 60, every other child is hidden. 9 or more: every other child is shown (the
    // first at x 15, the j-th after it at 570 + 50 j); the first ToolScrollOffset tools are
    // hidden, the next six shown in the row, the rest hidden.
    void ArrangeTools();

  private:
    void RemoveToolsExcept(std::initializer_list<const char*> kept);
    void AnswerAddChildQuery(const std::string& message, bool verifyMode, bool& isValid);
    void AddGlobalChild(const std::string& message, bool verifyMode, bool& isValid);

    bool m_bIsToolsScreen = false;
    int16_t m_nToolScrollOffset = 0;
};

// A menu: "scorevalue" messages go, whole, to its children of type "scoring".
// A menu keeps the children its children file lists (the common AddChildObject): without
// them the score would reach nobody.
class MenuObject : public ConcreteGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    // Enters the state; the answer is always empty.
    std::string ProcessState(const std::string& state) override;
};

// "button", "dialog", "key": the common behaviour.
class ButtonObject : public ConcreteGameObject {};

// A background. It makes a star field (10 particles) and a glow field (75, texture number 5)
// while on, which "CowsOn" / "CowsOff" switch between cows (texture number 15) and glows; it
// draws only its own frames and children, always as a plain sprite pass (directive 1), and
// never draws the two fields.
class BackgroundObject : public ConcreteGameObject {
  public:
    static constexpr int16_t kGlowTexture = 5;
    static constexpr int16_t kCowTexture = 15;

    void TurnOn() override;
    void TurnOff() override;
    // "CowsOn" / "CowsOff" anywhere set the glow field's texture number and go no further.
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;

    // The fields, null while off.
    const colBackgroundStars* StarField() const { return m_stars.get(); }
    const colBackgroundGlows* GlowField() const { return m_glows.get(); }

  private:
    std::unique_ptr<colBackgroundStars> m_stars;
    std::unique_ptr<colBackgroundGlows> m_glows;
};

// A shooting star: drifts one pixel to the right per drawn frame, and 20 per CPU-path draw.
// The position stops at the largest 16-bit x rather than wrapping round to the far left.
class shootingStar : public ConcreteGameObject {
  public:
    void RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) override;
    void Refresh(Picture& surface, int16_t offsetX, int16_t offsetY) override;
};

// A critter: composes a random body, neck, glasses and hair ("loadcritter") at every TurnOn.
class CritterObject : public ConcreteGameObject {
  public:
    void TurnOn() override;
};

// The characters ("doctor", "patient"). Exactly "enqueue_on" / "enqueue_off" set and clear
// EnqueueFlag and go no further.
class PatientObject : public ConcreteGameObject {
  public:
    bool EnqueueFlag() const { return m_bEnqueueFlag; }
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;

  private:
    bool m_bEnqueueFlag = false;
};

// A sub-game: "scorevalue" anywhere goes to its children of type "menu"; "done", "won" or
// "lost" anywhere climbs to the parent.
class SubgameObject : public ConcreteGameObject {
  public:
    void HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                       bool& isValid) override;
    // Enters the state; the answer is always empty.
    std::string ProcessState(const std::string& state) override;
};

// A tool of the tool bar.
class ToolObject : public ConcreteGameObject {
  public:
    // Enters the state; the answer is always empty.
    std::string ProcessState(const std::string& state) override;
};

// The body view of the tool bar, and the question objects: the common behaviour.
class BodyViewObject : public ConcreteGameObject {};
class QuestionObject : public ConcreteGameObject {};

}  // namespace zg
