// The content checker (--verify): loads every screen of "\Info\screens.txt" and every global
// object, runs the objects' own checks over each tree, and checks that every file named anywhere
// exists, that record files are complete and that "\Info\TimeToLoad.txt" has one line per
// progress tick. Each problem is printed on standard output with its file; the lines that could
// not be read as written come first, each with its file and line.
#pragma once
#include <string>
#include <vector>

#include "app/options.h"

namespace zg {

// Returns the problems found in the game folder `dataDir` (empty when the content is sound).
std::vector<std::string> VerifyContent(const Options& options, const std::string& dataDir);

}  // namespace zg
