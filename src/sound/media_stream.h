// One opened media file on one player: the shared decoded sound, the voice that plays it, the
// run state (stopped, paused, running) and the settings (rate, volume, balance).
//
// While the sound is still being decoded (device runs decode on a worker thread) the stream
// has no voice yet: it keeps the run state and settings, reports position and duration 0 and
// never completes, and the moment the decode is found finished (Update) it makes its voice,
// applies the settings and, when running, starts playing from the position it holds. The time
// waited thus counts as playing time. A file that cannot be decoded shows the message box once
// and leaves the stream broken: it does nothing from then on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sound/audio_output.h"
#include "sound/sound_cache.h"
#include "sound/sound_mix.h"

namespace zg {

class MediaStream {
  public:
    // `displayName` is the file as the game named it (for the message box).
    MediaStream(std::string displayName, std::shared_ptr<SoundHandle> sound,
                std::shared_ptr<AudioOutput> output);

    // Attaches the voice once the sound is decoded and reports a failed decode (message box).
    // Cheap; every operation calls it. Returns true while the sound is still being decoded.
    bool Update();
    bool Broken() const { return m_broken; }

    void Run();    // plays from the present position
    void Pause();  // holds the present position
    void Stop();   // halts; the position stays where it was
    // Played to the end while running. Stays true until the position is set or it is stopped.
    bool Completed();
    // Running and not yet played to the end (false for a broken stream).
    bool Playing();
    // The file as the game named it.
    const std::string& Name() const { return m_displayName; }

    double Duration() const;
    double Position();
    void SetPosition(double seconds);  // within 0 ... Duration()

    double Rate() const { return m_rate; }
    void SetRate(double rate);
    int32_t Volume() const { return m_volume; }
    void SetVolume(int32_t hundredthsOfDecibel);
    int32_t Balance() const { return m_balance; }
    // The family's volume for this stream's kind of sound (sound_mix.h), multiplied into its
    // gain; 1 until told.
    void SetMixFactor(double factor);
    SoundKind Kind() const { return m_kind; }
    void SetBalance(int32_t balance);

  private:
    enum class RunState { Stopped, Paused, Running };

    void Attach();
    void ReportFailure(const std::string& description);

    std::string m_displayName;
    std::shared_ptr<SoundHandle> m_sound;
    std::shared_ptr<AudioOutput> m_output;
    std::unique_ptr<AudioVoice> m_voice;
    bool m_broken = false;
    bool m_completed = false;
    RunState m_run = RunState::Stopped;
    double m_heldPosition = 0.0;  // before the voice exists
    double m_rate = 1.0;
    int32_t m_volume = 0;
    int32_t m_balance = 0;
    SoundKind m_kind = SoundKind::Effect;
    double m_mixFactor = 1.0;
};

// AL_GAIN for a volume in hundredths of a decibel: 10^(v / 2000).
double GainForVolume(int32_t hundredthsOfDecibel);

}  // namespace zg
