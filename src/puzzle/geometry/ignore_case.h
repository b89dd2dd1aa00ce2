// ASCII comparison ignoring case: the geometry library stands alone, without the engine's
// string functions.
#pragma once
#include <cctype>
#include <string_view>

namespace zg::geometry {

inline bool IEqualsAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace zg::geometry
