/*
 * Makes the window's renderer with acceleration requested, gathers what SDL and OpenGL say about
 * it, and passes those facts to a judging function that touches no SDL state. A renderer judged
 * unsuitable is destroyed and a software one made in its place. Whichever is kept goes back to the
 * caller with its origin and a log line built from the verdict's reason. The OpenGL query reads
 * the context current on the calling thread, so it has to follow the renderer's creation directly.
 */
#include "platform/sdl/renderer_choice.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zg {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The names Mesa's processor-drawn OpenGL gives in GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256
// bits)", "softpipe", "Software Rasterizer" of the older swrast).
bool NamesSoftwareRasterizer(const std::string& glRenderer) {
    const std::string name = Lower(glRenderer);
    // Searched as substrings because the driver adds details: "llvmpipe (LLVM 15.0.6, 256 bits)"
    // matches on its first word. An empty name matches nothing.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
}

std::string Note(SDL_Renderer* renderer, const std::string& why) {
    SDL_RendererInfo info;
    // `info` is filled only when the call succeeds, so the result is tested before the name is
    // read.
    const std::string name = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "?";
    return "renderer: " + name + " (" + why + ")";
}

}  // namespace

// The order of the tests matters. A named driver wins even when it is slow, and "software" must be
// accepted before the flag test, since it lacks the accelerated flag and would otherwise be
// replaced by itself.
RendererVerdict JudgeRenderer(const RendererFacts& facts) {
    if (facts.driverNamed) return {false, "named by SDL_RENDER_DRIVER"};
    if (facts.name == "software") return {false, "SDL's software renderer"};
    if (!(facts.flags & SDL_RENDERER_ACCELERATED)) {
        return {true, "SDL's choice " + facts.name + " is not accelerated"};
    }
    if (NamesSoftwareRasterizer(facts.glRenderer)) {
        return {true, "SDL's choice " + facts.name + " runs on " + facts.glRenderer +
                          ", a software rasterizer: the software renderer is lighter"};
    }
    if (facts.glRenderer.empty()) return {false, "SDL's choice"};
    return {false, "SDL's choice, on " + facts.glRenderer};
}

std::string CurrentOpenGlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // A null function or null text becomes an empty string, which JudgeRenderer treats as an
    // unknown implementation and keeps.
    if (!getString) return {};
    const GLubyte* text = getString(GL_RENDERER);
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

GameRenderer CreateGameRenderer(SDL_Window* window, std::string* error) {
    GameRenderer made;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool driverNamed = named && *named;
    // With SDL_RENDER_DRIVER set, SDL takes that driver whatever the flags say.
    made.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (made.renderer) {
        SDL_RendererInfo info;
        RendererFacts facts;
        facts.driverNamed = driverNamed;
        // If this fails, the name stays empty and the flags 0, so JudgeRenderer asks for the
        // software renderer unless a driver was named.
        if (SDL_GetRendererInfo(made.renderer, &info) == 0) {
            facts.name = info.name ? info.name : "";
            facts.flags = info.flags;
        }
        // An OpenGL renderer leaves its context current on this thread once made.
        if (facts.name.rfind("opengl", 0) == 0) facts.glRenderer = CurrentOpenGlRenderer();
        const RendererVerdict verdict = JudgeRenderer(facts);
        if (!verdict.useSoftware) {
            made.origin = driverNamed ? RendererOrigin::Named : RendererOrigin::SdlChoice;
            made.note = Note(made.renderer, verdict.why);
            return made;
        }
        // SDL allows one renderer per window, so the old one must go before its replacement is
        // made.
        SDL_DestroyRenderer(made.renderer);
        made.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (made.renderer) {
            made.origin = RendererOrigin::SoftwareForSpeed;
            made.note = Note(made.renderer, verdict.why);
            return made;
        }
    }
    // Reached when the first creation failed, or when the replacement could not be made after the
    // first renderer was destroyed.
    made.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!made.renderer) {
        if (error) *error = std::string("renderer: ") + SDL_GetError();
        return made;
    }
    made.origin = driverNamed ? RendererOrigin::Named : RendererOrigin::SoftwareFallback;
    made.note = Note(made.renderer, driverNamed ? "named by SDL_RENDER_DRIVER" : "no accelerated renderer");
    return made;
}

void PreferDirectWindowSurfaces() {
    // Null until the video subsystem has started; the hint is then left alone.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
}

}  // namespace zg
