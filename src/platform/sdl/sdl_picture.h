// Picture decoding: BMP, PNG and JPEG with SDL_image, GIF with our own decoder (gif_file.h),
// each after the header check of picture_header.h. Needs no video subsystem.
#pragma once
#include "platform/picture.h"

namespace zg {

class SdlPictureDecoder final : public PictureDecoder {
  public:
    std::shared_ptr<Picture> Decode(const std::filesystem::path& file) override;
};

}  // namespace zg
