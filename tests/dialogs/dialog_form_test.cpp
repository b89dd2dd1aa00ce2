// The dialog look: image-button pairs and their hover rules, caption buttons, link labels,
// option groups, the bevelled border and the addresses a dialog may open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_form.h"

namespace zg {
namespace {

std::shared_ptr<const Picture> Solid(int w, int h, uint32_t argb) {
    return std::make_shared<const Picture>(MakePicture(w, h, argb));
}

// A dialog of three pairs (1-2, 3-4 never shown, 5-6) and the caption buttons from 7.
class FormTest : public ::testing::Test {
  protected:
    FormTest() : form("frmTest", "Test", 400, 300, kDialogLightBlue) {
        form.AddImageButton(1, Solid(100, 40, 0xFFFF0000), Solid(100, 40, 0xFF00FF00), 50, 100,
                            [this] { pressed.push_back(1); });
        auto& hidden = form.AddImageButton(3, Solid(100, 40, 0xFF0000FF), Solid(100, 40, 0xFF00FFFF), 50, 160,
                                           [this] { pressed.push_back(3); });
        hidden.neverShown = true;
        hidden.normalShown = false;
        form.AddImageButton(5, Solid(100, 40, 0xFFFFFF00), Solid(100, 40, 0xFFFF00FF), 200, 100,
                            [this] { pressed.push_back(5); });
        form.AddCaptionButtons(7, [this] { pressed.push_back(11); });
        desktop.Add(form);
        form.Show();
    }

