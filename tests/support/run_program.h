// Runs the built program `zindles-genius` with arguments and collects what it prints.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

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

}  // namespace zg::test
