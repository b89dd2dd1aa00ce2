// Plays a thought experiment's movie: each frame fills the 800 x 600 picture for as long as the
// movie says, over and over, until a key, a click or closing the window ends it.
#pragma once
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/draw_device.h"
#include "platform/window.h"

namespace zg {

// Draws one movie frame (any size) stretched over the 800 x 600 picture and presents it.
void ShowMovieFrame(DrawDevice& device, const Picture& frame);

// Plays `movie` in `window` through `device`, timing frames by `clock`, until the user ends it.
// Returns 0 then; 1 (with the reason in `error`) when the movie cannot be read or holds no frame.
int PlayMovie(const std::filesystem::path& movie, Window& window, DrawDevice& device, const Clock& clock,
              std::string& error);

}  // namespace zg
