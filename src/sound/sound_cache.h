// Decoded sounds shared by real file path. A sound is decoded once while anyone holds it;
// players of the same file share one copy of its samples (and the output's buffer for it).
//
// Two ways of decoding:
// - synchronous (silent runs): Open returns a finished handle, so runs repeat exactly and a
//   file's duration is known at once;
// - on a worker thread (runs with a sound device): Open returns at once with a pending handle
//   and a frame never waits for a decoder. Whoever holds the handle polls State().
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "sound/decoder.h"

namespace zg {

class SoundHandle {
  public:
    enum class State { Pending, Ready, Failed, Cancelled };

    explicit SoundHandle(std::filesystem::path file) : m_file(std::move(file)) {}

    // Safe from any thread. Once it leaves Pending the state and the results never change.
    State GetState() const { return m_state.load(std::memory_order_acquire); }
    const std::filesystem::path& File() const { return m_file; }
    // The samples, once Ready; null before and on failure.
    std::shared_ptr<const DecodedSound> Sound() const;
    // Lets the samples go once the output holds its own copy of them (an OpenAL buffer): the
    // sound keeps its channels, rate and length. Main thread only.
    void ReleaseSamples();
    // FFmpeg's description of the failure, once Failed.
    std::string Error() const;

    // Per-output data for this sound (the OpenAL buffer), made by the output on first use.
    // Main thread only.
    std::shared_ptr<void> outputData;

  private:
    friend class SoundCache;
    void Finish(DecodeResult result, bool cancelled);

    std::filesystem::path m_file;
    std::atomic<State> m_state{State::Pending};
    DecodeResult m_result;  // written once before m_state leaves Pending
};

class SoundCache {
  public:
    SoundCache(int rate, bool decodeOnWorker);
    ~SoundCache();  // Stop()
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The sound of `file` (a real path), shared with every other holder of the same path.
    // Main thread only.
    std::shared_ptr<SoundHandle> Open(const std::filesystem::path& file);

    // Ends the worker: the file being decoded and those still queued end as Cancelled.
    // Later Opens decode synchronously. Idempotent.
    void Stop();

    int Rate() const { return m_rate; }
    // Files decoded on the calling (main) thread so far: every decode of a silent run.
    uint64_t DecodedHere() const { return m_decodedHere; }
    bool DecodesOnWorker() const { return m_decodeOnWorker; }

  private:
    void WorkerLoop();

    const int m_rate;
    bool m_decodeOnWorker;
    uint64_t m_decodedHere = 0;
    // Weak: a sound nobody plays any more is freed; it is decoded again if wanted again.
    std::unordered_map<std::string, std::weak_ptr<SoundHandle>> m_entries;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<SoundHandle>> m_queue;
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};

}  // namespace zg
