// The services through which the game reaches the outside world. One process-wide instance,
// filled by the program at start-up (real or headless) and by test fixtures.
#pragma once
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/draw_device.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/window.h"

namespace zg {

struct Platform {
    Clock* clock = nullptr;
    TimerQueue* timers = nullptr;
    PathResolver* files = nullptr;
    Dialogs* dialogs = nullptr;
    DrawDevice* device = nullptr;  // null until the device exists (and in pure logic tests)
    PictureCache* pictures = nullptr;
    Window* window = nullptr;
};

// The installed services. Every pointer may be null where a run does not need that service.
Platform& Services();

}  // namespace zg
