// A list of text lines in the dialog look, one of them selected: a press selects a line, a
// double press activates it. Scrolled by a ScrollBar beside it (the owner links the two).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dialogs/widgets.h"

namespace zg {

class ListBox final : public Widget {
  public:
    ListBox(Rect r, TextStyle style) : Widget(r), style(style) {}
    void Paint(Picture& target, DialogFonts& fonts) const override;
    void OnPointerDown(DialogForm& form, int x, int y, int clicks) override;

    // Rows that fit into the box.
    int VisibleRows() const { return rowHeight > 0 ? (rect.h - 4) / rowHeight : 0; }
    // Replaces the lines: nothing selected, scrolled to the top.
    void SetItems(std::vector<std::string> lines);

    std::vector<std::string> items;
    int selected = -1;
    int top = 0;
    int rowHeight = 20;
    TextStyle style;
    uint32_t background = kDialogWhite;
    uint32_t selectedBackground = 0xFF2050C0;
    uint32_t selectedColour = kDialogWhite;
    // A line was selected (one press) or activated (a double press).
    std::function<void(int)> onSelect;
    std::function<void(int)> onActivate;
};

}  // namespace zg
