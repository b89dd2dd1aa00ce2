// The media player. Each game object with a sound file owns one, shared by all of its sound
// states, so an object speaks one sound at a time; global sound states and the music each own
// one. It keeps its opened file (its "graph") while the same file is played again; a different
// file replaces it.
//
// The player holds at most one stream on the installed AudioSystem. Without a stream (nothing
// opened yet, no audio system, or a file that could not be decoded) every operation does
// nothing and every getter returns 0.
//
// Units: positions, durations and seeks in seconds; rate as a speed factor (1 = normal);
// volume in hundredths of a decibel, -10000 (silent) ... 0 (full); balance in hundredths of a
// decibel of attenuation of the other side, -10000 (left only) ... 10000 (right only).
// Setters that clamp write the clamped value back into the caller's variable.
//
// Balance pans mono sounds only. A stereo sound keeps the balance value (GetBalance returns it)
// but plays unchanged, since the output cannot pan a stereo source.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zg {

class MediaStream;

class DShowObj {
  public:
    DShowObj();
    ~DShowObj();
    DShowObj(const DShowObj&) = delete;
    DShowObj& operator=(const DShowObj&) = delete;

    // Opens `fileName` (a game path) unless it is the file already opened (compared ignoring
    // case). A new file gets a fresh stream: rate 1, volume 0, balance 0, stopped at 0. A file
    // that cannot be read or decoded shows a message box titled "Zindle's Genius" with the
    // reason, and leaves the player without a stream; its name is still remembered, so asking
    // for the same file again does nothing. With a sound device the decoding goes on in the
    // background: the player counts as playing meanwhile and starts when the sound is ready.
    void Initialize(const std::string& fileName);
    // Stops and drops the stream. The remembered file name stays.
    void Remove();

    // From the beginning.
    void Play();
    void Pause();
    // Stops and rewinds to 0.
    void StopSound();
    // Moves the position by `amount` seconds, within 0 ... the duration.
    void SeekSound(double amount);
    // False once the sound has played to its end (until it is played, stopped or moved again),
    // and without a stream; true otherwise, also while stopped or paused. Never waits: the
    // timeout is accepted for the callers' sake and not used.
    bool StillPlaying(int32_t msTimeout);

    double GetRate();
    // A rate of 0 or below becomes 0.1.
    void SetRate(double& newRate);
    double GetDuration();
    double GetPosition();
    // Clamped to 0 ... the duration.
    void SetPosition(double& newPosition);
    int32_t GetVolume();
    // Clamped to -10000 ... 0.
    void SetVolume(int32_t& newVolume);
    int32_t GetBalance();
    // Clamped to -10000 ... 10000.
    void SetBalance(int32_t& newBalance);

    // The file last given to Initialize ("" before).
    const std::string& FileName() const { return m_fileName; }
    // True while the player has a working stream.
    bool HasStream();

  private:
    // The stream, or null when absent or broken.
    MediaStream* Stream();

    std::shared_ptr<MediaStream> m_stream;
    std::string m_fileName;
};

}  // namespace zg
