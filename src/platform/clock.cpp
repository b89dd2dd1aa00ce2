#include "platform/clock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace zg {

namespace {
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : m_start(SteadyMs()) {}

uint32_t SystemClock::Now() const {
    return static_cast<uint32_t>(SteadyMs() - m_start);
}

uint32_t TimerQueue::SetTimer(uint32_t intervalMs, Callback callback) {
    // Ids grow and skip 0 and live ids, so an id is never reused while its timer runs.
    while (m_nextId == 0 || m_timers.count(m_nextId) != 0) ++m_nextId;
    const uint32_t id = m_nextId++;
    m_timers.emplace(id, Entry{intervalMs, m_clock.Now() + intervalMs, std::move(callback)});
    return id;
}

bool TimerQueue::KillTimer(uint32_t id) {
    return m_timers.erase(id) != 0;
}

namespace {
// Due when `due` is not after `now`, on the wrapping millisecond clock.
bool IsDue(uint32_t due, uint32_t now) {
    return static_cast<int32_t>(now - due) >= 0;
}
}  // namespace

int TimerQueue::RunDue() {
    const uint32_t now = m_clock.Now();
    // Collect first: callbacks may set and kill timers. A timer set during this pass waits for
    // the next one; a timer killed during this pass does not fire.
    std::vector<std::pair<uint32_t, uint32_t>> due;  // (due time relative to now, id)
    for (const auto& [id, e] : m_timers) {
        if (IsDue(e.due, now)) due.emplace_back(now - e.due, id);
    }
    // Longest overdue first, then by id.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    int fired = 0;
    for (const auto& [late, id] : due) {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) continue;
        // One call per pass: the next due time counts from now, so a late timer does not
        // fire again and again to catch up. Keeping the phase, it counts from the due time
        // while that is still ahead of now.
        Entry& e = it->second;
        e.due = m_keepPhase && late < e.interval ? e.due + e.interval : now + e.interval;
        Callback cb = it->second.callback;  // copy: the callback may kill its own timer
        cb(id);
        ++fired;
    }
    return fired;
}

std::optional<uint32_t> TimerQueue::NextDue() const {
    if (m_timers.empty()) return std::nullopt;
    const uint32_t now = m_clock.Now();
    std::optional<uint32_t> best;
    int64_t bestDelta = 0;
    for (const auto& [id, e] : m_timers) {
        const int64_t delta = static_cast<int32_t>(e.due - now);
        if (!best || delta < bestDelta) {
            best = e.due;
            bestDelta = delta;
        }
    }
    return best;
}

}  // namespace zg
