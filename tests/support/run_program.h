// Runs the built program `zindles-genius` with arguments and collects what it prints.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zg::test {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not end normally
    std::string output;
};

// `args` are appended to the program's path as they stand (a shell command line). Standard
// error joins the output unless `withStderr` is false, when it is dropped.
inline ProgramRun RunZindlesGenius(const std::string& args, bool withStderr = true) {
    const std::string cmd = std::string(ZG_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    ProgramRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Standard error goes to `errorFile` (overwritten), and is read back into `errors`.
inline ProgramRun RunZindlesGeniusApart(const std::string& args, const std::filesystem::path& errorFile,
                                        std::string& errors) {
    const std::string cmd = std::string(ZG_BINARY) + " " + args + " 2>" + errorFile.string();
    ProgramRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorFile, std::ios::binary);
    errors.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// One pointer action of a recording.
struct RecordedAction {
    const char* type;  // "mm" (move), "mc" (click), or a message such as "exitondemand"
    int ticks;         // 100 ms ticks after the previous action
    int x, y;
};

// Writes `actions` in the recording format: seven lines an action, "B" ... "E".
inline void WriteRecording(const std::filesystem::path& file, const std::vector<RecordedAction>& actions) {
    std::ofstream rec(file, std::ios::binary);
    for (const auto& a : actions) {
        rec << "B\r\n"
            << a.type << "\r\n"
            << a.type << "\r\n"
            << a.ticks << "\r\n"
            << a.x << "\r\n"
            << a.y << "\r\nE\r\n";
    }
}

}  // namespace zg::test
