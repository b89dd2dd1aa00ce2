#include "platform/sdl/sdl_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/gif_blocks.h"

namespace zg {

std::shared_ptr<Picture> SdlPictureDecoder::Decode(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    // Only the four formats pictures come in: SDL_image would also try SVG, TGA, XPM ... on any
    // file, and its SVG reader leaks on a damaged one.
    if (!IMG_isBMP(rw) && !IMG_isPNG(rw) && !IMG_isJPG(rw) && !IMG_isGIF(rw)) {
        SDL_RWclose(rw);
        return nullptr;
    }
    std::vector<uint8_t> gif;
    if (IMG_isGIF(rw)) {
        // Read whole and checked first: SDL_image frees a wild pointer on a GIF whose blocks
        // do not parse. The checked bytes are the ones decoded.
        const Sint64 size = SDL_RWsize(rw);
        const bool fits = size > 0 && size <= INT_MAX;  // SDL_RWFromConstMem takes an int
        if (fits) gif.resize(static_cast<size_t>(size));
        const bool whole = fits && SDL_RWread(rw, gif.data(), 1, gif.size()) == gif.size();
        SDL_RWclose(rw);
        if (!whole || !CheckGifBlocks(gif.data(), gif.size()).empty()) return nullptr;
        rw = SDL_RWFromConstMem(gif.data(), static_cast<int>(gif.size()));
        if (!rw) return nullptr;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return nullptr;
    const bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr;
    auto pic = std::make_shared<Picture>();
    pic->width = loaded->w;
    pic->height = loaded->h;
    pic->pixels.resize(static_cast<size_t>(loaded->w) * loaded->h);
    // Straight into our pixels: no converted copy of a large sheet on the way.
    SDL_LockSurface(loaded);
    const int rc =
        SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                          SDL_PIXELFORMAT_ARGB8888, pic->pixels.data(), loaded->w * 4);
    SDL_UnlockSurface(loaded);
    if (rc != 0) {
        // Formats SDL_ConvertPixels cannot take (palettes) go through a converted surface.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return nullptr;
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            std::memcpy(&pic->pixels[static_cast<size_t>(y) * argb->w],
                        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(argb->w) * 4);
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    } else {
        SDL_FreeSurface(loaded);
    }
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
