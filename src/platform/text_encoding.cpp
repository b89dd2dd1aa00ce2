/*
 * Decides from the first bytes, or without a mark from the pattern of zero bytes, how a text is
 * encoded, and turns UTF-16 into UTF-8. TextAsUtf8 makes the choice, FromUtf16 walks the byte
 * pairs and joins surrogates, and AppendUtf8 writes each resulting code point. No state is kept
 * and no error reported: a broken surrogate becomes U+FFFD, and an odd last byte of UTF-16 is
 * dropped.
 */
#include "platform/text_encoding.h"

#include <cstdint>

namespace zg {

namespace {

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) {
        const auto a = static_cast<uint8_t>(bytes[i]);
        const auto b = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // Index 2 skips the mark, so the caller must supply two bytes there.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step keeps the low
                // half from being read again.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    return out;
}

}  // namespace

std::string TextAsUtf8(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) return FromUtf16(bytes, false);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) return FromUtf16(bytes, true);
    // UTF-16 without a mark, as far as it can be told: every other byte zero (text of the first
    // 256 characters, which is all a settings file holds).
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.find('\0') != std::string::npos) {
        bool lowZero = true, highZero = true;
        for (size_t i = 0; i < bytes.size(); i += 2) {
            lowZero = lowZero && bytes[i] == '\0';
            highZero = highZero && bytes[i + 1] == '\0';
        }
        // Bytes 41 00 leave only highZero true and are read as little-endian. The two zero bytes
        // stand where FromUtf16 skips a mark. All-zero text sets both flags and passes through
        // unchanged.
        if (highZero != lowZero) return FromUtf16(std::string(2, '\0') + bytes, lowZero);
    }
    return bytes;
}

}  // namespace zg
