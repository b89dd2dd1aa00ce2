/*
 * Encodes pictures as MPEG-4 video and muxes them into an MP4 held in memory. Begin must succeed
 * first: it sets up encoder, muxer and a custom I/O context whose callbacks write into MemoryFile.
 * AddFrame converts a picture, sends it to the encoder and lets Drain pass finished packets to the
 * muxer. Finish flushes the encoder, completes the container, and only then writes the collected
 * bytes to disk. The Impl is dropped after a failed Begin and after every Finish, so another movie
 * needs a new Begin.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "capture/movie_file.h"
#include "capture/movie_frame.h"
#include "platform/files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace zg {

namespace {

// Falls back to the bare number when FFmpeg has no text for the code.
std::string Describe(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(err, text, sizeof text) < 0) return "error " + std::to_string(err);
    return text;
}

// FFmpeg 7 hands the bytes to write as const; earlier versions do not.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WrittenBytes = const uint8_t*;
#else
using WrittenBytes = uint8_t*;
#endif

// The MP4 muxer writes the media first and then goes back to fill in sizes, so the movie is
// built in a seekable buffer before it reaches the file.
struct MemoryFile {
    std::string bytes;
    size_t pos = 0;

    static int Write(void* opaque, WrittenBytes buf, int size) {
        auto* f = static_cast<MemoryFile*>(opaque);
        if (size <= 0) return 0;
        const size_t end = f->pos + static_cast<size_t>(size);
        // Grows only when the write passes the end, so going back to patch a size keeps what
        // follows. With 100 bytes held, writing 8 at position 40 changes bytes 40 to 47 and the
        // length stays 100.
        if (end > f->bytes.size()) f->bytes.resize(end);
        std::memcpy(f->bytes.data() + f->pos, buf, static_cast<size_t>(size));
        f->pos = end;
        return size;
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* f = static_cast<MemoryFile*>(opaque);
        int64_t base = 0;
        // FFmpeg may add the force flag to the mode, so it is masked off before the comparison.
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE:
                // A size query must report the length without moving the position.
                return static_cast<int64_t>(f->bytes.size());
            case SEEK_SET:
                break;
            case SEEK_CUR:
                base = static_cast<int64_t>(f->pos);
                break;
            case SEEK_END:
                base = static_cast<int64_t>(f->bytes.size());
                break;
            default:
                return AVERROR(EINVAL);
        }
        if (base + offset < 0) return AVERROR(EINVAL);
        // A position past the end is accepted; the next Write fills the gap with zeros as it
        // resizes.
        f->pos = static_cast<size_t>(base + offset);
        return base + offset;
    }
};

constexpr int kIoBufferSize = 64 * 1024;

}  // namespace

// Owns everything for one movie. The I/O context keeps a pointer to `file`, so an Impl must stay
// at one address, which holding it by unique_ptr ensures.
struct MovieWriter::Impl {
    MemoryFile file;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Impl() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // The I/O context is ours rather than the muxer's, so it is detached here and freed
            // separately below.
            format->pb = nullptr;
            avformat_free_context(format);
        }
        if (io) {
            // The buffer is freed through the context because FFmpeg may have replaced the one
            // first passed in, and avio_context_free does not free it.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

MovieWriter::MovieWriter() = default;
MovieWriter::~MovieWriter() = default;

bool MovieWriter::Begin(int width, int height, int framesPerSecond) {
    m_impl = std::make_unique<Impl>();
    m_frames = 0;
    m_error.clear();
    Impl& m = *m_impl;
    // Releases the half-built movie, which leaves m dangling, so callers return its result
    // immediately.
    auto fail = [this](const std::string& what, int err = 0) {
        m_error = err != 0 ? what + ": " + Describe(err) : what;
        m_impl.reset();
        return false;
    };
    // 4:2:0 video stores one chroma sample per 2 x 2 pixels, hence the even sides.
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 || framesPerSecond <= 0) {
        return fail("the movie needs an even size and a frame rate");
    }
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return fail("FFmpeg has no MPEG-4 video encoder");
    int err = avformat_alloc_output_context2(&m.format, nullptr, "mp4", nullptr);
    if (err < 0 || !m.format) return fail("FFmpeg cannot write MP4 files", err);

    m.codec = avcodec_alloc_context3(encoder);
    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.codec || !m.frame || !m.packet) return fail("out of memory");
    m.codec->width = width;
    m.codec->height = height;
    // One tick lasts one frame, so a frame's number can serve directly as its timestamp.
    m.codec->time_base = AVRational{1, framesPerSecond};
    m.codec->framerate = AVRational{framesPerSecond, 1};
    m.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    m.codec->color_range = AVCOL_RANGE_MPEG;
    m.codec->colorspace = AVCOL_SPC_SMPTE170M;
    m.codec->color_primaries = AVCOL_PRI_SMPTE170M;
    m.codec->color_trc = AVCOL_TRC_SMPTE170M;
    // A key frame every ten seconds keeps seeking quick; a fixed fine quantiser keeps the
    // child's drawings sharp whatever the bit rate would have been.
    m.codec->gop_size = 10 * framesPerSecond;
    m.codec->flags |= AV_CODEC_FLAG_QSCALE;
    m.codec->global_quality = FF_QP2LAMBDA * 3;
    // MP4 keeps the codec headers in the container instead of in the stream. The encoder must know
    // this before it is opened.
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) m.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    err = avcodec_open2(m.codec, encoder, nullptr);
    if (err < 0) return fail("the MPEG-4 encoder refused the movie", err);

    m.stream = avformat_new_stream(m.format, nullptr);
    if (!m.stream) return fail("out of memory");
    m.stream->time_base = m.codec->time_base;
    m.stream->avg_frame_rate = m.codec->framerate;
    // Copied after the encoder is opened, because opening it produces the header data that the
    // stream description must carry.
    err = avcodec_parameters_from_context(m.stream->codecpar, m.codec);
    if (err < 0) return fail("the movie's stream could not be described", err);

    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer) return fail("out of memory");
    m.io =
        avio_alloc_context(buffer, kIoBufferSize, 1, &m.file, nullptr, &MemoryFile::Write, &MemoryFile::Seek);
    if (!m.io) {
        // No context has taken the buffer yet, so it must be freed by hand; from here on ~Impl
        // does it.
        av_free(buffer);
        return fail("out of memory");
    }
    m.format->pb = m.io;
    // Needs the stream and the I/O context in place. The muxer may also change the stream's time
    // base here, which is why Drain rescales.
    err = avformat_write_header(m.format, nullptr);
    if (err < 0) return fail("the MP4 header could not be written", err);

    m.frame->format = AV_PIX_FMT_YUV420P;
    m.frame->width = width;
    m.frame->height = height;
    m.frame->color_range = AVCOL_RANGE_MPEG;
    m.frame->colorspace = AVCOL_SPC_SMPTE170M;
    // Allocates the planes from the format and size set just above.
    err = av_frame_get_buffer(m.frame, 0);
    if (err < 0) return fail("out of memory", err);
    return true;
}

// Moves every packet the encoder has ready into the muxer. EAGAIN means it wants another frame and
// is a normal end; end of stream is normal only while flushing, otherwise it counts as a failure.
bool MovieWriter::Drain(bool flushing) {
    Impl& m = *m_impl;
    for (;;) {
        const int err = avcodec_receive_packet(m.codec, m.packet);
        if (err == AVERROR(EAGAIN) || (flushing && err == AVERROR_EOF)) return true;
        if (err < 0) {
            m_error = "the MPEG-4 encoder failed: " + Describe(err);
            return false;
        }
        // Converts encoder ticks to the muxer's. At 1 frame per second, with a stream base of
        // 1/16384, timestamp 3 becomes 49152.
        av_packet_rescale_ts(m.packet, m.codec->time_base, m.stream->time_base);
        m.packet->stream_index = m.stream->index;
        const int written = av_interleaved_write_frame(m.format, m.packet);
        av_packet_unref(m.packet);
        if (written < 0) {
            m_error = "a frame could not be written: " + Describe(written);
            return false;
        }
    }
}

bool MovieWriter::AddFrame(const Picture& picture) {
    if (!m_impl) return false;
    Impl& m = *m_impl;
    if (picture.width != m.codec->width || picture.height != m.codec->height) {
        m_error = "a frame of the wrong size";
        return false;
    }
    // The encoder may still refer to the previous frame's planes. This gives the frame its own
    // buffer in that case, so the new picture does not overwrite the old one.
    int err = av_frame_make_writable(m.frame);
    if (err < 0) {
        m_error = "out of memory";
        return false;
    }
    PictureToYuv420(picture, {m.frame->data[0], m.frame->data[1], m.frame->data[2], m.frame->linesize[0],
                              m.frame->linesize[1], m.frame->linesize[2]});
    // Timestamps count from 0 and rise only after the encoder has accepted a frame.
    m.frame->pts = m_frames;
    err = avcodec_send_frame(m.codec, m.frame);
    if (err < 0) {
        m_error = "the MPEG-4 encoder refused a frame: " + Describe(err);
        return false;
    }
    ++m_frames;
    return Drain(false);
}

bool MovieWriter::Finish(const std::filesystem::path& file) {
    if (!m_impl) return false;
    Impl& m = *m_impl;
    // A null frame starts the flush, and Drain(true) then collects the delayed packets up to end
    // of stream.
    bool ok = avcodec_send_frame(m.codec, nullptr) >= 0 && Drain(true);
    // Runs even after a failed flush, since it also ends the muxer's work begun by the header;
    // `ok` still keeps such a movie off the disk.
    const int err = av_write_trailer(m.format);
    if (err < 0) {
        m_error = "the MP4 index could not be written: " + Describe(err);
        ok = false;
    }
    // Pushes bytes still waiting in the I/O buffer into m.file before they are written out.
    avio_flush(m.io);
    if (ok && !WriteFileWhole(file, m.file.bytes)) {
        m_error = "could not write " + file.string();
        ok = false;
    }
    m_impl.reset();
    return ok;
}

}  // namespace zg
