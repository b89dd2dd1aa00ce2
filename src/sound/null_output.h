// The output of silent runs (--headless, or no sound device): plays nothing, but each voice
// keeps time on the platform clock, so a sound "completes" once its duration has elapsed at its
// rate. Paused time does not count. On a virtual clock this repeats exactly.
#pragma once
#include <memory>

#include "sound/audio_output.h"

namespace zg {

class Clock;

class NullOutput final : public AudioOutput {
  public:
    // `clock` must outlive the voices; null means the platform clock (Services().clock) at the
    // time each voice is made, or a monotonic clock of our own when none is installed.
    explicit NullOutput(int rate, const Clock* clock = nullptr) : m_rate(rate), m_clock(clock) {}

    std::unique_ptr<AudioVoice> CreateVoice(SoundHandle& sound) override;
    bool IsDevice() const override { return false; }
    int Rate() const override { return m_rate; }
    void Close() override {}
    std::string Name() const override { return "null"; }

  private:
    int m_rate;
    const Clock* m_clock;
};

// A voice that only keeps time, for a sound of `durationSeconds`. Also the stand-in when a
// device cannot give a sound a voice of its own: the sound is silent but still ends on time.
std::unique_ptr<AudioVoice> MakeTimingVoice(double durationSeconds, const Clock* clock = nullptr);

}  // namespace zg
