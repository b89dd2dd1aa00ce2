// zg-content: small conversions for the content build.
//   zg-content tobmp IN.png OUT.bmp [RRGGBB]
// Writes a 24-bit BMP of IN, laid over the matte colour RRGGBB (default 000000), so that what was
// transparent becomes the colour the game keys out.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int ToBmp(const char* in, const char* out, unsigned matte) {
    SDL_Surface* src = IMG_Load(in);
    if (!src) {
        std::fprintf(stderr, "zg-content: cannot read %s: %s\n", in, IMG_GetError());
        return 1;
    }
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 24, SDL_PIXELFORMAT_BGR24);
    if (!dst) {
        SDL_FreeSurface(src);
        return 1;
    }
    SDL_FillRect(dst, nullptr,
                 SDL_MapRGB(dst->format, (matte >> 16) & 0xFF, (matte >> 8) & 0xFF, matte & 0xFF));
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(src, nullptr, dst, nullptr);
    const int rc = SDL_SaveBMP(dst, out) == 0 ? 0 : 1;
    if (rc != 0) std::fprintf(stderr, "zg-content: cannot write %s: %s\n", out, SDL_GetError());
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "tobmp") {
        const unsigned matte = argc >= 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 16)) : 0;
        return ToBmp(argv[2], argv[3], matte);
    }
    std::fprintf(stderr, "usage: zg-content tobmp IN.png OUT.bmp [RRGGBB]\n");
    return 2;
}
