/*
 * Reads a photo file into a picture and shrinks a large one while it is being decoded, so that the
 * full-size pixels need not be held at once. ReadPhoto chooses by the header: small pictures go
 * whole to the SDL decoder, large PNG and JPEG files run row by row through libpng or libjpeg into
 * a RowShrinker. Both libraries leave by longjmp on an error, so the row loops are functions of
 * their own, while StreamPng and StreamJpeg own the buffers and free the library's state.
 */
#include "personalize/photo_file.h"

#include <cstdio>  // before jpeglib.h, which uses FILE without declaring it

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/picture_header.h"
#include "platform/sdl/sdl_picture.h"

namespace zg {

namespace {

// The smallest whole factor that brings a width x height picture to kMaxPhotoPixels or below.
int ShrinkFor(int64_t width, int64_t height) {
    // Sides are rounded up just as RowShrinker does, so the limit is tested against the size
    // really built: 10 pixels at k = 3 make 4.
    int k = 1;
    while (((width + k - 1) / k) * ((height + k - 1) / k) > kMaxPhotoPixels) ++k;
    return k;
}

// Averages each k x k box of the rows it is given (RGBA, 8 bits a channel) into one pixel of the
// picture it builds: one row of sums is all it holds besides the picture.
class RowShrinker {
  public:
    RowShrinker(int width, int height, int k)
        : m_width(width), m_height(height), m_k(k), m_outWidth((width + k - 1) / k), m_sums(m_outWidth * 4u) {
        m_picture = std::make_shared<Picture>();
        m_picture->width = m_outWidth;
        m_picture->height = (height + k - 1) / k;
        m_picture->pixels.resize(static_cast<size_t>(m_picture->width) * m_picture->height);
    }

    // Takes exactly width * 4 bytes and at most as many rows as the height given. With k = 3,
    // column 7 adds to box 7 / 3 = 2.
    void AddRow(const uint8_t* rgba) {
        for (int x = 0; x < m_width; ++x) {
            uint64_t* sum = &m_sums[static_cast<size_t>(x / m_k) * 4];
            for (int c = 0; c < 4; ++c) sum[c] += rgba[x * 4 + c];
        }
        ++m_rows;
        ++m_rowsInBox;
        // The last box may have fewer rows: with 10 rows and k = 3 it is flushed after rows 3, 6,
        // 9 and 10.
        if (m_rowsInBox == m_k || m_rows == m_height) Flush();
    }

    bool Complete() const { return m_rows == m_height; }
    std::shared_ptr<Picture> Take() { return std::move(m_picture); }

  private:
    void Flush() {
        // m_rows already counts the row just added, hence the 1 taken off: after row 10 with k = 3
        // this is output row 3.
        const int outY = (m_rows - 1) / m_k;
        bool alpha = false;
        for (int ox = 0; ox < m_outWidth; ++ox) {
            // Boxes at the right edge can be narrower: for width 10 and k = 3, box 3 has 10 - 9 =
            // 1 column. Dividing by the pixels really summed keeps the edges from turning dark.
            const uint64_t columns = static_cast<uint64_t>(std::min(m_k, m_width - ox * m_k));
            const uint64_t n = columns * static_cast<uint64_t>(m_rowsInBox);
            uint64_t* sum = &m_sums[static_cast<size_t>(ox) * 4];
            // Adding half of n rounds to the nearest value: a sum of 11 over 4 pixels gives 13 / 4
            // = 3, not 2.
            auto channel = [&](int c) { return static_cast<uint32_t>((sum[c] + n / 2) / n); };
            const uint32_t a = channel(3);
            // The picture is marked as having alpha only when some averaged pixel is not fully
            // opaque, so a file with an unused alpha channel counts as opaque.
            alpha = alpha || a != 0xFF;
            m_picture->At(ox, outY) = (a << 24) | (channel(0) << 16) | (channel(1) << 8) | channel(2);
            std::fill(sum, sum + 4, 0);
        }
        m_picture->hasAlpha = m_picture->hasAlpha || alpha;
        m_rowsInBox = 0;
    }

    int m_width, m_height, m_k, m_outWidth;
    int m_rows = 0;
    int m_rowsInBox = 0;
    // Must stay declared after m_outWidth: members are initialised in declaration order, and that
    // one gives the size here.
    std::vector<uint64_t> m_sums;
    std::shared_ptr<Picture> m_picture;
};

struct MemoryInput {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    // png_error does not return: it reaches PngFail, which jumps back into ReadPngRows, so the
    // copy below never reads past the end. `at` stays at or below `size`, which keeps the
    // subtraction from wrapping.
    if (count > in->size - in->at) png_error(png, "cut short");
    std::memcpy(out, in->data + in->at, count);
    in->at += count;
}

void PngQuiet(png_structp, png_const_charp) {}

void PngFail(png_structp png, png_const_charp) {
    // libpng requires that its error handler does not return.
    png_longjmp(png, 1);
}

// The rows of a PNG, as RGBA, into `shrinker`. No object with a destructor lives in here: a
// damaged file leaves by longjmp.
bool ReadPngRows(png_structp png, png_infop info, MemoryInput* input, std::vector<uint8_t>* row,
                 RowShrinker* shrinker, int* interlaced) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, input, ReadPngBytes);
    png_read_info(png, info);
    *interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // An interlaced PNG delivers its rows in several passes over the whole picture, which cannot
    // be averaged from top to bottom, so it is refused.
    if (*interlaced) return false;
    // These settings bring palette, grey, 16-bit and alpha-less files to the same four bytes a
    // pixel. They must come before png_read_update_info, which makes the row size below take them
    // into account.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // The row buffer was sized from our own header reading; if libpng disagreed, png_read_row
    // would write past its end.
    if (png_get_rowbytes(png, info) != row->size()) return false;
    const png_uint_32 height = png_get_image_height(png, info);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row->data(), nullptr);
        shrinker->AddRow(row->data());
    }
    return true;
}

