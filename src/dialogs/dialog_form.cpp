/*
 * Runs a dialog as layers: border, widgets, then image buttons. Render paints them in that order,
 * and the pointer methods search images and widgets in reverse, so what lies on top is tried
 * first. Hover and selection are flags on the buttons and widgets; the methods that change them
 * end in Invalidate. Desktop lists the forms, places them and sets the back pointer that the
 * caption buttons use. Two helpers check addresses before they are opened and fetch dialog
 * pictures.
 */
#include "dialogs/dialog_form.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/platform.h"

namespace zg {

Rect ImageButtonPair::NormalRect() const {
    return {x, y, w, h};
}

Rect ImageButtonPair::HighlightRect() const {
    // Must match the one-pixel shift at which PaintContent draws the highlight picture.
    return {x + 1, y + 1, w, h};
}

DialogForm::DialogForm(std::string name, std::string caption, int width, int height, uint32_t background)
    : m_name(std::move(name)),
      m_caption(std::move(caption)),
      m_width(width),
      m_height(height),
      m_background(background) {}

ImageButtonPair& DialogForm::AddImageButton(int index, std::shared_ptr<const Picture> normal,
                                            std::shared_ptr<const Picture> highlight, int x, int y,
                                            std::function<void()> action) {
    ImageButtonPair pair;
    pair.index = index;
    pair.x = x;
    pair.y = y;
    // Without a normal picture the size is not taken from anywhere here, so the caller has to set
    // it if the button is to be hit.
    if (normal) {
        pair.w = normal->width;
        pair.h = normal->height;
    }
    pair.normal = std::move(normal);
    pair.highlight = std::move(highlight);
    pair.action = std::move(action);
    m_images.push_back(std::move(pair));
    // The index is the stacking order: higher ones are painted later and hit first. Sorting moves
    // the pairs about, so a reference returned by an earlier call may now name another button.
    std::sort(m_images.begin(), m_images.end(),
              [](const auto& a, const auto& b) { return a.index < b.index; });
    // Looked up again because the sort may have moved the new pair; this needs an index that no
    // other button of the form uses.
    return *ImageButton(index);
}

void DialogForm::AddCaptionButtons(int firstIndex, std::function<void()> close) {
    struct Button {
        const char* picture;
        int fromRight;
        std::function<void()> action;
    };
    // The first two actions read `desktop` when clicked, so the form may join a desktop after its
    // buttons are made. Without one, those clicks do nothing.
    const Button buttons[] = {
        {"minimize", kMinimizeFromRight,
         [this] {
             if (desktop != nullptr) desktop->Minimize(*this);
         }},
        {"beep", kBeepFromRight,
         [this] {
             if (desktop != nullptr) desktop->Beep();
         }},
        {"close", kCloseFromRight, std::move(close)},
    };
    int index = firstIndex;
    for (const Button& b : buttons) {
        ImageButtonPair& pair =
            AddImageButton(index, DialogPicture(b.picture), DialogPicture(std::string(b.picture) + "_hover"),
                           m_width - b.fromRight, kCaptionButtonTop, b.action);
        // Set after AddImageButton, which takes the size from the picture: the caption buttons can
        // thus be clicked even when their pictures are missing.
        pair.w = kCaptionButtonSize;
        pair.h = kCaptionButtonSize;
        // With firstIndex 10 the buttons take 10, 12 and 14.
        index += 2;
    }
}

ImageButtonPair* DialogForm::ImageButton(int index) {
    for (auto& pair : m_images) {
        if (pair.index == index) return &pair;
    }
    return nullptr;
}

void DialogForm::Show() {
    m_visible = true;
    Invalidate();
}

void DialogForm::Resize(int width, int height) {
    m_width = width;
    m_height = height;
    Invalidate();
}

void DialogForm::Hide() {
    m_visible = false;
    Invalidate();
}

void DialogForm::Enable(bool enabled) {
    m_enabled = enabled;
}

void DialogForm::ShowNormalImages(const ImageButtonPair* hovered) {
    for (auto& pair : m_images) {
        // Resets all buttons before one is highlighted, so at most one highlight is left. A button
        // marked neverShown stays hidden here.
        pair.normalShown = !pair.neverShown;
        pair.highlightShown = false;
    }
    if (hovered != nullptr) {
        // Matched by index, not by address; `hovered` must be a button of this form, since the
        // result is used without a null test.
        ImageButtonPair* p = ImageButton(hovered->index);
        p->normalShown = false;
        p->highlightShown = true;
    }
    Invalidate();
}

void DialogForm::SetLinkHover(const Label* hovered) {
    for (auto& w : m_widgets) {
        auto* label = dynamic_cast<Label*>(w.get());
        // Passing null clears the hover of every link, as no label equals it.
        if (label != nullptr && label->link) label->hovered = label == hovered;
    }
    Invalidate();
}

void DialogForm::Choose(OptionButton& chosen) {
    for (auto& w : m_widgets) {
        auto* option = dynamic_cast<OptionButton*>(w.get());
        // Options with the same frame form one group; those of other frames keep their selection.
        if (option != nullptr && option->frame == chosen.frame) option->selected = option == &chosen;
    }
    Invalidate();
}

void DialogForm::OnBackgroundMove() {
    ShowNormalImages();
    SetLinkHover(nullptr);
}

void DialogForm::PointerMove(int x, int y) {
    if (!m_visible || !m_enabled) return;
    // Images lie over the controls; a hidden image receives nothing.
    for (auto it = m_images.rbegin(); it != m_images.rend(); ++it) {
        // Already highlighted: returning here avoids a repaint for each move within the button.
        if (it->highlightShown && it->HighlightRect().Contains(x, y)) return;
        if (it->normalShown && it->NormalRect().Contains(x, y)) {
            // The normal picture gives way to the highlight, so later moves are caught by the test
            // above.
            ShowNormalImages(&*it);
            return;
        }
    }
    for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
        Widget& w = **it;
        if (!w.Shown() || !w.rect.Contains(x, y)) continue;
        if (dynamic_cast<Frame*>(&w) != nullptr) continue;  // a frame passes moves to the form
        w.OnPointerMove(*this, x, y);
        return;
    }
    // Reached when no image or widget took the move, which is how a button or link loses its hover
    // once the pointer leaves it for the background.
    OnBackgroundMove();
}

