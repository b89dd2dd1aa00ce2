/*
 * Imitates playback by arithmetic on a clock: a voice holds a state and an anchor, and works out
 * its position whenever it is asked. No timer runs, so a voice notices its end only inside a call,
 * and operations that depend on the state settle it first. NullOutput supplies just the duration,
 * 0 for a sound without decoded data, which then ends as soon as it is played.
 */
#include "sound/null_output.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "platform/platform.h"
#include "sound/sound_cache.h"

namespace zg {

namespace {

// The voice keeps the result by reference, so the fallback is static and outlasts this call.
const Clock& ClockOrDefault(const Clock* clock) {
    if (clock) return *clock;
    if (Services().clock) return *Services().clock;
    static const SystemClock fallback;
    return fallback;
}

// Position is anchored: the position at the last change plus the time since, times the pitch.
// Recomputing from the anchor (never accumulating small steps) keeps the end exact.
class TimingVoice final : public AudioVoice {
  public:
    TimingVoice(double duration, const Clock& clock) : m_duration(std::max(0.0, duration)), m_clock(clock) {}

    void Play() override {
        Update();
        if (m_state == State::Playing || m_state == State::Ended) return;
        // Moves only the anchor time here, so that time spent halted or paused is not counted as
        // played.
        Reanchor();
        m_state = State::Playing;
        Update();  // an empty sound ends at once
    }
    void Pause() override {
        Update();
        if (m_state == State::Ended) return;
        Reanchor();
        m_state = State::Paused;
    }
    void Stop() override {
        m_state = State::Halted;
        m_anchorPos = 0.0;
    }
    bool Ended() override {
        Update();
        return m_state == State::Ended;
    }
    double Position() override {
        Update();
        return Current();
    }
    void SetPosition(double seconds) override {
        Update();
        m_anchorPos = std::clamp(seconds, 0.0, m_duration);
        m_anchorTime = m_clock.Now();
        // Play refuses an ended voice, so a seek has to leave that state first.
        if (m_state == State::Ended) m_state = State::Halted;
        Update();
    }
    void SetPitch(double pitch) override {
        Update();
        // Banks the time so far at the old pitch. After 2 s at pitch 1, a change to 2 gives
        // position 4 one second later, not 6.
        Reanchor();
        m_pitch = pitch;
    }
    void SetGain(double) override {}
    void SetPan(double) override {}

  private:
    enum class State { Halted, Playing, Paused, Ended };

    double Current() const {
        if (m_state != State::Playing) return m_anchorPos;
        // An anchor of 4294967000 and a clock now at 704 give 1000 ms.
        const uint32_t elapsed = m_clock.Now() - m_anchorTime;  // wraps safely
        return std::min(m_duration, m_anchorPos + static_cast<double>(elapsed) * m_pitch / 1000.0);
    }
    void Reanchor() {
        m_anchorPos = Current();
        m_anchorTime = m_clock.Now();
    }
    void Update() {
        if (m_state == State::Playing && Current() >= m_duration) {
            m_anchorPos = m_duration;
            m_state = State::Ended;
        }
    }

    const double m_duration;
    const Clock& m_clock;
    State m_state = State::Halted;
    double m_anchorPos = 0.0;
    uint32_t m_anchorTime = 0;
    double m_pitch = 1.0;
};

}  // namespace

std::unique_ptr<AudioVoice> MakeTimingVoice(double durationSeconds, const Clock* clock) {
    return std::make_unique<TimingVoice>(durationSeconds, ClockOrDefault(clock));
}

std::unique_ptr<AudioVoice> NullOutput::CreateVoice(SoundHandle& sound) {
    auto decoded = sound.Sound();
    return MakeTimingVoice(decoded ? decoded->Duration() : 0.0, m_clock);
}

}  // namespace zg
