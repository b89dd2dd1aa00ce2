// The game window and its events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zg {

// Keys of the desktop that are no character: full screen (F11, Alt+Enter), mute (M and the
// keyboard's mute key), screenshot (F12) and the parent gesture (Ctrl+Alt+Q).
enum class Shortcut { None, ToggleFullScreen, Mute, Screenshot, ParentGesture };

struct WindowEvent {
    enum class Kind { MouseDown, MouseMove, KeyPress, Activate, Deactivate, Close };
    Kind kind;
    // KeyPress: a desktop key (then `key` is 0), or None for a character.
    Shortcut shortcut = Shortcut::None;
    // Close: asked by the session (a signal, logging out), not by the window's close button.
    bool fromSession = false;
    // Pointer position in the 800 x 600 game area (already mapped from the real window),
    // fractions kept: the receiver truncates as the game does.
    float x = 0, y = 0;
    int button = 0;  // MouseDown: 1 left, 2 middle, 3 right, higher for extra buttons
    // Character code for KeyPress (27 for Escape).
    int key = 0;
};

class Window {
  public:
    virtual ~Window() = default;
    // Appends the events that arrived since the last call, in order.
    virtual void PollEvents(std::vector<WindowEvent>& out) = 0;
    // Blocks until an event arrives or `timeoutMs` passes (headless: returns at once).
    virtual void WaitEvent(int timeoutMs) = 0;
    virtual void ShowSystemPointer(bool show) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// No real window: events come only from what a test or replay queues.
class HeadlessWindow final : public Window {
  public:
    void PollEvents(std::vector<WindowEvent>& out) override;
    void WaitEvent(int) override {}
    void ShowSystemPointer(bool show) override { pointerShown = show; }
    void SetVisible(bool visible) override { this->visible = visible; }

    void Queue(const WindowEvent& e) { m_pending.push_back(e); }
    bool pointerShown = true;
    bool visible = false;

  private:
    std::vector<WindowEvent> m_pending;
};

}  // namespace zg
