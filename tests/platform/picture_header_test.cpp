// The header check in front of the picture decoder: sound files pass, and each kind of damage
// (a GIF's blocks, a stated size no picture has) is refused with what and where before
// SDL_image reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/picture_header.h"
#include "platform/sdl/sdl_picture.h"

namespace zg {
namespace {

using Bytes = std::vector<uint8_t>;

// A 1x1 GIF89a: header, screen descriptor with a two-colour table, a graphic control
// extension, one image with its LZW data, trailer.
const Bytes kHeader = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
// Eight bytes: introducer, label, length 4, four data bytes and the closing 0. The length is the
// third byte, which one case below overwrites.
const Bytes kControl = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
// Height is at bytes 7 and 8 and the LZW code size at byte 10. After it come one sub-block of 2
// bytes and the 0 that ends the data; without that 0 the data counts as cut short.
const Bytes kImage = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
const Bytes kTrailer = {0x3B};

// Takes whole blocks in file order, so a case can repeat, leave out or insert one without working
// out offsets.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The bytes are passed by value, so patches can be nested and kSound itself never changes.
Bytes With(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Declared after its parts because it copies them during start-up, in order of declaration. It
// comes to 43 bytes.
const Bytes kSound = Join({kHeader, kControl, kImage, kTrailer});

TEST(PictureHeaderTest, GifBlocksParseOrTheDamageIsNamed) {
    // 19 + 8 = 27, where the image separator stands in kSound.
    const size_t image = kHeader.size() + kControl.size();
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;  // empty: sound
    };
    // A fault names the start of the block it concerns, not the byte that was changed: overwriting
    // byte 21 is reported at byte 19, where the extension begins. The colour table starts after
    // the 6-byte signature and the 7-byte screen descriptor, at 13. A GIF needs at least one image
    // before its trailer, and what follows the trailer is ignored.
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
            // Looks for the expected words anywhere in the message; a sound file must give an
            // entirely empty one.
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        }
    }
}

// Headers of each format stating a size: the size is read, and refused beyond the limits.
Bytes Bmp(int32_t width, int32_t height) {
    // These 18 bytes run up to the width: the file header with data offset 54, then the info
    // header's own size, 40.
    Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    for (int32_t v : {width, height}) {
        // Little-endian, through unsigned so that a negative height keeps its bit pattern.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    // Pads the rest of the 54 header bytes with zeros and adds 6 bytes of pixel data.
    b.resize(60, 0);
    return b;
}

// The signature takes 8 bytes, then IHDR has 4 of length, 4 of name, 13 of data and 4 of checksum:
// 8 + 25 = 33, the start of IEND. The whole file is 45 bytes, so cutting it at 40 damages IEND.
Bytes Png(uint32_t width, uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height}) {
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Depth, colour type, methods, the checksum (not checked here), then IEND.
    const Bytes rest = {8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// SOI, an APP0 segment, a stray byte, then SOF0 with height and width.
Bytes Jpeg(uint16_t width, uint16_t height) {
    // The frame header starts at byte 9, with the height at 14 and the width at 16. To reach it, a
    // reader must step over the first segment by its length and then past the stray 0x55.
    return {0xFF,
            0xD8,
            0xFF,
            0xE0,
            0,
            4,
            'J',
            'F',
            0x55,
            0xFF,
            0xC0,
            0,
            11,
            8,
            static_cast<uint8_t>(height >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(width),
            1,
            1,
            0x11,
            0};
}

TEST(PictureHeaderTest, TheStatedSizeIsReadAndRefusedBeyondTheLimits) {
    struct Case {
        const char* what;
        Bytes bytes;
        int64_t width, height;
        std::string fault;  // empty: may be decoded
    };
    // 32768 x 4096 is about 134 million pixels and passes; 20000 x 20000 is 400 million and fails,
    // though neither side is too long. A zero side is refused as well. The larger GIF image
    // patches height bytes 7 and 8 to 0x80 0x01, which is 0x180 = 384. In the JPEG without a
    // frame, the scan marker 0xDA comes where a frame header was still needed.
    const Case cases[] = {
        {"BMP", Bmp(640, 480), 640, 480, ""},
        {"BMP stored top down", Bmp(640, -480), 640, 480, ""},
        {"BMP 16 million wide (a damaged header)", Bmp(16711762, 120), 16711762, 120, "above the largest"},
        {"BMP cut short", Cut(Bmp(1, 1), 20), 0, 0, "BMP header cut short"},
        {"PNG", Png(800, 600), 800, 600, ""},
        {"PNG at the side limit", Png(32768, 4096), 32768, 4096, ""},
        {"PNG beyond the side limit", Png(32769, 1), 32769, 1, "above the largest"},
        {"PNG beyond the pixel limit", Png(20000, 20000), 20000, 20000, "above the largest"},
        {"PNG of no pixels", Png(0, 5), 0, 5, "stated size 0 x 5"},
        {"PNG without IHDR", With(Png(1, 1), 12, 'X'), 0, 0, "PNG without IHDR first"},
        {"PNG chunk stating 720 MB", With(Png(1, 1), 34, 0x2D), 0, 0, "PNG chunk cut short at byte 33"},
        {"PNG cut in a chunk", Cut(Png(1, 1), 40), 0, 0, "PNG chunk cut short at byte 33"},
        {"JPEG", Jpeg(4000, 3000), 4000, 3000, ""},
        {"JPEG beyond the pixel limit", Jpeg(65500, 65500), 65500, 65500, "above the largest"},
        {"JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, 0, 0, "JPEG without a frame header"},
        {"JPEG cut in its frame header", Cut(Jpeg(1, 1), 16), 0, 0, "JPEG frame header cut short"},
        {"GIF", kSound, 1, 1, ""},
        {"GIF with an image larger than its screen",
         With(With(kSound, kHeader.size() + kControl.size() + 7, 0x80), kHeader.size() + kControl.size() + 8,
              0x01),
         1, 384, ""},
        {"neither", {'<', 's', 'v', 'g', '>', 0, 0, 0}, 0, 0, "not a BMP, PNG, JPEG or GIF file"},
    };
    for (const Case& c : cases) {
        const PictureHeader header = ReadPictureHeader(c.bytes.data(), c.bytes.size());
        if (c.fault.empty()) {
            EXPECT_EQ(header.fault, "") << c.what;
        } else {
            EXPECT_NE(header.fault.find(c.fault), std::string::npos) << c.what << ": " << header.fault;
        }
        // Cases whose header gives no usable size carry width 0 and are judged by the fault alone;
        // so is the 0 x 5 PNG, whose text repeats the size.
        if (c.width != 0) {
            EXPECT_EQ(header.width, c.width) << c.what;
            EXPECT_EQ(header.height, c.height) << c.what;
        }
    }
}

TEST(PictureHeaderTest, TheDecoderReadsASoundGifAndRefusesADamagedOne) {
    const auto dir = std::filesystem::path(testing::TempDir());
    const auto write = [&](const char* name, const Bytes& bytes) {
        // The unnamed stream closes when the statement ends, so the decoder opens a file that is
        // fully written.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    };
    SdlPictureDecoder decoder;
    const auto sound = decoder.Decode(write("zg_sound.gif", kSound));
    // Stops the test on a null picture, which the next two lines would read through.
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