void DialogForm::PointerDown(int x, int y, int clicks) {
    if (!m_visible || !m_enabled) return;
    for (auto it = m_images.rbegin(); it != m_images.rend(); ++it) {
        if ((it->highlightShown && it->HighlightRect().Contains(x, y)) ||
            (it->normalShown && it->NormalRect().Contains(x, y))) {
            // The action may hide this dialog or open another: keep a copy that outlives it.
            const std::function<void()> action = it->action;
            if (action) action();
            return;
        }
    }
    // Unlike moves, clicks are handed to frames too, and the search ends at the first widget hit.
    for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
        Widget& w = **it;
        if (!w.Shown() || !w.rect.Contains(x, y)) continue;
        w.OnPointerDown(*this, x, y, clicks);
        return;
    }
}

void DialogForm::Unload() {
    // A handler replaces the hiding, so it must hide the form itself if that is wanted. The copy
    // keeps the function alive should the handler reset onUnload or destroy the form.
    if (onUnload) {
        const std::function<void()> unload = onUnload;
        unload();
    } else {
        Hide();
    }
}

Picture DialogForm::Render(DialogFonts& fonts) {
    Picture target = MakePicture(m_width, m_height, m_background);
    PaintContent(target, fonts);
    return target;
}

void DialogForm::PaintContent(Picture& target, DialogFonts& fonts) {
    // The border is drawn on the dialog itself, so controls near the edge lie over it.
    LoadBorders(target);
    for (const auto& w : m_widgets) {
        if (w->Shown()) w->Paint(target, fonts);
    }
    for (const auto& pair : m_images) {
        // Either picture may be null, as DialogPicture returns it for a missing file; the button
        // is then just not drawn.
        if (pair.normalShown && pair.normal) DrawPicture(target, *pair.normal, pair.x, pair.y);
        if (pair.highlightShown && pair.highlight)
            DrawPicture(target, *pair.highlight, pair.x + 1, pair.y + 1);
    }
}

void Desktop::Add(DialogForm& form) {
    // Adding a form again keeps its place in the list. The list holds the form's address, so the
    // form must not move while it is listed.
    if (std::find(m_forms.begin(), m_forms.end(), &form) == m_forms.end()) m_forms.push_back(&form);
    form.desktop = this;
}

void Desktop::Remove(DialogForm& form) {
    m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), &form), m_forms.end());
    form.desktop = nullptr;
}

std::pair<int, int> Desktop::PlaceOf(const DialogForm& form) const {
    if (form.placed) return {form.left, form.top};
    const Rect s = Screen();
    // Centred unless placed: on a screen 800 wide, a form of 300 starts 250 from the screen's left
    // edge. A form larger than the screen sticks out on both sides.
    return {s.x + (s.w - form.Width()) / 2, s.y + (s.h - form.Height()) / 2};
}

bool HeadlessDesktop::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    openedUrls.push_back(url);
    return true;
}

bool IsOpenableUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p = prefix;
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    // Nothing that a shell or a launcher could take for an option or a second argument.
    if (url.find_first_of(" \t\r\n\"'`<>\\") != std::string::npos) return false;
    return startsWith("http://") || startsWith("https://") || startsWith("mailto:");
}

std::shared_ptr<const Picture> DialogPicture(const std::string& name) {
    const Platform& p = Services();
    // Without the file or picture service there is nothing to load from, and the caller gets null
    // with no message.
    if (p.files == nullptr || p.pictures == nullptr) return nullptr;
    const auto path = p.files->Resolve("\\Info\\dialogs\\" + name + ".png");
    auto picture = p.pictures->Get(path);
    if (!picture) std::fprintf(stderr, "the dialog picture %s is missing\n", path.c_str());
    return picture;
}

}  // namespace zg
