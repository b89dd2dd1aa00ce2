#include "platform/sdl/sdl_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace zg {

std::shared_ptr<Picture> SdlPictureDecoder::Decode(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    const bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    auto pic = std::make_shared<Picture>();
    pic->width = argb->w;
    pic->height = argb->h;
    pic->pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(&pic->pixels[static_cast<size_t>(y) * argb->w],
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // A palette may carry a transparent entry; only report alpha when some pixel uses it.
    pic->hasAlpha = false;
    if (hasAlpha) {
        for (uint32_t p : pic->pixels) {
            if ((p >> 24) != 0xFF) {
                pic->hasAlpha = true;
                break;
            }
        }
    }
    return pic;
}

}  // namespace zg
