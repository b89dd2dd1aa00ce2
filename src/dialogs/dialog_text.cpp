#include "dialogs/dialog_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/font_files.h"

namespace zg {

namespace {

constexpr int kDesignDpi = 96;

// File names (the photo chooser lists them) are UTF-8 on this system; text that is not valid
// UTF-8 is taken as the Western code page of the game's own bytes, as Latin-1, the nearest the
// library offers. ASCII reads the same either way.
bool IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t more = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are no UTF-8.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += more + 1;
    }
    return true;
}

struct ScriptFace {
    const char* regular;
    const char* bold;
    const char* scriptName;  // ISO 15924, for HarfBuzz
    bool rightToLeft;
};

constexpr ScriptFace kScriptFaces[] = {
    {nullptr, nullptr, "Latn", false},  // Liberation Sans: Latin, Greek and Cyrillic
    {kArabicFont.data(), kArabicBoldFont.data(), "Arab", true},
    {kDevanagariFont.data(), kDevanagariBoldFont.data(), "Deva", false},
};

// The next code point of UTF-8 text at `i` (advanced past it); a broken byte counts as itself.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
    const auto c = static_cast<unsigned char>(text[i++]);
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
    while (more-- > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return code;
}

bool IsLetterOfLatinFace(uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x0590);
}

}  // namespace

TextScript ScriptOf(const std::string& text) {
    // The first letter decides: a line is written in one script.
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = NextCodePoint(text, i);
        if ((c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return TextScript::Arabic;
        if ((c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF)) return TextScript::Devanagari;
        if (IsLetterOfLatinFace(c)) return TextScript::Latin;
    }
    return TextScript::Latin;
}

namespace {}  // namespace

const std::string& DialogFontFile() {
    static const std::string path = FontFilePath(kSansFont);
    return path;
}

DialogFonts::DialogFonts() : m_file(DialogFontFile()) {
    if (!m_file.empty()) m_started = TTF_Init() == 0;
}

DialogFonts::~DialogFonts() {
    for (auto& [key, face] : m_faces) {
        if (face != nullptr) TTF_CloseFont(face);
    }
    if (m_started) TTF_Quit();
}

std::string ForScript(const std::string& text, TextScript script) {
    // Noto Sans Arabic has no straight double quote: Arabic writes its quotes as guillemets,
    // which the shaping mirrors for right to left.
    if (script != TextScript::Arabic || text.find('"') == std::string::npos) return text;
    std::string out;
    bool open = true;
    for (char c : text) {
        if (c != '"') {
            out += c;
            continue;
        }
        out += open ? "\xC2\xAB" : "\xC2\xBB";
        open = !open;
    }
    return out;
}

_TTF_Font* OpenScriptFace(TextScript script, int points, bool bold, bool* boldFace) {
    const ScriptFace& look = kScriptFaces[static_cast<int>(script)];
    if (boldFace) *boldFace = false;
    if (look.regular == nullptr) return nullptr;
    // The script's own face, shaped by HarfBuzz: joined letters, conjuncts, right to left.
    const std::string boldFile = FontFilePath(look.bold);
    const std::string regularFile = FontFilePath(look.regular);
    if (regularFile.empty()) return nullptr;
    const bool useBold = bold && !boldFile.empty();
    TTF_Font* face =
        TTF_OpenFontDPI((useBold ? boldFile : regularFile).c_str(), points, kDesignDpi, kDesignDpi);
    if (face == nullptr) return nullptr;
    TTF_SetFontDirection(face, look.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(face, look.scriptName);
    if (boldFace) *boldFace = useBold;
    return face;
}

TTF_Font* DialogFonts::Face(const TextStyle& style, TextScript script) {
    if (!Available()) return nullptr;
    const auto key = std::make_tuple(style.points, style.bold, style.italic, style.underline, script);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second;
    bool boldFile = false;
    TTF_Font* face = OpenScriptFace(script, style.points, style.bold, &boldFile);
    // Without the script's face the letters come out as boxes, but the words keep their place.
    if (face == nullptr) face = TTF_OpenFontDPI(m_file.c_str(), style.points, kDesignDpi, kDesignDpi);
    if (face != nullptr) {
        int flags = TTF_STYLE_NORMAL;
        if (style.bold && !boldFile) flags |= TTF_STYLE_BOLD;
        if (style.italic) flags |= TTF_STYLE_ITALIC;
        if (style.underline) flags |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(face, flags);
    }
    m_faces.emplace(key, face);
    return face;
}

std::pair<int, int> DialogFonts::Measure(const std::string& text, const TextStyle& style) {
    const TextScript script = ScriptOf(text);
    TTF_Font* face = Face(style, script);
    if (face == nullptr || text.empty()) return {0, face != nullptr ? TTF_FontHeight(face) : 0};
    int w = 0;
    int h = 0;
    if (IsUtf8(text)) {
        TTF_SizeUTF8(face, ForScript(text, script).c_str(), &w, &h);
    } else {
        TTF_SizeText(face, text.c_str(), &w, &h);
    }
    return {w, h};
}

int DialogFonts::LineHeight(const TextStyle& style) {
    TTF_Font* face = Face(style, TextScript::Latin);
    return face != nullptr ? TTF_FontLineSkip(face) : 0;
}

int DialogFonts::LineHeight(const TextStyle& style, const std::string& text) {
    const TextScript script = ScriptOf(text);
    TTF_Font* face = script == TextScript::Latin ? nullptr : Face(style, script);
    return std::max(LineHeight(style), face != nullptr ? TTF_FontLineSkip(face) : 0);
}

void DialogFonts::DrawLine(Picture& target, const std::string& text, int x, int y, const TextStyle& style) {
    const TextScript script = ScriptOf(text);
    TTF_Font* face = Face(style, script);
    if (face == nullptr || text.empty()) return;
    const uint32_t c = style.colour;
    const SDL_Color colour{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                           0xFF};
    SDL_Surface* rendered = IsUtf8(text)
                                ? TTF_RenderUTF8_Blended(face, ForScript(text, script).c_str(), colour)
                                : TTF_RenderText_Blended(face, text.c_str(), colour);
    if (rendered == nullptr) return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) return;
    Picture glyphs;
    glyphs.width = argb->w;
    glyphs.height = argb->h;
    glyphs.hasAlpha = true;
    glyphs.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(row) * argb->pitch);
        std::copy(src, src + argb->w, &glyphs.At(0, row));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    DrawPicture(target, glyphs, x, y);
}

