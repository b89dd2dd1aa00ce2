// SDL message boxes: the text conversion, and the fallback when no box can be shown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_dialogs.h"

namespace zg {
namespace {

TEST(CodePageToUtf8, ConvertsWesternBytesAndKeepsUtf8) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"File \\Info\\a.txt not found", "File \\Info\\a.txt not found"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},  // Latin-1 range
        {"\x80 \x93quoted\x94",
         "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D"},  // the code page's own 0x80-0x9F
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},       // already UTF-8: unchanged
        {"caf\xC3", "caf\xC3\x83"},                       // cut UTF-8 is read as code page
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CodePageToUtf8(c.in), c.out) << c.in;
}

// Without any display SDL cannot show a box: the text must reach standard error and a
// question must not be taken as Yes.
TEST(SdlDialogs, WithoutADisplayPrintsAndAnswersNo) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display would show the box";
    SdlDialogs dialogs;
    testing::internal::CaptureStderr();
    dialogs.MessageBox("File \\Info\\screens.txt not found", "Zindle's Genius", BoxIcon::Error);
    const bool answer = dialogs.AskYesNo("Start in safe mode?", "Zindle's Genius");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_NE(printed.find("File \\Info\\screens.txt not found"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Start in safe mode?"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Zindle's Genius"), std::string::npos) << printed;
}

}  // namespace
}  // namespace zg
