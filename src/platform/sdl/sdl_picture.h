// Picture decoding with SDL_image (BMP, PNG, JPEG, GIF). Needs no video subsystem.
#pragma once
#include "platform/picture.h"

namespace zg {

class SdlPictureDecoder final : public PictureDecoder {
  public:
    std::shared_ptr<Picture> Decode(const std::filesystem::path& file) override;
};

}  // namespace zg
