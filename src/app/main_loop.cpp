/*
 * Alternates between window events and due timers, then waits, or moves the virtual clock on,
 * until the next timer. Quit and the signal handler only set flags, which the loop tests between
 * its steps.
 */
#include "app/main_loop.h"

#include <csignal>
#include <vector>

#include "platform/platform.h"

namespace zg {

namespace {

// Written inside a signal handler, where little more than a store to this type is allowed.
volatile std::sig_atomic_t g_caughtSignal = 0;

void OnQuitSignal(int signal) {
    g_caughtSignal = signal;
}

}  // namespace

void MainLoop::QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for events returns at once and the loop sees the signal.
    action.sa_flags = 0;
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int MainLoop::CaughtSignal() {
    return g_caughtSignal;
}

void MainLoop::DeliverPendingEvents() {
    Window* window = Services().window;
    if (!window) return;
    std::vector<WindowEvent> events;
    window->PollEvents(events);
    for (const auto& e : events) {
        // An earlier event of the same batch may have called Quit; the rest are then dropped.
        if (m_quit) return;
        m_onEvent(e);
    }
}

void MainLoop::Run() {
    TimerQueue& timers = *Services().timers;
    while (!m_quit && g_caughtSignal == 0) {
        DeliverPendingEvents();
        if (m_quit) break;
        timers.RunDue();
        if (m_quit) break;
        const auto next = timers.NextDue();
        if (m_clock) {
            if (!next) break;  // nothing will ever happen again
            // The signed difference holds across the 32-bit wrap: next 5 and now 0xFFFFFFFB give
            // 10. An overdue timer leaves the clock where it is.
            if (static_cast<int32_t>(*next - m_clock->Now()) > 0) m_clock->Set(*next);
        } else if (Window* window = Services().window) {
            int wait = 100;
            if (next) {
                const int32_t delta = static_cast<int32_t>(*next - Services().clock->Now());
                wait = delta < 0 ? 0 : delta;
            }
            if (wait > 0) window->WaitEvent(wait);
        }
    }
}

}  // namespace zg
