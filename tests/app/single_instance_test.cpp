// One copy at a time: a second start is refused while the first runs, and allowed as soon as
// the first is gone, however it ended (the lock file it leaves behind blocks nothing).
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

// The program run with the environment changed as env(1) takes it ("-u NAME" first, then
// NAME=VALUE).
test::ProgramRun RunWithEnvironment(const std::string& environment, const std::string& args) {
    const std::string cmd = "env " + environment + " " + ZG_BINARY + " " + args + " 2>&1";
    test::ProgramRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every start that opens a window takes the check, with or without the start prompt; headless
// runs and the content checks stay free to run beside a game.
TEST_F(SingleInstanceTest, EveryStartThatOpensAWindowIsRefusedBesideAGameAndHeadlessRunsAreNot) {
    const pid_t first = StartHolder((dir / "zindles-genius.lock").string());
    const std::string runtime = "XDG_RUNTIME_DIR=" + dir.string() + " ";
    // An empty game folder: the runs that are let through end on it at once and write nothing
    // into the built game.
    fs::create_directories(dir / "game");
    const std::string data = " --data " + (dir / "game").string();
    const struct {
        const char* args;
        bool refused;
    } cases[] = {{"--no-prompt --frames 30", true},
                 {"--no-prompt --windowed --frames 30", true},
                 {"--windowed --frames 30", true},
                 {"--headless --frames 3", false},
                 {"--verify", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto run = RunWithEnvironment(runtime, std::string(c.args) + data);
        const bool refused =
            run.output.find("Another version of Zindle's Genius is already running") != std::string::npos;
        EXPECT_EQ(refused, c.refused) << run.output;
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 1) << run.output;
        }
    }
    Kill(first);
}

// Without a display and without --headless the game ends at once, says why, and holds no lock:
// it never runs where no one can see it.
TEST_F(SingleInstanceTest, WithoutADisplayTheGameEndsAtOnceAndLeavesTheLockFree) {
    const std::string runtime = "XDG_RUNTIME_DIR=" + dir.string();
    fs::create_directories(dir / "game");
    const std::string data = " --data " + (dir / "game").string();
    for (const char* environment :
         {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "SDL_VIDEODRIVER=dummy",
          "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"}) {
        for (const char* args : {"--no-prompt --frames 30", "--frames 30"}) {
            SCOPED_TRACE(std::string(environment) + " " + args);
            const auto run = RunWithEnvironment(std::string(environment) + " " + runtime, args + data);
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find("there is no display to show the game on"), std::string::npos)
                << run.output;
            EXPECT_NE(SingleInstanceLock::Acquire((dir / "zindles-genius.lock").string()), nullptr);
        }
    }
}

}  // namespace
}  // namespace zg
