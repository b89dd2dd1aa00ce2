// Reading the photo a parent picks. A camera or a scanner can give far more pixels than the
// wizard shows (it cuts a 32 by 32 face out of it): decoded whole, an 11500 pixel square PNG took
// a gigabyte. A photo above kMaxPhotoPixels is therefore scaled down while it is read, row by row,
// never held whole: PNG through libpng, JPEG through libjpeg, which also decodes at 1/2, 1/4 or
// 1/8 of the size by itself. Smaller photos, and every picture of the game folder, are decoded
// whole by the game's decoder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/picture.h"

namespace zg {

inline constexpr int64_t kMaxPhotoPixels = 40'000'000;

struct Photo {
    std::shared_ptr<Picture> picture;  // null when the file cannot be read
    // Read row by row and scaled down (each side divided by `shrink`, rounded up), or decoded
    // whole (shrink 1).
    bool streamed = false;
    int shrink = 1;
};

// Reads a BMP, PNG, JPEG or GIF file, checked first (platform/picture_header.h). A photo above
// kMaxPhotoPixels that is a PNG (not interlaced) or a JPEG is streamed; any other picture that
// large is refused.
Photo ReadPhoto(const std::filesystem::path& file);

}  // namespace zg
