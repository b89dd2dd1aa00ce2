/*
 * Links the wizard's dialogs through their callbacks: a handler hides its stage, prepares the next
 * one and shows it. Leaving the wizard goes through BackToPrompt, and from the last stage through
 * Finish, which calls turnOn first. The forms are members that the constructor adds to the Desktop
 * and the destructor removes, so the Desktop must outlive the wizard.
 */
#include "personalize/personalize_wizard.h"

#include <initializer_list>

namespace zg {

namespace {

// The game's own chooser stands in front of stage 1, which waits disabled meanwhile.
class InFrontOf final : public FileChooser {
  public:
    InFrontOf(DialogForm& behind, frmChoosePicture& chooser) : m_behind(behind), m_chooser(chooser) {
        // The handler captures this object, so it must exist for as long as the chooser can still
        // finish.
        m_chooser.onFinished = [this] { m_behind.Enable(true); };
    }
    void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) override {
        m_behind.Enable(false);
        m_chooser.Choose(request, std::move(chosen));
    }

  private:
    DialogForm& m_behind;
    frmChoosePicture& m_chooser;
};

// Asks the desktop for its chooser only when a picture is first chosen: a start that never
// opens the wizard runs no outside program.
class FirstUse final : public FileChooser {
  public:
    FirstUse(DialogForm& behind, frmChoosePicture& own) : m_behind(behind), m_own(own) {}
    void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) override {
        // Whichever chooser is found is kept, so the desktop is asked again only if nothing was
        // stored.
        if (!m_chooser) m_chooser = DesktopFileChooser();
        if (!m_chooser) m_chooser = std::make_unique<InFrontOf>(m_behind, m_own);
        m_chooser->Choose(request, std::move(chosen));
    }

  private:
    DialogForm& m_behind;
    frmChoosePicture& m_own;
    std::unique_ptr<FileChooser> m_chooser;
};

}  // namespace

PersonalizeWizard::PersonalizeWizard(Desktop& desktop, std::unique_ptr<FileChooser> chooser)
    : m_desktop(desktop), m_chooser(std::move(chooser)) {
    if (!m_chooser) m_chooser = std::make_unique<FirstUse>(m_select, m_ownChooser);
    // A plain pointer: m_chooser owns the object and, declared before the forms, is destroyed
    // after them.
    m_select.chooser = m_chooser.get();

    m_select.onPrevious = [this] { BackToPrompt(m_select, false); };
    m_select.onNext = [this] {
        m_select.Hide();
        // LoadImage leaves the outline alone, so points from an earlier picture are cleared here.
        m_partition.ResetLines();
        m_partition.Show();
        m_partition.Enable(true);
        m_partition.LoadImage(m_select.ChosenPath());
    };
    m_select.onClose = [this] { BackToPrompt(m_select, true); };

    m_partition.onPrevious = [this] {
        m_partition.Hide();
        m_select.Show();
        m_select.Enable(true);
    };
    // CutFace has already hidden stage 2 by the time this runs.
    m_partition.onCut = [this] { m_edit.CompositePicture(); };
    m_partition.onClose = [this] { BackToPrompt(m_partition, true); };

    m_edit.onPrevious = [this] {
        m_edit.Hide();
        m_partition.Show();
        m_partition.Enable(true);
        m_partition.ResetLines();
    };
    m_edit.onNext = [this] {
        // The figure is saved before stage 4 appears, because both ways out of that stage switch
        // it on.
        m_edit.SaveFigure();
        m_edit.Hide();
        m_done.Show();
        m_done.Enable(true);
    };
    m_edit.onClose = [this] { BackToPrompt(m_edit, true); };

    m_done.onDone = [this] { Finish(false); };
    m_done.onClose = [this] { Finish(true); };

    for (DialogForm* form :
         std::initializer_list<DialogForm*>{&m_select, &m_partition, &m_edit, &m_done, &m_ownChooser}) {
        // This replaces the unload handler a form set for itself. The own chooser is only
        // cancelled, which returns to stage 1 and not to the prompt.
        form->onUnload = [this, form] {
            if (form == &m_ownChooser) {
                m_ownChooser.Cancel();
            } else if (form == &m_done) {
                Finish(true);
            } else {
                BackToPrompt(*form, true);
            }
        };
        m_desktop.Add(*form);
    }
}

PersonalizeWizard::~PersonalizeWizard() {
    for (DialogForm* form :
         std::initializer_list<DialogForm*>{&m_select, &m_partition, &m_edit, &m_done, &m_ownChooser}) {
        // The Desktop must let go of the forms before they are destroyed as members.
        m_desktop.Remove(*form);
    }
}

void PersonalizeWizard::Start() {
    m_select.Show();
    m_select.Enable(true);
}

bool PersonalizeWizard::Active() const {
    for (const DialogForm* form :
         std::initializer_list<const DialogForm*>{&m_select, &m_partition, &m_edit, &m_done, &m_ownChooser}) {
        if (form->Visible()) return true;
    }
    return false;
}

void PersonalizeWizard::BackToPrompt(DialogForm& from, bool disable) {
    from.Hide();
    if (disable) from.Enable(false);
    if (showPrompt) showPrompt();
}

void PersonalizeWizard::Finish(bool disable) {
    // Switched on before the prompt returns, for Done and close alike; `disable` is the only
    // difference between them.
    if (turnOn) turnOn();
    BackToPrompt(m_done, disable);
}

}  // namespace zg
