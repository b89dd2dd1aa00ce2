// The block structure of a GIF file, checked before a decoder sees it.
//
// SDL_image 2.6 skips bytes it does not expect between blocks and reads on; on a damaged file
// that walk ends in a free of a pointer it never allocated. A photo is any file a parent picks,
// so a GIF reaches the decoder only when its blocks parse from header to trailer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace zg {

// Checks the header ("GIF87a" or "GIF89a"), the logical screen descriptor with its colour
// table, then each extension (its sub-block chain up to the empty block) and each image
// (descriptor, local colour table, an LZW code size of 1 to 8 bits, data sub-blocks), up to
// the trailer. At least one image is required. Bytes after the trailer are
// ignored, as decoders do. Returns an empty string when the file is sound, else what is wrong
// and at which byte offset.
std::string CheckGifBlocks(const uint8_t* data, size_t size);

}  // namespace zg
