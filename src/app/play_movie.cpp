/*
 * Plays a movie, or in a headless run draws only its first picture. RunMoviePlayer picks the path:
 * headless, the frame goes to a software device; otherwise a window and a device on its renderer
 * are made and handed to PlayMovie. Failures on both paths end in Fail, so the exit code is 0 or
 * 1.
 */
#include "app/play_movie.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "capture/desktop_launcher.h"
#include "capture/movie_file.h"
#include "capture/movie_player.h"
#include "platform/catalog.h"
#include "platform/sdl/png_io.h"
#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_window.h"

namespace zg {

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "zindles-genius: %s\n", what.c_str());
    return 1;
}

// No window and no waiting: the first frame, drawn as the player would draw it.
int ShowFirstFrame(const Options& options) {
    std::string error;
    std::unique_ptr<SdlDrawDevice> device = SdlDrawDevice::CreateSoftware(&error);
    if (!device) return Fail(error);
    MovieReader reader;
    if (!reader.Open(options.playMovie)) return Fail(reader.Error());
    const std::optional<Picture> frame = reader.NextFrame();
    if (!frame) return Fail(options.playMovie + " holds no picture");
    ShowMovieFrame(*device, *frame);
    // Reads back what was just drawn, so this must follow ShowMovieFrame; with no screenshot path
    // the run still succeeds.
    if (!options.screenshot.empty() && !SavePng(device->ReadPixels(), options.screenshot)) {
        return Fail("could not write the screenshot " + options.screenshot);
    }
    return 0;
}

}  // namespace

int RunMoviePlayer(const Options& options) {
    if (options.headless) return ShowFirstFrame(options);
    std::string error;
    std::unique_ptr<SdlWindow> window =
        SdlWindow::Create(options.windowed ? WindowMode::Windowed : WindowMode::FullScreen, &error);
    if (!window) return Fail(error);
    SDL_SetWindowTitle(window->Handle(), Tr(kThoughtExperimentTitle).c_str());
    int code = 1;
    {
        // Declared after the window, so the device is destroyed before the window whose renderer
        // it was made for.
        std::unique_ptr<SdlDrawDevice> device = SdlDrawDevice::ForRenderer(window->Renderer(), &error);
        if (!device) return Fail(error);
        window->SetVisible(true);
        // As the game does: full screen once shown, so the frame is scaled to the new size.
        if (!options.windowed) window->SetMode(WindowMode::FullScreen);
        window->ShowSystemPointer(false);
        SystemClock clock;
        code = PlayMovie(options.playMovie, *window, *device, clock, error);
        window->ShowSystemPointer(true);
    }
    // Any nonzero result becomes exit code 1, with the text in `error` printed.
    if (code != 0) return Fail(error);
    return 0;
}

}  // namespace zg
