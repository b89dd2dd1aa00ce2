/*
 * Paints the rows from `top` down and maps a press back to an item through the same geometry, so
 * the 2-pixel inset and `rowHeight` must agree in both.
 */
#include "dialogs/list_box.h"

#include <algorithm>

#include "dialogs/dialog_form.h"

namespace zg {

void ListBox::SetItems(std::vector<std::string> lines) {
    items = std::move(lines);
    selected = -1;
    top = 0;
}

void ListBox::Paint(Picture& target, DialogFonts& fonts) const {
    FillRect(target, rect, background);
    OutlineRect(target, rect, 0xFF404040);
    const int rows = VisibleRows();
    for (int row = 0; row < rows; ++row) {
        const int index = top + row;
        if (index < 0 || index >= static_cast<int>(items.size())) break;
        const Rect line{rect.x + 2, rect.y + 2 + row * rowHeight, rect.w - 4, rowHeight};
        TextStyle s = style;
        if (index == selected) {
            FillRect(target, line, selectedBackground);
            s.colour = selectedColour;
        }
        const int textTop = line.y + (rowHeight - fonts.LineHeight(s)) / 2;
        // One line each: what does not fit is cut at the box's edge.
        Picture text = MakePicture(line.w - 4, rowHeight, 0);
        // Starts clear, so only the letters cover the row's background or its selection colour.
        text.hasAlpha = true;
        fonts.DrawLine(text, items[static_cast<size_t>(index)], 0, textTop - line.y, s);
        DrawPicture(target, text, line.x + 4, line.y);
    }
}

void ListBox::OnPointerDown(DialogForm& form, int x, int y, int clicks) {
    if (rowHeight <= 0) return;
    // With rect.y 100, rowHeight 20 and top 3, a press at y 145 gives 3 + 43 / 20 = item 5.
    const int index = top + (y - rect.y - 2) / rowHeight;
    // Division rounds toward zero, so a press on the top inset would otherwise count as the first
    // row.
    if (y < rect.y + 2 || index < 0 || index >= static_cast<int>(items.size())) return;
    selected = index;
    form.Invalidate();
    if (clicks >= 2) {
        if (onActivate) onActivate(index);
    } else if (onSelect) {
        onSelect(index);
    }
}

}  // namespace zg
