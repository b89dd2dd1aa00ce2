#include "sound/decoder.h"

#include <strings.h>

#include <new>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

namespace zg {

namespace {

std::string Describe(int err) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(err, text, sizeof text) < 0) return "error " + std::to_string(err);
    return text;
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

// Turns decoded frames of any layout, format and rate into interleaved 16-bit PCM. The
// resampler is made from the first frame, since some decoders settle their format only then.
class PcmSink {
  public:
    // `expectedFrames`: the length the container states, at `rate`; 0 when unknown.
    PcmSink(DecodedSound& out, int rate, int64_t expectedFrames)
        : m_out(out), m_rate(rate), m_expectedFrames(expectedFrames) {}

    bool Add(const AVFrame& frame, std::string& error) {
        if (!m_swr && !Open(frame, error)) return false;
        return Convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples, error);
    }
    // Drains what the resampler still holds.
    bool Flush(std::string& error) { return !m_swr || Convert(nullptr, 0, error); }

  private:
    bool Open(const AVFrame& frame, std::string& error) {
        // A damaged header can state any rate; the resampler's filter grows with the ratio, and
        // at a few megahertz it takes seconds and a gigabyte to build. No sound is outside this.
        constexpr int kLowestRate = 1000;
        constexpr int kHighestRate = 384000;
        if (frame.sample_rate < kLowestRate || frame.sample_rate > kHighestRate) {
            error = "unsupported sample rate " + std::to_string(frame.sample_rate) + " Hz";
            return false;
        }
        AVChannelLayout in{};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0) {
            av_channel_layout_default(&in, frame.ch_layout.nb_channels > 0 ? frame.ch_layout.nb_channels : 1);
        } else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0) {
            error = "cannot read the channel layout";
            return false;
        }
        m_out.channels = in.nb_channels == 1 ? 1 : 2;
        m_out.rate = m_rate;
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, m_out.channels);
        SwrContext* swr = nullptr;
        int err =
            swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, m_rate, &in,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        av_channel_layout_uninit(&outLayout);
        if (err >= 0) err = swr_init(swr);
        if (err < 0) {
            swr_free(&swr);
            error = Describe(err);
            return false;
        }
        m_swr.reset(swr);
        // Room for the stated length and a little more, so a long piece of music is not copied
        // again and again while it grows; room never written costs no memory.
        if (m_expectedFrames > 0) {
            try {
                m_out.samples.reserve(static_cast<size_t>(m_expectedFrames + m_rate / 4) *
                                      static_cast<size_t>(m_out.channels));
            } catch (const std::bad_alloc&) {
                // Then it grows as it goes.
            }
        }
        return true;
    }

    bool Convert(const uint8_t** in, int count, std::string& error) {
        const int room = swr_get_out_samples(m_swr.get(), count);
        if (room < 0) {
            error = Describe(room);
            return false;
        }
        if (room == 0) return true;
        const size_t old = m_out.samples.size();
        m_out.samples.resize(old + static_cast<size_t>(room) * static_cast<size_t>(m_out.channels));
        auto* dest = reinterpret_cast<uint8_t*>(m_out.samples.data() + old);
        const int made = swr_convert(m_swr.get(), &dest, room, in, count);
        if (made < 0) {
            m_out.samples.resize(old);
            error = Describe(made);
            return false;
        }
        m_out.samples.resize(old + static_cast<size_t>(made) * static_cast<size_t>(m_out.channels));
        return true;
    }

    DecodedSound& m_out;
    int m_rate;
    int64_t m_expectedFrames;
    std::unique_ptr<SwrContext, SwrFreer> m_swr;
};

// Pulls every frame the decoder has ready into the sink. Returns false on a hard error.
bool Drain(AVCodecContext* codec, AVFrame* frame, PcmSink& sink, std::string& error, int& badPackets) {
    for (;;) {
        const int err = avcodec_receive_frame(codec, frame);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) {
            // A damaged stretch: keep what came before and go on with the next packet.
            ++badPackets;
            error = Describe(err);
            return true;
        }
        const bool ok = sink.Add(*frame, error);
        av_frame_unref(frame);
        if (!ok) return false;
    }
}

