// What a picture file states about itself, checked before a decoder sees it. A photo is any
// file a parent picks and a picture of the game folder may be damaged: neither may crash the
// game or stall it for seconds.
//
// - A GIF's blocks parse from header to trailer (gif_file.h: GIF is decoded by our own code).
// - A PNG's chunks lie within the file: libpng reads the length a chunk states, and SDL_image
//   feeds it nothing past the end without saying so, for as long as a damaged length says.
// - The stated size: decoders allocate (and clear) the pixels the header states before reading
//   any, so a damaged header stating 16 million by 120 pixels costs gigabytes and seconds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zg {

// The largest picture decoded: 32768 pixels a side and 2^27 pixels (512 MiB as 32-bit pixels),
// above any camera's photo.
constexpr int64_t kMaxPictureSide = 32768;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 27;

struct PictureHeader {
    int64_t width = 0;  // the largest the file states (for a GIF: its screen or any image)
    int64_t height = 0;
    std::string fault;   // empty: the picture may be decoded
    std::string format;  // SDL_image's name of the format: "BMP", "PNG", "JPG" or "GIF"
};

// Reads a BMP, PNG, GIF or JPEG file's header (by its signature) and, for a GIF, its blocks.
// `fault` says what is wrong, with the byte offset where that helps: an unknown signature, a
// header cut short, a size of 0 or above the limits, a GIF block that does not parse, a PNG
// chunk that runs past the end of the file.
PictureHeader ReadPictureHeader(const uint8_t* data, size_t size);

}  // namespace zg
