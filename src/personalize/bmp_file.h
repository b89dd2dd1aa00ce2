// The wizard's pictures as files: "face.bmp" and "doctor.bmp" are written as 24-bit Windows
// bitmaps in the game folder, through the file service, so that every write of the game goes
// through one place; pictures are read back with the game's decoder.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/picture.h"

namespace zg {

// Game paths of the wizard's pictures.
inline constexpr const char* kFacePath = "\\Info\\GlobalReferences\\images\\person\\face.bmp";
inline constexpr const char* kDoctorSuitPath = "\\Info\\GlobalReferences\\images\\person\\doctorsuit.bmp";
inline constexpr const char* kDoctorPath = "\\Info\\GlobalReferences\\images\\person\\doctor.bmp";

// The bytes of a 24-bit bottom-up bitmap file of `picture` (alpha dropped).
std::string EncodeBmp(const Picture& picture);

// Writes `picture` to the game path, replacing any earlier file whole. False on failure (with a
// line on standard error).
bool SaveGameBmp(const std::string& gamePath, const Picture& picture);

// Decodes a picture file (BMP, PNG, JPEG or GIF) afresh, bypassing the shared picture cache:
// the wizard's files change while the program runs; a very large photo is scaled down while it is
// read (photo_file.h). Null when it cannot be read.
std::shared_ptr<Picture> LoadPictureFile(const std::filesystem::path& file);
// The same for a game path.
std::shared_ptr<Picture> LoadGamePicture(const std::string& gamePath);

}  // namespace zg
