// The player on a real OpenAL Soft device. CTest runs the tests with the null backend, which
// plays in real time without a sound card; one test starts a fresh process on the `wave`
// backend, which writes the mix to a file, and looks for the tone in it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "sound/dshow_obj.h"
#include "sound_fixture.h"

namespace zg::test {
namespace {

// The main loop's part: run due timers until `done` or a generous deadline.
bool PumpUntil(TimerQueue& timers, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        timers.RunDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Real time: the system clock and a timer queue on it, with a device opened.
class OnDevice : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        // No sound card here: OpenAL Soft opens a device only on its null backend. Set before
        // OpenAL's first use in this process, which reads it once; a value given outside wins.
        setenv("ALSOFT_DRIVERS", "null", 0);
        Services().clock = &realClock;
        Services().timers = &timers;
        AudioSystem::Init({.silent = false});
        if (AudioSystem::Get()->IsSilent())
            GTEST_SKIP() << "OpenAL Soft opened no device (set ALSOFT_DRIVERS=null)";
    }
    SystemClock realClock;
    TimerQueue timers{realClock};
};

TEST_F(OnDevice, DecodingInTheBackgroundCountsAsPlayingAndTheSoundStartsWhenReady) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/short.wav", 0.2));
    player.Play();
    EXPECT_TRUE(player.StillPlaying(0)) << "waiting for the decoder is playing, not finished";
    ASSERT_TRUE(PumpUntil(timers, [] { return AudioSystem::Get()->WaitingCount() == 0; }));
    EXPECT_EQ(timers.Count(), 0u) << "the poll timer ends when nothing waits";
    EXPECT_DOUBLE_EQ(player.GetDuration(), 0.2);
    ASSERT_TRUE(PumpUntil(timers, [&] { return !player.StillPlaying(0); })) << "the device never finished it";
    EXPECT_DOUBLE_EQ(player.GetPosition(), 0.2);
    // OpenAL holds its own copy of the samples, so the decoded ones are let go; the length stays.
    auto handle = AudioSystem::Get()->Cache().Open(RealPath("Info/Sounds/short.wav"));
    ASSERT_EQ(handle->GetState(), SoundHandle::State::Ready);
    EXPECT_TRUE(handle->Sound()->samples.empty());
    EXPECT_DOUBLE_EQ(handle->Sound()->Duration(), 0.2);

    // Again, now decoded: the settings reach the source and the end comes once more.
    int32_t volume = -2000;
    double rate = 4.0;
    player.SetVolume(volume);
    player.SetRate(rate);
    player.Play();
    EXPECT_TRUE(player.StillPlaying(0));
    ASSERT_TRUE(PumpUntil(timers, [&] { return !player.StillPlaying(0); }));
}

TEST_F(OnDevice, SettingsMadeWhileDecodingAreKept) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/long.wav", 30.0, 2));
    int32_t volume = -3000, balance = 500;
    player.SetVolume(volume);
    player.SetBalance(balance);
    player.Pause();
    ASSERT_TRUE(PumpUntil(timers, [] { return AudioSystem::Get()->WaitingCount() == 0; }));
    EXPECT_EQ(player.GetVolume(), -3000);
    EXPECT_EQ(player.GetBalance(), 500);
    EXPECT_DOUBLE_EQ(player.GetDuration(), 30.0);
    double position = 12.5;
    player.SetPosition(position);
    EXPECT_NEAR(player.GetPosition(), 12.5, 1e-3) << "a paused source holds the place it is given";
    EXPECT_TRUE(player.StillPlaying(0));
}

