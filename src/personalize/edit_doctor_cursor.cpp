/*
 * Lays out the last two wizard stages and keeps the doctor figure that the first of them edits.
 * Entering the stage loads the face and suit, and the arrows change only the head offset. Both
 * paths end in Redraw, which composes the figure anew from the unchanged source pictures, so
 * repeated moves leave no traces of earlier positions. Saving writes that last composed figure,
 * and the buttons that leave a stage go through the form's callbacks.
 */
#include "personalize/edit_doctor_cursor.h"

#include <memory>

#include "personalize/bmp_file.h"
#include "personalize/picture_ops.h"
#include "personalize/stage_look.h"
#include "platform/catalog.h"

namespace zg {

namespace {

constexpr int kFigureLeft = 56;
constexpr int kFigureTop = 112;
constexpr int kArrowSize = 44;
constexpr int kCrossX = 300;  // the middle of the arrow cross
constexpr int kCrossY = 240;

// A picture that cannot be read becomes an empty one, so ComposeFigure gets a valid object in
// either case.
Picture ReadOrEmpty(const char* gamePath) {
    auto picture = LoadGamePicture(gamePath);
    return picture ? *picture : Picture{};
}

}  // namespace

frmEditDoctorCursor::frmEditDoctorCursor()
    : DialogForm("frmEditDoctorCursor", Tr("Move the Head Onto the Doctor's Suit"), kWidth, kHeight,
                 kDialogBlack) {
    AddStageTitle(*this, Tr("Stage 3 of 4"), 44);
    Add<Label>(Rect{24, 78, kWidth - 48, 24}, Tr("Move the face so that it aligns with the doctor's coat. "),
               kStageTextStyle, TextAlign::Centre);
    m_view = &Add<PictureBox>(Rect{kFigureLeft, kFigureTop, kFigureWidth * kZoom, kFigureHeight * kZoom});
    // The box is kZoom times the figure in each direction, so the picture has to be scaled to fill
    // it.
    m_view->stretch = true;
    AddStageButton(*this, 1, "previousstage", 40, 400, 150, 44, Forward(onPrevious));
    AddStageButton(*this, 3, "nextstage", kWidth - 190, 400, 150, 44, Forward(onNext));
    // The arrows surround an empty middle square with gaps of 4 pixels. For "up", half is 22 and
    // the top is 240 - 22 - 44 - 4 = 170; the button ends at 214 and the square starts at 218.
    const int half = kArrowSize / 2;
    AddStageButton(*this, 5, "up", kCrossX - half, kCrossY - half - kArrowSize - 4, kArrowSize, kArrowSize,
                   [this] { MoveHead(0, -1); });
    AddCaptionButtons(7, Forward(onClose));
    AddStageButton(*this, 13, "left", kCrossX - half - kArrowSize - 4, kCrossY - half, kArrowSize, kArrowSize,
                   [this] { MoveHead(-1, 0); });
    AddStageButton(*this, 15, "right", kCrossX + half + 4, kCrossY - half, kArrowSize, kArrowSize,
                   [this] { MoveHead(1, 0); });
    AddStageButton(*this, 17, "down", kCrossX - half, kCrossY + half + 4, kArrowSize, kArrowSize,
                   [this] { MoveHead(0, 1); });
    m_canvas = ComposeFigure(m_face, m_suit, 0, 0);
    Redraw();
}

void frmEditDoctorCursor::CompositePicture() {
    // The offsets are cleared before Redraw, or the new face would appear where the previous one
    // was left.
    m_dx = 0;
    m_dy = 0;
    Show();
    Enable(true);
    m_face = ReadOrEmpty(kFacePath);
    m_suit = ReadOrEmpty(kDoctorSuitPath);
    Redraw();
}

void frmEditDoctorCursor::MoveHead(int dx, int dy) {
    // 16-bit offsets, as the figure's head offset is stored.
    m_dx = static_cast<int16_t>(m_dx + dx);
    m_dy = static_cast<int16_t>(m_dy + dy);
    Redraw();
}

void frmEditDoctorCursor::Redraw() {
    m_canvas = ComposeFigure(m_face, m_suit, m_dx, m_dy);
    // The view gets its own copy of the canvas, so a change to m_canvas shows only after another
    // Redraw.
    m_view->picture = std::make_shared<const Picture>(m_canvas);
    Invalidate();
}

bool frmEditDoctorCursor::SaveFigure() const {
    return SaveGameBmp(kDoctorPath, m_canvas);
}

frmDone::frmDone() : DialogForm("frmDone", Tr("Thank You!"), kWidth, kHeight, kDialogBlack) {
    AddStageTitle(*this, Tr("Stage 4 of 4"), 48);
    Add<Label>(Rect{24, 96, kWidth - 48, 30}, Tr("You are done!"), kStageHeadingStyle, TextAlign::Centre);
    Add<Label>(Rect{40, 136, kWidth - 80, 66},
               Tr("Remember, you can always turn off the photo-personalization feature in the \"Game "
                  "Options\" menu. "),
               kStageTextStyle, TextAlign::Centre);
    // Centred by halving the space left over: (460 - 120) / 2 puts the left edge at 170.
    AddStageButton(*this, 1, "done", (kWidth - 120) / 2, 228, 120, 44, Forward(onDone));
    AddCaptionButtons(3, Forward(onClose));
}

}  // namespace zg
