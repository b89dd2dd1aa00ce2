/*
 * Lets the user pick a picture file and shows it in a preview. SelectPicture hands the chooser a
 * callback that leads to TakePicture, which stores the path and fills the preview or the note; the
 * stage's other buttons only pass on to callbacks set from outside.
 */
#include "personalize/select_picture.h"

#include "personalize/bmp_file.h"
#include "personalize/stage_look.h"
#include "platform/catalog.h"

namespace zg {

frmSelectPicture::frmSelectPicture()
    : DialogForm("frmSelectPicture", Tr("Personalize Zindle's Genius"), kWidth, kHeight, kDialogBlack) {
    AddStageTitle(*this, Tr("Stage 1 of 4"));
    Add<Label>(Rect{24, 84, kWidth - 48, 24}, Tr("Select a Picture"), kStageTextStyle, TextAlign::Centre);
    const int previewLeft = (kWidth - kPreviewWidth) / 2;
    preview = &Add<PictureBox>(Rect{previewLeft, 116, kPreviewWidth, kPreviewHeight});
    preview->stretch = true;
    // An empty preview still shows where the picture goes.
    preview->background = 0xFF303050;
    note = &Add<Label>(Rect{24, 300, kWidth - 48, 24}, "", kStageNoteStyle, TextAlign::Centre);
    // Forward keeps a reference to the member, so the callback can be set after construction.
    AddStageButton(*this, 1, "previousstage", 40, 334, 150, 44, Forward(onPrevious));
    AddStageButton(*this, 3, "nextstage", kWidth - 190, 334, 150, 44, Forward(onNext));
    AddStageButton(*this, 5, "selectpicture", (kWidth - 160) / 2, 250, 160, 44, [this] { SelectPicture(); });
    AddCaptionButtons(7, Forward(onClose));
}

void frmSelectPicture::SelectPicture() {
    if (chooser == nullptr) return;
    // On cancel the chooser calls nothing and everything stays as it was.
    chooser->Choose(PictureChooserRequest(), [this](const std::string& path) { TakePicture(path); });
}

void frmSelectPicture::TakePicture(const std::string& path) {
    // Stored before loading, so ChosenPath also names a file that could not be read.
    m_path = path;
    preview->picture = LoadPictureFile(path);
    note->text = preview->picture ? "" : kUnreadable;
    Invalidate();
}

}  // namespace zg
