#include "platform/sdl/sdl_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/gif_file.h"
#include "platform/picture_header.h"

namespace zg {

std::shared_ptr<Picture> SdlPictureDecoder::Decode(const std::filesystem::path& file) {
    // Read whole and checked first (see picture_header.h); the checked bytes are the ones
    // decoded. Only the formats pictures come in reach SDL_image, each by its own reader: it
    // would also try SVG, TGA, XPM ... on any file, and its SVG reader leaks on a damaged one.
    SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!source) return nullptr;
    const Sint64 size = SDL_RWsize(source);
    const bool fits = size > 0 && size <= INT_MAX;  // SDL_RWFromConstMem takes an int
    std::vector<uint8_t> bytes(fits ? static_cast<size_t>(size) : 0);
    const bool whole = fits && SDL_RWread(source, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(source);
    if (!whole) return nullptr;
    const PictureHeader header = ReadPictureHeader(bytes.data(), bytes.size());
    if (!header.fault.empty()) return nullptr;
    if (header.format == "GIF") return DecodeGif(bytes.data(), bytes.size());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, header.format.c_str());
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
