#include "dialogs/dialog_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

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

}  // namespace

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

TTF_Font* DialogFonts::Face(const TextStyle& style) {
    if (!Available()) return nullptr;
    const auto key = std::make_tuple(style.points, style.bold, style.italic, style.underline);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second;
    TTF_Font* face = TTF_OpenFontDPI(m_file.c_str(), style.points, kDesignDpi, kDesignDpi);
    if (face != nullptr) {
        int flags = TTF_STYLE_NORMAL;
        if (style.bold) flags |= TTF_STYLE_BOLD;
        if (style.italic) flags |= TTF_STYLE_ITALIC;
        if (style.underline) flags |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(face, flags);
    }
    m_faces.emplace(key, face);
    return face;
}

std::pair<int, int> DialogFonts::Measure(const std::string& text, const TextStyle& style) {
    TTF_Font* face = Face(style);
    if (face == nullptr || text.empty()) return {0, face != nullptr ? TTF_FontHeight(face) : 0};
    int w = 0;
    int h = 0;
    if (IsUtf8(text)) {
        TTF_SizeUTF8(face, text.c_str(), &w, &h);
    } else {
        TTF_SizeText(face, text.c_str(), &w, &h);
    }
    return {w, h};
}

int DialogFonts::LineHeight(const TextStyle& style) {
    TTF_Font* face = Face(style);
    return face != nullptr ? TTF_FontLineSkip(face) : 0;
}

void DialogFonts::DrawLine(Picture& target, const std::string& text, int x, int y, const TextStyle& style) {
    TTF_Font* face = Face(style);
    if (face == nullptr || text.empty()) return;
    const uint32_t c = style.colour;
    const SDL_Color colour{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                           0xFF};
    SDL_Surface* rendered = IsUtf8(text) ? TTF_RenderUTF8_Blended(face, text.c_str(), colour)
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

std::vector<std::string> DialogFonts::Wrap(const std::string& text, int width, const TextStyle& style) {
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

void DialogFonts::DrawBlock(Picture& target, const std::string& text, const Rect& box, const TextStyle& style,
                            TextAlign align) {
    const int skip = LineHeight(style);
    int y = box.y;
    for (const std::string& line : Wrap(text, box.w, style)) {
        if (y + skip > box.Bottom() + skip / 2) break;
        const int w = Measure(line, style).first;
        int x = box.x;
        if (align == TextAlign::Centre) x = box.x + (box.w - w) / 2;
        if (align == TextAlign::Right) x = box.Right() - w;
        DrawLine(target, line, x, y, style);
        y += skip;
    }
}

}  // namespace zg
