/*
 * Lets the user walk through folders in a list box and take one file. Choose keeps the request and
 * callback and lists the current folder, ShowFolder rebuilds the list as plain text lines, and
 * Activate reads a line's text back to go up, go down or accept the file. Open, Cancel and the
 * unload handler lead into those same paths, and Finish closes the dialog and passes the result
 * on. The folder and the option buttons stay in the form between calls.
 */
#include "personalize/own_file_chooser.h"

#include <algorithm>
#include <cstdlib>

#include "personalize/stage_look.h"
#include "platform/catalog.h"

namespace zg {

namespace {

namespace fs = std::filesystem;

constexpr int kListTop = 84;
constexpr int kListHeight = 212;
constexpr int kFiltersTop = 304;

// The list holds plain text, so brackets alone mark a folder. "[..]" passes as well, which is why
// Activate compares with kUp first.
bool IsFolderLine(const std::string& line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

frmChoosePicture::frmChoosePicture()
    : DialogForm("frmChoosePicture", Tr("Personalize Zindle's Genius"), kWidth, kHeight, kDialogBlack) {
    Add<Label>(Rect{16, 16, kWidth - 140, 22}, Caption(), kStageTitleStyle);
    folderLabel = &Add<Label>(Rect{24, 54, kWidth - 48, 24}, "", kStageNoteStyle);
    list = &Add<ListBox>(Rect{24, kListTop, kWidth - 48 - 17, kListHeight}, kStageListStyle);
    m_scroll = &Add<ScrollBar>(Rect{kWidth - 24 - 17, kListTop, 17, kListHeight}, true);
    m_scroll->onChange = [this](int v) {
        list->top = v;
        Invalidate();
    };
    list->onActivate = [this](int index) { Activate(index); };
    m_filterFrame =
        &Add<Frame>(Rect{24, kFiltersTop, kWidth - 48, 150}, Tr("Files of Type"), kStageTextStyle);
    AddStageButton(*this, 1, "chooseok", kWidth - 288, 464, 120, 44, [this] { Open(); });
    AddStageButton(*this, 3, "choosecancel", kWidth - 148, 464, 120, 44, [this] { Cancel(); });
    AddCaptionButtons(5, [this] { Cancel(); });
    onUnload = [this] { Cancel(); };
}

void frmChoosePicture::Choose(const ChooserRequest& request, std::function<void(const std::string&)> chosen) {
    // Read before m_request is overwritten: no stored filters means the option buttons were not
    // made yet, and a later call must not add them twice.
    const bool firstTime = m_request.filters.empty();
    m_request = request;
    m_chosen = std::move(chosen);
    if (firstTime) {
        const TextStyle style{10, true, false, false, kDialogWhite};
        // Five rows fill the frame: the fifth starts at 304 + 24 + 4 * 24 = 424 and ends at 446,
        // above the frame's bottom edge at 454.
        for (size_t i = 0; i < m_request.filters.size() && i < 5; ++i) {
            const int row = static_cast<int>(i);
            auto& option = Add<OptionButton>(Rect{40, kFiltersTop + 24 + row * 24, kWidth - 96, 22},
                                             m_request.filters[i].name, style, m_filterFrame);
            option.selected = i == 0;
            filterButtons.push_back(&option);
        }
        // A new filter lists the folder again.
        for (OptionButton* b : filterButtons) b->onChoose = [this] { ShowFolder(m_folder); };
        const char* home = std::getenv("HOME");
        std::error_code ec;
        m_folder = home != nullptr && fs::is_directory(home, ec) ? fs::path(home) : fs::current_path(ec);
    }
    ShowFolder(m_folder);
    Enable(true);
    Show();
}

int frmChoosePicture::SelectedFilter() const {
    for (size_t i = 0; i < filterButtons.size(); ++i) {
        if (filterButtons[i]->selected) return static_cast<int>(i);
    }
    return 0;
}

void frmChoosePicture::ShowFolder(const fs::path& folder) {
    std::error_code ec;
    // Links and ".." are resolved first; a path that fails to resolve or is no folder falls back
    // to the root.
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec || !fs::is_directory(canonical, ec)) canonical = "/";
    m_folder = canonical;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    const FileFilter* filter =
        m_request.filters.empty() ? nullptr : &m_request.filters[static_cast<size_t>(SelectedFilter())];
    for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // A separate error code, because the loop stops on ec: an entry whose type cannot be read
        // is left out and the listing goes on.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            folders.push_back("[" + name + "]");
        } else if (it->is_regular_file(typeError) && (filter == nullptr || MatchesFilter(*filter, name))) {
            files.push_back(name);
        }
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    if (m_folder.has_relative_path()) lines.push_back(kUp);
    lines.insert(lines.end(), folders.begin(), folders.end());
    lines.insert(lines.end(), files.begin(), files.end());
    list->SetItems(std::move(lines));
    m_scroll->value = 0;
    // The bar's value is the index of the top line, so 30 lines with 10 visible rows give a
    // maximum of 20; a list that fits gives 0 and disables the bar.
    m_scroll->maximum = std::max(0, static_cast<int>(list->items.size()) - list->VisibleRows());
    m_scroll->enabled = m_scroll->maximum > 0;
    folderLabel->text = m_folder.string();
    Invalidate();
}

void frmChoosePicture::Activate(int index) {
    if (index < 0 || index >= static_cast<int>(list->items.size())) return;
    const std::string line = list->items[static_cast<size_t>(index)];
    if (line == kUp) {
        ShowFolder(m_folder.parent_path());
    } else if (IsFolderLine(line)) {
        ShowFolder(m_folder / line.substr(1, line.size() - 2));
    } else {
        // A refused path leaves the dialog open for another try.
        const auto path = AcceptChosenPath((m_folder / line).string(), m_request);
        if (path) Finish(*path);
    }
}

void frmChoosePicture::Open() {
    if (list->selected >= 0) Activate(list->selected);
}

void frmChoosePicture::Cancel() {
    Finish({});
}

void frmChoosePicture::Finish(const std::string& path) {
    Hide();
    Enable(false);
    // Moved out before anything is called, so a callback that opens the chooser again keeps its
    // new one. onFinished runs first, so the owner is told the dialog is gone before the path
    // arrives.
    auto chosen = std::move(m_chosen);
    m_chosen = nullptr;
    if (onFinished) onFinished();
    if (!path.empty() && chosen) chosen(path);
}

}  // namespace zg
