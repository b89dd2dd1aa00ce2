/*
 * Decodes the video stream of a movie file through FFmpeg, one picture per call. Open builds the
 * demuxer, decoder and their work buffers in a fresh Impl; NextFrame then moves packets from the
 * file to the decoder until a frame comes out, and converts it with Yuv420ToPicture. A failed Open
 * leaves no Impl, so NextFrame then returns nothing. Opening again restarts from the first frame.
 */
#include <cmath>
#include <string>

#include "capture/movie_file.h"
#include "capture/movie_frame.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

namespace zg {

namespace {

std::string Describe(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(err, text, sizeof text) < 0) return "error " + std::to_string(err);
    return text;
}

// Larger frames are not a movie of ours; refusing them keeps a damaged file from asking for
// gigabytes of pixels.
constexpr int kMaxSide = 4096;

}  // namespace

// Owns the FFmpeg objects of one opened file. The free functions accept null pointers, so Open may
// give up after any step and still release what it had made.
struct MovieReader::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    bool draining = false;

    ~Impl() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

MovieReader::MovieReader() = default;
MovieReader::~MovieReader() = default;

bool MovieReader::Open(const std::filesystem::path& file) {
    m_impl = std::make_unique<Impl>();
    m_error.clear();
    Impl& m = *m_impl;
    // Destroys the Impl, so the reference m is dead once this returns; each caller must return at
    // once.
    auto fail = [this](const std::string& what, int err = 0) {
        m_error = err != 0 ? what + ": " + Describe(err) : what;
        m_impl.reset();
        return false;
    };
    int err = avformat_open_input(&m.format, file.c_str(), nullptr, nullptr);
    if (err < 0) return fail("cannot open " + file.string(), err);
    err = avformat_find_stream_info(m.format, nullptr);
    if (err < 0) return fail("cannot read " + file.string(), err);
    const AVCodec* decoder = nullptr;
    // Also picks the decoder, and fails when the file has no video stream or no decoder for it.
    m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m.stream < 0 || !decoder) return fail(file.string() + " holds no video this program plays");
    const AVStream* stream = m.format->streams[m.stream];
    m.codec = avcodec_alloc_context3(decoder);
    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.codec || !m.frame || !m.packet) return fail("out of memory");
    err = avcodec_parameters_to_context(m.codec, stream->codecpar);
    if (err < 0) return fail("cannot read " + file.string(), err);
    err = avcodec_open2(m.codec, decoder, nullptr);
    if (err < 0) return fail("cannot decode " + file.string(), err);
    const AVRational rate = stream->avg_frame_rate;
    m_frameMs = 1000;
    if (rate.num > 0 && rate.den > 0) {
        // Milliseconds per frame are the inverse of the rate: 1/1 gives 1000, 30000/1001 gives 33.
        // Rates above 2000 would round to 0, so the result is held to at least 1.
        m_frameMs = static_cast<int>(std::lrint(1000.0 * rate.den / rate.num));
        if (m_frameMs <= 0) m_frameMs = 1;
    }
    return true;
}

std::optional<Picture> MovieReader::NextFrame() {
    if (!m_impl) return std::nullopt;
    Impl& m = *m_impl;
    for (;;) {
        // Asks for a finished frame before feeding more, since one packet need not yield exactly
        // one frame.
        const int got = avcodec_receive_frame(m.codec, m.frame);
        if (got >= 0) {
            const AVFrame& f = *m.frame;
            std::optional<Picture> picture;
            if (f.format == AV_PIX_FMT_YUV420P && f.width > 0 && f.height > 0 && f.width <= kMaxSide &&
                f.height <= kMaxSide) {
                picture = Yuv420ToPicture(
                    {f.data[0], f.data[1], f.data[2], f.linesize[0], f.linesize[1], f.linesize[2]}, f.width,
                    f.height);
            } else {
                m_error = "a frame in a form this program does not show";
            }
            av_frame_unref(m.frame);
            if (picture) return picture;
            // An unsuitable frame is skipped and decoding goes on; the message stays in m_error.
            continue;
        }
        // EAGAIN means the decoder needs input. Any other code, or EAGAIN once the file has run
        // out, ends the movie.
        if (got != AVERROR(EAGAIN) || m.draining) return std::nullopt;
        // The decoder wants more of the file.
        const int read = av_read_frame(m.format, m.packet);
        if (read < 0) {
            m.draining = true;
            // A null packet tells the decoder that no more input follows, so it releases the
            // frames it still holds back.
            avcodec_send_packet(m.codec, nullptr);
            continue;
        }
        // Packets of other streams, such as sound, are dropped. Either way the packet must be
        // unreferenced before the next read reuses it.
        if (m.packet->stream_index == m.stream) avcodec_send_packet(m.codec, m.packet);
        av_packet_unref(m.packet);
    }
}

}  // namespace zg
