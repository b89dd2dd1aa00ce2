#include "sound/media_stream.h"

#include <cmath>
#include <cstdio>

#include "platform/dialogs.h"
#include "platform/platform.h"
#include "sound/audio_system.h"
#include "sound/null_output.h"

namespace zg {

double GainForVolume(int32_t hundredthsOfDecibel) {
    return std::pow(10.0, hundredthsOfDecibel / 2000.0);
}

MediaStream::MediaStream(std::string displayName, std::shared_ptr<SoundHandle> sound,
                         std::shared_ptr<AudioOutput> output)
    : m_displayName(std::move(displayName)),
      m_sound(std::move(sound)),
      m_output(std::move(output)),
      m_kind(KindOfSound(m_displayName)) {}

bool MediaStream::Update() {
    if (m_broken || m_voice) return false;
    switch (m_sound->GetState()) {
        case SoundHandle::State::Pending:
            return true;
        case SoundHandle::State::Ready:
            Attach();
            return false;
        case SoundHandle::State::Failed:
            ReportFailure(m_sound->Error());
            return false;
        case SoundHandle::State::Cancelled:
            m_broken = true;  // the audio system shut down meanwhile: nothing to tell
            return false;
    }
    return false;
}

void MediaStream::Attach() {
    m_voice = m_output->CreateVoice(*m_sound);
    if (!m_voice) {
        // The device has no room for another source (or was closed): stay silent, but keep
        // time so that whatever waits for the sound's end still gets it.
        const auto decoded = m_sound->Sound();
        m_voice = MakeTimingVoice(decoded ? decoded->Duration() : 0.0);
    }
    m_voice->SetPitch(m_rate);
    m_voice->SetGain(GainForVolume(m_volume) * m_mixFactor);
    m_voice->SetPan(m_balance / 10000.0);
    m_voice->SetPosition(m_heldPosition);
    if (m_run == RunState::Running) {
        m_voice->Play();
    } else if (m_run == RunState::Paused) {
        m_voice->Pause();
    }
}

void MediaStream::ReportFailure(const std::string& description) {
    m_broken = true;
    m_voice.reset();
    const std::string text = "Cannot play the file " + m_displayName + ": " + description;
    if (Services().dialogs) {
        Services().dialogs->MessageBox(text, kGameTitle, BoxIcon::Error);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void MediaStream::Run() {
    Update();
    m_run = RunState::Running;
    if (m_voice) m_voice->Play();
    // The guide's words are remembered, so that a child can hear (and read) them again.
    if (m_kind == SoundKind::Speech && !m_broken) {
        if (AudioSystem* audio = AudioSystem::Get()) audio->NoteSpeech(m_displayName);
    }
}

bool MediaStream::Playing() {
    return !m_broken && m_run == RunState::Running && !Completed();
}

void MediaStream::Pause() {
    Update();
    m_run = RunState::Paused;
    if (m_voice) m_voice->Pause();
}

void MediaStream::Stop() {
    Update();
    const double at = Position();
    m_run = RunState::Stopped;
    m_completed = false;
    if (!m_voice) return;
    // A stopped graph keeps its place; the voice's Stop rewinds, so put the place back.
    m_voice->Stop();
    m_voice->SetPosition(at);
}

bool MediaStream::Completed() {
    Update();
    if (!m_completed && m_run == RunState::Running && m_voice && m_voice->Ended()) m_completed = true;
    return m_completed;
}

double MediaStream::Duration() const {
    const auto decoded = m_voice ? m_sound->Sound() : nullptr;
    return decoded ? decoded->Duration() : 0.0;
}

double MediaStream::Position() {
    Update();
    return m_voice ? m_voice->Position() : m_heldPosition;
}

void MediaStream::SetPosition(double seconds) {
    Update();
    m_completed = false;
    if (!m_voice) {
        m_heldPosition = seconds;
        return;
    }
    m_voice->SetPosition(seconds);
    // A running graph that is moved plays on from the new place, also after it had ended.
    if (m_run == RunState::Running) m_voice->Play();
}

void MediaStream::SetRate(double rate) {
    Update();
    m_rate = rate;
    if (m_voice) m_voice->SetPitch(rate);
}

void MediaStream::SetVolume(int32_t hundredthsOfDecibel) {
    Update();
    m_volume = hundredthsOfDecibel;
    if (m_voice) m_voice->SetGain(GainForVolume(hundredthsOfDecibel) * m_mixFactor);
}

void MediaStream::SetMixFactor(double factor) {
    m_mixFactor = factor;
    if (m_voice) m_voice->SetGain(GainForVolume(m_volume) * m_mixFactor);
}

void MediaStream::SetBalance(int32_t balance) {
    Update();
    m_balance = balance;
    if (m_voice) m_voice->SetPan(balance / 10000.0);
}

}  // namespace zg
