#include "platform/forked_children.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace zg {

namespace {

pid_t g_parent = 0;

void BeforeFork() {
    g_parent = getpid();
}

void InChild() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died between the fork and the line above: then nobody sends the signal.
    if (getppid() != g_parent) _exit(1);
}

}  // namespace

void EndForkedChildrenWithTheGame() {
    static const bool installed = pthread_atfork(BeforeFork, nullptr, InChild) == 0;
    (void)installed;
}

}  // namespace zg
