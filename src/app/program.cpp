#include "app/program.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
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
#include "app/solve.h"
#include "app/start_prompt.h"
#include "app/verify.h"
#include "platform/language.h"
#include "platform/random.h"
#include "platform/user_paths.h"

#ifndef ZG_VERSION
#define ZG_VERSION "1.0.0"
#endif

namespace zg {

namespace {

namespace fs = std::filesystem;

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
    // Held for the whole run: a second start is refused while this one plays.
    std::shared_ptr<void> instanceLock;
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
