// The note after F12: the card in the game's look with the words, shown for its time at the
// foot of the screen and fading out at the end.
#include "app/screenshot_note.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_text.h"

namespace zg {
namespace {

using Op = RecordingDevice::Op;

// Checks the card's pixels straight from the picture, then draws the note on a device that only
// records its calls. The time is handed to Show, Draw and Shown as a number, so the tests can step
// to any moment of the note's life without waiting.
TEST(ScreenshotNoteTest, TheCardIsCreamInAnInkBorderWithTheWords) {
    const Picture card = ScreenshotNote::MakeCard("/home/a/Pictures/zindles-genius-20261216-101010.png");
    ASSERT_EQ(card.width, ScreenshotNote::kWidth);
    ASSERT_EQ(card.height, ScreenshotNote::kHeight);
    // The alpha is the top byte of a pixel, so the shift by 24 leaves just that: 0 is see-through,
    // and the 0xFF in the colours below is opaque.
    EXPECT_EQ(card.At(0, 0) >> 24, 0u) << "a rounded corner lets the game show through";
    EXPECT_EQ(card.At(ScreenshotNote::kWidth / 2, 1), 0xFF2A2050u);
    EXPECT_EQ(card.At(8, ScreenshotNote::kHeight / 2), 0xFFFFFBE0u);
    // Skips only now, so the border and the cream are still checked where the font is missing.
    if (DialogFontFile().empty()) GTEST_SKIP() << "no Liberation Sans: the words are left out";
    // The words: ink on the cream, in the title's band and in the name's.
    auto inkIn = [&](int top, int bottom) {
        // Counts pure ink only, without the blended edges of the letters; the 20 pixels left out
        // at each side keep the border from being counted.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 20; x < ScreenshotNote::kWidth - 20; ++x)
                n += (card.At(x, y) & 0xFFFFFF) == 0x2A2050;
        return n;
    };
    EXPECT_GT(inkIn(8, 38), 50);
    EXPECT_GT(inkIn(40, 64), 50);
}

TEST(ScreenshotNoteTest, IsShownForItsTimeAndFadesOutAtTheEnd) {
    RecordingDevice device;
    ScreenshotNote note;
    EXPECT_FALSE(note.Draw(device, 0)) << "nothing before a picture is saved";
    note.Show("/p/Pictures/x.png", 1000);
    struct Case {
        uint32_t at;
        bool drawn;
        uint32_t alpha;
    };
    // The alpha falls evenly over the last kFadeMs: still 255 as the fade begins, 255 / 2 = 127 in
    // whole numbers halfway through, and at kShownMs nothing is drawn at all.
    const Case cases[] = {
        {1000, true, 255},
        {1000 + ScreenshotNote::kShownMs - ScreenshotNote::kFadeMs, true, 255},
        {1000 + ScreenshotNote::kShownMs - ScreenshotNote::kFadeMs / 2, true, 127},
        {1000 + ScreenshotNote::kShownMs, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        device.calls.clear();
        EXPECT_EQ(note.Draw(device, c.at), c.drawn);
        EXPECT_EQ(note.Shown(c.at), c.drawn);
        if (!c.drawn) {
            EXPECT_TRUE(device.calls.empty());
            continue;
        }
        ASSERT_EQ(device.calls.size(), 1u);
        const auto& strip = device.calls[0];
        EXPECT_EQ(strip.op, Op::Strip);
        ASSERT_EQ(strip.vertices.size(), 4u);
        // Vertex 1 is the card's top left corner, and vertex 2 lies on its right edge.
        EXPECT_EQ(strip.vertices[1].x, ScreenshotNote::kLeft);
        EXPECT_EQ(strip.vertices[1].y, ScreenshotNote::kTop);
        EXPECT_EQ(strip.vertices[2].x, ScreenshotNote::kLeft + ScreenshotNote::kWidth);
        EXPECT_LE(strip.vertices[2].y, 600.0f) << "on the screen";
        EXPECT_EQ(strip.vertices[0].diffuse >> 24, c.alpha);
    }
    EXPECT_FALSE(note.Draw(device, 1000 + 2 * ScreenshotNote::kShownMs)) << "gone for good";
}

}  // namespace
}  // namespace zg