std::vector<std::string> DialogFonts::Wrap(const std::string& given, int width, const TextStyle& style) {
    // Quotes are paired over the whole text, before it is broken into lines.
    const std::string text = ForScript(given, ScriptOf(given));
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t pos = 0;
        while (pos < para.size()) {
            const size_t space = para.find(' ', pos);
            const size_t end = space == std::string::npos ? para.size() : space;
            const std::string word = para.substr(pos, end - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && Measure(candidate, style).first > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            pos = end + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

TextStyle DialogFonts::FitStyle(const std::string& text, const Rect& box, const TextStyle& style) {
    // Wrapped lines that would run out of the box, or a word wider than it, make the letters
    // smaller (down to 7 points) rather than cut them off.
    TextStyle fitted = style;
    while (fitted.points > 7) {
        const std::vector<std::string> lines = Wrap(text, box.w, fitted);
        const int skip = LineHeight(fitted, text);
        bool fits = static_cast<int>(lines.size()) * skip <= box.h + skip / 2;
        for (const std::string& line : lines) fits = fits && Measure(line, fitted).first <= box.w;
        if (fits) break;
        --fitted.points;
    }
    return fitted;
}

void DialogFonts::DrawBlock(Picture& target, const std::string& text, const Rect& box, const TextStyle& given,
                            TextAlign align) {
    const TextStyle style = FitStyle(text, box, given);
    const int skip = LineHeight(style, text);
    int y = box.y;
    for (const std::string& line : Wrap(text, box.w, style)) {
        if (y + skip > box.Bottom() + skip / 2) break;
        const int w = Measure(line, style).first;
        // A right-to-left line starts at the right where a left-to-right one starts at the left.
        if (align == TextAlign::Left && ScriptOf(line) == TextScript::Arabic) align = TextAlign::Right;
        int x = box.x;
        if (align == TextAlign::Centre) x = box.x + (box.w - w) / 2;
        if (align == TextAlign::Right) x = box.Right() - w;
        DrawLine(target, line, x, y, style);
        y += skip;
    }
}

}  // namespace zg
