// The parent lock and the desktop keys. With the lock on, a child cannot leave the game: Escape,
// the window's close button and the full-screen key do nothing until a parent makes the parent
// gesture (hold Ctrl and Alt and press Q), which asks whether to stop playing and leaves those
// keys working for a short while. The session's own requests to quit (logging out, a signal)
// always pass: the lock keeps a child in, never the computer's owner out.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/window.h"

namespace zg {

class ParentLock {
  public:
    // How long the keys work after the gesture.
    static constexpr uint32_t kUnlockedMs = 20000;

    enum class Action {
        Pass,              // the event goes on to the game as it is
        Refuse,            // dropped: the lock holds
        AskToLeave,        // the exit dialog, as Escape asks for it
        ToggleFullScreen,  // full screen <-> window
        ToggleMute,
        Screenshot,
    };

    // Decides what `e` does, at the clock's time `nowMs`, with the lock on or off.
    Action Decide(const WindowEvent& e, bool lockOn, uint32_t nowMs);
    // Whether what the lock guards is open at `nowMs`: the lock off, or the gesture made less
    // than kUnlockedMs before.
    bool Unlocked(bool lockOn, uint32_t nowMs) const;

  private:
    std::optional<uint32_t> m_gestureAt;
};

}  // namespace zg
