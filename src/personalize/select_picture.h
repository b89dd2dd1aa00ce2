// Stage 1 of the photo wizard, `frmSelectPicture`: the file chooser and a 160 x 120 preview
// that stretches the chosen picture. The chosen path is kept while the dialog is hidden.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dialogs/dialog_form.h"
#include "personalize/file_chooser.h"

namespace zg {

class frmSelectPicture final : public DialogForm {
  public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 400;
    static constexpr int kPreviewWidth = 160;
    static constexpr int kPreviewHeight = 120;
    static constexpr const char* kUnreadable = "This picture could not be read. Please select another one.";

    frmSelectPicture();

    // Select a Picture: asks `chooser` (unset: nothing happens); a chosen file is taken.
    void SelectPicture();
    // The path chosen: kept, and the preview shows the picture, or stays empty with a note when
    // the file cannot be read.
    void TakePicture(const std::string& path);

    const std::string& ChosenPath() const { return m_path; }
    bool PreviewShown() const { return preview->picture != nullptr; }

    FileChooser* chooser = nullptr;
    std::function<void()> onPrevious, onNext, onClose;
    PictureBox* preview = nullptr;
    Label* note = nullptr;

  private:
    std::string m_path;
};

}  // namespace zg
