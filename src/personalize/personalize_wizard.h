// The four stages of the photo wizard wired together on a Desktop: every stage can go back one
// stage, closing any of them returns to the start prompt, and stage 4 switches the figure on.
// What "return to the prompt" and "switch on" mean is the owner's (the start prompt's flow).
#pragma once
#include <functional>
#include <memory>

#include "personalize/edit_doctor_cursor.h"
#include "personalize/file_chooser.h"
#include "personalize/own_file_chooser.h"
#include "personalize/partition_picture.h"
#include "personalize/select_picture.h"

namespace zg {

class PersonalizeWizard {
  public:
    // `chooser` null: the desktop's file chooser where there is one, else the game's own.
    PersonalizeWizard(Desktop& desktop, std::unique_ptr<FileChooser> chooser = nullptr);
    ~PersonalizeWizard();
    PersonalizeWizard(const PersonalizeWizard&) = delete;
    PersonalizeWizard& operator=(const PersonalizeWizard&) = delete;

    // Shows and enables stage 1.
    void Start();
    // True while one of the stages (or the own file chooser) is shown.
    bool Active() const;

    // The prompt shown again; the figure switched on (`PersonalizeOn`).
    std::function<void()> showPrompt;
    std::function<void()> turnOn;

    frmSelectPicture& stage1() { return m_select; }
    frmPartitionPicture& stage2() { return m_partition; }
    frmEditDoctorCursor& stage3() { return m_edit; }
    frmDone& stage4() { return m_done; }
    frmChoosePicture& ownChooser() { return m_ownChooser; }

  private:
    void BackToPrompt(DialogForm& from, bool disable);
    void Finish(bool disable);

    Desktop& m_desktop;
    std::unique_ptr<FileChooser> m_chooser;
    frmSelectPicture m_select;
    frmPartitionPicture m_partition;
    frmEditDoctorCursor m_edit;
    frmDone m_done;
    frmChoosePicture m_ownChooser;
};

}  // namespace zg
