// Millisecond clocks and the Windows-style timer queue that drives the game.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace zg {

// timeGetTime / GetTickCount: milliseconds since an arbitrary start, wrapping at 2^32.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint32_t Now() const = 0;
};

// The real clock (monotonic).
class SystemClock final : public Clock {
  public:
    SystemClock();
    uint32_t Now() const override;

  private:
    int64_t m_start;
};

// A clock that moves only when told to: tests and --headless runs.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(uint32_t start = 0) : m_now(start) {}
    uint32_t Now() const override { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }
    void Set(uint32_t now) { m_now = now; }

  private:
    uint32_t m_now;
};

// SetTimer / KillTimer with Windows semantics, owned by the main loop:
// - ids are non-zero and unique while the timer lives (never reused while alive);
// - a due timer fires once per pass of RunDue, never in a burst of catch-up calls;
// - callbacks run on the caller's thread, and may set or kill timers (their own included).
class TimerQueue {
  public:
    using Callback = std::function<void(uint32_t id)>;

    explicit TimerQueue(const Clock& clock) : m_clock(clock) {}

    // Starts a repeating timer; the first call comes `intervalMs` from now.
    uint32_t SetTimer(uint32_t intervalMs, Callback callback);
    // Returns false when no such timer runs.
    bool KillTimer(uint32_t id);
    bool IsAlive(uint32_t id) const { return m_timers.count(id) != 0; }
    size_t Count() const { return m_timers.size(); }

    // Fires every timer that is due at the clock's present time, each at most once, in order
    // of due time (then of id). Returns the number of callbacks run.
    int RunDue();
    // The time at which the next timer falls due, if any.
    std::optional<uint32_t> NextDue() const;

    // Off by default: a timer's next call counts from when it fired (Windows' way). On, a timer
    // that fires less than one interval late keeps its phase: the next call counts from when
    // it was due, so its calls per second stay 1000 / interval even while the loop is held up
    // (a present that waits for the display's refresh). Later than that it still fires once and
    // counts from now, as when off.
    void SetKeepPhase(bool on) { m_keepPhase = on; }

  private:
    struct Entry {
        uint32_t interval;
        uint32_t due;
        Callback callback;
    };
    const Clock& m_clock;
    std::map<uint32_t, Entry> m_timers;
    uint32_t m_nextId = 1;
    bool m_keepPhase = false;
};

}  // namespace zg
