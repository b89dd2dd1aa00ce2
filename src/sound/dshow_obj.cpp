/*
 * Forwards playback calls to the one stream a player holds. The playback calls, getters and
 * setters fetch it through Stream(), which first lets the stream take up a finished decode and
 * drops it if that failed, so the pointer is fetched afresh each time and not kept. Setters
 * correct the caller's variable before passing it on, and leave it untouched when there is no
 * stream.
 */
#include "sound/dshow_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sound/audio_system.h"
#include "sound/media_stream.h"

namespace zg {

namespace {

constexpr int32_t kMinVolume = -10000;
constexpr int32_t kMaxVolume = 0;
// MediaStream divides the balance by 10000, so 5000 becomes a pan of 0.5.
constexpr int32_t kMaxBalance = 10000;
// Replaces a rate of 0 or below; it is no lower bound, so 0.05 passes unchanged.
constexpr double kMinRate = 0.1;

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return fold(x) == fold(y);
    });
}

}  // namespace

DShowObj::DShowObj() = default;

DShowObj::~DShowObj() {
    Remove();
}

void DShowObj::Initialize(const std::string& fileName) {
    // The name outlives Remove, so the same name given after it also returns here and opens
    // nothing.
    if (EqualsIgnoringCase(fileName, m_fileName)) return;
    Remove();
    m_fileName = fileName;
    AudioSystem* audio = AudioSystem::Get();
    if (!audio) {
        std::fprintf(stderr, "No audio system: %s is not played.\n", fileName.c_str());
        return;
    }
    m_stream = audio->OpenStream(fileName);
    // A failure found at once has shown its box; the stream is no use from here on.
    if (m_stream->Broken()) m_stream.reset();
}

void DShowObj::Remove() {
    if (m_stream && !m_stream->Broken()) m_stream->Stop();
    m_stream.reset();
}

MediaStream* DShowObj::Stream() {
    if (!m_stream) return nullptr;
    // A decode that failed in the background shows its message box inside this call, so even a
    // getter can bring it up.
    m_stream->Update();
    if (m_stream->Broken()) {
        m_stream.reset();
        return nullptr;
    }
    return m_stream.get();
}

bool DShowObj::HasStream() {
    return Stream() != nullptr;
}

void DShowObj::Play() {
    if (MediaStream* s = Stream()) {
        // Moving first also clears the completed flag; while the sound is still being decoded, the
        // position is held until its voice exists.
        s->SetPosition(0.0);
        s->Run();
    }
}

void DShowObj::Pause() {
    if (MediaStream* s = Stream()) s->Pause();
}

void DShowObj::StopSound() {
    if (MediaStream* s = Stream()) {
        // Stop keeps the place, hence the separate rewind. It comes first because moving a running
        // stream makes it play on.
        s->Stop();
        s->SetPosition(0.0);
    }
}

void DShowObj::SeekSound(double amount) {
    MediaStream* s = Stream();
    if (!s || std::isnan(amount)) return;
    // At 8 s of a 10 s sound, +5 gives 13 and lands on 10. During decoding the duration is 0, so a
    // seek lands on 0.
    s->SetPosition(std::clamp(s->Position() + amount, 0.0, s->Duration()));
}

bool DShowObj::StillPlaying(int32_t /*msTimeout*/) {
    MediaStream* s = Stream();
    return s && !s->Completed();
}

double DShowObj::GetRate() {
    MediaStream* s = Stream();
    return s ? s->Rate() : 0.0;
}

void DShowObj::SetRate(double& newRate) {
    MediaStream* s = Stream();
    if (!s) return;
    if (!(newRate > 0.0)) newRate = kMinRate;  // NaN too
    s->SetRate(newRate);
}

double DShowObj::GetDuration() {
    MediaStream* s = Stream();
    return s ? s->Duration() : 0.0;
}

double DShowObj::GetPosition() {
    MediaStream* s = Stream();
    return s ? s->Position() : 0.0;
}

void DShowObj::SetPosition(double& newPosition) {
    MediaStream* s = Stream();
    if (!s) return;
    // NaN is tested apart because clamp would hand it through.
    newPosition = std::isnan(newPosition) ? 0.0 : std::clamp(newPosition, 0.0, s->Duration());
    s->SetPosition(newPosition);
}

int32_t DShowObj::GetVolume() {
    MediaStream* s = Stream();
    return s ? s->Volume() : 0;
}

void DShowObj::SetVolume(int32_t& newVolume) {
    MediaStream* s = Stream();
    if (!s) return;
    newVolume = std::clamp(newVolume, kMinVolume, kMaxVolume);
    s->SetVolume(newVolume);
}

int32_t DShowObj::GetBalance() {
    MediaStream* s = Stream();
    return s ? s->Balance() : 0;
}

void DShowObj::SetBalance(int32_t& newBalance) {
    MediaStream* s = Stream();
    if (!s) return;
    newBalance = std::clamp(newBalance, -kMaxBalance, kMaxBalance);
    s->SetBalance(newBalance);
}

}  // namespace zg
