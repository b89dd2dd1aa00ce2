// What the wizard's stages share of the dialog look: the text styles, the caption drawn in the
// title strip with the heading below it, and the picture buttons (content in "\Info\dialogs").
#pragma once
#include <functional>
#include <string>

#include "dialogs/dialog_form.h"

namespace zg {

inline constexpr TextStyle kStageTitleStyle{13, true, false, false, kDialogLightYellow};
inline constexpr TextStyle kStageHeadingStyle{18, true, false, false, kDialogYellow};
inline constexpr TextStyle kStageTextStyle{12, true, false, false, kDialogLightYellow};
inline constexpr TextStyle kStageNoteStyle{11, false, false, false, kDialogWhite};
inline constexpr TextStyle kStageListStyle{10, false, false, false, kDialogBlack};

// The caption in the title strip (the windows have no frame of their own) and the heading
// centred below it; returns the heading.
Label& AddStageTitle(DialogForm& form, const std::string& heading, int headingTop = 48);

// Image-button pair `index` of the picture "NAME" and its highlight "NAME_hover"; a missing
// picture still leaves a button of `w` x `h` to press.
ImageButtonPair& AddStageButton(DialogForm& form, int index, const std::string& name, int x, int y, int w,
                                int h, std::function<void()> action);

// A callback that may still be unset when the button is made.
inline std::function<void()> Forward(std::function<void()>& target) {
    return [&target] {
        if (target) target();
    };
}

}  // namespace zg
