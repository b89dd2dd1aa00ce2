// One copy at a time: a second start is refused while the first runs, and allowed as soon as
// the first is gone, however it ended (the lock file it leaves behind blocks nothing).
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/run_program.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zg_instance_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A process that takes the lock, says so through a pipe and waits to be killed.
    pid_t StartHolder(const std::string& file) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            auto lock = SingleInstanceLock::Acquire(file);
            const char ok = lock ? '1' : '0';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            for (;;) pause();
        }
        close(ready[1]);
        char ok = 0;
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        close(ready[0]);
        EXPECT_EQ(ok, '1');
        return pid;
    }
    static void Kill(pid_t pid) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    fs::path dir;
};

TEST_F(SingleInstanceTest, ASecondLockIsRefusedWhileTheFirstProcessRunsAndGrantedAfterItWasKilled) {
    const std::string file = (dir / "game.lock").string();
    const pid_t first = StartHolder(file);
    EXPECT_EQ(SingleInstanceLock::Acquire(file), nullptr);
    Kill(first);
    EXPECT_TRUE(fs::exists(file));  // left behind, and harmless
    auto second = SingleInstanceLock::Acquire(file);
    EXPECT_NE(second, nullptr);
    // Let go when dropped: the next one gets it.
    second.reset();
    EXPECT_NE(SingleInstanceLock::Acquire(file), nullptr);
}

TEST_F(SingleInstanceTest, TheLockLivesInTheRuntimeFolderElseTheTemporaryOne) {
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(SingleInstanceLock::DefaultLockFile(), (dir / "zindles-genius.lock").string());
    setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    const std::string fallback = SingleInstanceLock::DefaultLockFile();
    EXPECT_EQ(fs::path(fallback).parent_path(), fs::temp_directory_path());
    EXPECT_NE(fallback.find(std::to_string(getuid())), std::string::npos);
    if (before != nullptr) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST_F(SingleInstanceTest, TheProgramStartedASecondTimeSaysSoAndEnds) {
    const pid_t first = StartHolder((dir / "zindles-genius.lock").string());
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const auto run = test::RunZindlesGenius("--data " + std::string(ZG_GAME_DIR));
    if (before != nullptr) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    Kill(first);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Another version of Zindle's Genius is already running"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace zg
