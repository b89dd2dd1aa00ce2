// Golden-image comparison for tests that draw (link zg_platform_sdl).
//
// MatchesGolden compares a drawn picture with a committed PNG. Run the test with
// ZG_UPDATE_GOLDEN=1 to write the PNG instead (on purpose only, and look at it before committing).
// On a mismatch the drawn picture and a difference picture are written beside the test's
// temporary files, and their paths are in the failure message.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/picture.h"
#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_picture.h"

namespace zg::test {

inline bool UpdatingGoldens() {
    const char* v = std::getenv("ZG_UPDATE_GOLDEN");
    return v && std::strcmp(v, "1") == 0;
}

inline int ChannelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

// Passes when every channel of every pixel is within `tolerance` of the golden's.
inline ::testing::AssertionResult MatchesGolden(const Picture& actual, const std::filesystem::path& golden,
                                                int tolerance = 2) {
    if (UpdatingGoldens()) {
        if (!SavePng(actual, golden)) return ::testing::AssertionFailure() << "could not write " << golden;
        std::fprintf(stderr, "golden written: %s\n", golden.string().c_str());
        return ::testing::AssertionSuccess();
    }
    SdlPictureDecoder decoder;
    const auto expected = decoder.Decode(golden);
    if (!expected) {
        return ::testing::AssertionFailure()
               << "no golden " << golden << " (run with ZG_UPDATE_GOLDEN=1 to make it)";
    }
    if (expected->width != actual.width || expected->height != actual.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", golden "
                                             << expected->width << "x" << expected->height;
    }
    Picture diff = actual;
    int differing = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const int d = ChannelDifference(actual.At(x, y), expected->At(x, y));
            worst = std::max(worst, d);
            const bool bad = d > tolerance;
            diff.At(x, y) = bad ? 0xFFFF00FFu : (0xFF000000u | ((actual.At(x, y) >> 2) & 0x3F3F3Fu));
            if (!bad) continue;
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const auto stem = std::filesystem::path(::testing::TempDir()) / golden.stem();
    const auto actualFile = stem.string() + ".actual.png";
    const auto diffFile = stem.string() + ".diff.png";
    SavePng(actual, actualFile);
    SavePng(diff, diffFile);
    char first[96];
    std::snprintf(first, sizeof first, "first at (%d, %d): %08X, golden %08X", firstX, firstY,
                  actual.At(firstX, firstY), expected->At(firstX, firstY));
    return ::testing::AssertionFailure()
           << differing << " pixels differ by more than " << tolerance << " (worst " << worst << "); "
           << first << "\n  drawn: " << actualFile << "\n  differences (magenta): " << diffFile;
}

}  // namespace zg::test
