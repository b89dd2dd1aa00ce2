/*
 * Plays decoded sounds through OpenAL. Opening makes one shared device record, and each voice
 * joins a source to the buffer that the first voice of its sound uploaded. A voice keeps its own
 * run state and held position beside OpenAL's, and polls the source to learn that it has played
 * out. Closing clears the flag in the shared record, so voices and buffers that live longer make
 * no more OpenAL calls.
 */
#include "sound/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sound/sound_cache.h"

namespace zg {

struct AlDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int rate = 44100;
    bool open = false;

    // The flag makes a second call harmless, as when the output is closed and then destroyed. The
    // context is released as current before it is destroyed, and the device goes last.
    void Close() {
        if (!open) return;
        open = false;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);  // frees the sources
        alcCloseDevice(device);      // frees the buffers
        context = nullptr;
        device = nullptr;
    }
};

namespace {

// Every player holds a source while it has a sound, so ask for more than the default 256.
constexpr ALCint kMonoSources = 1024;
// OpenAL takes these counts as hints, so creating a source can still fail and CreateVoice checks
// for it.
constexpr ALCint kStereoSources = 256;

// One decoded sound uploaded once; shared by its voices through SoundHandle::outputData.
struct AlBuffer {
    std::shared_ptr<AlDevice> device;
    ALuint id = 0;
    ~AlBuffer() {
        if (device->open && id != 0) alDeleteBuffers(1, &id);
    }
};

std::shared_ptr<AlBuffer> UploadBuffer(const std::shared_ptr<AlDevice>& device, const DecodedSound& sound) {
    auto buffer = std::make_shared<AlBuffer>();
    buffer->device = device;
    // Reading the error also clears it, so the check below sees only what alGenBuffers did.
    alGetError();
    alGenBuffers(1, &buffer->id);
    if (alGetError() != AL_NO_ERROR) {
        buffer->id = 0;
        return nullptr;
    }
    // Anything but one channel is taken as interleaved stereo, so a sound must have one or two
    // channels.
    const ALenum format = sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(buffer->id, format, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.rate);
    // The id stays set here, so the AlBuffer destructor deletes the buffer as the pointer goes out
    // of scope.
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return buffer;
}

class AlVoice final : public AudioVoice {
  public:
    AlVoice(std::shared_ptr<AlDevice> device, std::shared_ptr<AlBuffer> buffer, ALuint source,
            double duration, bool mono)
        : m_device(std::move(device)),
          m_buffer(std::move(buffer)),
          m_source(source),
          m_duration(duration),
          m_mono(mono) {}

    ~AlVoice() override {
        if (!m_device->open) return;
        alSourceStop(m_source);
        // OpenAL refuses to delete a buffer still attached to a source. Detaching it here, before
        // the m_buffer member is released, lets the last voice free it.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
    }

