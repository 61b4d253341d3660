// random.cpp -- the generator's steps and draws
#include "platform/random.h"

#include <cmath>

// The sequence depends only on this value, so storing a seed here replays the same draws.
uint32_t bb_random_Seed = 1234;

// Each draw from Rnd2 and RndFloor also comes through here, so each one moves the shared sequence
// on.
float bb_random_Rnd() {
    bb_random_Seed = bb_random_Step(bb_random_Seed);
    return bb_random_Unit(bb_random_Seed);
}

float bb_random_Rnd2(float lo, float hi) {
    long double v = bb_random_Rnd();
    float d = hi - lo;
    return static_cast<float>(static_cast<long double>(lo) + v * static_cast<long double>(d));
}

int bb_random_RndFloor(float lo, float hi) {
    long double v = bb_random_Rnd();
    float d = hi - lo;
    double x = static_cast<double>(static_cast<long double>(lo) + v * static_cast<long double>(d));
    return static_cast<int>(static_cast<float>(std::floor(x)));
}
