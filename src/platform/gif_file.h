// GIF files, read by our own code: the check of their block structure and the decoder of their
// first image (what a picture or a photo shows).
//
// SDL_image 2.6's GIF reader is not used: on a damaged LZW stream it overruns its decoding
// stack and frees a pointer it never allocated, and on bytes it does not expect between blocks
// it reads on. A photo is any file a parent picks, so GIF is decoded here, where a damaged
// stream is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/picture.h"

namespace zg {

// Checks the header ("GIF87a" or "GIF89a"), the logical screen descriptor with its colour
// table, then each extension (its sub-block chain up to the empty block) and each image
// (descriptor, local colour table, an LZW code size of 1 to 8 bits, data sub-blocks), up to
// the trailer. At least one image is required; bytes after the trailer are ignored, as decoders
// do. Returns an empty string when the file is sound, else what is wrong and at which byte.
// `widest` and `tallest`, when given, receive the largest width and height stated.
std::string CheckGifBlocks(const uint8_t* data, size_t size, int64_t* widest = nullptr,
                           int64_t* tallest = nullptr);

// The first image of a GIF whose blocks CheckGifBlocks accepts, as large as its descriptor
// states (as SDL_image gives it): colours from the local table, else the global one, else a
// grey ramp; interlaced rows put in order; the transparent index of the graphic control
// extension before it becomes alpha 0 (hasAlpha when a pixel uses it). A stream that ends
// early leaves the rest of the picture at index 0. Null, with `error` set, on a code the
// stream has not defined yet or a failed block check.
std::shared_ptr<Picture> DecodeGif(const uint8_t* data, size_t size, std::string* error = nullptr);

}  // namespace zg
