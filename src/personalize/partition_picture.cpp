/*
 * Collects clicked points over a scrollable picture and cuts out the area they enclose. Each point
 * is kept in two forms: relative to the picture in 1/1440 inch, which the cut uses, and in dialog
 * pixels, which scrolling shifts along with the picture's position. OutlineView turns presses into
 * AddPoint calls and paints from the form's own state. CutFace converts the points back to picture
 * pixels, stores the face and reports through onCut.
 */
#include "personalize/partition_picture.h"

#include <algorithm>

#include "personalize/bmp_file.h"
#include "personalize/stage_look.h"
#include "platform/catalog.h"

namespace zg {

namespace {

constexpr uint32_t kOutlineColour = 0xFFFF2020;
constexpr int kOutlineWidth = 2;
constexpr int kButtonTop = 106;

}  // namespace

// The picture behind its outline, clipped to the area below the headings; a press on the
// picture adds a point.
class frmPartitionPicture::OutlineView final : public Widget {
  public:
    OutlineView(frmPartitionPicture& owner, Rect r) : Widget(r), m_owner(owner) {}

    void Paint(Picture& target, DialogFonts&) const override {
        FillRect(target, rect, kDialogBlack);
        // Drawn into a picture of the view's own size first, because outline points scrolled out
        // of sight lie beyond the view and their lines would otherwise run over the headings and
        // bars.
        Picture view = MakePicture(rect.w, rect.h, kDialogBlack);
        // The picture's corner as seen from the view: 0 when not scrolled, -60 after three
        // horizontal steps of 20.
        const int ox = m_owner.m_picLeft - rect.x;
        const int oy = m_owner.m_picTop - rect.y;
        if (m_owner.m_picture) {
            const Picture& pic = *m_owner.m_picture;
            DrawPictureClipped(view, pic, -ox, -oy, {0, 0, rect.w, rect.h});
        }
        for (const PolygonLine& line : m_owner.m_lines) {
            DrawLine(view, line.x1 - rect.x, line.y1 - rect.y, line.x2 - rect.x, line.y2 - rect.y,
                     kOutlineColour, kOutlineWidth);
        }
        // Whole rows are copied without clipping, so rect must lie inside the target.
        for (int y = 0; y < rect.h; ++y) {
            std::copy_n(&view.At(0, y), rect.w, &target.At(rect.x, rect.y + y));
        }
    }

    void OnPointerDown(DialogForm&, int x, int y, int) override {
        if (!m_owner.m_picture) return;
        // Presses arrive in dialog pixels. Unscrolled, x = 104 is picture column 100 and goes to
        // AddPoint as 1500; presses beside the picture are ignored.
        const int px = x - m_owner.m_picLeft;
        const int py = y - m_owner.m_picTop;
        if (px < 0 || py < 0 || px >= m_owner.m_picture->width || py >= m_owner.m_picture->height) return;
        m_owner.AddPoint(px * kTwipsPerPixel, py * kTwipsPerPixel);
    }

