// The captures of a thought experiment as Windows bitmap files: written as 24-bit pictures, read
// back when the movie is made.
#pragma once
#include <filesystem>
#include <optional>

#include "platform/picture.h"

namespace zg {

// Writes `picture` as an uncompressed 24-bit bitmap, replacing the file whole. False when the
// picture is empty or the file cannot be written.
bool SaveBitmap(const Picture& picture, const std::filesystem::path& file);

// Reads an uncompressed 24- or 32-bit bitmap (rows bottom-up or top-down) as opaque pixels.
// Nothing when the file is missing, truncated or in another form.
std::optional<Picture> LoadBitmap(const std::filesystem::path& file);

}  // namespace zg
