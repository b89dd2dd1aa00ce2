/*
 * Shows one game object as a shaped topmost window. Load makes the object, fits the window to it
 * and starts a timer that keeps invalidating the window, and PaintContent then draws the object.
 * The timer's callback holds `this`, so the destructor calls TurnOff to stop it.
 */
#include "app/role_model.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/globals.h"
#include "engine/object_types.h"
#include "platform/platform.h"

namespace zg {

namespace {

constexpr const char* kMascotHeader = "\\Info\\rolemodel\\patientobj.txt";
constexpr uint32_t kGrey = 0xFF000000u | kTransparentColour;

}  // namespace

RoleModel::RoleModel() : DialogForm("RoleModel", "Role Model", 1, 1, kGrey) {
    shaped = true;
    topMost = true;
}

RoleModel::~RoleModel() {
    TurnOff();
}

bool RoleModel::Load() {
    GameGlobals& g = Globals();
    g.AnimatedObjects.Clear();
    m_object = LoadGameObjectFromFile(g.AppPath + kMascotHeader, 0, nullptr);
    if (!m_object) return false;
    // An object without a size still gets a window of at least 1 by 1.
    Resize(std::max<int>(m_object->width(), 1), std::max<int>(m_object->height(), 1));
    m_object->TurnOn();
    g.GameIsActive = true;
    if (TimerQueue* timers = Services().timers) {
        m_timer = timers->SetTimer(kRedrawMs, [this](uint32_t) { Invalidate(); });
    }
    return true;
}

// May be called repeatedly: the timer id is zeroed and the object pointer emptied, so a second
// call does nothing.
void RoleModel::TurnOff() {
    if (m_timer != 0 && Services().timers != nullptr) Services().timers->KillTimer(m_timer);
    m_timer = 0;
    if (!m_object) return;
    m_object->TurnOff();
    m_object->Release(true);
    m_object.reset();
}

void RoleModel::PaintContent(Picture& target, DialogFonts&) {
    // No border: the grey around the figure is cut away.
    if (m_object) m_object->Refresh(target, 0, 0);
}

}  // namespace zg
