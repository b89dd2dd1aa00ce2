// Which renderer the game window gets: SDL's choice, except OpenGL drawn by the processor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/renderer_choice.h"

namespace zg {
namespace {

// The flags of a renderer that SDL reports as accelerated; the cases vary the other facts around
// them.
constexpr uint32_t kGpu = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;

struct JudgeCase {
    const char* what;
    RendererFacts facts;
    bool useSoftware;
};

TEST(RendererChoice, OpenGlOnASoftwareRasterizerGivesWayToTheSoftwareRenderer) {
    // The facts are the SDL driver name, its flags, the OpenGL renderer string and whether
    // SDL_RENDER_DRIVER named the driver. The last outweighs the string: the same llvmpipe is
    // replaced when SDL chose it and kept when it was asked for. Missing the accelerated flag is
    // enough for OpenGL to be replaced.
    const JudgeCase cases[] = {
        {"Mesa's llvmpipe", {"opengl", kGpu, "llvmpipe (LLVM 15.0.6, 256 bits)", false}, true},
        {"llvmpipe through OpenGL ES", {"opengles2", kGpu, "llvmpipe (LLVM 11.0.1, 128 bits)", false}, true},
        {"softpipe", {"opengl", kGpu, "softpipe", false}, true},
        {"the older swrast", {"opengl", kGpu, "Software Rasterizer", false}, true},
        {"swrast by name, any case", {"opengl", kGpu, "Mesa SWRAST", false}, true},
        {"SDL says not accelerated", {"opengl", SDL_RENDERER_TARGETTEXTURE, "", false}, true},
        {"a graphics card", {"opengl", kGpu, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, false},
        {"a graphics card through OpenGL ES",
         {"opengles2", kGpu, "NVIDIA GeForce GTX 1050/PCIe/SSE2", false},
         false},
        {"OpenGL whose renderer is not known", {"opengl", kGpu, "", false}, false},
        {"SDL's software renderer already", {"software", SDL_RENDERER_SOFTWARE, "", false}, false},
        {"llvmpipe named by SDL_RENDER_DRIVER",
         {"opengl", kGpu, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
         false},
    };
    for (const JudgeCase& c : cases) {
        const RendererVerdict verdict = JudgeRenderer(c.facts);
        EXPECT_EQ(verdict.useSoftware, c.useSoftware) << c.what;
        // A reason is required for a renderer that is kept, too.
        EXPECT_FALSE(verdict.why.empty()) << c.what;
    }
    // The log line says what the replaced renderer ran on.
    const RendererVerdict llvm = JudgeRenderer({"opengl", kGpu, "llvmpipe (LLVM 15.0.6, 256 bits)", false});
    EXPECT_NE(llvm.why.find("llvmpipe (LLVM 15.0.6, 256 bits)"), std::string::npos) << llvm.why;
}

// Under the dummy video driver no accelerated renderer exists: the software renderer is what
// there is, a fallback unless SDL_RENDER_DRIVER asked for it (only the fallback earns the box).
TEST(RendererChoice, WithoutAcceleratedRenderersTheSoftwareOneIsAFallbackUnlessNamed) {
    const char* before = std::getenv("SDL_RENDER_DRIVER");
    // Copied because the setenv calls below may invalidate the pointer from getenv; afterwards
    // `before` only tells whether the variable was set.
    const std::string kept = before ? before : "";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    if (std::string(SDL_GetCurrentVideoDriver()) != "dummy") {
        // GTEST_SKIP returns from the test, so the video subsystem is shut down first.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "needs the dummy video driver";
    }
    SDL_Window* window = SDL_CreateWindow("choice", 0, 0, 80, 60, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    for (const bool named : {true, false}) {
        if (named) {
            setenv("SDL_RENDER_DRIVER", "software", 1);
        } else {
            // Clears what the first pass set, so that this pass sees no named driver.
            unsetenv("SDL_RENDER_DRIVER");
        }
        std::string error;
        GameRenderer made = CreateGameRenderer(window, &error);
        ASSERT_NE(made.renderer, nullptr) << error;
        EXPECT_EQ(made.origin, named ? RendererOrigin::Named : RendererOrigin::SoftwareFallback);
        // rfind from position 0 can match only at the start, so this checks the prefix of the
        // note.
        EXPECT_EQ(made.note.rfind("renderer: software (", 0), 0u) << made.note;
        // An SDL window holds one renderer at a time, so this one must go before the next pass
        // creates another.
        SDL_DestroyRenderer(made.renderer);
    }
    // An unset variable is unset again rather than left as an empty string, so later tests in this
    // process find the environment as it was.
    if (before) {
        setenv("SDL_RENDER_DRIVER", kept.c_str(), 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace zg
