// Stage 2 of the photo wizard, `frmPartitionPicture`: the picture at full size below the
// headings, scrolled in steps of 20 pixels; a press on it adds a point of the face's outline
// (at most 99), and Next Stage cuts the face out into "face.bmp".
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_form.h"
#include "personalize/picture_ops.h"

namespace zg {

// One outline segment.
struct PolygonLine {
    // The clicked point relative to the picture's top-left corner, in 1/1440 inch.
    int16_t m_nTrueX1 = 0, m_nTrueY1 = 0;
    // The previous clicked point (for the first segment, the clicked point itself).
    int16_t m_nTrueX2 = 0, m_nTrueY2 = 0;
    // The on-screen line, in dialog pixels: (x1, y1) the clicked point, (x2, y2) the previous.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class frmPartitionPicture final : public DialogForm {
  public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 580;
    // The three heading labels and the row of buttons: the picture starts below them.
    static constexpr int kHeadingsHeight = 156;
    static constexpr int kBarSize = 17;
    static constexpr int kScrollStep = 20;
    static constexpr int kMaxPoints = 99;
    // 1/1440 inch a pixel on a 96-dpi screen.
    static constexpr int kTwipsPerPixel = 15;
    // The widest and tallest picture whose points fit the 16-bit 1/1440-inch units.
    static constexpr int kMaxPicturePixels = 32767 / kTwipsPerPixel;
    // The picture's left edge when not scrolled: just inside the border.
    static constexpr int kPictureLeft = 4;
    static constexpr const char* kInstruction =
        "    Locate the face in the picture and click around the edges to form an outline. ";
    static constexpr const char* kNeedThreePoints =
        "    Please click at least three points around the face: an outline needs three to cut the face "
        "out. ";

    frmPartitionPicture();

    // Shows the picture from the file (nothing when it cannot be read) and lays out the scroll
    // bars. The picture itself may be handed over, as tests do. A picture larger than
    // kMaxPicturePixels either way is shown scaled down to fit, keeping its shape.
    void LoadImage(const std::string& fileName);
    void LoadImage(std::shared_ptr<const Picture> picture);
    // Removes every segment: the outline becomes empty.
    void ResetLines();
    // A press on the picture at (x, y) in 1/1440 inch relative to its top-left corner.
    void AddPoint(double x, double y);
    // Undo Line: one or two points go entirely, otherwise only the last one.
    void UndoLine();
    // Scroll bars laid out again for the picture and the dialog's size, both offsets at 0.
    void ResizeLayout();
    // Next Stage: with at least three points around an area, cuts the face out, writes
    // "face.bmp", hides the dialog and tells `onCut`; otherwise stays and says why.
    bool CutFace();

    int PointCount() const { return static_cast<int>(m_lines.size()); }
    const std::vector<PolygonLine>& Lines() const { return m_lines; }
    // The outline in picture pixels (rounded), in the order clicked.
    std::vector<PixelPoint> OutlinePixels() const;
    int PictureLeft() const { return m_picLeft; }
    int PictureTop() const { return m_picTop; }
    const std::shared_ptr<const Picture>& Image() const { return m_picture; }
    const Picture& Face() const { return m_face; }

    std::function<void()> onPrevious, onCut, onClose;
    Label* instruction = nullptr;
    ScrollBar* hbar = nullptr;
    ScrollBar* vbar = nullptr;

  private:
    class OutlineView;
    void ScrolledHorizontally(int value);
    void ScrolledVertically(int value);
    void MoveLines(int dx, int dy);

    std::shared_ptr<const Picture> m_picture;
    std::vector<PolygonLine> m_lines;
    int m_picLeft = kPictureLeft;
    int m_picTop = kHeadingsHeight;
    Picture m_face;
};

}  // namespace zg
