// random.h -- seeding the program's one generator and drawing whole numbers from it
#pragma once
#include "platform/random.h"

constexpr int SEED_FROM_CLOCK = -37171650;   // bb_kivo_SeedRnd: take the seed from the clock

// Seeds the generator (SEED_FROM_CLOCK: from the millisecond clock), then steps it 21 times.
int bb_kivo_SeedRnd(int seed);
// One step; a whole number from lo to hi inclusive (hi a little rarer than the others).
int bb_kivo_Rand(float lo, float hi);
