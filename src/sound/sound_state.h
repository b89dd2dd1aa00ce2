// A named sound an object can play. Entering a state stops the previous state's sound and
// plays the new one; each animation step asks the sound last started whether it still plays.
// The media players implement this (MediaSoundState); tests use fakes.
#pragma once
#include <string>

namespace zg {

class SoundState {
  public:
    virtual ~SoundState() = default;
    // The key in the owner's sound states (or in the global registry).
    virtual const std::string& Name() const = 0;
    // Starts from the beginning; does nothing when the sound cannot play.
    virtual void PlaySound() = 0;
    virtual void StopSound() = 0;
    // False once playback has completed, and always for a sound that cannot play.
    virtual bool IsPlaying() = 0;
    // The media file it plays as a game path (AppPath followed by a path), for the content
    // checks; empty when not known, which those checks accept.
    virtual std::string SoundFile() const { return {}; }
};

}  // namespace zg
