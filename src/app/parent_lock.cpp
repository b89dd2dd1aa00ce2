/*
 * Sorts each window event into an action by the lock setting, the time and the last parent
 * gesture. Decide records the gesture and Unlocked measures from it; Decide only names the action
 * and carries nothing out.
 */
#include "app/parent_lock.h"

namespace zg {

namespace {
constexpr int kEscape = 27;
}

// A gesture at 0xFFFFFF00 seen at 0x100 is 512 ms old, so still open.
bool ParentLock::Unlocked(bool lockOn, uint32_t nowMs) const {
    // Unsigned difference: right across the clock's wrap.
    return !lockOn || (m_gestureAt && nowMs - *m_gestureAt < kUnlockedMs);
}

ParentLock::Action ParentLock::Decide(const WindowEvent& e, bool lockOn, uint32_t nowMs) {
    using Kind = WindowEvent::Kind;
    if (e.kind == Kind::Close) {
        return (e.fromSession || Unlocked(lockOn, nowMs)) ? Action::Pass : Action::Refuse;
    }
    if (e.kind != Kind::KeyPress) return Action::Pass;
    switch (e.shortcut) {
        case Shortcut::ParentGesture:
            // Recorded with the lock off too; each new gesture starts the time again.
            m_gestureAt = nowMs;
            return Action::AskToLeave;
        case Shortcut::ToggleFullScreen:
            return Unlocked(lockOn, nowMs) ? Action::ToggleFullScreen : Action::Refuse;
        case Shortcut::Mute:
            return Action::ToggleMute;
        case Shortcut::Screenshot:
            return Action::Screenshot;
        case Shortcut::None:
            break;
    }
    if (e.key == kEscape && !Unlocked(lockOn, nowMs)) return Action::Refuse;
    return Action::Pass;
}

}  // namespace zg
