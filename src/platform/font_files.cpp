/*
 * Looks fonts up by name in a fixed table of Debian packages and absolute paths. FontFiles hands
 * out the whole table, installed or not, while FontFilePath checks the disk again on each call.
 */
#include "platform/font_files.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace zg {

namespace {

constexpr std::array kFonts{
    FontFile{kSansFont, "fonts-liberation2",
             "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    FontFile{kArabicFont, "fonts-noto-core", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
    FontFile{kArabicBoldFont, "fonts-noto-core", "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"},
    FontFile{kDevanagariFont, "fonts-noto-core",
             "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"},
    FontFile{kDevanagariBoldFont, "fonts-noto-core",
             "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf"},
};

}  // namespace

std::span<const FontFile> FontFiles() {
    return kFonts;
}

std::string FontFilePath(std::string_view name) {
    for (const FontFile& font : kFonts) {
        if (font.name != name) continue;
        std::error_code ec;
        // With the error_code a failed check does not throw, so a missing file gives the empty
        // string, just as an unknown name does.
        if (std::filesystem::is_regular_file(std::filesystem::path(font.path), ec))
            return std::string(font.path);
        return {};
    }
    return {};
}

}  // namespace zg
