// The built content the benchmarks run on: the "game" folder beside the benchmark program, or
// the folder ZG_BENCH_GAME names.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zg::bench {

inline std::filesystem::path GameFolder() {
    if (const char* env = std::getenv("ZG_BENCH_GAME")) return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "game";
}

// False, after saying how to build it, when there is no game folder.
inline bool HaveGameFolder() {
    if (std::filesystem::is_directory(GameFolder() / "Info")) return true;
    std::fprintf(stderr, "no game folder at %s: build the content first (content/build)\n",
                 GameFolder().c_str());
    return false;
}

}  // namespace zg::bench