    HeadlessDesktop desktop;
    DialogForm form;
    std::vector<int> pressed;
};

TEST_F(FormTest, HoverShowsOneHighlightOnePixelOffAndTheBackgroundRestoresEveryNormalImage) {
    form.PointerMove(60, 110);
    const ImageButtonPair& play = *form.ImageButton(1);
    EXPECT_FALSE(play.normalShown);
    EXPECT_TRUE(play.highlightShown);
    EXPECT_EQ(play.HighlightRect().x, 51);
    EXPECT_EQ(play.HighlightRect().y, 101);
    // Moving to the next button moves the highlight with it.
    form.PointerMove(210, 110);
    EXPECT_TRUE(play.normalShown);
    EXPECT_FALSE(play.highlightShown);
    EXPECT_TRUE(form.ImageButton(5)->highlightShown);
    // The never-shown pair stays hidden through every rule, and a press where it lies does nothing.
    form.PointerMove(25, 280);
    for (int index : {1, 5, 7, 9, 11}) {
        EXPECT_TRUE(form.ImageButton(index)->normalShown) << index;
        EXPECT_FALSE(form.ImageButton(index)->highlightShown) << index;
    }
    EXPECT_FALSE(form.ImageButton(3)->normalShown);
    EXPECT_FALSE(form.ImageButton(3)->highlightShown);
    form.PointerDown(60, 170);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(FormTest, APressOnEitherImageOfAPairTriggersIt) {
    form.PointerDown(55, 105);  // the normal image
    form.PointerMove(60, 110);
    form.PointerDown(150, 140);  // only the highlight, one pixel lower and to the right, covers this
    EXPECT_EQ(pressed, (std::vector<int>{1, 1}));
    // A hidden or disabled dialog takes no presses.
    form.Enable(false);
    form.PointerDown(60, 110);
    form.Enable(true);
    form.Hide();
    form.PointerDown(60, 110);
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(FormTest, CaptionButtonsSitNinePixelsDownAt105_73And41FromTheRightAndDoTheirWork) {
    struct Case {
        int index;
        int fromRight;
    };
    for (const Case c : {Case{7, 105}, Case{9, 73}, Case{11, 41}}) {
        const Rect r = form.ImageButton(c.index)->NormalRect();
        EXPECT_EQ(r.x, 400 - c.fromRight) << c.index;
        EXPECT_EQ(r.y, 9);
        EXPECT_EQ(r.w, 32);
        EXPECT_EQ(r.h, 32);
    }
    form.PointerDown(400 - 105 + 5, 15);
    form.PointerDown(400 - 73 + 5, 15);
    form.PointerDown(400 - 41 + 5, 15);
    EXPECT_EQ(desktop.minimized, std::vector<std::string>{"frmTest"});
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(pressed, std::vector<int>{11});
}

TEST(DialogLabels, ALinkTakesTheHoverLookAndClearsTheOtherAndTheFormClearsBoth) {
    DialogForm form("f", "f", 300, 200, kDialogBlack);
    TextStyle style;
    Label& a = form.Add<Label>(Rect{10, 10, 100, 20}, "a", style);
    Label& b = form.Add<Label>(Rect{10, 40, 100, 20}, "b", style);
    int clicks = 0;
    a.link = b.link = true;
    a.onClick = [&] { ++clicks; };
    form.Show();
    form.PointerMove(20, 15);
    EXPECT_TRUE(a.hovered);
    form.PointerMove(20, 45);
    EXPECT_FALSE(a.hovered);
    EXPECT_TRUE(b.hovered);
    form.PointerMove(200, 150);
    EXPECT_FALSE(b.hovered);
    form.PointerDown(20, 15, 1);
    form.PointerDown(20, 15, 2);  // a double-click opens as well
    EXPECT_EQ(clicks, 2);
}

TEST(DialogOptions, ChoosingOneClearsOnlyItsOwnFrameAndAHiddenFrameHidesItsButtons) {
    DialogForm form("f", "f", 300, 200, kDialogBlack);
    TextStyle style;
    Frame& first = form.Add<Frame>(Rect{10, 10, 280, 60}, "one", style);
    Frame& second = form.Add<Frame>(Rect{10, 100, 280, 60}, "two", style);
    OptionButton& a = form.Add<OptionButton>(Rect{20, 30, 80, 22}, "a", style, &first);
    OptionButton& b = form.Add<OptionButton>(Rect{120, 30, 80, 22}, "b", style, &first);
    OptionButton& c = form.Add<OptionButton>(Rect{20, 120, 80, 22}, "c", style, &second);
    c.selected = true;
    form.Show();
    form.PointerDown(30, 35);
    form.PointerDown(130, 35);
    EXPECT_FALSE(a.selected);
    EXPECT_TRUE(b.selected);
    EXPECT_TRUE(c.selected);
    second.visible = false;
    EXPECT_FALSE(c.Shown());
    form.PointerDown(30, 125);  // nothing to press there now
    EXPECT_TRUE(c.selected);
}

TEST(DialogBorder, SixteenLinesMakeARaisedBevelFourPixelsWide) {
    Picture p = MakePicture(40, 30, kDialogBlack);
    LoadBorders(p);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.At(20, i), 0xFFC0C0C0u) << i;       // top
        EXPECT_EQ(p.At(i, 15), 0xFFC0C0C0u) << i;       // left
        EXPECT_EQ(p.At(20, 29 - i), 0xFF404040u) << i;  // bottom
        EXPECT_EQ(p.At(39 - i, 15), 0xFF404040u) << i;  // right
    }
    EXPECT_EQ(p.At(20, 3), 0xFFE0E0E0u);
    EXPECT_EQ(p.At(3, 15), 0xFFE0E0E0u);
    EXPECT_EQ(p.At(20, 26), 0xFF808080u);
    EXPECT_EQ(p.At(36, 15), 0xFF808080u);
    EXPECT_EQ(p.At(20, 4), kDialogBlack);
    // The corners where light meets dark: the dark lines are drawn last.
    EXPECT_EQ(p.At(39, 0), 0xFF404040u);
    EXPECT_EQ(p.At(0, 29), 0xFF404040u);
}

TEST(DialogUrls, OnlyWebPagesAndMailAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.pemberlux.example/", true},
        {"HTTP://pemberlux.example", true},
        {"mailto:support@pemberlux.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a.example/ --new-window", false},
        {"-https://a.example", false},
        {"", false},
    };
    HeadlessDesktop desktop;
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.opens) << c.url;
        EXPECT_EQ(desktop.OpenUrl(c.url), c.opens) << c.url;
    }
}

TEST(DialogScrollBar, ArrowsStepByOneTheTrackByAPageWithinTheRange) {
    DialogForm form("f", "f", 300, 200, kDialogBlack);
    ScrollBar& bar = form.Add<ScrollBar>(Rect{10, 180, 200, 16}, false);
    bar.maximum = 7;
    bar.largeChange = 5;
    std::vector<int> seen;
    bar.onChange = [&](int v) { seen.push_back(v); };
    form.Show();
    form.PointerDown(205, 185);  // right arrow
    form.PointerDown(150, 185);  // the track after the thumb: a page
    form.PointerDown(180, 185);  // after it again: held at the maximum
    form.PointerDown(180, 185);  // on the thumb: nothing
    form.PointerDown(12, 185);   // left arrow
    EXPECT_EQ(seen, (std::vector<int>{1, 6, 7, 6}));
    bar.enabled = false;
    form.PointerDown(12, 185);
    EXPECT_EQ(bar.value, 6);
}

}  // namespace
}  // namespace zg