  private:
    frmPartitionPicture& m_owner;
};

frmPartitionPicture::frmPartitionPicture()
    : DialogForm("frmPartitionPicture", Tr("Draw Points Around the Face"), kWidth, kHeight, kDialogBlack) {
    AddStageTitle(*this, " " + Tr("Stage 2 of 4"), 44);
    instruction =
        &Add<Label>(Rect{24, 76, kWidth - 48, 24}, kInstruction, kStageTextStyle, TextAlign::Centre);
    // The bottom bar starts at 580 - 4 - 17 = 559, which leaves the view 559 - 156 = 403 pixels of
    // height.
    const int barTop = kHeight - 4 - kBarSize;
    Add<OutlineView>(*this, Rect{4, kHeadingsHeight, kWidth - 8 - kBarSize, barTop - kHeadingsHeight});
    hbar = &Add<ScrollBar>(Rect{4, barTop, kWidth - kBarSize - 8, kBarSize}, false);
    vbar = &Add<ScrollBar>(
        Rect{kWidth - 4 - kBarSize, kHeadingsHeight, kBarSize, barTop - 4 - kHeadingsHeight}, true);
    hbar->onChange = [this](int v) { ScrolledHorizontally(v); };
    vbar->onChange = [this](int v) { ScrolledVertically(v); };
    AddStageButton(*this, 1, "previousstage", 24, kButtonTop, 150, 44, Forward(onPrevious));
    AddStageButton(*this, 3, "nextstage", kWidth - 174, kButtonTop, 150, 44, [this] { CutFace(); });
    AddStageButton(*this, 5, "undoline", 214, kButtonTop, 120, 44, [this] { UndoLine(); });
    AddCaptionButtons(7, Forward(onClose));
    AddStageButton(*this, 13, "clearlines", 374, kButtonTop, 150, 44, [this] { ResetLines(); });
    ResizeLayout();
}

void frmPartitionPicture::LoadImage(const std::string& fileName) {
    LoadImage(fileName.empty() ? nullptr : LoadPictureFile(fileName));
}

void frmPartitionPicture::LoadImage(std::shared_ptr<const Picture> picture) {
    if (picture && (picture->width > kMaxPicturePixels || picture->height > kMaxPicturePixels)) {
        // A camera's photo can be larger than the outline's units reach: points there could
        // not be kept.
        const int64_t longer = std::max(picture->width, picture->height);
        // The longer side becomes 32767 / 15 = 2184 and the other follows: 4368 x 3000 turns into
        // 2184 x 1500. The product is taken in 64 bits, and the lower bound of 1 keeps a very thin
        // picture from losing a side altogether.
        const int w =
            std::max<int>(1, static_cast<int>(picture->width * int64_t{kMaxPicturePixels} / longer));
        const int h =
            std::max<int>(1, static_cast<int>(picture->height * int64_t{kMaxPicturePixels} / longer));
        picture = std::make_shared<const Picture>(ScaleBilinear(*picture, w, h));
    }
    m_picture = std::move(picture);
    // The outline is neither cleared nor moved here, so a caller that changes the picture calls
    // ResetLines as well.
    m_picLeft = kPictureLeft;
    m_picTop = kHeadingsHeight;
    ResizeLayout();
}

void frmPartitionPicture::ResetLines() {
    m_lines.clear();
    instruction->text = kInstruction;
    Invalidate();
}

void frmPartitionPicture::AddPoint(double x, double y) {
    if (PointCount() >= kMaxPoints) return;
    PolygonLine line;
    // The lasting position does not depend on scrolling; the screen position adds the picture's
    // present corner. For x = 1500 unscrolled that is 1500 / 15 + 4 = 104.
    line.m_nTrueX1 = Nearest(x);
    line.m_nTrueY1 = Nearest(y);
    line.x1 = Nearest(x / kTwipsPerPixel) + m_picLeft;
    line.y1 = Nearest(y / kTwipsPerPixel) + m_picTop;
    // The first point becomes a segment of zero length, so the number of segments equals the
    // number of points, which PointCount and OutlinePixels rely on.
    if (m_lines.empty()) {
        line.m_nTrueX2 = line.m_nTrueX1;
        line.m_nTrueY2 = line.m_nTrueY1;
        line.x2 = line.x1;
        line.y2 = line.y1;
    } else {
        const PolygonLine& previous = m_lines.back();
        line.m_nTrueX2 = previous.m_nTrueX1;
        line.m_nTrueY2 = previous.m_nTrueY1;
        line.x2 = previous.x1;
        line.y2 = previous.y1;
    }
    m_lines.push_back(line);
    // Replaces the request for three points that a failed CutFace may have left.
    instruction->text = kInstruction;
    Invalidate();
}

void frmPartitionPicture::UndoLine() {
    // A single segment of two points is no outline yet: both go.
    if (m_lines.size() <= 2) {
        m_lines.clear();
    } else {
        m_lines.pop_back();
    }
    Invalidate();
}

void frmPartitionPicture::ResizeLayout() {
    if (Height() <= 0) return;
    hbar->value = 0;
    vbar->value = 0;
    const int picW = m_picture ? m_picture->width : 0;
    const int picH = m_picture ? m_picture->height : 0;
    hbar->enabled = picW > Width() - kBarSize;
    // Counted in steps of 20 pixels: a picture 1000 wide exceeds the 760 wide dialog by 1000 + 17
    // - 760 = 257, which rounds to 13 steps.
    hbar->maximum = hbar->enabled ? Nearest(static_cast<double>(picW + kBarSize - Width()) / kScrollStep) : 0;
    const int excess = picH + kBarSize + kHeadingsHeight - Height();
    vbar->enabled = excess > 0;
    vbar->maximum = vbar->enabled ? Nearest(static_cast<double>(excess) / kScrollStep) : 0;
    Invalidate();
}

void frmPartitionPicture::MoveLines(int dx, int dy) {
    // Only the screen coordinates move; the 1/1440-inch ones stay, so scrolling does not change
    // what is cut.
    for (PolygonLine& line : m_lines) {
        line.x1 += dx;
        line.x2 += dx;
        line.y1 += dy;
        line.y2 += dy;
    }
}

void frmPartitionPicture::ScrolledHorizontally(int value) {
    // The bar gives an absolute position, while the lines need the difference from the old one, so
    // they move before m_picLeft is updated. Value 3 puts the left edge at 4 - 60 = -56.
    const int left = kPictureLeft - kScrollStep * value;
    MoveLines(left - m_picLeft, 0);
    m_picLeft = left;
    Invalidate();
}

void frmPartitionPicture::ScrolledVertically(int value) {
    const int top = kHeadingsHeight + kBarSize - kScrollStep * value;
    MoveLines(0, top - m_picTop);
    m_picTop = top;
    Invalidate();
}

std::vector<PixelPoint> frmPartitionPicture::OutlinePixels() const {
    std::vector<PixelPoint> points;
    points.reserve(m_lines.size());
    // Only the clicked end of each segment is taken, since the other end repeats the point before
    // it.
    for (const PolygonLine& line : m_lines) {
        points.push_back({Nearest(static_cast<double>(line.m_nTrueX1) / kTwipsPerPixel),
                          Nearest(static_cast<double>(line.m_nTrueY1) / kTwipsPerPixel)});
    }
    return points;
}

bool frmPartitionPicture::CutFace() {
    const std::vector<PixelPoint> points = OutlinePixels();
    const int pictureW = m_picture ? m_picture->width : 0;
    const int pictureH = m_picture ? m_picture->height : 0;
    const OutlineBox box = BoundingBox(points, pictureW, pictureH);
    // Fewer than three points, or all on one line, enclose nothing to cut.
    if (!m_picture || points.size() < 3 || box.Width() <= 0 || box.Height() <= 0) {
        instruction->text = kNeedThreePoints;
        Invalidate();
        return false;
    }
    // The qualifier is needed: inside the class, the plain name finds this method and not the free
    // function.
    m_face = zg::CutFace(*m_picture, points);
    // The face is stored and saved before onCut runs, because the listener goes on to the next
    // stage from there.
    SaveGameBmp(kFacePath, m_face);
    Hide();
    if (onCut) onCut();
    return true;
}

}  // namespace zg
