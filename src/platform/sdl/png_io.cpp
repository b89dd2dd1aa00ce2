#include "platform/sdl/png_io.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace zg {

namespace {

// An SDL stream that appends what is written to a string (SDL has none that grows).
SDL_RWops* MemoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Only asking where the end is: the PNG encoder writes straight through.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
        return SDL_SetError("the memory stream cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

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
    // A screenshot goes into a folder that is there: a mistyped path makes no folders.
    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        std::fprintf(stderr, "%s: the folder does not exist\n", file.string().c_str());
        SDL_FreeSurface(surface);
        return false;
    }
    // Encoded in memory and written by the file layer: a full disk leaves no half picture.
    std::string bytes;
    SDL_RWops* out = MemoryWriter(bytes);
    const bool encoded = out != nullptr && IMG_SavePNG_RW(surface, out, 1) == 0;
    if (!encoded) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return encoded && WriteFileWhole(file, bytes);
}

}  // namespace zg
