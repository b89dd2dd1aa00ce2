// `RoleModel`, the mascot window ("Role Model"): the game object of
// "\Info\rolemodel\patientobj.txt" drawn through the CPU path into a window of its size, on a
// grey (200, 200, 200) background that the window's shape cuts away, redrawn every 100 ms.
#pragma once
#include <cstdint>
#include <memory>

#include "dialogs/dialog_form.h"

namespace zg {

class GameObject;

class RoleModel final : public DialogForm {
  public:
    static constexpr uint32_t kRedrawMs = 100;
    RoleModel();
    ~RoleModel() override;

    // Loads the object (no parent), takes its width and height, turns it on, sets GameIsActive
    // so that its animation runs, and starts the redraw timer. False when there is no object.
    bool Load();
    // Stops the timer, turns the object off and releases it.
    void TurnOff();
    bool Loaded() const { return m_object != nullptr; }

  protected:
    void PaintContent(Picture& target, DialogFonts& fonts) override;

  private:
    std::shared_ptr<GameObject> m_object;
    uint32_t m_timer = 0;
};

}  // namespace zg
