/*
 * Builds the heading and buttons the wizard's dialogs share by adding them to the given form, and
 * returns references so that a caller can adjust them.
 */
#include "personalize/stage_look.h"

namespace zg {

Label& AddStageTitle(DialogForm& form, const std::string& heading, int headingTop) {
    form.Add<Label>(Rect{16, 16, form.Width() - 140, 22}, form.Caption(), kStageTitleStyle);
    return form.Add<Label>(Rect{24, headingTop, form.Width() - 48, 30}, heading, kStageHeadingStyle,
                           TextAlign::Centre);
}

ImageButtonPair& AddStageButton(DialogForm& form, int index, const std::string& name, int x, int y, int w,
                                int h, std::function<void()> action) {
    ImageButtonPair& pair = form.AddImageButton(index, DialogPicture(name), DialogPicture(name + "_hover"), x,
                                                y, std::move(action));
    // Only a pair without its normal picture takes w and h; otherwise the caller's size is
    // ignored.
    if (!pair.normal) {
        pair.w = w;
        pair.h = h;
    }
    return pair;
}

}  // namespace zg
