// random.cpp -- seeding the generator and drawing whole numbers
#include "shell/random.h"

#include <cmath>

#include "platform/app.h"
#include "shell/globals.h"

int bb_kivo_SeedRnd(int seed) {
    bb_kivo_KIVO_Seed = seed;
    if (seed == SEED_FROM_CLOCK) seed = bb_app_Millisecs();
    uint32_t s = static_cast<uint32_t>(seed);
    for (int i = 0; i < 21; ++i) s = bb_random_Step(s);
    bb_random_Seed = s;
    return 0;
}

int bb_kivo_Rand(float lo, float hi) {
    long double v = bb_random_Rnd();
    // The span hi + 0.99 - lo is formed exactly: both sums fit the extended significand.
    long double w = (static_cast<long double>(hi) + static_cast<long double>(0.99f)) - static_cast<long double>(lo);
    double x = static_cast<double>(static_cast<long double>(lo) + v * w);
    return static_cast<int>(static_cast<float>(std::floor(x)));
}
