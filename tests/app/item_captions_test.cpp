// The words over pie-menu items: read from the menu items' table and the question cards' table,
// and drawn as a caption picture.
#include "app/item_captions.h"

#include "dialogs/dialog_text.h"
#include "tables_fixture.h"

namespace zg::test {
namespace {

class ItemCaptionsTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        ResetItemCaptions();
    }
    void TearDown() override {
        ResetItemCaptions();
        TablesTest::TearDown();
    }
};

TEST_F(ItemCaptionsTest, ItemsAndQuestionCardsTakeTheirWordsFromTheTables) {
    WriteFile("\\Info\\piemenucaptions.txt", {"move Move", "nogravityring No gravity ring", "move Twice",
                                              "lonely", "startagain  Start again  "});
    WriteFile("\\Info\\questioncaptions.txt", {"questioncomettail Comets grow tails"});
    struct Case {
        const char* name;
        const char* words;
    };
    const Case cases[] = {
        {"move", "Move"},
        {"NoGravityRing", "No gravity ring"},  // names compare ignoring case
        {"startagain", "Start again"},         // blanks around the words go
        {"questioncomettail", "Comets grow tails"},
        {"lonely", "lonely"},  // a line without words is left out: the name stands
        {"cow", "cow"},        // an item no table knows shows its name
    };
    for (const Case& c : cases) EXPECT_EQ(ItemCaptionText(c.name), c.words) << c.name;
}

TEST_F(ItemCaptionsTest, TheCaptionIsAPillWithTheWordsInsideAndClearCorners) {
    if (!DialogFonts().Available()) GTEST_SKIP() << "Liberation Sans is not installed";
    const Picture shortOne = DrawItemCaption("Move");
    const Picture longOne = DrawItemCaption("Thought experiment");
    ASSERT_GT(shortOne.width, 0);
    EXPECT_GT(longOne.width, shortOne.width);
    EXPECT_EQ(longOne.height, shortOne.height);
    EXPECT_TRUE(shortOne.hasAlpha);
    // Rounded: the corners are clear, the middle of the edge is the golden rim, and the words
    // put white pixels inside.
    EXPECT_EQ(shortOne.At(0, 0) >> 24, 0u);
    EXPECT_EQ(shortOne.At(shortOne.width - 1, shortOne.height - 1) >> 24, 0u);
    EXPECT_EQ(shortOne.At(shortOne.width / 2, 0) & 0xFFFFFFu, 0xFFD75Au);
    int white = 0;
    for (uint32_t p : shortOne.pixels) white += (p & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(white, 20);
    EXPECT_TRUE(DrawItemCaption("").pixels.empty());
}

}  // namespace
}  // namespace zg::test
