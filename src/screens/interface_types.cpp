// The interface types without a particle decoration of their own: menus, backgrounds, shooting
// stars, critters, characters, sub-games and tools.
#include "screens/interface_types.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/strings.h"

namespace zg {

namespace {

// x moved right by `step`, held at the largest 16-bit value instead of wrapping round.
int16_t MovedRight(int16_t x, int step) {
    // The sum is taken as int, so 32760 + 20 gives 32780 and is held at 32767 before the narrowing
    // cast. Only the upper end is held, so a step must not be negative enough to pass the lowest
    // 16-bit value.
    const int moved = x + step;
    return static_cast<int16_t>(std::min(moved, static_cast<int>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

// ---- MenuObject ----

void MenuObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                               bool& isValid) {
    if (IContains(message, "scorevalue")) {
        // In verify mode the message still ends here, with isValid left as the caller set it.
        if (!verifyMode) NotifyChild(message, "scoring");
        return;
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

std::string MenuObject::ProcessState(const std::string& state) {
    // The copy keeps the state's text unchanged during the call, even if the caller passed a
    // reference to a string that the call itself alters.
    GameObject::ProcessState(std::string(state));
    return std::string();
}

// ---- BackgroundObject ----

void BackgroundObject::TurnOn() {
    GameObject::TurnOn();
    // Turning on again without a TurnOff destroys the earlier fields and starts new ones. The glow
    // field starts with the glow texture each time, so an earlier "CowsOn" does not survive.
    m_stars = std::make_unique<colBackgroundStars>();
    m_stars->ParticleCounts = 10;
    m_stars->Begin();
    m_glows = std::make_unique<colBackgroundGlows>();
    m_glows->texVal = kGlowTexture;
    m_glows->ParticleCounts = 75;
    m_glows->Begin();
}

void BackgroundObject::TurnOff() {
    GameObject::TurnOff();
    m_stars.reset();
    m_glows.reset();
}

void BackgroundObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                     bool& isValid) {
    // "CowsOn" is tested first and decides the texture when a message contains both words.
    const bool cowsOn = IContains(message, "CowsOn");
    if (cowsOn || IContains(message, "CowsOff")) {
        // While the background is off there is no glow field: the message is still consumed, but
        // the choice is not remembered for the next TurnOn.
        if (!verifyMode && m_glows) m_glows->texVal = cowsOn ? kCowTexture : kGlowTexture;
        return;
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

void BackgroundObject::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t) {
    GameObject::RefreshDirectX(surface, offsetX, offsetY, 1);
}

// ---- shootingStar ----

void shootingStar::RefreshDirectX(Texture* surface, int16_t offsetX, int16_t offsetY, int16_t drawDirective) {
    // Drawing comes before the move here: a star at x 100 is drawn with 100 and left at 101.
    // Refresh moves first, so there the same star is drawn with 120.
    GameObject::RefreshDirectX(surface, offsetX, offsetY, drawDirective);
    SetXpos(MovedRight(xpos(), 1));
}

void shootingStar::Refresh(Picture& surface, int16_t offsetX, int16_t offsetY) {
    SetXpos(MovedRight(xpos(), 20));
    GameObject::Refresh(surface, offsetX, offsetY);
}

// ---- CritterObject ----

void CritterObject::TurnOn() {
    GameObject::TurnOn();
    // Needed only as an argument: the handler's verdict is dropped. The qualified call goes
    // straight to the common handling, with verify mode off so that the message is carried out.
    bool isValid = true;
    GameObject::HandleMessage("loadcritter", nullptr, false, isValid);
}

// ---- PatientObject ----

void PatientObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                  bool& isValid) {
    // A whole-message match, unlike the substring tests of the other types here: "enqueue_on_x"
    // would go to the common handling.
    const bool on = IEquals(message, "enqueue_on");
    if (on || IEquals(message, "enqueue_off")) {
        if (!verifyMode) m_bEnqueueFlag = on;
        return;
    }
    GameObject::HandleMessage(message, child, verifyMode, isValid);
}

// ---- SubgameObject ----

void SubgameObject::HandleMessage(const std::string& message, GameObject* child, bool verifyMode,
                                  bool& isValid) {
    // The score test comes first, so a message with both "scorevalue" and "won" goes down to the
    // menus and does not climb. A MenuObject that receives it hands it on to its "scoring"
    // children.
    if (IContains(message, "scorevalue")) {
        if (!verifyMode) NotifyChild(message, "menu");
    } else if (IContains(message, "done") || IContains(message, "won") || IContains(message, "lost")) {
        // These are substring tests, so "wonder" also climbs, through its "won". The parent gets
        // the verify mode and isValid along with the message.
        NotifyParent(message, verifyMode, isValid);
    } else {
        GameObject::HandleMessage(message, child, verifyMode, isValid);
    }
}

std::string SubgameObject::ProcessState(const std::string& state) {
    GameObject::ProcessState(std::string(state));
    return std::string();
}

// ---- ToolObject ----

std::string ToolObject::ProcessState(const std::string& state) {
    GameObject::ProcessState(std::string(state));
    return std::string();
}

}  // namespace zg
