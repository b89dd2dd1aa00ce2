// One copy of the game at a time: an exclusive lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder). The lock belongs to the open file, so it goes
// with the process however that ends; a file left behind never blocks the next start.
#pragma once
#include <memory>
#include <string>

namespace zg {

class SingleInstanceLock {
  public:
    // Takes the lock at `lockFile` (default: DefaultLockFile()). Null when another process
    // holds it. Where the file cannot be opened the check cannot be made: a line on standard
    // error, and a lock that guards nothing.
    static std::unique_ptr<SingleInstanceLock> Acquire(const std::string& lockFile = DefaultLockFile());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // "$XDG_RUNTIME_DIR/zindles-genius.lock", or "zindles-genius-UID.lock" in the temporary
    // folder where there is no runtime folder.
    static std::string DefaultLockFile();

  private:
    explicit SingleInstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// The message a second start shows before it ends.
std::string AlreadyRunningMessage();

}  // namespace zg
