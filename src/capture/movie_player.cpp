/*
 * Runs the playback loop that shows a movie file in a window. PlayMovie pulls one decoded frame at
 * a time from a MovieReader, hands it to ShowMovieFrame, then alternates between checking input
 * and waiting until the frame's time is up. When the frames run out it reopens the file, so only
 * one decoded picture is held here.
 */
#include "capture/movie_player.h"

#include <optional>
#include <vector>

#include "capture/movie_file.h"

namespace zg {

namespace {

// A key, a click or closing the window ends the playback, as with a screen saver.
bool EndsPlayback(Window& window) {
    std::vector<WindowEvent> events;
    window.PollEvents(events);
    for (const auto& e : events) {
        if (e.kind == WindowEvent::Kind::KeyPress || e.kind == WindowEvent::Kind::MouseDown ||
            e.kind == WindowEvent::Kind::Close) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ShowMovieFrame(DrawDevice& device, const Picture& frame) {
    // The texture lives for this call only. If it cannot be made, a black picture is still
    // presented.
    const std::shared_ptr<Texture> texture = device.CreateTexture(frame);
    device.Clear(0xFF000000u);
    device.BeginScene();
    if (texture) {
        constexpr float w = 800, h = 600;
        // Strip order is bottom left, top left, bottom right, top right.
        const ScreenVertex quad[4] = {
            {0, h, 0, 1, 0xFFFFFFFFu, 0, 1},
            {0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
            {w, h, 0, 1, 0xFFFFFFFFu, 1, 1},
            {w, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
        };
        device.SetBlend(BlendMode::Opaque);
        device.SetTexture(texture);
        device.DrawTriangleStrip(quad, 4);
        device.SetTexture(nullptr);
    }
    device.EndScene();
    device.Present();
}

int PlayMovie(const std::filesystem::path& movie, Window& window, DrawDevice& device, const Clock& clock,
              std::string& error) {
    MovieReader reader;
    if (!reader.Open(movie)) {
        error = reader.Error();
        return 1;
    }
    std::optional<Picture> frame = reader.NextFrame();
    if (!frame) {
        error = movie.string() + " holds no picture";
        return 1;
    }
    for (;;) {
        ShowMovieFrame(device, *frame);
        const uint32_t shown = clock.Now();
        for (;;) {
            if (EndsPlayback(window)) return 0;
            // The unsigned difference survives a wrap of the 32-bit clock: from 0xFFFFFF00 to
            // 0x00000100 is 512 ms.
            const auto elapsed = static_cast<int32_t>(clock.Now() - shown);
            if (elapsed >= reader.FrameMilliseconds()) break;
            // Waits only for the time left. An event that does not end playback can wake this
            // early, so the loop measures again.
            window.WaitEvent(reader.FrameMilliseconds() - elapsed);
        }
        frame = reader.NextFrame();
        if (!frame) {
            // At the end the movie starts again.
            if (!reader.Open(movie) || !(frame = reader.NextFrame())) {
                error = reader.Error();
                return 1;
            }
        }
    }
}

}  // namespace zg
