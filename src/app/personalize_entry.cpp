#include "app/personalize_entry.h"

#include "app/dialog_screenshot.h"
#include "personalize/bmp_file.h"
#include "personalize/stage_look.h"
#include "platform/platform.h"

namespace zg {

namespace {

constexpr int kOptionsGrowth = kOptionsGrowthForPhoto;

// A chooser that never answers: --dialog draws without asking the desktop for anything.
class NoChooser final : public FileChooser {
  public:
    void Choose(const ChooserRequest&, std::function<void(const std::string&)>) override {}
};

// The options dialog with the wizard's button beside the photo frame, OK below them; the frame
// itself shown once a face has been cut.
void ArrangeOptions(frmOptionsMenu& options, std::function<void()> openWizard) {
    options.Resize(options.Width(), options.Height() + kOptionsGrowth);
    for (Label* label : {options.webLabel, options.supportLabel}) label->rect.y += kOptionsGrowth;
    if (ImageButtonPair* ok = options.ImageButton(1)) ok->y += kOptionsGrowth + 4;
    const Rect frame = options.photoFrame->rect;
    AddStageButton(options, 9, "childphoto", options.Width() - 24 - 190, frame.y + 9, 190, 44,
                   std::move(openWizard));
    options.photoFrame->visible = PhotoFigureMade();
}

}  // namespace

bool PhotoFigureMade() {
    PathResolver* files = Services().files;
    return files != nullptr && files->Exists(kFacePath);
}

std::unique_ptr<PersonalizeWizard> AttachPersonalizeWizard(StartPrompt& start, Desktop& desktop,
                                                           PreferenceState& state,
                                                           std::unique_ptr<FileChooser> chooser) {
    auto wizard = std::make_unique<PersonalizeWizard>(desktop, std::move(chooser));
    PersonalizeWizard* w = wizard.get();
    w->showPrompt = [&start] {
        start.options().photoFrame->visible = PhotoFigureMade();
        start.prompt().Enable(true);
        start.prompt().Show();
    };
    w->turnOn = [&state] { state.PersonalizeOn = true; };
    start.showPictureSelection = [w] { w->Start(); };
    ArrangeOptions(start.options(), [&start, w] {
        // Leaving the options applies them, as OK does; the wizard then stands where the prompt
        // would come back.
        if (start.options().onDone) start.options().onDone();
        start.prompt().Hide();
        w->Start();
    });
    return wizard;
}

void OpenPersonalization(StartPrompt& start) {
    if (start.prompt().onPersonalize) start.prompt().onPersonalize();
}

void RegisterPersonalizeDrawings() {
    DialogDrawingNames();  // the prompt's dialogs first
    auto draw = [](const char* name, std::function<DialogForm&(PersonalizeWizard&)> which) {
        RegisterDialogDrawing(name, [which](HeadlessDesktop& desktop, DialogFonts& fonts) {
            PersonalizeWizard wizard(desktop, std::make_unique<NoChooser>());
            DialogForm& form = which(wizard);
            form.ShowNormalImages();
            return form.Render(fonts);
        });
    };
    draw("stage1", [](PersonalizeWizard& w) -> DialogForm& { return w.stage1(); });
    draw("stage2", [](PersonalizeWizard& w) -> DialogForm& { return w.stage2(); });
    draw("stage3", [](PersonalizeWizard& w) -> DialogForm& {
        w.stage3().CompositePicture();
        return w.stage3();
    });
    draw("stage4", [](PersonalizeWizard& w) -> DialogForm& { return w.stage4(); });
    // The options dialog as the start shows it: with the wizard's button.
    RegisterDialogDrawing("options", [](HeadlessDesktop& desktop, DialogFonts& fonts) {
        PreferenceState state;
        LoadPreferenceFiles(state);
        StartPrompt start(desktop, state, LoadMakerLinks());
        const auto wizard = AttachPersonalizeWizard(start, desktop, state, std::make_unique<NoChooser>());
        start.options().Fill(state);
        start.options().ShowNormalImages();
        return start.options().Render(fonts);
    });
}

}  // namespace zg
