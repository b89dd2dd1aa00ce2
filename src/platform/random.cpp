#include "platform/random.h"

#include <random>

namespace zg {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(20030101);
    return gen;
}
}  // namespace

void SeedRandom(uint64_t seed) {
    Generator().seed(seed);
}

double Rnd() {
    // 53 random bits give every double in [0, 1) on a grid, never 1.
    return static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace zg
