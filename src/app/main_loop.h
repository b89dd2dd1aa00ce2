// The one thread's message loop: window events and timer callbacks, in arrival order.
#pragma once
#include <functional>

#include "platform/window.h"

namespace zg {

class VirtualClock;

class MainLoop {
  public:
    using EventHandler = std::function<void(const WindowEvent&)>;

    // `virtualClock` is set for headless runs: instead of waiting, the loop moves the clock to
    // the next timer's due time, so a run takes no longer than its work and repeats exactly.
    MainLoop(EventHandler onEvent, VirtualClock* virtualClock)
        : m_onEvent(std::move(onEvent)), m_clock(virtualClock) {}

    // Runs until Quit is called (from an event handler or a timer callback), or until one of
    // the signals QuitOnSignals caught arrives.
    void Run();
    // From now on SIGHUP (the session ends), SIGINT and SIGTERM end the loop as Quit does, so
    // the game ends as a clean exit does instead of dying where it stands.
    static void QuitOnSignals();
    // The signal that ended the loop, 0 when none did.
    static int CaughtSignal();
    void Quit() { m_quit = true; }
    bool Quitting() const { return m_quit; }

    // Lets pending window events run now (the frame tick does this after presenting).
    void DeliverPendingEvents();

  private:
    EventHandler m_onEvent;
    VirtualClock* m_clock;
    bool m_quit = false;
};

}  // namespace zg
