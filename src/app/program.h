// The program `zindles-genius`: options, start-up, the main loop and shutdown.
#pragma once
#include <filesystem>
#include <string>

#include "app/options.h"

namespace zg {

// The language of a run: --language, else the family's `language` setting, else the system's
// (the LANGUAGE list, LC_ALL, LC_MESSAGES, LANG) among the catalogs of the game folder `data`.
std::string ChosenLanguage(const Options& o, const std::filesystem::path& data);

int RunProgram(int argc, char** argv);

}  // namespace zg
