// The GIF block check in front of the picture decoder: sound files pass whole, and each kind of
// damage is refused with what and where before SDL_image reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gif_blocks.h"
#include "platform/sdl/sdl_picture.h"

namespace zg {
namespace {

using Bytes = std::vector<uint8_t>;

// A 1x1 GIF89a: header, screen descriptor with a two-colour table, a graphic control
// extension, one image with its LZW data, trailer.
const Bytes kHeader = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
const Bytes kControl = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
// The descriptor takes bytes 0 to 9 and the LZW code size is byte 10. One sub-block of 2 bytes
// follows, then the 0 that ends the data. Read as 3-bit codes from the lowest bit, 0x44 0x01 gives
// 4 (clear), 0 (the first colour), 5 (end).
const Bytes kImage = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
const Bytes kTrailer = {0x3B};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Works on its own copy, so the shared kSound stays whole for the next case; `at` must lie inside
// the bytes.
Bytes With(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

const Bytes kSound = Join({kHeader, kControl, kImage, kTrailer});

TEST(GifBlocksTest, SoundFilesPassAndEachDamageIsNamed) {
    // The header takes 19 bytes and the control extension 8, so the image starts at byte 27; image
    // + 10 is its LZW code size.
    const size_t image = kHeader.size() + kControl.size();
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;  // empty: sound
    };
    // The expected positions are where the damaged block starts: the colour table at 6 + 7 = 13,
    // the extension at 19, the stray byte at 19 + 8 = 27. Setting byte 21, the extension's block
    // length, to 0x40 makes it claim 64 bytes in a file of 43. Cutting 2 bytes from the end drops
    // both the trailer and the 0 that closes the image data.
    const Case cases[] = {
        {"sound", kSound, ""},
        {"GIF87a", With(kSound, 4, '7'), ""},
        {"two images, bytes after the trailer", Join({kHeader, kImage, kControl, kImage, kTrailer, {0, 7}}),
         ""},
        {"not a GIF", With(kSound, 4, '0'), "not a GIF87a or GIF89a header"},
        {"header cut", Cut(kSound, 10), "shorter than a GIF header"},
        {"colour table cut", Cut(kSound, 15), "global colour table cut short at byte 13"},
        {"extension runs past the end", With(kSound, kHeader.size() + 2, 0x40),
         "extension cut short at byte 19"},
        {"stray byte between blocks", Join({kHeader, kControl, {0xD8}, kImage, kTrailer}),
         "unknown block at byte 27"},
        {"image descriptor cut", Cut(kSound, image + 5), "image descriptor cut short"},
        {"LZW code size 0", With(kSound, image + 10, 0), "LZW code size out of range"},
        {"LZW code size 12", With(kSound, image + 10, 12), "LZW code size out of range"},
        {"image data without its end", Cut(kSound, kSound.size() - 2), "image data cut short"},
        {"no trailer", Cut(kSound, kSound.size() - 1), "no trailer"},
        {"no image", Join({kHeader, kControl, kTrailer}), "trailer before any image"},
    };
    for (const Case& c : cases) {
        const std::string fault = CheckGifBlocks(c.bytes.data(), c.bytes.size());
        if (c.fault.empty()) {
            EXPECT_EQ(fault, "") << c.what;
        } else {
            // A substring is enough, so a case may leave out the position or any other text around
            // the fault.
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        }
    }
}

TEST(GifBlocksTest, TheDecoderReadsASoundGifAndRefusesADamagedOne) {
    const auto dir = std::filesystem::path(testing::TempDir());
    const auto write = [&](const char* name, const Bytes& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before its path goes to the decoder.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    };
    SdlPictureDecoder decoder;
    const auto sound = decoder.Decode(write("zg_sound.gif", kSound));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->width, 1);
    EXPECT_EQ(sound->height, 1);
    EXPECT_EQ(decoder.Decode(write("zg_stray.gif", Join({kHeader, kControl, {0xD8}, kImage, kTrailer}))),
              nullptr);
    std::filesystem::remove(dir / "zg_sound.gif");
    std::filesystem::remove(dir / "zg_stray.gif");
}

}  // namespace
}  // namespace zg