    void Play() override {
        if (!Sync() || m_state == State::Playing || m_state == State::Ended) return;
        // A source that was really paused resumes by itself, while one not yet started must be
        // given m_held. After SetPosition(3) on a halted 10 s voice, Play starts it at 3.
        if (m_state == State::Halted || m_pausedFromHalt) {
            m_pausedFromHalt = false;
            if (m_held >= m_duration) {
                m_state = State::Ended;  // nothing left to play
                return;
            }
            // Rewinding resets the offset, so it has to come before the offset is set.
            alSourceRewind(m_source);
            alSourcef(m_source, AL_SEC_OFFSET, static_cast<ALfloat>(m_held));  // applied by Play
        }
        alSourcePlay(m_source);
        m_state = State::Playing;
    }
    void Pause() override {
        if (!Sync() || m_state == State::Ended) return;
        if (m_state == State::Playing) alSourcePause(m_source);
        // OpenAL cannot pause a source that never started; it stays put, which is the same.
        if (m_state == State::Halted) m_pausedFromHalt = true;
        // A second Pause arrives in state Paused and must leave the flag as the first one set it.
        // Otherwise Play would skip the held position.
        if (m_state == State::Playing) m_pausedFromHalt = false;
        m_state = State::Paused;
    }
    void Stop() override {
        if (m_device->open) alSourceRewind(m_source);
        m_state = State::Halted;
        m_pausedFromHalt = false;
        m_held = 0.0;
    }
    // Stays false once the device is closed, even for a voice that had already ended.
    bool Ended() override { return Sync() && m_state == State::Ended; }
    double Position() override {
        if (!Sync()) return 0.0;
        if (m_state == State::Ended) return m_duration;
        if (m_state == State::Halted || (m_state == State::Paused && m_pausedFromHalt)) return m_held;
        ALfloat offset = 0.0f;
        alGetSourcef(m_source, AL_SEC_OFFSET, &offset);
        return offset;
    }
    void SetPosition(double seconds) override {
        if (!Sync()) return;
        seconds = std::clamp(seconds, 0.0, m_duration);
        // Live means that OpenAL holds the position. In the other states the seek is only stored
        // in m_held for the next Play.
        const bool live = m_state == State::Playing || (m_state == State::Paused && !m_pausedFromHalt);
        if (!live) {
            m_held = seconds;
            if (m_state == State::Ended) m_state = State::Halted;
            return;
        }
        if (seconds >= m_duration) {
            alSourceStop(m_source);
            // A playing voice moved to its end counts as played out. A paused one becomes halted
            // at the end, and the next Play then finds nothing left and ends it.
            m_state = m_state == State::Playing ? State::Ended : State::Halted;
            m_held = seconds;
            return;
        }
        alSourcef(m_source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
        // It may have run out just before the seek: a stopped source takes the offset on Play.
        ALint state = AL_STOPPED;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        // Without the restart, the next Sync would see the stopped source and mark the voice ended
        // despite the seek.
        if (m_state == State::Playing && state == AL_STOPPED) alSourcePlay(m_source);
    }
    void SetPitch(double pitch) override {
        if (m_device->open) alSourcef(m_source, AL_PITCH, static_cast<ALfloat>(pitch));
    }
    void SetGain(double gain) override {
        if (m_device->open) alSourcef(m_source, AL_GAIN, static_cast<ALfloat>(gain));
    }
    void SetPan(double pan) override {
        if (!m_device->open || !m_mono) return;
        // On the unit circle: full left/right is beside the listener, centre straight ahead.
        const double x = std::clamp(pan, -1.0, 1.0);
        // A pan of 0.6 gives x 0.6 and z -0.8, still at distance 1. The clamp also keeps the root
        // from going negative.
        alSource3f(m_source, AL_POSITION, static_cast<ALfloat>(x), 0.0f,
                   static_cast<ALfloat>(-std::sqrt(1.0 - x * x)));
    }

  private:
    enum class State { Halted, Playing, Paused, Ended };

    // Notices a source that played out. False once the device is closed.
    bool Sync() {
        if (!m_device->open) return false;
        if (m_state == State::Playing) {
            // Starting from AL_PLAYING means a failed query leaves the voice playing instead of
            // ending it.
            ALint state = AL_PLAYING;
            alGetSourcei(m_source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) m_state = State::Ended;
        }
        return true;
    }

    std::shared_ptr<AlDevice> m_device;
    std::shared_ptr<AlBuffer> m_buffer;  // outlives the source that plays it
    ALuint m_source;
    double m_duration;
    bool m_mono;
    State m_state = State::Halted;
    bool m_pausedFromHalt = false;
    double m_held = 0.0;  // the position while halted (OpenAL reports 0 for a stopped source)
};

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto shared = std::make_shared<AlDevice>();
    shared->device = device;
    shared->context = context;
    shared->open = true;
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // If the query yields nothing positive, the default rate in AlDevice stands.
    if (rate > 0) shared->rate = rate;
    // Sounds are not placed in a world: no distance attenuation, the listener at the origin.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(shared)));
}

OpenAlOutput::~OpenAlOutput() {
    Close();
}

int OpenAlOutput::Rate() const {
    return m_device->rate;
}

void OpenAlOutput::Close() {
    m_device->Close();
}

std::unique_ptr<AudioVoice> OpenAlOutput::CreateVoice(SoundHandle& sound) {
    if (!m_device->open) return nullptr;
    // This reference keeps the full sound alive through ReleaseSamples, and the duration and
    // channel count are read from it below.
    auto decoded = sound.Sound();
    if (!decoded) return nullptr;
    // The cast checks nothing, so outputData must be empty or hold an AlBuffer.
    auto buffer = std::static_pointer_cast<AlBuffer>(sound.outputData);
    if (!buffer) {
        buffer = UploadBuffer(m_device, *decoded);
        if (!buffer) return nullptr;
        // Stored before the source is made, so that if that fails the next attempt need not upload
        // again.
        sound.outputData = buffer;
        // OpenAL copied the samples: holding ours as well would keep every sound twice.
        sound.ReleaseSamples();
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->id));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    return std::make_unique<AlVoice>(m_device, std::move(buffer), source, decoded->Duration(),
                                     decoded->channels == 1);
}

}  // namespace zg
