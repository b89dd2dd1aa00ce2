// ASCII comparison ignoring case: the geometry library stands alone, without the engine's
// string functions.
#pragma once
#include <string_view>

namespace zg::geometry {

// Folded by hand: the collision tests ask this many times per tick, and the C library's
// tolower is a call into the locale.
constexpr char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool IEqualsAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

}  // namespace zg::geometry
