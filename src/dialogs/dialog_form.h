// A dialog of the shared look: a borderless window of a fixed size with a background colour,
// the bevelled border, its controls and its image buttons. The dialog holds its state (shown,
// enabled, position, what is highlighted) and draws itself into a picture; a Desktop makes a
// window follow it, or, headless, nothing does and tests drive the pointer methods directly.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/canvas.h"
#include "dialogs/dialog_text.h"
#include "dialogs/widgets.h"

namespace zg {

class Desktop;

// One image button: the pair of pictures at control-array indexes `index` (odd: the normal
// image) and `index` + 1 (its highlight, placed one pixel right of and below it).
struct ImageButtonPair {
    int index = 1;
    std::shared_ptr<const Picture> normal;
    std::shared_ptr<const Picture> highlight;
    int x = 0, y = 0;
    // The size of each image (the normal picture's, unless given).
    int w = 0, h = 0;
    bool normalShown = true;
    bool highlightShown = false;
    // The normal image is never made visible (the prompt's photo-personalization entry).
    bool neverShown = false;
    std::function<void()> action;

    Rect NormalRect() const;
    Rect HighlightRect() const;
};

class DialogForm {
  public:
    // Caption buttons: 32 x 32, 9 pixels from the top, their left edges this far from the
    // right edge: minimize, beep, close.
    static constexpr int kCaptionButtonSize = 32;
    static constexpr int kCaptionButtonTop = 9;
    static constexpr int kMinimizeFromRight = 105;
    static constexpr int kBeepFromRight = 73;
    static constexpr int kCloseFromRight = 41;

    DialogForm(std::string name, std::string caption, int width, int height, uint32_t background);
    virtual ~DialogForm() = default;
    DialogForm(const DialogForm&) = delete;
    DialogForm& operator=(const DialogForm&) = delete;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto widget = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *widget;
        m_widgets.push_back(std::move(widget));
        return ref;
    }
    // Adds pair `index`, `index` + 1 of the image-button array at (x, y).
    ImageButtonPair& AddImageButton(int index, std::shared_ptr<const Picture> normal,
                                    std::shared_ptr<const Picture> highlight, int x, int y,
                                    std::function<void()> action);
    // Adds the three caption buttons as pairs from `firstIndex`: minimize, beep, close.
    void AddCaptionButtons(int firstIndex, std::function<void()> close);
    // The pair whose normal image has index `index` (odd), or null.
    ImageButtonPair* ImageButton(int index);

    void Show();
    void Hide();
    // A dialog that takes the size of what it shows (the mascot).
    void Resize(int width, int height);
    void Enable(bool enabled);

    // Pointer events in dialog pixels. Ignored while the dialog is hidden or disabled.
    void PointerMove(int x, int y);
    void PointerDown(int x, int y, int clicks = 1);
    // The window was closed by other means than the dialog's own buttons.
    void Unload();

    // Image-button hover rules: every normal image shown (but those never shown), every
    // highlight hidden; then, for `hovered`, its normal image hidden and its highlight shown.
    void ShowNormalImages(const ImageButtonPair* hovered = nullptr);
    // Link labels: `hovered` takes the hover look, every other loses it.
    void SetLinkHover(const Label* hovered);
    // The option buttons of `frame`: `chosen` selected, the others cleared.
    void Choose(OptionButton& chosen);

    // The dialog as it looks now, at its own size.
    virtual Picture Render(DialogFonts& fonts);

    const std::string& Name() const { return m_name; }
    const std::string& Caption() const { return m_caption; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Visible() const { return m_visible; }
    bool Enabled() const { return m_enabled; }
    // Bumped on every change of what the dialog shows: a window redraws when it moved on.
    uint64_t Revision() const { return m_revision; }
    void Invalidate() { ++m_revision; }

    // Where the window goes on the desktop; unset places it in the middle of the screen.
    bool placed = false;
    int left = 0, top = 0;
    bool topMost = false;
    // Shaped by the grey colour key: only what is not grey is seen (the mascot).
    bool shaped = false;
    // Closing the window by other means; unset: hides the dialog.
    std::function<void()> onUnload;

    Desktop* desktop = nullptr;

  protected:
    // Draws the background, border, controls and image buttons.
    virtual void PaintContent(Picture& target, DialogFonts& fonts);

  private:
    void OnBackgroundMove();

    std::string m_name;
    std::string m_caption;
    int m_width;
    int m_height;
    uint32_t m_background;
    bool m_visible = false;
    bool m_enabled = true;
    uint64_t m_revision = 1;
    std::vector<std::unique_ptr<Widget>> m_widgets;
    std::vector<ImageButtonPair> m_images;
};

// The window system as the dialogs see it: makes windows follow their dialogs and hands the
// pointer events of those windows to them.
class Desktop {
  public:
    virtual ~Desktop() = default;
    void Add(DialogForm& form);
    void Remove(DialogForm& form);

    virtual void Minimize(DialogForm& form) = 0;
    // The desktop bell, or a short sound where there is none.
    virtual void Beep() = 0;
    // Opens a web page or a mail address in the user's programs. False when it could not.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The usable screen area, for placing dialogs in its middle.
    virtual Rect Screen() const = 0;
    // Opens, moves, shows, hides and redraws the windows as their dialogs are now.
    virtual void Sync() = 0;
    // Waits up to `waitMs` for window events and hands them to the dialogs.
    virtual void DeliverEvents(int waitMs) = 0;

    // Where `form` goes: its own place, or the middle of the screen.
    std::pair<int, int> PlaceOf(const DialogForm& form) const;

  protected:
    std::vector<DialogForm*> m_forms;
};

// No windows: keeps what the dialogs asked of the desktop, for tests and headless pictures.
class HeadlessDesktop final : public Desktop {
  public:
    void Minimize(DialogForm& form) override { minimized.push_back(form.Name()); }
    void Beep() override { ++beeps; }
    bool OpenUrl(const std::string& url) override;
    Rect Screen() const override { return {0, 0, 1024, 768}; }
    void Sync() override {}
    void DeliverEvents(int) override {}

    std::vector<std::string> minimized;
    std::vector<std::string> openedUrls;
    int beeps = 0;
};

// A picture of the dialog look from the game folder: AppPath + "\Info\dialogs\" + `name` +
// ".png". Null (and a line on standard error) when it is missing.
std::shared_ptr<const Picture> DialogPicture(const std::string& name);

// Only web pages and mail addresses leave the game: "http://", "https://" or "mailto:".
bool IsOpenableUrl(const std::string& url);

}  // namespace zg
