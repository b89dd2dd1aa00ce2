// The one process-wide source of uniform random values in [0, 1), seedable so that a
// headless run is reproducible.
#pragma once
#include <cstdint>

namespace zg {

void SeedRandom(uint64_t seed);
// Uniform in [0, 1).
double Rnd();

}  // namespace zg
