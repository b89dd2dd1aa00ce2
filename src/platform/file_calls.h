// The system calls through which the file layer writes, gathered in one table so that tests can
// fail any of them (a full disk, a rename refused, a crash between write and rename). The game
// never changes the table; a call through it costs one indirect jump.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace zg {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*ftruncate)(int fd, off_t size);
};

// The table in use; starts with the system's own calls.
FileCalls& CurrentFileCalls();
// The system's own calls (what a test puts back).
FileCalls SystemFileCalls();

// Told once for every write that failed: one line naming the file, the call that failed and
// the system's reason. The program points it at the event log; unset, the line goes to
// standard error.
void SetWriteFailureReporter(std::function<void(const std::string& line)> reporter);

}  // namespace zg
