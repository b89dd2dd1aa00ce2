#include "app/main_loop.h"

#include <vector>

#include "platform/platform.h"

namespace zg {

void MainLoop::DeliverPendingEvents() {
    Window* window = Services().window;
    if (!window) return;
    std::vector<WindowEvent> events;
    window->PollEvents(events);
    for (const auto& e : events) {
        if (m_quit) return;
        m_onEvent(e);
    }
}

void MainLoop::Run() {
    TimerQueue& timers = *Services().timers;
    while (!m_quit) {
        DeliverPendingEvents();
        if (m_quit) break;
        timers.RunDue();
        if (m_quit) break;
        const auto next = timers.NextDue();
        if (m_clock) {
            if (!next) break;  // nothing will ever happen again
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
