#include "platform/sdl/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace zg {

bool SavePng(const Picture& picture, const std::filesystem::path& file) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height) {
        std::fprintf(stderr, "%s: no picture to write\n", file.string().c_str());
        return false;
    }
    // SDL only reads the pixels here; the surface borrows them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace zg
