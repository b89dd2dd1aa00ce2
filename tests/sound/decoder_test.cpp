// Decoding with FFmpeg into 16-bit PCM at the output rate, and the cache that shares it.
// WMA, OGG and MP3 fixtures are made with the ffmpeg program at test time (skipped without it).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sound/decoder.h"
#include "sound/sound_cache.h"
#include "sound_fixture.h"

namespace zg::test {
namespace {

// Writes small sound files, decodes them at 44100 Hz and compares the samples, length, level and
// pitch with what was put in. Channel picks one channel out of the interleaved samples and scales
// it to -1..1, the form in which Rms and ZeroCrossingsPerSecond measure it. Exact comparison is
// kept for WAV files already at the output rate; resampled or compressed sound is measured within
// tolerances. The cache tests then check that handles are shared, decoded at once or by a worker,
// and settled when the cache stops.
std::vector<double> Channel(const DecodedSound& sound, int channel) {
    std::vector<double> out;
    for (size_t i = static_cast<size_t>(channel); i < sound.samples.size();
         i += static_cast<size_t>(sound.channels)) {
        out.push_back(sound.samples[i] / 32768.0);
    }
    return out;
}

using Decoding = SoundTest;

// With no change of rate or channels nothing may touch the samples, so they are compared exactly.
// 4410 frames at 44100 Hz last 0.1 s.
TEST_F(Decoding, AWavAtTheOutputRateComesThroughSampleForSample) {
    const auto samples = ToneSamples(2, 44100, 4410);
    WriteWav(RealPath("a.wav"), 2, 44100, samples);
    const DecodeResult result = DecodeFile(RealPath("a.wav"), 44100);
    ASSERT_TRUE(result.sound) << result.error;
    EXPECT_EQ(result.sound->channels, 2);
    EXPECT_EQ(result.sound->rate, 44100);
    EXPECT_EQ(result.sound->samples, samples);
    EXPECT_DOUBLE_EQ(result.sound->Duration(), 0.1);
}

TEST_F(Decoding, OtherRatesAreResampledAndMonoStaysMono) {
    WriteWav(RealPath("low.wav"), 1, 8000, ToneSamples(1, 8000, 4000));  // 0.5 s
    const DecodeResult result = DecodeFile(RealPath("low.wav"), 44100);
    ASSERT_TRUE(result.sound) << result.error;
    EXPECT_EQ(result.sound->channels, 1);
    EXPECT_EQ(result.sound->rate, 44100);
    EXPECT_NEAR(result.sound->Duration(), 0.5, 0.005);
    const auto mono = Channel(*result.sound, 0);
    // Measures the middle half only, starting a quarter of the way in, so that edge effects of the
    // resampling stay out of the figures.
    const size_t middle = mono.size() / 4, stretch = mono.size() / 2;
    // A sine's RMS is its amplitude divided by the square root of 2: 0.5 gives about 0.354.
    EXPECT_NEAR(Rms(mono, middle, stretch), 0.5 / std::sqrt(2.0), 0.02);
    // A sine crosses zero twice in each cycle, so 440 Hz gives 880 crossings a second.
    EXPECT_NEAR(ZeroCrossingsPerSecond(mono, middle, stretch, 44100), 880.0, 20.0);
}

// The name only suggests the format: content saved under the wrong extension is still found out.
TEST_F(Decoding, AFileWhoseNameTellsTheWrongFormatIsStillDecoded) {
    const auto samples = ToneSamples(1, 44100, 441);
    for (const char* name : {"wave.wma", "wave.ogg", "wave.mp3", "wave.snd"}) {
        SCOPED_TRACE(name);
        WriteWav(RealPath(name), 1, 44100, samples);
        const DecodeResult result = DecodeFile(RealPath(name), 44100);
        ASSERT_TRUE(result.sound) << result.error;
        // Exact samples prove that the content was read as WAV under each of the names.
        EXPECT_EQ(result.sound->samples, samples);
    }
}

TEST_F(Decoding, MoreThanTwoChannelsAreMixedToStereo) {
    WriteWav(RealPath("three.wav"), 3, 22050, ToneSamples(3, 22050, 2205));
    const DecodeResult result = DecodeFile(RealPath("three.wav"), 44100);
    ASSERT_TRUE(result.sound) << result.error;
    EXPECT_EQ(result.sound->channels, 2);
    EXPECT_NEAR(result.sound->Duration(), 0.1, 0.005);
}

TEST_F(Decoding, FilesThatAreNotSoundFailWithAReason) {
    std::ofstream(RealPath("text.wma")) << "plain text, not a sound\n";
    // Opening the stream is enough to create the file, with no bytes in it. The third name,
    // absent.ogg, is never created.
    std::ofstream(RealPath("empty.mp3"));
    for (const char* name : {"text.wma", "empty.mp3", "absent.ogg"}) {
        const DecodeResult result = DecodeFile(RealPath(name), 44100);
        EXPECT_FALSE(result.sound) << name;
        EXPECT_FALSE(result.error.empty()) << name;
    }
}

TEST_F(Decoding, ATruncatedFileGivesWhatItHas) {
    WriteWav(RealPath("whole.wav"), 1, 44100, ToneSamples(1, 44100, 44100));
    std::ifstream in(RealPath("whole.wav"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 44 bytes of header and 11025 samples of 2 bytes each make 22094 bytes. At 44100 Hz those
    // samples last 0.25 s, the length expected below.
    bytes.resize(44 + 2 * 11025);  // a quarter of the samples; the header still says 1 s
    std::ofstream(RealPath("cut.wav"), std::ios::binary) << bytes;
    const DecodeResult result = DecodeFile(RealPath("cut.wav"), 44100);
    ASSERT_TRUE(result.sound) << result.error;
    EXPECT_DOUBLE_EQ(result.sound->Duration(), 0.25);
}

// Compressed formats through the codecs the game's files use.
struct Codec {
    // Names both the file and the test case, so it must be unique in the list and hold only
    // characters that GoogleTest allows in a test name.
    const char* extension;
    // Handed to ffmpeg as the audio encoder, after -c:a.
    const char* ffmpegCodec;
};

// GoogleTest finds this by argument lookup, so it must stay in Codec's namespace. Without it the
// parameter would be printed as raw bytes, here two pointers.
void PrintTo(const Codec& codec, std::ostream* out) {
    *out << codec.extension;
}

class CompressedDecoding : public SoundTest, public ::testing::WithParamInterface<Codec> {};

TEST_P(CompressedDecoding, DecodesA440HzToneOfHalfASecond) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is not installed (tools/packages.txt)";
    const Codec codec = GetParam();
    const fs::path file = RealPath(std::string("tone.") + codec.extension);
    const std::string command = std::string("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i ") +
                                "sine=frequency=440:sample_rate=44100:duration=0.5 -ac 1 -c:a " +
                                codec.ffmpegCodec + " '" + file.string() + "'";
    // Stops the test if ffmpeg fails, for example because it was built without this encoder;
    // otherwise the decoder would be blamed for a missing file.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const DecodeResult result = DecodeFile(file, 44100);
    ASSERT_TRUE(result.sound) << result.error;
    EXPECT_EQ(result.sound->channels, 1);
    EXPECT_EQ(result.sound->rate, 44100);
    // Encoders pad a little at the ends.
    EXPECT_NEAR(result.sound->Duration(), 0.5, 0.06);
    const auto mono = Channel(*result.sound, 0);
    // The middle half again, which here also leaves out the silence that encoders add at the ends.
    const size_t middle = mono.size() / 4, stretch = mono.size() / 2;
    // lavfi's sine has an amplitude of 1/8.
    EXPECT_NEAR(Rms(mono, middle, stretch), 0.125 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(ZeroCrossingsPerSecond(mono, middle, stretch, 44100), 880.0, 20.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, CompressedDecoding,
                         ::testing::Values(Codec{"wma", "wmav2"}, Codec{"ogg", "libvorbis"},
                                           Codec{"mp3", "libmp3lame"}, Codec{"wav", "pcm_s16le"}),
                         [](const auto& info) { return std::string(info.param.extension); });

using Cache = SoundTest;

TEST_F(Cache, OneFileIsDecodedOnceWhileItIsHeld) {
    WriteWav(RealPath("a.wav"), 1, 44100, ToneSamples(1, 44100, 441));
    WriteWav(RealPath("b.wav"), 1, 44100, ToneSamples(1, 44100, 441));
    // With false there is no worker: Open decodes before it returns.
    SoundCache cache(44100, false);
    auto a = cache.Open(RealPath("a.wav"));
    EXPECT_EQ(a->GetState(), SoundHandle::State::Ready) << "synchronous decoding is done on return";
    // The extra "." spells the same file differently, so the cache must match files and not path
    // strings.
    EXPECT_EQ(cache.Open(root / "." / "a.wav"), a);
    // Both files hold the same samples, yet each has its own handle: sharing goes by file, not by
    // content.
    EXPECT_NE(cache.Open(RealPath("b.wav")), a);

    // A weak pointer watches the handle without holding it. Once the test's own pointer goes, it
    // expires only if the cache holds no owning one.
    std::weak_ptr<SoundHandle> weak = a;
    a.reset();
    EXPECT_TRUE(weak.expired()) << "the cache does not keep sounds nobody plays";
}

TEST_F(Cache, TheWorkerDecodesInTheBackgroundAndStopCancelsWhatIsLeft) {
    WriteWav(RealPath("a.wav"), 2, 44100, ToneSamples(2, 44100, 44100));
    std::ofstream(RealPath("bad.wma")) << "not a sound";
    SoundCache cache(44100, true);
    auto good = cache.Open(RealPath("a.wav"));
    auto bad = cache.Open(RealPath("bad.wma"));
    // A limit on the wait, so that a stuck worker fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (
        (good->GetState() == SoundHandle::State::Pending || bad->GetState() == SoundHandle::State::Pending) &&
        std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Must stop the test when decoding did not finish, since the next line reads through the
    // decoded sound.
    ASSERT_EQ(good->GetState(), SoundHandle::State::Ready);
    EXPECT_EQ(good->Sound()->samples, ToneSamples(2, 44100, 44100));
    EXPECT_EQ(bad->GetState(), SoundHandle::State::Failed);
    EXPECT_FALSE(bad->Error().empty());

    // Queue more than the worker can finish at once, then stop: nothing stays pending.
    std::vector<std::shared_ptr<SoundHandle>> queued;
    // Each file holds 10 s of stereo (80000 frames at 8000 Hz) and has to be resampled to 44100
    // Hz, so the worker still has files left when Stop is called.
    for (int i = 0; i < 8; ++i) {
        const fs::path file = RealPath("q" + std::to_string(i) + ".wav");
        WriteWav(file, 2, 8000, ToneSamples(2, 8000, 80000));
        queued.push_back(cache.Open(file));
    }
    cache.Stop();
    // Either outcome is allowed, finished or cancelled, as it depends on how far the worker got.
    // Only a handle left waiting would be wrong, because nothing would ever settle it.
    for (auto& handle : queued) EXPECT_NE(handle->GetState(), SoundHandle::State::Pending);
    // The last file queued is the likeliest to have been cancelled. Its handle is still held in
    // the list, so this also shows that a cancelled result does not stick to the file.
    EXPECT_EQ(cache.Open(RealPath("q7.wav"))->GetState(), SoundHandle::State::Ready)
        << "after Stop, opening decodes at once, also a file whose decoding was cancelled";
}

}  // namespace
}  // namespace zg::test
