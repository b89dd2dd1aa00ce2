// The output of runs with a sound device: OpenAL Soft on its default device. Each voice is one
// OpenAL source; each decoded sound becomes one OpenAL buffer shared by all its voices.
//
// Mapping of the player's controls: pitch -> AL_PITCH, gain -> AL_GAIN, position ->
// AL_SEC_OFFSET, pan -> AL_POSITION of a listener-relative source on a unit circle in front of
// the listener (OpenAL pans only mono sources; a stereo source ignores the pan).
#pragma once
#include <memory>

#include "sound/audio_output.h"

namespace zg {

struct AlDevice;

class OpenAlOutput final : public AudioOutput {
  public:
    // Opens the default device. Null when there is none (no sound card, or a backend that
    // cannot start); the caller then plays silently. The device's own mixing rate is used.
    static std::unique_ptr<OpenAlOutput> Open();
    ~OpenAlOutput() override;

    std::unique_ptr<AudioVoice> CreateVoice(SoundHandle& sound) override;
    bool IsDevice() const override { return true; }
    int Rate() const override;
    void Close() override;
    std::string Name() const override { return "OpenAL Soft"; }

  private:
    explicit OpenAlOutput(std::shared_ptr<AlDevice> device) : m_device(std::move(device)) {}
    // Voices and buffers hold the device too; Close makes them all inert at once.
    std::shared_ptr<AlDevice> m_device;
};

}  // namespace zg
