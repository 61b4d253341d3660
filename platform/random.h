// random.h -- the program's one random generator: a 32-bit linear congruential generator
#pragma once
#include <cstdint>

extern uint32_t bb_random_Seed;   // the generator's whole state; 1234 at start-up

// One step: seed = seed * 1664525 + 1013904223 (mod 2^32).
inline uint32_t bb_random_Step(uint32_t seed) { return seed * 1664525u + 1013904223u; }
// The unit value of a stepped seed: (seed >> 8) / 2^24, from 0 up to 1 - 2^-24.
inline float bb_random_Unit(uint32_t seed) { return static_cast<float>(seed >> 8) * (1.0f / 16777216.0f); }

// One step, then its unit value.
float bb_random_Rnd();
// One step, then lo + v * (hi - lo) formed in extended precision and rounded to single precision;
// hi - lo is the single-precision difference.
float bb_random_Rnd2(float lo, float hi);
// The integer draw Rnd(lo, n.99): one step, then floor(lo + v * (hi - lo)) with the product and sum
// formed in extended precision (the floor is taken before any rounding to single precision).
int bb_random_RndFloor(float lo, float hi);
