// Picture files as read before and instead of SDL_image: the header check (sound files pass,
// each kind of damage is refused with what and where) and our GIF decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "platform/gif_file.h"
#include "platform/picture_header.h"
#include "platform/sdl/sdl_picture.h"

namespace zg {
namespace {

using Bytes = std::vector<uint8_t>;

// A 1x1 GIF89a: header, screen descriptor with a two-colour table, a graphic control
// extension, one image with its LZW data, trailer.
const Bytes kHeader = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF};
// An extension introducer and label, a block length of 4, four data bytes with no flag set, and
// the closing 0.
const Bytes kControl = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
// Byte 5 starts the width, byte 7 the height, and byte 10 is the LZW code size; the cases below
// patch these offsets. The two data bytes 0x44 0x01 hold the 3-bit codes 4 (clear), 0 (the first
// colour) and 5 (end).
const Bytes kImage = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
const Bytes kTrailer = {0x3B};

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes With(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// Used to shorten a file; a size above the current one would append zeros instead.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// 19 + 8 + 15 + 1 = 43 bytes. It must stay below its four parts, because constants in one file are
// initialised in the order they are declared.
const Bytes kSound = Join({kHeader, kControl, kImage, kTrailer});

TEST(GifFileTest, BlocksParseOrTheDamageIsNamed) {
    // Byte 27, the image separator, so image + 5 cuts the 10-byte descriptor in half.
    const size_t image = kHeader.size() + kControl.size();
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;  // empty: sound
    };
    // Positions in the fault texts count from the start of the file and point at the block's first
    // byte: 13 for the colour table, 19 for the extension, 27 for the stray byte. Both ends of the
    // LZW code size are tried, 0 and 12. Bytes after the trailer are accepted.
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
            // The message is only searched for the expected words, so cases without a position
            // still match a message that gives one.
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
        }
    }
}

// A GIF of `width` x `height` with a four-colour global table (black, red, green, blue), an
// image descriptor with `imagePacked`, and LZW codes of 3 bits (code size 2: clear 4, end 5)
// packed least significant bit first. `transparent` >= 0 adds a graphic control naming it.
Bytes Gif(int width, int height, uint8_t imagePacked, const std::vector<int>& codes, int transparent = -1) {
    // The size goes into the low byte of each field, so width and height must stay below 256. In
    // 0x81 the top bit announces a global table and the low bits, 1, give it 2^(1+1) = 4 colours.
    Bytes b = {'G',
               'I',
               'F',
               '8',
               '9',
               'a',
               static_cast<uint8_t>(width),
               0,
               static_cast<uint8_t>(height),
               0,
               0x81,
               0,
               0,
               0,
               0,
               0,
               0xFF,
               0,
               0,
               0,
               0xFF,
               0,
               0,
               0,
               0xFF};
    // The flag byte 1 says that the transparent index after the two delay bytes is valid.
    if (transparent >= 0) b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(transparent), 0});
    // The closing 2 is the LZW code size, which makes the first codes 2 + 1 = 3 bits wide.
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(width), 0, static_cast<uint8_t>(height), 0,
                       imagePacked, 2});
    // Rounded up to whole bytes: 9 codes take 27 bits, so 4 bytes.
    Bytes data((codes.size() * 3 + 7) / 8, 0);
    for (size_t i = 0; i < codes.size(); ++i) {
        for (int bit = 0; bit < 3; ++bit) {
            // A code may straddle two bytes: the third one covers bits 6, 7 and 8, so its top bit
            // lands in bit 0 of the second byte.
            if ((codes[i] >> bit & 1) != 0)
                data[(i * 3 + bit) / 8] |= static_cast<uint8_t>(1 << ((i * 3 + bit) % 8));
        }
    }
    // The stream goes out as one sub-block whose length is a single byte, so it may hold at most
    // 255 bytes.
    b.push_back(static_cast<uint8_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), {0, 0x3B});
    return b;
}

// Pixels are 0xAARRGGBB, in the order of the table that Gif() writes.
constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

