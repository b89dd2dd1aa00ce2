// The controls of the dialog look: labels (with the hover underline and italic of the links),
// frames with a caption, option buttons grouped by their frame, picture boxes and scroll bars.
// Coordinates are pixels of the dialog. A control draws itself onto the dialog's picture and
// answers the pointer events the dialog hands it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "dialogs/canvas.h"
#include "dialogs/dialog_text.h"

namespace zg {

class DialogForm;

class Widget {
  public:
    explicit Widget(Rect r) : rect(r) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Visible and inside a visible container: only such a control is drawn and hit.
    virtual bool Shown() const { return visible; }
    virtual void Paint(Picture& target, DialogFonts& fonts) const = 0;
    // The pointer moved over the control or was pressed on it (dialog pixels); `clicks` is 2 for
    // the second press of a double-click.
    virtual void OnPointerMove(DialogForm& form, int x, int y) {}
    virtual void OnPointerDown(DialogForm& form, int x, int y, int clicks) {}

    Rect rect;
    bool visible = true;
};

// Text in a box, wrapped at its width. A link label underlines and italicizes itself while the
// pointer is over it (the dialog clears the other links then) and runs `onClick` on a press.
class Label final : public Widget {
  public:
    Label(Rect r, std::string text, TextStyle style, TextAlign align = TextAlign::Left)
        : Widget(r), text(std::move(text)), style(style), align(align) {}
    void Paint(Picture& target, DialogFonts& fonts) const override;
    void OnPointerMove(DialogForm& form, int x, int y) override;
    void OnPointerDown(DialogForm& form, int x, int y, int clicks) override;

    std::string text;
    TextStyle style;
    TextAlign align;
    bool link = false;     // takes the hover look
    bool hovered = false;  // underlined and italic
    std::function<void()> onClick;
};

// A group box: a caption over an etched line around its option buttons. Hiding it hides them.
class Frame final : public Widget {
  public:
    Frame(Rect r, std::string caption, TextStyle style)
        : Widget(r), caption(std::move(caption)), style(style) {}
    void Paint(Picture& target, DialogFonts& fonts) const override;

    std::string caption;
    TextStyle style;
};

// A round option button and its caption. Choosing one clears the others of the same frame.
class OptionButton final : public Widget {
  public:
    OptionButton(Rect r, std::string caption, TextStyle style, const Frame* frame)
        : Widget(r), caption(std::move(caption)), style(style), frame(frame) {}
    bool Shown() const override { return visible && (frame == nullptr || frame->Shown()); }
    void Paint(Picture& target, DialogFonts& fonts) const override;
    void OnPointerDown(DialogForm& form, int x, int y, int clicks) override;

    std::string caption;
    TextStyle style;
    const Frame* frame;
    bool selected = false;
    // Told after a press chose this button.
    std::function<void()> onChoose;
};

// A picture shown stretched into the box (a preview), or at full size from a scroll offset.
// `onPress` gets presses in the picture's own pixels.
class PictureBox final : public Widget {
  public:
    explicit PictureBox(Rect r) : Widget(r) {}
    void Paint(Picture& target, DialogFonts& fonts) const override;
    void OnPointerDown(DialogForm& form, int x, int y, int clicks) override;

    std::shared_ptr<const Picture> picture;
    bool stretch = true;
    int scrollX = 0, scrollY = 0;
    uint32_t background = kDialogBlack;
    std::function<void(int, int)> onPress;
};

// A scroll bar with arrow buttons at its ends: an arrow moves the value by one step, a press on
// the track by a page. The value stays within 0 ... maximum; a disabled bar shows no thumb.
class ScrollBar final : public Widget {
  public:
    ScrollBar(Rect r, bool vertical) : Widget(r), vertical(vertical) {}
    void Paint(Picture& target, DialogFonts& fonts) const override;
    void OnPointerDown(DialogForm& form, int x, int y, int clicks) override;
    // Sets the value (held within the range) and tells `onChange` when it changed.
    void SetValue(int v);

    bool vertical;
    bool enabled = true;
    int value = 0;
    int maximum = 0;
    int largeChange = 5;
    std::function<void(int)> onChange;

  private:
    Rect Thumb() const;
};

}  // namespace zg
