// The dialogs' text: file names in UTF-8 (the photo chooser lists them) are drawn as the letters
// they are, and the game's own Western bytes still read as before.
#include "dialogs/dialog_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zg {
namespace {

TEST(DialogTextTest, Utf8NamesAreDrawnAsTheirLettersAndLatin1BytesStillRead) {
    DialogFonts fonts;
    if (!fonts.Available()) GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
    const TextStyle style{12, false, false, false, 0xFFFFFF};
    auto draw = [&](const std::string& text) {
        Picture target = MakePicture(200, 30, 0xFF000000);
        fonts.DrawLine(target, text, 2, 2, style);
        return target.pixels;
    };
    // "Sofía.png" as a file system writes it, and in the Western code page.
    const std::string utf8 =
        "Sof\xC3\xAD"
        "a.png";
    const std::string latin1 =
        "Sof\xED"
        "a.png";
    EXPECT_EQ(fonts.Measure(utf8, style), fonts.Measure(latin1, style));
    EXPECT_EQ(draw(utf8), draw(latin1));
    EXPECT_NE(draw(utf8), draw("Sofia.png"));
    // A byte sequence that is no UTF-8 (a cut-off letter) is still drawn, as Latin-1.
    EXPECT_GT(fonts.Measure("Sof\xC3", style).first, fonts.Measure("Sof", style).first);
}

}  // namespace
}  // namespace zg
