// The sound states of the game: a named sound file, its loop flag and the player it plays on.
//
// A sound state of a game object plays on the object's player (the parent player, shared by
// all of the object's sound states, so starting one stops the other). A global sound state or
// the music has no parent player; it makes a player of its own when its file exists, opens
// the file there on first use and frees the player when it is destroyed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "sound/dshow_obj.h"
#include "sound/sound_state.h"

namespace zg {

class MediaSoundState final : public SoundState {
  public:
    // `parentPlayer`: the owning object's player, given by the loader; null for global sound
    // states and the music.
    explicit MediaSoundState(std::string name = {}, std::shared_ptr<DShowObj> parentPlayer = nullptr);
    ~MediaSoundState() override;

    const std::string& Name() const override { return m_strName; }
    void SetName(std::string name) { m_strName = std::move(name); }
    // The media file's game path, after the ".wav" to ".wma" rewrite of Initialize.
    const std::string& Sound() const { return m_strSound; }
    std::string SoundFile() const override { return m_strSound; }
    void SetSound(std::string sound) { m_strSound = std::move(sound); }
    // Stored only: nothing in playback depends on it.
    bool DoWeLoop() const { return m_bDoWeLoop; }
    void SetDoWeLoop(bool loop) { m_bDoWeLoop = loop; }
    // "loop" (ignoring case) gives true, anything else false.
    void SetLoopState(const std::string& text);
    void SetParent(std::shared_ptr<DShowObj> parentPlayer) { m_ptrParentPlayer = std::move(parentPlayer); }
    const std::shared_ptr<DShowObj>& ParentPlayer() const { return m_ptrParentPlayer; }
    // The player of a sound state without parent, once Initialize found its file.
    DShowObj* OwnPlayer() const { return m_ptrOwnPlayer.get(); }
    bool Playable() const { return m_bPlayable; }
    bool Opened() const { return m_bOpened; }

    // Replaces the first ".wav" in `soundfile` by ".wma" (ignoring case), stores it as Sound
    // and tests that the file exists (through Services().files, so letter case does not
    // matter). With a parent: playable = the file exists. Without: when it exists a player of
    // its own is made, and playable = it was made. `isGlobal` is not used.
    void Initialize(const std::string& soundfile, bool isGlobal);

    // When playable: opens Sound on the player (on the parent's every time, which does nothing
    // when that file is already open there; on the own player only the first time), then
    // plays it from the beginning.
    void PlaySound() override;
    // When playable: stops the player.
    void StopSound() override;
    // False when not playable; otherwise whether the player still plays (never waits).
    bool IsPlaying() override;
    // Forwarded to the player (the parent's, else the own one when there is one).
    void Pause();
    void SetRate(double& rate);
    void SetVolume(int32_t& volume);
    // Forwarded only to an own player.
    void SetPosition(double& position);
    // Opens the file ahead of time (the "load" option): with a parent, on the parent's player
    // now; without, on the own player when playable and not yet opened.
    void LoadSound();

  private:
    DShowObj* Player() const;

    std::string m_strName;
    std::string m_strSound;
    bool m_bDoWeLoop = false;
    std::shared_ptr<DShowObj> m_ptrParentPlayer;
    std::unique_ptr<DShowObj> m_ptrOwnPlayer;
    bool m_bPlayable = false;
    bool m_bOpened = false;
};

// `text` with its first ".wav" replaced by ".wma", ignoring case.
std::string WavToWma(const std::string& text);

}  // namespace zg
