/*
 * Turns pictures into bitmap bytes and moves them between memory and the game folder. Saving
 * encodes the whole file in memory first, then writes it in one call. Game paths go through the
 * file service in both directions, and without that service saving gives false and loading gives
 * null.
 */
#include "personalize/bmp_file.h"

#include "personalize/photo_file.h"
#include "platform/platform.h"

namespace zg {

namespace {

// Low byte first, the byte order of bitmap headers; Put32 builds on it by writing its low half
// first.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::string EncodeBmp(const Picture& picture) {
    const uint32_t w = static_cast<uint32_t>(picture.width);
    const uint32_t h = static_cast<uint32_t>(picture.height);
    // Each row is padded to a multiple of 4 bytes: a width of 5 needs 15, and (15 + 3) & ~3 gives
    // 16, so one zero byte follows the pixels.
    const uint32_t stride = (w * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * h;
    constexpr uint32_t kHeaders = 14 + 40;
    std::string out;
    out.reserve(kHeaders + imageSize);
    out += "BM";
    Put32(out, kHeaders + imageSize);
    Put32(out, 0);
    Put32(out, kHeaders);
    Put32(out, 40);
    Put32(out, w);
    Put32(out, h);  // positive: rows bottom to top
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, 3780);  // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // The test comes before the subtraction, so the unsigned row still reaches 0 and a height of 0
    // writes no rows.
    for (uint32_t row = h; row-- > 0;) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = picture.At(static_cast<int>(x), static_cast<int>(row));
            out.push_back(static_cast<char>(p & 0xFF));
            out.push_back(static_cast<char>((p >> 8) & 0xFF));
            out.push_back(static_cast<char>((p >> 16) & 0xFF));
        }
        out.append(stride - w * 3, '\0');
    }
    return out;
}

bool SaveGameBmp(const std::string& gamePath, const Picture& picture) {
    PathResolver* files = Services().files;
    if (files == nullptr) return false;
    const auto path = files->Resolve(gamePath);
    const bool ok = WriteFileWhole(path, EncodeBmp(picture));
    files->Invalidate();
    return ok;
}

std::shared_ptr<Picture> LoadPictureFile(const std::filesystem::path& file) {
    return ReadPhoto(file).picture;
}

std::shared_ptr<Picture> LoadGamePicture(const std::string& gamePath) {
    PathResolver* files = Services().files;
    if (files == nullptr) return nullptr;
    // With an error code the check reports a failure as "not a file" instead of throwing.
    std::error_code ec;
    const auto path = files->Resolve(gamePath);
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return LoadPictureFile(path);
}

}  // namespace zg
