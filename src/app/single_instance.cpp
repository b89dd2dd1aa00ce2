#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/catalog.h"
#include "platform/dialogs.h"

namespace zg {

std::string SingleInstanceLock::DefaultLockFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec)) {
        return (std::filesystem::path(runtime) / "zindles-genius.lock").string();
    }
    const auto temp = std::filesystem::temp_directory_path(ec);
    const std::string name = "zindles-genius-" + std::to_string(getuid()) + ".lock";
    return ((ec ? std::filesystem::path("/tmp") : temp) / name).string();
}

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& lockFile) {
    // O_NOFOLLOW: in a shared temporary folder, a link planted under our name is not followed.
    const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // Better an unguarded game than none: the check cannot be made, the game still starts.
        std::fprintf(stderr, "could not open the lock file %s: %s\n", lockFile.c_str(), std::strerror(errno));
        return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(-1));
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(fd));
}

SingleInstanceLock::~SingleInstanceLock() {
    // Closing the file lets the lock go; the file itself stays, harmless.
    if (m_fd >= 0) close(m_fd);
}

std::string AlreadyRunningMessage() {
    return TrFormat("Another version of %s is already running", {kGameTitle});
}

}  // namespace zg
