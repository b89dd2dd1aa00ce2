// Fault injection for the file layer's writes: replaces the system calls of file_calls.h with
// ones that count, and fail one chosen call (the nth of its kind) with an errno, or end the
// "process" there (a C++ exception: nothing after the call runs, as when the game is killed).
// Restores the system's calls when it goes out of scope.
#pragma once
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_calls.h"

namespace zg::test {

enum class Call { Open, Write, Fsync, Close, Rename, Ftruncate };
inline constexpr std::array<Call, 5> kWriteCalls = {Call::Open, Call::Write, Call::Fsync, Call::Close,
                                                    Call::Rename};

inline const char* CallName(Call call) {
    static const char* const names[] = {"open", "write", "fsync", "close", "rename", "ftruncate"};
    return names[static_cast<int>(call)];
}

// Thrown by the call chosen to kill the game.
struct Killed {};

class FailingCalls {
  public:
    struct Fault {
        Call call = Call::Open;
        int nth = 0;  // 1-based; 0 fails nothing
        int error = EIO;
        bool kill = false;
    };
    // `maxWrite` caps the bytes one write call stores, so that a failing write can follow a
    // part that went in (0: no cap).
    FailingCalls() : FailingCalls(Fault{Call::Open, 0, EIO, false}) {}
    explicit FailingCalls(Fault fault, size_t maxWrite = 0) {
        State& s = S();
        s = State{};
        s.fault = fault;
        s.maxWrite = maxWrite;
        FileCalls& calls = CurrentFileCalls();
        calls.open = [](const char* path, int flags, mode_t mode) {
            return Hit(Call::Open) ? -1 : Real().open(path, flags, mode);
        };
        calls.write = [](int fd, const void* data, size_t size) -> ssize_t {
            if (Hit(Call::Write)) return -1;
            return Real().write(fd, data, S().maxWrite > 0 && size > S().maxWrite ? S().maxWrite : size);
        };
        calls.fsync = [](int fd) { return Hit(Call::Fsync) ? -1 : Real().fsync(fd); };
        calls.close = [](int fd) {
            // The descriptor is closed all the same, as the system does when close reports an error.
            const int result = Real().close(fd);
            return Hit(Call::Close) ? -1 : result;
        };
        calls.rename = [](const char* from, const char* to) {
            return Hit(Call::Rename) ? -1 : Real().rename(from, to);
        };
        calls.ftruncate = [](int fd, off_t size) {
            return Hit(Call::Ftruncate) ? -1 : Real().ftruncate(fd, size);
        };
    }
    ~FailingCalls() { CurrentFileCalls() = SystemFileCalls(); }
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    // How many calls of the kind were made.
    int Made(Call call) const { return S().counts[static_cast<size_t>(call)]; }
    // Whether the chosen call was reached (and failed).
    bool Struck() const { return S().struck; }

  private:
    struct State {
        std::array<int, 6> counts{};
        Fault fault;
        size_t maxWrite = 0;
        bool struck = false;
    };
    static State& S() {
        static State state;
        return state;
    }
    static const FileCalls& Real() {
        static const FileCalls calls = SystemFileCalls();
        return calls;
    }
    static bool Hit(Call call) {
        State& s = S();
        const int n = ++s.counts[static_cast<size_t>(call)];
        if (call != s.fault.call || n != s.fault.nth) return false;
        s.struck = true;
        if (s.fault.kill) throw Killed{};
        errno = s.fault.error;
        return true;
    }
};

// Every fault a write can meet: for each kind of call, the 1st, 2nd, ... call the write makes
// (counted by running `write` once with nothing failing).
template <typename Write>
std::vector<FailingCalls::Fault> EveryFault(Write&& write, int error = EIO) {
    std::array<int, 5> made{};
    {
        FailingCalls counting;
        write();
        for (size_t i = 0; i < kWriteCalls.size(); ++i) made[i] = counting.Made(kWriteCalls[i]);
    }
    std::vector<FailingCalls::Fault> faults;
    for (size_t i = 0; i < kWriteCalls.size(); ++i) {
        for (int n = 1; n <= made[i]; ++n) faults.push_back({kWriteCalls[i], n, error, false});
    }
    return faults;
}

}  // namespace zg::test
