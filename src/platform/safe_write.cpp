// The write functions of the file layer. A file is replaced whole: its new content goes into a
// temporary file beside it, which is synced and then renamed over the old one, so that at every
// moment the old file or the new one is there, whole. Every system call goes through the table
// of file_calls.h, and every failure is reported once with the call and the system's reason.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/file_calls.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace zg {

namespace fs = std::filesystem;

FileCalls SystemFileCalls() {
    return FileCalls{
        .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        .fsync = [](int fd) { return ::fsync(fd); },
        .close = [](int fd) { return ::close(fd); },
        .rename = [](const char* from, const char* to) { return ::rename(from, to); },
        .ftruncate = [](int fd, off_t size) { return ::ftruncate(fd, size); },
    };
}

FileCalls& CurrentFileCalls() {
    static FileCalls calls = SystemFileCalls();
    return calls;
}

namespace {

std::function<void(const std::string&)>& Reporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void Report(const fs::path& path, const std::string& what, const char* call, int error,
            const std::string& consequence) {
    const std::string line =
        path.string() + ": " + what + ": " + call + " failed: " + std::strerror(error) + "; " + consequence;
    if (Reporter()) {
        Reporter()(line);
    } else {
        std::fprintf(stderr, "zindles-genius: %s\n", line.c_str());
    }
}

void ForgetListings() {
    if (const PathResolver* files = Services().files) files->Invalidate();
}

// Writes all of `data`; false with errno set when the system refuses (a write that stores
// nothing counts as a full disk).
bool WriteAll(const FileCalls& calls, int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = calls.write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporaries of `path` left by a write that never reached its rename (the game was killed, the
// machine went down): "NAME.tmp" followed by the writer's process number.
void RemoveStaleTemporaries(const fs::path& path) {
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code ec;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

}  // namespace

void SetWriteFailureReporter(std::function<void(const std::string&)> reporter) {
    Reporter() = std::move(reporter);
}

bool WriteFileWhole(const fs::path& target, const std::string& content) {
    const FileCalls& calls = CurrentFileCalls();
    const fs::path path = WriteTarget(target);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    RemoveStaleTemporaries(path);
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    const std::string kept = "the earlier file stays";
    const auto fail = [&](const char* call, int error, bool removeTmp) {
        if (removeTmp) fs::remove(tmp, ec);
        ForgetListings();
        Report(path, "not written", call, error, kept);
        return false;
    };

    const int fd = calls.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail("open", errno, false);
    if (!WriteAll(calls, fd, content)) {
        const int error = errno;
        calls.close(fd);
        return fail("write", error, true);
    }
    // Synced before the rename: otherwise a crash soon after could leave the new name on
    // blocks that were never written.
    if (calls.fsync(fd) != 0) {
        const int error = errno;
        calls.close(fd);
        return fail("fsync", error, true);
    }
    if (calls.close(fd) != 0) return fail("close", errno, true);
    if (calls.rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno, true);
    ForgetListings();

    // The rename itself lasts once the folder is synced. The new file is in place either way,
    // so a failure here is told but the write stands.
    const char* const kSyncingFolder = "written, but syncing its folder";
    const char* const kMayBeLost = "the new file may not outlast a power cut";
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dirFd = calls.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0) {
        Report(path, kSyncingFolder, "open", errno, kMayBeLost);
    } else {
        if (calls.fsync(dirFd) != 0) Report(path, kSyncingFolder, "fsync", errno, kMayBeLost);
        calls.close(dirFd);
    }
    return true;
}

bool WriteLinesWhole(const fs::path& path, const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& l : lines) {
        content += l;
        content += "\r\n";
    }
    return WriteFileWhole(path, content);
}

bool AppendWhole(const fs::path& target, const std::string& text) {
    const FileCalls& calls = CurrentFileCalls();
    const fs::path path = WriteTarget(target);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    CopyBeforeAppend(target, path);
    const uintmax_t size = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    const int fd = calls.open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    ForgetListings();
    if (fd < 0) {
        Report(path, "not appended to", "open", errno, "the file stays as it was");
        return false;
    }
    if (!WriteAll(calls, fd, text)) {
        const int error = errno;
        // What part of the text did go in is cut off again: no half record stays.
        const bool cut = calls.ftruncate(fd, static_cast<off_t>(size)) == 0;
        calls.close(fd);
        Report(path, "not appended to", "write", error,
               cut ? "the file stays as it was" : "its end may hold part of the appended text");
        return false;
    }
    if (calls.close(fd) != 0) {
        Report(path, "appended to", "close", errno, "the appended text may be lost");
        return false;
    }
    return true;
}

bool AppendLine(const fs::path& path, const std::string& line) {
    return AppendWhole(path, line + "\r\n");
}

}  // namespace zg
