#include "app/program.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/dialog_screenshot.h"
#include "app/game.h"
#include "app/object_registration.h"
#include "app/options.h"
#include "app/personalize_entry.h"
#include "app/play_movie.h"
#include "app/settings.h"
#include "app/simulate.h"
#include "app/single_instance.h"
#include "app/solve.h"
#include "app/start_prompt.h"
#include "app/verify.h"
#include "platform/forked_children.h"
#include "platform/language.h"
#include "platform/random.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/user_paths.h"

#ifndef ZG_VERSION
#define ZG_VERSION "1.0.0"
#endif

namespace zg {

namespace {

namespace fs = std::filesystem;

// Whether a window can be shown: the video system starts on a real display, not on SDL's
// invisible "dummy" or "offscreen" drivers it falls back to when there is none.
bool DisplayAvailable(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("there is no display to show the game on (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (!real)
        why = std::string("there is no display to show the game on (video driver ") +
              (driver ? driver : "none") + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// The folder the program is in.
fs::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return exe.parent_path();
}

}  // namespace

std::string ChosenLanguage(const Options& o, const fs::path& data) {
    if (!o.language.empty()) return o.language;
    const UserPaths paths = DecideUserPaths({data, !o.dataDir.empty(), o.portable}, ProcessEnvironment());
    const GameSettings settings = GameSettings::Load(paths.SettingsFile());
    if (!settings.language.empty()) return settings.language;
    return SystemLanguage(InstalledLanguages(data), ProcessEnvironment());
}

int RunProgram(int argc, char** argv) {
    // A message box (shown by a process SDL forks) must not outlive the game.
    EndForkedChildrenWithTheGame();
    const ParseResult parsed = ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zindles-genius: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("Zindle's Genius %s\n", ZG_VERSION);
        return 0;
    }

    // The thought-experiment player needs no game folder: only the movie.
    if (!o.playMovie.empty()) return RunMoviePlayer(o);

    std::error_code ec;
    fs::path data = o.dataDir.empty() ? FindGameFolder(ProgramFolder(argv[0])) : fs::absolute(o.dataDir, ec);
    data = data.lexically_normal();
    if (data.has_filename() == false && data.has_parent_path()) data = data.parent_path();
    if (!fs::is_directory(data, ec)) {
        std::fprintf(stderr, "zindles-genius: the game folder %s does not exist (see --data)\n",
                     data.c_str());
        return 2;
    }

    // Headless runs repeat exactly unless told otherwise; a real game varies from run to run.
    uint64_t seed = 1;
    if (o.seed) {
        seed = *o.seed;
    } else if (!o.headless) {
        seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    SeedRandom(seed);

    UseLanguage(ChosenLanguage(o, data), data);

    RegisterGameObjectTypes();
    InstallPuzzleServices();
    if (!o.simulate.empty()) return RunSimulation(o, data.string(), stdout);
    if (!o.solve.empty()) return RunSolve(o, data.string(), stdout);
    if (o.verify) {
        const auto problems = VerifyContent(o, data.string());
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("%zu problem(s) in %s\n", problems.size(), data.c_str());
        return problems.empty() ? 0 : 1;
    }

    if (o.settings) return PrintSettings(o, data.string());
    if (!o.dialog.empty()) {
        RegisterPersonalizeDrawings();
        return DrawDialogByName(o, data.string());
    }
    // Held for the whole run: a second start is refused while this one plays. Every start that
    // opens a window takes it, with or without the prompt: two games on one home would each
    // save over the other's progress. Headless runs, the runner, the solver and --verify write
    // no saved game and stay free to run beside a game.
    std::shared_ptr<void> instanceLock;
    if (!o.headless) {
        std::shared_ptr<SingleInstanceLock> held = SingleInstanceLock::Acquire();
        if (!held) {
            SdlDialogs().MessageBox(AlreadyRunningMessage(), kGameTitle, BoxIcon::None);
            return 1;
        }
        instanceLock = held;
        // Without a display the game would run where no one sees it, holding the lock.
        std::string why;
        if (!DisplayAvailable(why)) {
            std::fprintf(stderr,
                         "zindles-genius: %s. Start the game from the desktop, or use --headless "
                         "for a run without a window.\n",
                         why.c_str());
            return 1;
        }
    }
    if (ShowsStartPrompt(o)) {
        int exitCode = 0;
        if (!RunStartPrompt(o, data.string(), instanceLock, exitCode)) return exitCode;
    } else {
        LoadGamePreferences(data.string());
    }

    Game game(o, data.string());
    return game.Run();
}

}  // namespace zg
