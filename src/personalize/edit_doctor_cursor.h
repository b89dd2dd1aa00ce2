// Stages 3 and 4 of the photo wizard. `frmEditDoctorCursor` puts the 32 x 32 face on the
// doctor's suit, its arrows moving the head a pixel at a time, and saves the figure as
// "doctor.bmp"; `frmDone` confirms, and either of its ways out switches the figure on.
#pragma once
#include <functional>

#include "dialogs/dialog_form.h"

namespace zg {

class frmEditDoctorCursor final : public DialogForm {
  public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 470;
    // The figure is shown twice its size, so that a parent can see the face well.
    static constexpr int kZoom = 2;

    frmEditDoctorCursor();

    // Entry from stage 2: the head back at (0, 0), the dialog shown and enabled, "face.bmp" and
    // "doctorsuit.bmp" read afresh (a missing one leaves its part grey), the figure drawn.
    void CompositePicture();
    // Moves the head by (dx, dy) pixels and draws the figure again.
    void MoveHead(int dx, int dy);
    // Next Stage: the figure as shown saved as "doctor.bmp", replacing any earlier one.
    bool SaveFigure() const;

    int HeadX() const { return m_dx; }
    int HeadY() const { return m_dy; }
    const Picture& Figure() const { return m_canvas; }

    std::function<void()> onPrevious, onNext, onClose;

  private:
    void Redraw();

    int m_dx = 0;
    int m_dy = 0;
    Picture m_face;
    Picture m_suit;
    Picture m_canvas;
    PictureBox* m_view = nullptr;
};

class frmDone final : public DialogForm {
  public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 320;
    frmDone();

    // Done and close both (the figure is switched on either way).
    std::function<void()> onDone, onClose;
};

}  // namespace zg
