// A process the game forks (SDL's message box) ends with the game, however the game ends.
#include "platform/forked_children.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace zg {
namespace {

// Gone, or dead and waiting to be reaped.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    // A pid with no /proc entry makes the open, and so the first read, fail: that is the gone
    // case.
    if (!(stat >> pidText >> name >> state)) return true;
    return state == "Z" || state == "X";
}

TEST(ForkedChildrenTest, ABoxForkedByTheGameEndsWhenTheGameIsKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        EndForkedChildrenWithTheGame();
        const pid_t box = fork();
        if (box == 0) {
            pause();
            _exit(0);
        }
        // The box is a grandchild of the test, so its pid comes back through the pipe; the
        // blocking read below also waits until the box exists.
        if (write(fds[1], &box, sizeof box) != sizeof box) _exit(1);
        pause();
        _exit(0);
    }
    pid_t box = 0;
    ASSERT_EQ(read(fds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    close(fds[0]);
    close(fds[1]);
    ASSERT_FALSE(Ended(box));
    // SIGKILL cannot be caught, so the game gets no chance to end the box itself.
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    // The box may die a moment after the game, so its state is polled for up to 10 seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ended(box) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool ended = Ended(box);
    // The result is already sampled, so ending a leftover box here cannot change the verdict.
    if (!ended) kill(box, SIGKILL);
    EXPECT_TRUE(ended) << "the box outlived the game";
}

}  // namespace
}  // namespace zg
