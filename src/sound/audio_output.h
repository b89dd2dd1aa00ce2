// Where sound goes: OpenAL Soft on a real device, or a null output that plays nothing but keeps
// time on the platform clock, so that sounds still end when they would have ended.
//
// An output makes one voice per media player. A voice is a small state machine:
//   Halted --Play--> Playing --(reaches the end)--> Ended
//   Playing --Pause--> Paused --Play--> Playing
//   any --Stop--> Halted at 0;  any --SetPosition(s)--> same state at s (Ended becomes Halted)
// Play on an Ended voice does nothing: it was played out, and only a new position (or Stop)
// makes it playable again. Play on a Playing voice does nothing either.
// All calls are made on the main thread.
#pragma once
#include <memory>
#include <string>

namespace zg {

class SoundHandle;

class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // True once the voice played to its end and was neither stopped nor moved since.
    virtual bool Ended() = 0;
    // Seconds from the start; the duration once Ended.
    virtual double Position() = 0;
    virtual void SetPosition(double seconds) = 0;
    // Playback speed factor (> 0): 2 plays twice as fast (and an octave higher).
    virtual void SetPitch(double pitch) = 0;
    // Linear amplitude factor, 1 = as recorded.
    virtual void SetGain(double gain) = 0;
    // -1 full left ... 0 centre ... 1 full right; only mono sounds can be panned.
    virtual void SetPan(double pan) = 0;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // A voice for a Ready sound. Null when the output can no longer play (closed).
    virtual std::unique_ptr<AudioVoice> CreateVoice(SoundHandle& sound) = 0;
    // True for a real device (decoding then happens on a worker thread).
    virtual bool IsDevice() const = 0;
    // The frame rate sounds are decoded to.
    virtual int Rate() const = 0;
    // Stops all output for good; voices made earlier become silent and inert.
    virtual void Close() = 0;
    // A short description for diagnostics ("OpenAL Soft", "null").
    virtual std::string Name() const = 0;
};

}  // namespace zg
