/*
 * Turns the game's text into UTF-8, shows it in a blocking SDL message box and reports which
 * button was pressed. Both public box methods go through Show, which returns a button id or a
 * negative code; the plain message ignores it, while the question counts only id 1 as Yes. When
 * SDL fails, the text is printed to standard error instead.
 */
#include "platform/sdl/sdl_dialogs.h"
#include "platform/catalog.h"

#include <cstdio>

namespace zg {

namespace {

// Windows-1252 0x80-0x9F; the other bytes above 0x7F are Latin-1. Undefined bytes become U+FFFD.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            // Bytes 0x80-0xBF cannot start a character, 0xC0 and 0xC1 could only encode ASCII in
            // two bytes, and 0xF5 upwards would pass U+10FFFF.
            return false;
        }
        // Rejects a character cut off by the end: in a 3-byte string, a two-byte lead at index 2
        // gives 2 + 1 >= 3.
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Three bytes are enough here, since the table and Latin-1 stay below 0x10000. For example, 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

Uint32 IconFlags(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return SDL_MESSAGEBOX_INFORMATION;
        case BoxIcon::Warning:
            return SDL_MESSAGEBOX_WARNING;
        case BoxIcon::Error:
            return SDL_MESSAGEBOX_ERROR;
        case BoxIcon::None:
            return 0;
    }
    return 0;
}

}  // namespace

std::string CodePageToUtf8(const std::string& text) {
    // The decision covers the whole string. A lone final 0xE9 asks for two more bytes, fails the
    // check, and so every byte is converted, 0xE9 becoming C3 A9.
    if (IsValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

int SdlDialogs::Show(const std::string& text, const std::string& title, Uint32 flags,
                     const SDL_MessageBoxButtonData* buttons, int buttonCount) {
    // Kept in named locals because `data` holds only pointers into them until the box closes.
    const std::string utfText = CodePageToUtf8(text);
    const std::string utfTitle = CodePageToUtf8(title);
    SDL_MessageBoxData data{};
    // Makes the buttons appear in array order, which AskYesNo relies on to put Yes on the left.
    data.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = m_parent;
    data.title = utfTitle.c_str();
    data.message = utfText.c_str();
    data.numbuttons = buttonCount;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "[%s] %s\n", utfTitle.c_str(), utfText.c_str());
        return -2;
    }
    return pressed;
}

void SdlDialogs::MessageBox(const std::string& text, const std::string& title, BoxIcon icon) {
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
        "OK"};  // the same in every language
    Show(text, title, IconFlags(icon), &ok, 1);
}

bool SdlDialogs::AskYesNo(const std::string& text, const std::string& title) {
    // These strings must outlive the Show call, as the button data points at their characters.
    const std::string yes = Tr("Yes"), no = Tr("No");
    const SDL_MessageBoxButtonData buttons[2] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
    };
    const int pressed = Show(text, title, 0, buttons, 2);
    if (pressed == -2) std::fprintf(stderr, "[%s] answered No: no box could be shown\n", title.c_str());
    // No (0), a closed box (-1) and a box that could not be shown (-2) all come out false.
    return pressed == 1;
}

}  // namespace zg
