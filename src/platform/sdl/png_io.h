// Writing pictures as PNG files: screenshots (--screenshot) and the golden images of tests.
#pragma once
#include <filesystem>

#include "platform/picture.h"

namespace zg {

// Writes `picture` with its alpha channel. False (with the reason on standard error) when the
// picture is empty or the file cannot be written.
bool SavePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace zg
