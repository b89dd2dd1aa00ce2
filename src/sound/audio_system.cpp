/*
 * Keeps the one installed sound system, which opens game sounds as streams over a shared cache and
 * a single output. Init picks the device or the silent output, and OpenStream hands each stream
 * its cached sound and volume factor. The caller owns the streams; the lists here hold weak
 * references. Streams whose Update still returns true wait in a second list, which one timer polls
 * until it is empty.
 */
#include "sound/audio_system.h"

#include <cstdio>
#include <filesystem>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "sound/null_output.h"
#include "sound/openal_output.h"

namespace zg {

namespace {

constexpr uint32_t kPollIntervalMs = 10;

std::unique_ptr<AudioSystem>& Installed() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}

// Without a file service only the separators change: "snd\a.wav" becomes "snd/a.wav".
std::filesystem::path RealPath(const std::string& gamePath) {
    if (Services().files) return Services().files->Resolve(gamePath);
    std::string path = gamePath;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

}  // namespace

// Replaces any system installed before, so references from an earlier Init or Get dangle
// afterwards.
AudioSystem& AudioSystem::Init(const Options& options) {
    Shutdown();
    // Undecodable files are reported once, by the player; FFmpeg's own chatter would repeat it.
    av_log_set_level(AV_LOG_QUIET);
    std::shared_ptr<AudioOutput> output;
    if (!options.silent) {
        output = OpenAlOutput::Open();
        if (!output) std::fprintf(stderr, "No sound device could be opened: the game plays silently.\n");
    }
    if (!output) output = std::make_shared<NullOutput>(options.nullRate);
    Installed().reset(new AudioSystem(std::move(output)));
    return *Installed();
}

void AudioSystem::Shutdown() {
    auto& installed = Installed();
    if (!installed) return;
    // The timer goes first because its callback holds a bare pointer to this system. Streams that
    // outlive it share the output, whose voices fall silent on Close.
    installed->StopPolling();
    installed->m_cache.Stop();
    installed->m_output->Close();
    installed.reset();
}

AudioSystem* AudioSystem::Get() {
    return Installed().get();
}

// The cache's arguments read m_output, so m_output must be declared before m_cache.
AudioSystem::AudioSystem(std::shared_ptr<AudioOutput> output)
    : m_output(std::move(output)), m_cache(m_output->Rate(), m_output->IsDevice()) {}

// Also reached at exit when Shutdown was never called; the timer queue may be gone by then, so
// only the worker is stopped here.
AudioSystem::~AudioSystem() {
    m_cache.Stop();
}

std::shared_ptr<MediaStream> AudioSystem::OpenStream(const std::string& gamePath) {
    auto stream = std::make_shared<MediaStream>(gamePath, m_cache.Open(RealPath(gamePath)), m_output);
    stream->SetMixFactor(m_mix.Factor(stream->Kind()));
    std::erase_if(m_open, [](const std::weak_ptr<MediaStream>& w) { return w.expired(); });
    m_open.push_back(stream);
    if (stream->Update()) Watch(stream);
    return stream;
}

void AudioSystem::SetMix(const SoundMix& mix) {
    m_mix = mix;
    for (const auto& weak : m_open) {
        if (auto stream = weak.lock()) stream->SetMixFactor(m_mix.Factor(stream->Kind()));
    }
}

// The stream named m_lastSpeech wins if it is playing; otherwise the most recently opened playing
// speech is named, or an empty string when there is none.
std::string AudioSystem::SpeakingNow() {
    std::string any;
    for (const auto& weak : m_open) {
        auto stream = weak.lock();
        if (!stream || stream->Kind() != SoundKind::Speech || !stream->Playing()) continue;
        if (stream->Name() == m_lastSpeech) return m_lastSpeech;
        any = stream->Name();
    }
    return any;
}

void AudioSystem::Watch(const std::shared_ptr<MediaStream>& stream) {
    m_waiting.push_back(stream);
    TimerQueue* timers = Services().timers;
    // One timer serves every waiting stream.
    if (m_pollTimer != 0 || !timers) return;
    m_pollTimer = timers->SetTimer(kPollIntervalMs, [this](uint32_t) { Poll(); });
}

void AudioSystem::Poll() {
    // Update can show a message box; take the list first so nothing below sees it half-changed.
    std::vector<std::weak_ptr<MediaStream>> waiting;
    waiting.swap(m_waiting);
    for (auto& weak : waiting) {
        auto stream = weak.lock();
        // A stream opened during Update joins the new m_waiting, so it is kept for the next poll.
        if (stream && stream->Update()) m_waiting.push_back(std::move(weak));
    }
    if (m_waiting.empty()) StopPolling();
}

void AudioSystem::StopPolling() {
    if (m_pollTimer == 0) return;
    if (Services().timers) Services().timers->KillTimer(m_pollTimer);
    // Zero means no timer runs, which lets Watch start another.
    m_pollTimer = 0;
}

}  // namespace zg