TEST_F(OnDevice, AnUndecodableFileShowsTheBoxOnceDecodingFails) {
    DShowObj player;
    player.Initialize(Fixture("garbled.wma", "Info/Sounds/garbled.wma"));
    player.Play();
    ASSERT_TRUE(PumpUntil(timers, [&] { return !dialogs.boxes.empty(); }));
    EXPECT_EQ(dialogs.boxes[0].title, "Zindle's Genius");
    EXPECT_FALSE(player.HasStream());
    EXPECT_FALSE(player.StillPlaying(0));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(OnDevice, ShutdownLeavesPlayersInert) {
    DShowObj player;
    player.Initialize(Tone("Info/Sounds/long.wav", 30.0));
    player.Play();
    ASSERT_TRUE(PumpUntil(timers, [] { return AudioSystem::Get()->WaitingCount() == 0; }));
    AudioSystem::Shutdown();
    EXPECT_EQ(timers.Count(), 0u);
    player.Play();
    player.StopSound();
    EXPECT_EQ(player.GetPosition(), 0.0);
    player.Initialize(Tone("Info/Sounds/other.wav", 1.0));
    EXPECT_FALSE(player.HasStream());
}

// --- the wave backend ------------------------------------------------------------------

// Runs in a child process: plays a 0.6 s tone at `volume` through OpenAL Soft's wave backend
// and exits 0 when the device played it to the end.
[[noreturn]] void PlayToneIntoWaveFile(const fs::path& gameRoot, int32_t volume) {
    SystemClock clock;
    TimerQueue timers(clock);
    PathResolver files(gameRoot);
    RecordingDialogs dialogs;
    Services().clock = &clock;
    Services().timers = &timers;
    Services().files = &files;
    Services().dialogs = &dialogs;
    AudioSystem::Init({.silent = false});
    if (AudioSystem::Get()->IsSilent()) std::exit(3);
    {
        DShowObj player;
        player.Initialize(gameRoot.string() + "\\tone.wav");
        player.SetVolume(volume);
        player.Play();
        if (!PumpUntil(timers, [&] { return !player.StillPlaying(0); })) std::exit(4);
        // Let the mixer write the tail of the tone before the device closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    AudioSystem::Shutdown();  // the wave backend completes the file header on close
    std::exit(dialogs.boxes.empty() ? 0 : 5);
}

class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

struct ToneInMix {
    double rms = 0.0;        // of the loudest 100 ms of the mix
    double frequency = 0.0;  // in that stretch
};

ToneInMix MeasureMix(const fs::path& file) {
    const WavSignal mix = ReadWavChannel0(file);
    ToneInMix found;
    if (mix.rate <= 0) return found;
    const size_t window = static_cast<size_t>(mix.rate / 10);
    for (size_t at = 0; at + window <= mix.samples.size(); at += window / 4) {
        const double rms = Rms(mix.samples, at, window);
        if (rms <= found.rms) continue;
        found.rms = rms;
        found.frequency = ZeroCrossingsPerSecond(mix.samples, at, window, mix.rate) / 2.0;
    }
    return found;
}

TEST(WaveBackend, TheToneReachesTheMixAtTheVolumeSet) {
    // A fresh process for each run, since OpenAL reads its configuration once per process. The
    // child runs this body again up to EXPECT_EXIT, so it finds the folder in the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::path root;
    if (const char* inherited = std::getenv("ZG_SOUND_WAVE_DIR")) {
        root = inherited;
    } else {
        root = fs::temp_directory_path() / ("zg_sound_wave_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    EnvironmentVariable folder("ZG_SOUND_WAVE_DIR", root.string());
    WriteWav(root / "tone.wav", 1, 44100, ToneSamples(1, 44100, 26460, 440.0, 0.5));

    std::vector<ToneInMix> measured;
    for (const int32_t volume : {0, -600}) {
        const fs::path mixFile = root / ("mix" + std::to_string(-volume) + ".wav");
        const fs::path conf = root / ("alsoft" + std::to_string(-volume) + ".conf");
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                               "frequency = 44100\n[wave]\nfile = "
                            << mixFile.string() << "\n";
        EnvironmentVariable drivers("ALSOFT_DRIVERS", "wave");
        EnvironmentVariable config("ALSOFT_CONF", conf.string());
        EXPECT_EXIT(PlayToneIntoWaveFile(root, volume), ::testing::ExitedWithCode(0), "")
            << "exit 3: no wave device; 4: the tone never ended; 5: a message box";
        ASSERT_TRUE(fs::exists(mixFile)) << "the wave backend wrote no file";
        measured.push_back(MeasureMix(mixFile));
    }
    // The tone (RMS 0.35) reaches each side of the stereo mix somewhat lower, as the panning
    // law has it: require a clear tone at the right pitch, and the ratio of the two volumes.
    EXPECT_GT(measured[0].rms, 0.1) << "no tone in the mix";
    EXPECT_NEAR(measured[0].frequency, 440.0, 15.0);
    EXPECT_NEAR(measured[1].frequency, 440.0, 15.0);
    // -600 hundredths of a decibel: 10^(-600/2000) = 0.501 of the amplitude.
    EXPECT_NEAR(measured[1].rms / measured[0].rms, 0.501, 0.03)
        << "RMS at 0: " << measured[0].rms << ", at -600: " << measured[1].rms;
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace zg::test
