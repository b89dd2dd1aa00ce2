/*
 * Builds the dialogs shown before the game and reads the maker's link settings from a text file.
 * Each constructor places its controls at fixed pixel positions and keeps pointers to those that
 * are read or changed later. Buttons and links run the form's `on...` callbacks through Forward,
 * so the owner can assign these after construction. The options dialog needs Fill before it is
 * shown and Apply once it is done; the age dialog is read through ChosenLevel.
 */
#include "app/prompt_dialogs.h"

#include "engine/strings.h"
#include "platform/catalog.h"
#include "platform/platform.h"

namespace zg {

namespace {

// The styles used by all the dialogs here: the first value is the size in points, the second bold,
// the last the text colour.
constexpr TextStyle kTitleStyle{13, true, false, false, kDialogLightYellow};
constexpr TextStyle kHeadingStyle{18, true, false, false, kDialogYellow};
constexpr TextStyle kFrameStyle{11, true, false, false, kDialogLightYellow};
constexpr TextStyle kOptionStyle{11, true, false, false, kDialogWhite};
constexpr TextStyle kLinkStyle{10, false, false, false, kDialogYellow};
constexpr TextStyle kVisitStyle{11, true, false, false, kDialogLightYellow};
constexpr int kOptionHeight = 22;
// The OK button's size when its picture is missing. The constructors also use the width to centre
// the button, so in the 480 wide options dialog it starts at (480 - 120) / 2 = 180.
constexpr int kOkWidth = 120;
constexpr int kOkHeight = 48;

// The caption drawn in the dialog's own title strip (the windows have no frame of their own),
// and the heading below it.
void AddTitleAndHeading(DialogForm& form, const std::string& heading, int headingHeight = 30) {
    // The title label stops well short of the right edge: on a 440 wide form it is 300 wide and
    // ends at x 316.
    form.Add<Label>(Rect{16, 16, form.Width() - 140, 22}, form.Caption(), kTitleStyle);
    form.Add<Label>(Rect{24, 52, form.Width() - 48, headingHeight}, heading, kHeadingStyle,
                    TextAlign::Centre);
}

// Positions are counted from the form's corner, not the frame's: the difficulty frame starts at y
// 92 and its options at y 120. The returned pointer is for reading and setting the selection.
OptionButton* AddOption(DialogForm& form, const Frame* frame, int x, int y, int w,
                        const std::string& caption) {
    return &form.Add<OptionButton>(Rect{x, y, w, kOptionHeight}, caption, kOptionStyle, frame);
}

void AddOkButton(DialogForm& form, int x, int y, std::function<void()> action) {
    auto& ok =
        form.AddImageButton(1, DialogPicture("ok"), DialogPicture("ok_hover"), x, y, std::move(action));
    // Without a picture there is nothing to take a size from, so the button gets a fixed one and
    // still has an area to click.
    if (!ok.normal) {
        ok.w = kOkWidth;
        ok.h = kOkHeight;
    }
}

// Calls a callback that may be unset.
std::function<void()> Forward(std::function<void()>& target) {
    // The target is captured by reference and looked at on each click, which is why the
    // constructors can wire buttons while the callbacks are still empty. The std::function must
    // therefore outlive the returned callable and stay at its address; here both belong to the
    // same form.
    return [&target] {
        if (target) target();
    };
}

}  // namespace

// Starts from the defaults in MakerLinks and overwrites them line by line, so without file
// services or without the file the defaults come back whole. If a key appears twice, the later
// line wins; unknown keys are ignored.
MakerLinks LoadMakerLinks() {
    MakerLinks links;
    PathResolver* files = Services().files;
    if (files == nullptr) return links;
    auto reader = TextReader::FromFile(files->Resolve("\\maker.txt"));
    if (!reader) return links;
    std::string line;
    while (reader->ReadLine(line)) {
        const std::string trimmed = TrimBlanks(line);
        // The key ends at the first space, and the rest keeps its inner spaces: "tagline Games for
        // all" gives the key "tagline" and the value "Games for all". A key with no value has no
        // space left after trimming, so the line is skipped and the default stays.
        const size_t space = trimmed.find(' ');
        if (trimmed.empty() || trimmed[0] == '#' || space == std::string::npos) continue;
        const std::string key = trimmed.substr(0, space);
        const std::string value = TrimBlanks(trimmed.substr(space + 1));
        if (IEquals(key, "web")) {
            // A page that fails the check leaves the earlier value in place. The labels show
            // `address`, not this URL, so the two settings have to be kept in step in the file.
            if (IsOpenableUrl(value)) links.webPage = value;
        } else if (IEquals(key, "address")) {
            links.address = value;
        } else if (IEquals(key, "tagline")) {
            links.tagline = value;
        } else if (IEquals(key, "support")) {
            links.support = value;
        }
    }
    return links;
}

// The first argument of AddImageButton is the number of the normal picture, and the hover picture
// takes the next one. That is why the buttons count 1, 3, 5 and the caption buttons begin at 7.
PobbletonPrompt::PobbletonPrompt(const MakerLinks& links)
    : DialogForm("PobbletonPrompt", Tr("Zindle's Genius"), kWidth, kHeight, kDialogLightBlue) {
    AddTitleAndHeading(*this, Tr("Please Select an Option..."));
    AddImageButton(1, DialogPicture("playgame"), DialogPicture("playgame_hover"), 100, 100, Forward(onPlay));
    // The photo-personalization entry: its normal image (a second Game Options picture) is
    // never made visible, so the player cannot reach it.
    auto& photo = AddImageButton(3, DialogPicture("gameoptions"), DialogPicture("gameoptions_hover"), 100,
                                 180, Forward(onPersonalize));
    photo.neverShown = true;
    photo.normalShown = false;
    // Uses the same spot, 100, 180, as the hidden entry above, so only one of the two may ever be
    // visible.
    AddImageButton(5, DialogPicture("gameoptions"), DialogPicture("gameoptions_hover"), 100, 180,
                   Forward(onOptions));
    AddCaptionButtons(7, Forward(onClose));
    visitLabel = &Add<Label>(Rect{20, 262, 400, 20}, Tr("Visit Pemberlux For More Fun Games"), kVisitStyle,
                             TextAlign::Centre);
    webLabel = &Add<Label>(Rect{20, 286, 400, 40}, links.address + "\n" + links.tagline, kLinkStyle,
                           TextAlign::Centre);
    // Both labels lead to the same callback, so the two lines act as one link.
    for (Label* label : {visitLabel, webLabel}) {
        label->link = true;
        label->onClick = Forward(onOpenWebPage);
    }
}

frmOptionsMenu::frmOptionsMenu(const MakerLinks& links)
    : DialogForm("frmOptionsMenu", Tr("Zindle's Genius"), kWidth, kHeight, kDialogLightBlue) {
    AddTitleAndHeading(*this, Tr("Game Options..."));
    const Frame& difficulty = Add<Frame>(Rect{24, 92, 432, 62}, Tr("Difficulty Level"), kFrameStyle);
    easy = AddOption(*this, &difficulty, 56, 120, 110, Tr("Easy"));
    normal = AddOption(*this, &difficulty, 194, 120, 110, Tr("Normal"));
    hard = AddOption(*this, &difficulty, 332, 120, 110, Tr("Hard"));
    const Frame& reset = Add<Frame>(Rect{24, 166, 432, 62},
                                    Tr("Yes, I Want To Reset The Game And Start Over Again"), kFrameStyle);
    resetYes = AddOption(*this, &reset, 56, 194, 110, Tr("Yes"));
    resetNo = AddOption(*this, &reset, 194, 194, 110, Tr("No"));
    // The only selection made here; the other groups get theirs from Fill. Starting on "No" means
    // progress is reset only after a deliberate choice.
    resetNo->selected = true;
    // Present but hidden: the photo feature is switched only through "Personalize.txt" and the
    // colour depth is only stored.
    photoFrame = &Add<Frame>(Rect{24, 240, 200, 62}, Tr("Your Child's Photo in the Game"), kFrameStyle);
    photoOff = AddOption(*this, photoFrame, 44, 268, 70, Tr("Off"));
    photoOn = AddOption(*this, photoFrame, 124, 268, 70, Tr("On"));
    graphicsFrame = &Add<Frame>(Rect{256, 240, 200, 62}, Tr("Graphics Mode"), kFrameStyle);
    bits32 = AddOption(*this, graphicsFrame, 276, 268, 80, Tr("32-bit"));
    bits16 = AddOption(*this, graphicsFrame, 366, 268, 80, Tr("16-bit"));
    photoFrame->visible = false;
    graphicsFrame->visible = false;
    // The button covers x 180 to 300 and y 246 to 294, which overlaps both hidden frames (y 240 to
    // 302). Showing either frame again means moving the button.
    AddOkButton(*this, (kWidth - kOkWidth) / 2, 246, Forward(onDone));
    AddCaptionButtons(3, Forward(onDone));
    webLabel = &Add<Label>(Rect{20, 308, 440, 36}, links.address + "\n" + links.tagline, kLinkStyle,
                           TextAlign::Centre);
    webLabel->onClick = Forward(onOpenWebPage);
    supportLabel = &Add<Label>(Rect{20, 352, 440, 20}, links.support, kLinkStyle, TextAlign::Centre);
    webLabel->link = true;
    supportLabel->link = true;
}

// Together with Apply this brings odd values back to known ones: a GraphicsMode of 24 selects
// `bits32` and returns from Apply as 32.
void frmOptionsMenu::Fill(const PreferenceState& state) {
    Choose(state.GraphicsMode == 16 ? *bits16 : *bits32);
    const std::string level = DifficultyName(state.DifficultyLevel);
    Choose(level == "Easy" ? *easy : level == "Hard" ? *hard : *normal);
    Choose(state.PersonalizeOn ? *photoOn : *photoOff);
}

// Writes all three settings whatever was touched, the hidden groups included. Fill must have run
// first, or the stored colour depth and photo setting would be replaced by 32 and false. The reset
// choice is not part of the state, so it is handed back as the result.
bool frmOptionsMenu::Apply(PreferenceState& state) const {
    state.GraphicsMode = bits16->selected ? 16 : 32;
    state.PersonalizeOn = photoOn->selected;
    state.DifficultyLevel = easy->selected ? "Easy" : hard->selected ? "Hard" : "Normal";
    return resetYes->selected;
}

// No age is selected in advance, so a player who just presses OK gets the fallback of ChosenLevel.
frmDifficultyMenu::frmDifficultyMenu()
    : DialogForm("frmDifficultyMenu", Tr("Options Menu -- Zindle's Genius"), kWidth, kHeight, kDialogBlack) {
    AddTitleAndHeading(*this, Tr("Select Child's Age..."));
    const Frame& group = Add<Frame>(Rect{60, 96, 300, 124}, Tr("Age Group"), kFrameStyle);
    age34 = AddOption(*this, &group, 100, 126, 220, Tr("3 - 4 Years Old"));
    age57 = AddOption(*this, &group, 100, 156, 220, Tr("5 - 7 Years Old"));
    age8 = AddOption(*this, &group, 100, 186, 220, Tr("8+ Years Old"));
    AddOkButton(*this, (kWidth - kOkWidth) / 2, 240, Forward(onDone));
    AddCaptionButtons(3, Forward(onDone));
}

// `age57` needs no test of its own, since it shares the fallback with no choice. The words
// returned are the same ones frmOptionsMenu::Apply stores.
std::string frmDifficultyMenu::ChosenLevel() const {
    if (age34->selected) return "Easy";
    if (age8->selected) return "Hard";
    return "Normal";
}

// Places its own labels instead of calling AddTitleAndHeading, because the long question needs
// smaller type, 13 points instead of 18, and a box 60 high.
frmSafeMode::frmSafeMode() : DialogForm("frmSafeMode", Tr("Zindle's Genius"), kWidth, kHeight, kDialogBlack) {
    Add<Label>(Rect{16, 16, kWidth - 140, 22}, Caption(), kTitleStyle);
    Add<Label>(
        Rect{24, 54, kWidth - 48, 60},
        Tr("If the game freezed the last time you played, please select \"Safe Mode\" and click \"Ok\""),
        TextStyle{13, true, false, false, kDialogYellow}, TextAlign::Centre);
    const Frame& mode = Add<Frame>(Rect{70, 122, 300, 96}, Tr("Game Mode"), kFrameStyle);
    safeMode = AddOption(*this, &mode, 110, 152, 200, Tr("Safe Mode"));
    normalMode = AddOption(*this, &mode, 110, 182, 200, Tr("Normal Mode"));
    safeMode->selected = true;
    AddOkButton(*this, (kWidth - kOkWidth) / 2, 240, Forward(onDone));
    // Unlike in the other two option dialogs, closing has a callback of its own: "Safe Mode" is
    // already selected, so running `onDone` here would count as choosing it.
    AddCaptionButtons(3, Forward(onClose));
}

}  // namespace zg
