// The font files the game draws its words with, all named here. Each is a file of a Debian package
// listed in tools/packages.txt, opened at the path that package installs it: the game never asks
// the system for a font in its place, so its words look the same on every machine. (The content
// build's pictures name theirs in content/fonts.txt.)
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace zg {

struct FontFile {
    std::string_view name;     // what the game asks for
    std::string_view package;  // the Debian package that installs it
    std::string_view path;
};

// The dialogs, the captions and the progress window: Liberation Sans has the metrics of the Arial
// the dialogs were laid out with.
inline constexpr std::string_view kSansFont = "sans";
// The scripts Liberation Sans lacks, shaped by HarfBuzz: Arabic and Devanagari.
inline constexpr std::string_view kArabicFont = "arabic";
inline constexpr std::string_view kArabicBoldFont = "arabic-bold";
inline constexpr std::string_view kDevanagariFont = "devanagari";
inline constexpr std::string_view kDevanagariBoldFont = "devanagari-bold";

std::span<const FontFile> FontFiles();

// The path of the font called `name` when its file is there; empty when it is not installed.
std::string FontFilePath(std::string_view name);

}  // namespace zg