// The length the container states, in frames at `rate`; 0 when it states none or an absurd one.
int64_t ExpectedFrames(const AVFormatContext& format, const AVStream& stream, int rate) {
    double seconds = 0.0;
    if (stream.duration > 0 && stream.time_base.den > 0) {
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    } else if (format.duration > 0) {
        seconds = static_cast<double>(format.duration) / AV_TIME_BASE;
    }
    // Beyond this a stated length is not taken on trust: such a sound grows as it is decoded.
    constexpr double kLongest = 10 * 60;
    if (!(seconds > 0.0) || seconds > kLongest) return 0;
    return static_cast<int64_t>(seconds * rate);
}

// The demuxer the file's name suggests, so that opening it need not try every format there is.
const AVInputFormat* FormatByExtension(const std::filesystem::path& file) {
    static constexpr std::pair<const char*, const char*> kByExtension[] = {
        {".wma", "asf"}, {".wav", "wav"}, {".ogg", "ogg"}, {".mp3", "mp3"}};
    const std::string ext = file.extension().string();
    for (const auto& [extension, format] : kByExtension) {
        if (strcasecmp(ext.c_str(), extension) == 0) return av_find_input_format(format);
    }
    return nullptr;
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

DecodeResult DecodeFile(const std::filesystem::path& file, int rate, const std::atomic<bool>* cancel) {
    DecodeResult result;
    AVFormatContext* rawFormat = nullptr;
    int err = -1;
    if (const AVInputFormat* likely = FormatByExtension(file)) {
        err = avformat_open_input(&rawFormat, file.c_str(), likely, nullptr);
    }
    // A file whose name does not tell its format (or tells the wrong one) is probed.
    if (err < 0) err = avformat_open_input(&rawFormat, file.c_str(), nullptr, nullptr);
    if (err < 0) {
        result.error = Describe(err);
        return result;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if ((err = avformat_find_stream_info(format.get(), nullptr)) < 0) {
        result.error = Describe(err);
        return result;
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        result.error =
            stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for the audio stream" : "no audio stream";
        return result;
    }
    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(decoder));
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!codec || !packet || !frame) {
        result.error = "out of memory";
        return result;
    }
    if ((err = avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar)) < 0 ||
        (err = avcodec_open2(codec.get(), decoder, nullptr)) < 0) {
        result.error = Describe(err);
        return result;
    }

    auto sound = std::make_shared<DecodedSound>();
    PcmSink sink(*sound, rate, ExpectedFrames(*format, *format->streams[stream], rate));
    std::string error;
    int badPackets = 0;
    bool ok = true;
    while (ok && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            err = avcodec_send_packet(codec.get(), packet.get());
            if (err < 0 && err != AVERROR(EAGAIN)) {
                ++badPackets;
                error = Describe(err);
            }
            ok = Drain(codec.get(), frame.get(), sink, error, badPackets);
        }
        av_packet_unref(packet.get());
        if (Cancelled(cancel)) {
            result.error = "cancelled";
            return result;
        }
    }
    if (ok) {
        avcodec_send_packet(codec.get(), nullptr);
        ok = Drain(codec.get(), frame.get(), sink, error, badPackets) && sink.Flush(error);
    }
    if (!ok || (sound->samples.empty() && badPackets > 0)) {
        result.error = error.empty() ? "the audio could not be decoded" : error;
        return result;
    }
    if (sound->channels == 0) {
        // No frame at all: an empty sound that completes at once.
        sound->channels = 1;
        sound->rate = rate;
    }
    // Shrinking copies the whole sound; only worth it when much of the room is left over.
    if (sound->samples.capacity() - sound->samples.size() > sound->samples.size() / 8) {
        sound->samples.shrink_to_fit();
    }
    result.sound = std::move(sound);
    return result;
}

}  // namespace zg
