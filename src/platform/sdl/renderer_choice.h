// Which SDL renderer the game window draws through, and why.
//
// SDL's own choice stands (the graphics card's renderer where there is one), and
// SDL_RENDER_DRIVER names one outright. One exception: when SDL's choice is OpenGL drawn by the
// processor (Mesa's llvmpipe, softpipe or swrast: a machine without a graphics driver, a
// virtual machine, Xvfb), or SDL itself says the renderer is not accelerated, it is no graphics
// card. SDL's software renderer, where the drawing device copies sprites and particles itself,
// then draws the same picture for far less of the processor.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

namespace zg {

// What is known of the renderer SDL made for the window.
struct RendererFacts {
    std::string name;          // SDL's name for it: "opengl", "opengles2", "software", ...
    uint32_t flags = 0;        // its SDL_RendererFlags
    std::string glRenderer;    // OpenGL's GL_RENDERER; empty when not OpenGL or not known
    bool driverNamed = false;  // SDL_RENDER_DRIVER (or its hint) names the driver to use
};

struct RendererVerdict {
    bool useSoftware = false;  // replace SDL's renderer by SDL's software renderer
    std::string why;           // for the log line: what the renderer runs on
};

// Whether SDL's renderer is to be replaced by the software renderer. A named driver and the
// software renderer itself are kept; so is OpenGL whose implementation is not known.
RendererVerdict JudgeRenderer(const RendererFacts& facts);

// How the window's renderer came about.
enum class RendererOrigin {
    SdlChoice,         // the accelerated renderer SDL chose
    Named,             // the one SDL_RENDER_DRIVER names
    SoftwareForSpeed,  // SDL chose OpenGL on a software rasterizer; SDL's software renderer instead
    SoftwareFallback,  // no accelerated renderer could be made at all
};

struct GameRenderer {
    SDL_Renderer* renderer = nullptr;  // owned by the caller; null on failure
    RendererOrigin origin = RendererOrigin::SdlChoice;
    std::string note;  // "renderer: NAME (why)", the line for the log
};

// Makes the window's renderer (able to draw into textures where it is accelerated), as the
// verdict above decides. Null renderer with SDL's reason in `error` when none can be made.
GameRenderer CreateGameRenderer(SDL_Window* window, std::string* error);

// GL_RENDERER of the OpenGL context current on this thread (the one an OpenGL renderer just
// made); empty when there is none.
std::string CurrentOpenGlRenderer();

// On X11, a window surface (SDL's software renderer on a window, the loading window) is shown
// by X itself rather than uploaded as a texture through OpenGL, which on a software rasterizer
// costs more than drawing the frame. Call after the video subsystem starts and before the
// first window surface is made; SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
void PreferDirectWindowSurfaces();

}  // namespace zg