TEST(GifFileTest, DecodesColoursRowsAndTransparencyOfTheFirstImage) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<uint32_t> pixels;  // empty: refused
        bool hasAlpha = false;
    };
    // In {4, 1, 6, 5} code 1 gives red and 6 gives red twice, three pixels in all. With 7 in place
    // of 6 the code is one past the next free entry, so it is refused; so is a 6 straight after
    // the clear code, when there is no previous string. Interlaced rows arrive as black, red,
    // green, blue and land in rows 0, 2, 1, 3. A transparent pixel keeps its blue but has alpha 0,
    // and hasAlpha is set only when some pixel uses that colour.
    const Case cases[] = {
        // A clear code before each colour keeps every code at 3 bits.
        {"colours in order", Gif(2, 2, 0, {4, 0, 4, 1, 4, 2, 4, 3, 5}), {kBlack, kRed, kGreen, kBlue}},
        // The code being defined (6) stands for the previous string and its own first colour.
        {"a code used as it is made", Gif(3, 1, 0, {4, 1, 6, 5}), {kRed, kRed, kRed}},
        {"interlaced rows: 0, then 2, then 1 and 3",
         Gif(1, 4, 0x40, {4, 0, 4, 1, 4, 2, 4, 3, 5}),
         {kBlack, kGreen, kRed, kBlue}},
        {"a stream ending early leaves colour 0", Gif(3, 1, 0, {4, 2, 5}), {kGreen, kBlack, kBlack}},
        {"the transparent colour", Gif(2, 1, 0, {4, 3, 4, 1, 5}, 3), {0x000000FFu, kRed}, true},
        {"a transparent colour no pixel uses", Gif(1, 1, 0, {4, 1, 5}, 3), {kRed}, false},
        {"a code not defined yet", Gif(3, 1, 0, {4, 1, 7, 5}), {}},
        {"a first code that is no colour", Gif(1, 1, 0, {4, 6, 5}), {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto picture = DecodeGif(c.bytes.data(), c.bytes.size(), &error);
        // No pixels listed means a refusal, which needs both a null picture and the reason; the
        // rest of the loop would read through that null.
        if (c.pixels.empty()) {
            EXPECT_EQ(picture, nullptr) << c.what;
            EXPECT_NE(error.find("LZW code not defined"), std::string::npos) << c.what << ": " << error;
            continue;
        }
        ASSERT_NE(picture, nullptr) << c.what << ": " << error;
        EXPECT_EQ(std::vector<uint32_t>(picture->pixels.begin(), picture->pixels.end()), c.pixels) << c.what;
        EXPECT_EQ(picture->hasAlpha, c.hasAlpha) << c.what;
    }
}

// A photo from another encoder, with table growth to 12 bits and clear codes: the same pixels
// as SDL_image's reader gives for this sound file.
TEST(GifFileTest, APhotoDecodesAsSdlImageDecodesIt) {
    const std::string file = std::string(ZG_FIXTURES) + "/personalize/photo.gif";
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators copy raw bytes; formatted reading would skip those that look like
    // white space.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto ours = DecodeGif(bytes.data(), bytes.size());
    ASSERT_NE(ours, nullptr);

    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // Converted to ARGB8888 so that each pixel is one 32-bit value in the same layout as the
    // decoder's own.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the check below, so a failed conversion does not leave it behind.
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    // The sizes must agree before the loop, which uses the surface's bounds to index our picture.
    ASSERT_EQ(ours->width, argb->w);
    ASSERT_EQ(ours->height, argb->h);
    int differing = 0;
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is a row's length in bytes and may include padding, so the step is made on a
        // byte pointer before the cast to pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        // Differences are counted, so a mismatch gives one failure with a total rather than one
        // for each pixel.
        for (int x = 0; x < argb->w; ++x) differing += ours->At(x, y) != row[x] ? 1 : 0;
    }
    SDL_FreeSurface(argb);
    EXPECT_EQ(differing, 0);
}

// Headers of each format stating a size: the size is read, and refused beyond the limits.
Bytes Bmp(int32_t width, int32_t height) {
    // The pixel data offset 54 is the 14-byte file header plus the 40-byte info header, whose
    // width and height follow at bytes 18 and 22.
    Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    for (int32_t v : {width, height}) {
        // Lowest byte first. The cast to unsigned keeps the two's complement bits of a negative
        // height: -480 is written as 20 FE FF FF.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
    b.resize(60, 0);
    return b;
}

// PNG numbers are written highest byte first. IHDR's name is at byte 12, and its 13 data bytes and
// checksum end at byte 32, so the next chunk starts at 33.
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
    // The segment length 4 counts its own two bytes and "JF", so the stray 0x55 lies between
    // segments. The frame states height before width, highest byte first; its length 11 also
    // counts itself.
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
    // The limits are tried from both sides: 32768 wide passes and 32769 does not, while 20000 x
    // 20000 keeps within the side limit but fails on its 400 million pixels. A negative BMP height
    // is reported as positive. In the GIF case the image height bytes 0x80 0x01 make 384, and that
    // is reported instead of the screen's 1. Cutting the JPEG at 16 bytes leaves its height but
    // not its width.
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
        // A width of 0 in the table skips the size check. Refused files with a stated width are
        // still compared, since the header reports the size along with the fault.
        if (c.width != 0) {
            EXPECT_EQ(header.width, c.width) << c.what;
            EXPECT_EQ(header.height, c.height) << c.what;
        }
    }
}

TEST(GifFileTest, TheDecoderReadsASoundGifAndRefusesADamagedOne) {
    const auto dir = std::filesystem::path(testing::TempDir());
    const auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    };
    SdlPictureDecoder decoder;
    const auto sound = decoder.Decode(write("zg_sound.gif", kSound));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->width, 1);
    EXPECT_EQ(sound->height, 1);
    // The same stray byte that CheckGifBlocks names above must reach the caller of the full
    // decoder as a null picture.
    EXPECT_EQ(decoder.Decode(write("zg_stray.gif", Join({kHeader, kControl, {0xD8}, kImage, kTrailer}))),
              nullptr);
    std::filesystem::remove(dir / "zg_sound.gif");
    std::filesystem::remove(dir / "zg_stray.gif");
}

}  // namespace
}  // namespace zg
