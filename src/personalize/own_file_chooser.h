// The game's own file chooser in the dialog look, for desktops without one: the folder shown,
// its folders and the files the selected filter lets through, a press to select, a double press
// to open a folder or take a file; Open takes the selected file, Cancel and close take nothing.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_form.h"
#include "dialogs/list_box.h"
#include "personalize/file_chooser.h"

namespace zg {

class frmChoosePicture final : public DialogForm, public FileChooser {
  public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 520;
    static constexpr const char* kUp = "[..]";

    frmChoosePicture();

    // Shows the dialog at the folder last shown (the user's home folder at first) and calls
    // `chosen` when a file is taken. The dialog that asked is disabled meanwhile by its owner.
    void Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) override;

    // Lists `folder`: "[..]" first (but at the root), then its folders as "[NAME]", then the
    // files the selected filter lets through, each group in name order. Hidden entries are left
    // out.
    void ShowFolder(const std::filesystem::path& folder);
    // The list line `index` pressed twice: a folder opens, a file is taken.
    void Activate(int index);
    void Open();
    void Cancel();

    const std::filesystem::path& Folder() const { return m_folder; }
    ListBox* list = nullptr;
    Label* folderLabel = nullptr;
    std::vector<OptionButton*> filterButtons;
    // Called when the dialog goes, whether a file was taken or not.
    std::function<void()> onFinished;

  private:
    void Finish(const std::string& path);
    int SelectedFilter() const;

    ChooserRequest m_request;
    std::function<void(const std::string&)> m_chosen;
    std::filesystem::path m_folder;
    Frame* m_filterFrame = nullptr;
    ScrollBar* m_scroll = nullptr;
};

}  // namespace zg
