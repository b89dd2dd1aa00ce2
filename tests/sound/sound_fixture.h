// Helpers for the sound tests: a game folder in a temporary directory with tones written as WAV
// files, the headless services (virtual clock, case-insensitive resolver, recorded boxes) and
// the silent audio system; plus a WAV reader and signal measures for checking decoded audio.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sound/audio_system.h"

namespace zg::test {

namespace fs = std::filesystem;

// Interleaved 16-bit samples of a sine tone at `amplitude` (of full scale) on every channel.
inline std::vector<int16_t> ToneSamples(int channels, int rate, size_t frames, double frequency = 440.0,
                                        double amplitude = 0.5) {
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double v =
            amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = static_cast<int16_t>(std::lrint(v));
    }
    return samples;
}

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A canonical 16-bit PCM WAV file.
inline void WriteWav(const fs::path& path, int channels, int rate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << out;
}

// Channel 0 of a WAV file as values in -1 ... 1 (16-bit PCM or 32-bit float, plain or
// extensible). A data chunk whose size was never filled in runs to the end of the file.
struct WavSignal {
    int rate = 0;
    std::vector<double> samples;
};

inline uint32_t GetLe(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

inline WavSignal ReadWavChannel0(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavSignal out;
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0) return out;
    int format = 0, channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        size_t size = GetLe(s, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            format = static_cast<int>(GetLe(s, body, 2));
            channels = static_cast<int>(GetLe(s, body + 2, 2));
            out.rate = static_cast<int>(GetLe(s, body + 4, 4));
            bits = static_cast<int>(GetLe(s, body + 14, 2));
            if (format == 0xFFFE) format = static_cast<int>(GetLe(s, body + 24, 2));  // sub-format
        } else if (id == "data") {
            if (size == 0 || body + size > s.size()) size = s.size() - body;
            const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            for (size_t f = body; frameBytes > 0 && f + frameBytes <= body + size; f += frameBytes) {
                if (format == 1 && bits == 16) {
                    out.samples.push_back(static_cast<int16_t>(GetLe(s, f, 2)) / 32768.0);
                } else if (format == 3 && bits == 32) {
                    const uint32_t raw = GetLe(s, f, 4);
                    float v;
                    std::memcpy(&v, &raw, sizeof v);
                    out.samples.push_back(v);
                }
            }
            break;
        }
        at = body + size + (size & 1);
    }
    return out;
}

inline double Rms(const std::vector<double>& v, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count && i < v.size(); ++i) sum += v[i] * v[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Sign changes per second over a stretch: twice the frequency of a clean tone.
inline double ZeroCrossingsPerSecond(const std::vector<double>& v, size_t from, size_t count, int rate) {
    int crossings = 0;
    for (size_t i = from + 1; i < from + count && i < v.size(); ++i) {
        if ((v[i - 1] < 0.0) != (v[i] < 0.0)) ++crossings;
    }
    return count ? crossings * static_cast<double>(rate) / static_cast<double>(count) : 0.0;
}

inline bool HaveFfmpeg() {
    return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

// A fresh game folder (also the resolver's root, so game paths are AppPath + "\...") and the
// headless services, with the silent audio system installed.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_saved = Services();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';  // parameterized tests
        }
        root = fs::temp_directory_path() / ("zg_sound_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(root);
        fs::create_directories(root / "Info" / "Sounds");
        files.SetRoot(root);
        Services().clock = &clock;
        Services().files = &files;
        Services().dialogs = &dialogs;
        Services().timers = nullptr;
        AudioSystem::Init({.silent = true});
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        Services() = m_saved;
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // AppPath + "\" + `relative` with backslashes, as the game spells its paths.
    std::string GamePath(const std::string& relative) const {
        std::string tail = relative;
        for (char& c : tail) {
            if (c == '/') c = '\\';
        }
        return root.string() + "\\" + tail;
    }
    fs::path RealPath(const std::string& relative) const { return root / relative; }

    // Writes a tone of `seconds` under the game folder; returns its game path.
    std::string Tone(const std::string& relative, double seconds, int channels = 1, int rate = 44100) {
        const auto frames = static_cast<size_t>(std::lrint(seconds * rate));
        WriteWav(RealPath(relative), channels, rate, ToneSamples(channels, rate, frames));
        files.Invalidate();
        return GamePath(relative);
    }
    // Copies a file of tests/fixtures/sound into the game folder; returns its game path.
    std::string Fixture(const std::string& name, const std::string& relative) {
        fs::create_directories(RealPath(relative).parent_path());
        fs::copy_file(fs::path(ZG_FIXTURES) / "sound" / name, RealPath(relative),
                      fs::copy_options::overwrite_existing);
        files.Invalidate();
        return GamePath(relative);
    }

    fs::path root;
    VirtualClock clock{1000};
    PathResolver files;
    RecordingDialogs dialogs;

  private:
    Platform m_saved;
};

}  // namespace zg::test
