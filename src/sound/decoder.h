// Decoding of media files with FFmpeg: anything libavformat opens (WMA, WAV, OGG, MP3 ...)
// becomes 16-bit PCM at one output rate, mono kept mono and everything else mixed to stereo.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zg {

// A whole sound in memory: interleaved signed 16-bit samples.
struct DecodedSound {
    std::vector<int16_t> samples;
    int channels = 0;  // 1 or 2
    int rate = 0;      // frames per second
    // The length of a sound whose samples were let go once the output had its own copy.
    size_t releasedFrames = 0;

    size_t Frames() const {
        if (samples.empty()) return releasedFrames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    // Seconds; 0 for an empty sound.
    double Duration() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

struct DecodeResult {
    std::shared_ptr<const DecodedSound> sound;  // null on failure
    std::string error;                          // what went wrong, in words, when `sound` is null
};

// Decodes `file` completely at `rate` frames per second. A file that cannot be opened, holds no
// audio stream or has no decoder fails with FFmpeg's description of the error. Damaged packets
// in the middle are skipped, so a truncated file yields what could be decoded; a file that
// yields nothing at all because of decoding errors fails. `cancel`, when given and set by
// another thread, stops the work early and fails with "cancelled".
DecodeResult DecodeFile(const std::filesystem::path& file, int rate,
                        const std::atomic<bool>* cancel = nullptr);

}  // namespace zg