std::shared_ptr<Picture> StreamPng(const std::vector<uint8_t>& bytes, const PictureHeader& header, int k) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    if (png == nullptr) return nullptr;
    png_infop info = png_create_info_struct(png);
    MemoryInput input{bytes.data(), bytes.size(), 0};
    std::vector<uint8_t> row(static_cast<size_t>(header.width) * 4);
    RowShrinker shrinker(static_cast<int>(header.width), static_cast<int>(header.height), k);
    int interlaced = 0;
    const bool ok = info != nullptr && ReadPngRows(png, info, &input, &row, &shrinker, &interlaced);
    // Reached after success and after a jump alike, since ReadPngRows returns normally in both
    // cases.
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (!ok || !shrinker.Complete()) return nullptr;
    return shrinker.Take();
}

struct JpegFailure {
    // Has to be the first member: cinfo->err points at it, and JpegFail casts that pointer back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr cinfo) {
    // Replaces libjpeg's standard handler, which would end the process.
    std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// The rows of a JPEG, decoded at 1/denominator of its size by libjpeg, as RGBA into a shrinker
// made once the decoded size is known. As for PNG, nothing with a destructor lives in here.
bool ReadJpegRows(jpeg_decompress_struct* cinfo, JpegFailure* failure, std::vector<uint8_t>* row,
                  std::vector<uint8_t>* rgba, std::unique_ptr<RowShrinker>* shrinker, int* total) {
    if (setjmp(failure->jump)) return false;
    jpeg_read_header(cinfo, TRUE);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK to RGB, so such files are decoded as CMYK and the row loop
    // below converts them.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    cinfo->scale_num = 1;
    // Takes the first scale that fits the limit. If even 1/8 is too large, the loop ends there and
    // ShrinkFor covers the rest: 1/8 with k = 2 reports a total of 16.
    for (const unsigned denominator : {1u, 2u, 4u, 8u}) {
        cinfo->scale_denom = denominator;
        jpeg_calc_output_dimensions(cinfo);
        if (static_cast<int64_t>(cinfo->output_width) * cinfo->output_height <= kMaxPhotoPixels) break;
    }
    jpeg_start_decompress(cinfo);
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    const int k = ShrinkFor(width, height);
    *total = static_cast<int>(cinfo->scale_denom) * k;
    *shrinker = std::make_unique<RowShrinker>(width, height, k);
    row->resize(static_cast<size_t>(width) * static_cast<size_t>(cinfo->output_components));
    rgba->resize(static_cast<size_t>(width) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW rows[1] = {row->data()};
        if (jpeg_read_scanlines(cinfo, rows, 1) != 1) return false;
        for (int x = 0; x < width; ++x) {
            uint8_t* out = &(*rgba)[static_cast<size_t>(x) * 4];
            const uint8_t* in = &(*row)[static_cast<size_t>(x) * cinfo->output_components];
            // With inverted inks 255 means no ink, so colour times black gives the light left: 200
            // and 128 make 200 * 128 / 255 = 100.
            if (cmyk) {
                // Adobe's CMYK JPEGs store the inks inverted.
                for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(in[c] * in[3] / 255);
            } else {
                std::memcpy(out, in, 3);
            }
            out[3] = 0xFF;
        }
        (*shrinker)->AddRow(rgba->data());
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

std::shared_ptr<Picture> StreamJpeg(const std::vector<uint8_t>& bytes, int* shrink) {
    jpeg_decompress_struct cinfo{};
    JpegFailure failure{};
    cinfo.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.emit_message = JpegQuiet;
    std::vector<uint8_t> row, rgba;
    std::unique_ptr<RowShrinker> shrinker;
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from this memory, so `bytes` must stay unchanged until the decoder is
    // destroyed.
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    const bool ok = ReadJpegRows(&cinfo, &failure, &row, &rgba, &shrinker, shrink);
    jpeg_destroy_decompress(&cinfo);
    // The shrinker is still null when the file fails before its decoded size is known.
    if (!ok || !shrinker || !shrinker->Complete()) return nullptr;
    return shrinker->Take();
}

}  // namespace

Photo ReadPhoto(const std::filesystem::path& file) {
    Photo photo;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > static_cast<uintmax_t>(INT32_MAX)) return photo;
    // Only the header is looked at here; a photo of a size the game's decoder takes whole goes
    // there, with the checks it makes.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    {
        std::ifstream in(file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return photo;
    }
    const PictureHeader header = ReadPictureHeader(bytes.data(), bytes.size());
    if (!header.fault.empty()) return photo;
    if (header.width * header.height <= kMaxPhotoPixels) {
        bytes = {};
        photo.picture = SdlPictureDecoder().Decode(file);
        return photo;
    }
    // Set before decoding, so it stays true even when the picture could not be read.
    photo.streamed = true;
    if (header.format == "PNG") {
        // A PNG's factor follows from the header alone, while StreamJpeg reports its own, which
        // includes libjpeg's scaling.
        photo.shrink = ShrinkFor(header.width, header.height);
        photo.picture = StreamPng(bytes, header, photo.shrink);
    } else if (header.format == "JPG") {
        photo.picture = StreamJpeg(bytes, &photo.shrink);
    }
    return photo;
}

}  // namespace zg
