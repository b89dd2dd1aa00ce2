// The process-wide audio system: the output (OpenAL Soft, or the null output of silent runs)
// and the cache of decoded sounds. The media players find it through AudioSystem::Get().
//
// Start-up and shutdown, in the program (and in tests):
//
//     AudioSystem::Init({.silent = options.headless});  // after Services() has clock and timers
//     ...                                                // the game runs
//     AudioSystem::Shutdown();                           // before the timer queue goes away
//
// Init opens the default OpenAL device unless `silent`; when no device opens, the game plays
// silently on the null output, and sounds still end on time (see null_output.h). With a device,
// files are decoded on a worker thread and a main-thread timer (Services().timers, every 10 ms)
// starts the players whose sounds were waiting for it; on the null output decoding happens at
// once, so a headless run repeats exactly.
//
// Without an installed system, players open no streams: they stay silent and report nothing
// playing. After Shutdown, existing players become inert.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_output.h"
#include "sound/media_stream.h"
#include "sound/sound_cache.h"
#include "sound/sound_mix.h"

namespace zg {

class AudioSystem {
  public:
    struct Options {
        bool silent = false;   // --headless: never open a device
        int nullRate = 44100;  // decoding rate on the null output (a device uses its own)
    };

    // Creates and installs the system, replacing (and shutting down) any earlier one.
    static AudioSystem& Init(const Options& options);
    static AudioSystem& Init() { return Init(Options{}); }
    // Stops decoding and closes the device; players keep their objects but play nothing more.
    static void Shutdown();
    // The installed system, or null.
    static AudioSystem* Get();

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // True on the null output (silent runs, or no device could be opened).
    bool IsSilent() const { return !m_output->IsDevice(); }
    AudioOutput& Output() { return *m_output; }
    SoundCache& Cache() { return m_cache; }

    // A new stream on `gamePath` (AppPath + "\..." or a path below the game folder), resolved
    // through Services().files without regard to case. The decoded sound is shared with every
    // other stream of the same file. On the null output the stream is decoded on return.
    std::shared_ptr<MediaStream> OpenStream(const std::string& gamePath);

    // The family's volumes: applied at once to every open stream and to those opened later.
    void SetMix(const SoundMix& mix);
    const SoundMix& Mix() const { return m_mix; }

    // The guide's spoken lines: every speech stream that starts playing notes its file here.
    void NoteSpeech(const std::string& gamePath) { m_lastSpeech = gamePath; }
    // The speech file started last (empty before any): the line to say again.
    const std::string& LastSpeech() const { return m_lastSpeech; }
    // The speech file playing now (the one started last when several play), or empty.
    std::string SpeakingNow();

    // Gives waiting streams their voices (or their error boxes). The poll timer calls this;
    // runs without a timer queue get the same from each player call.
    void Poll();
    // Streams whose sound is still being decoded.
    size_t WaitingCount() const { return m_waiting.size(); }

  private:
    AudioSystem(std::shared_ptr<AudioOutput> output);
    void Watch(const std::shared_ptr<MediaStream>& stream);
    void StopPolling();

    std::shared_ptr<AudioOutput> m_output;
    SoundCache m_cache;
    std::vector<std::weak_ptr<MediaStream>> m_waiting;
    std::vector<std::weak_ptr<MediaStream>> m_open;  // every stream, for a change of the mix
    SoundMix m_mix;
    std::string m_lastSpeech;
    uint32_t m_pollTimer = 0;
};

}  // namespace zg
