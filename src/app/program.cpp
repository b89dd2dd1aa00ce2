#include "app/program.h"

namespace zg {

int RunProgram(int, char**) { return 0; }

}  // namespace zg
