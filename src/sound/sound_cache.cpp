#include "sound/sound_cache.h"

#include <utility>

namespace zg {

std::shared_ptr<const DecodedSound> SoundHandle::Sound() const {
    return GetState() == State::Ready ? m_result.sound : nullptr;
}

void SoundHandle::ReleaseSamples() {
    const std::shared_ptr<const DecodedSound>& full = m_result.sound;
    if (GetState() != State::Ready || !full || full->samples.empty()) return;
    auto lean = std::make_shared<DecodedSound>();
    lean->channels = full->channels;
    lean->rate = full->rate;
    lean->releasedFrames = full->Frames();
    // Whoever still holds the full sound keeps it until done with it.
    m_result.sound = std::move(lean);
}

std::string SoundHandle::Error() const {
    return GetState() == State::Failed ? m_result.error : std::string();
}

void SoundHandle::Finish(DecodeResult result, bool cancelled) {
    m_result = std::move(result);
    State done = State::Failed;
    if (cancelled) {
        done = State::Cancelled;
    } else if (m_result.sound) {
        done = State::Ready;
    }
    // Release: the results above are visible to whoever sees the new state.
    m_state.store(done, std::memory_order_release);
}

SoundCache::SoundCache(int rate, bool decodeOnWorker) : m_rate(rate), m_decodeOnWorker(decodeOnWorker) {}

SoundCache::~SoundCache() {
    Stop();
}

std::shared_ptr<SoundHandle> SoundCache::Open(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        auto alive = found->second.lock();
        // A cancelled decode is no answer: decode again.
        if (alive && alive->GetState() != SoundHandle::State::Cancelled) return alive;
    }
    // Drop entries whose sounds are gone, so the map does not grow with every file ever played.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it = it->second.expired() ? m_entries.erase(it) : std::next(it);
    }
    auto handle = std::make_shared<SoundHandle>(file);
    m_entries[key] = handle;
    if (!m_decodeOnWorker) {
        ++m_decodedHere;
        handle->Finish(DecodeFile(file, m_rate), false);
        return handle;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(handle);
    }
    if (!m_worker.joinable()) m_worker = std::thread([this] { WorkerLoop(); });
    m_wake.notify_one();
    return handle;
}

void SoundCache::WorkerLoop() {
    for (;;) {
        std::shared_ptr<SoundHandle> next;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping.load() || !m_queue.empty(); });
            if (m_stopping.load()) return;
            next = std::move(m_queue.front());
            m_queue.pop_front();
        }
        DecodeResult result = DecodeFile(next->File(), m_rate, &m_stopping);
        next->Finish(std::move(result), m_stopping.load());
    }
}

void SoundCache::Stop() {
    if (!m_decodeOnWorker) return;
    {
        // Under the lock: set between the worker's look at the queue and its sleep, the flag and
        // its wake-up would be missed and the join below would wait for ever.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping.store(true);
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    std::deque<std::shared_ptr<SoundHandle>> left;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        left.swap(m_queue);
    }
    for (auto& handle : left) handle->Finish({}, true);
    m_decodeOnWorker = false;
}

}  // namespace zg
