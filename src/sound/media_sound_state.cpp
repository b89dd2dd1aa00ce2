/*
 * Plays a sound file on the parent's player or, without a parent, on its own. Initialize comes
 * first: it settles the path and tests that the file exists, but opens nothing. PlaySound, or
 * LoadSound ahead of time, then hands the path to the player. PlaySound, StopSound and IsPlaying
 * go by the playable flag, while the other forwarding calls test for a player instead.
 */
#include "sound/media_sound_state.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/platform.h"

namespace zg {

namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Index of the first match, or npos; only the letters A to Z are folded.
size_t FindIgnoringCase(const std::string& text, const std::string& what) {
    if (what.size() > text.size()) return std::string::npos;
    for (size_t i = 0; i + what.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && Fold(text[i + k]) == Fold(what[k])) ++k;
        if (k == what.size()) return i;
    }
    return std::string::npos;
}

bool FileExists(const std::string& gamePath) {
    if (Services().files) return Services().files->Exists(gamePath);
    std::string path = gamePath;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // With an error code given, a failing lookup counts as a missing file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string WavToWma(const std::string& text) {
    std::string result = text;
    const size_t at = FindIgnoringCase(result, ".wav");
    // Only the first match changes: "a.WAV.wav" becomes "a.wma.wav".
    if (at != std::string::npos) result.replace(at, 4, ".wma");
    return result;
}

MediaSoundState::MediaSoundState(std::string name, std::shared_ptr<DShowObj> parentPlayer)
    : m_strName(std::move(name)), m_ptrParentPlayer(std::move(parentPlayer)) {}

// The own player goes with the sound state; the parent's belongs to the object.
MediaSoundState::~MediaSoundState() = default;

void MediaSoundState::SetLoopState(const std::string& text) {
    // The length test makes this a whole-word match: "LOOP" passes, "loops" does not.
    m_bDoWeLoop = text.size() == 4 && FindIgnoringCase(text, "loop") == 0;
}

void MediaSoundState::Initialize(const std::string& soundfile, bool /*isGlobal*/) {
    m_strSound = WavToWma(soundfile);
    const bool exists = FileExists(m_strSound);
    if (m_ptrParentPlayer) {
        // The file is not opened yet, since that would stop a different sound the shared player
        // holds.
        m_bPlayable = exists;
        return;
    }
    if (exists) m_ptrOwnPlayer = std::make_unique<DShowObj>();
    m_bPlayable = m_ptrOwnPlayer != nullptr;
}

DShowObj* MediaSoundState::Player() const {
    // Null without a parent until Initialize has found the file, hence the tests in Pause, SetRate
    // and SetVolume.
    return m_ptrParentPlayer ? m_ptrParentPlayer.get() : m_ptrOwnPlayer.get();
}

void MediaSoundState::PlaySound() {
    if (!m_bPlayable) return;
    if (m_ptrParentPlayer) {
        m_bOpened = true;
        // Another sound state may have put its own file on the shared player since the last play,
        // so the opened flag is not consulted here.
        m_ptrParentPlayer->Initialize(m_strSound);
    } else if (!m_bOpened) {
        m_bOpened = true;
        m_ptrOwnPlayer->Initialize(m_strSound);
    }
    Player()->Play();
}

void MediaSoundState::StopSound() {
    if (m_bPlayable) Player()->StopSound();
}

bool MediaSoundState::IsPlaying() {
    // On a shared player the answer is about whichever file it holds, even one another sound state
    // started.
    return m_bPlayable && Player()->StillPlaying(0);
}

void MediaSoundState::Pause() {
    if (DShowObj* player = Player()) player->Pause();
}

void MediaSoundState::SetRate(double& rate) {
    if (DShowObj* player = Player()) player->SetRate(rate);
}

void MediaSoundState::SetVolume(int32_t& volume) {
    if (DShowObj* player = Player()) player->SetVolume(volume);
}

void MediaSoundState::SetPosition(double& position) {
    if (m_ptrOwnPlayer) m_ptrOwnPlayer->SetPosition(position);
}

void MediaSoundState::LoadSound() {
    if (m_ptrParentPlayer) {
        m_bOpened = true;
        // Loading replaces a different file on the parent's player and so cuts off its sound.
        m_ptrParentPlayer->Initialize(m_strSound);
    } else if (m_bPlayable && !m_bOpened) {
        m_bOpened = true;
        m_ptrOwnPlayer->Initialize(m_strSound);
    }
}

}  // namespace zg
