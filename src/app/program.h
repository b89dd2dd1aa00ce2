// The program `zindles-genius`: options, start-up, the main loop and shutdown.
#pragma once

namespace zg {

int RunProgram(int argc, char** argv);

}  // namespace zg
