// random_test.cpp -- the one generator: steps, seeding and whole-number draws
#include "fixture.h"
#include "shell/random.h"

class RandomTest : public HeadlessTest {};

// The start-up seed is 1234, and one call to Rnd advances it by exactly one step.
TEST_F(RandomTest, StepsFromTheStartUpSeed) {
    EXPECT_EQ(bb_random_Seed, 1234u);
    bb_random_Rnd();
    EXPECT_EQ(bb_random_Seed, 0xB6DCDE09u);
}

// Seeding steps the generator twenty-one times from the given value, so even seed 0 leaves a
// scrambled state.
TEST_F(RandomTest, SeedRndStepsTwentyOneTimes) {
    bb_kivo_SeedRnd(0);
    EXPECT_EQ(bb_random_Seed, 0x865CE613u);
    bb_kivo_SeedRnd(12345);
    EXPECT_EQ(bb_random_Seed, 0xFE61B408u);
}

TEST_F(RandomTest, SeedRndFromTheClockOnlyForTheSentinel) {
    SetMillisecs(5000);
    bb_app_Millisecs();   // starts the clock at 5 s
    SetMillisecs(5000 + 777);
    // The clock has run 777 ms since it started, so the sentinel must seed exactly as an explicit
    // 777 does.
    bb_kivo_SeedRnd(SEED_FROM_CLOCK);
    uint32_t fromClock = bb_random_Seed;
    bb_kivo_SeedRnd(777);
    EXPECT_EQ(bb_random_Seed, fromClock);
    // A negative seed is taken as its unsigned bit pattern and stepped like any other.
    bb_kivo_SeedRnd(-5);
    uint32_t s = static_cast<uint32_t>(-5);
    for (int i = 0; i < 21; ++i) s = bb_random_Step(s);
    EXPECT_EQ(bb_random_Seed, s);
}

TEST_F(RandomTest, RandDrawsWholeNumbersInRange) {
    bb_kivo_SeedRnd(12345);
    const int expected19[] = {6, 4, 5, 3, 4};
    for (int e : expected19) EXPECT_EQ(bb_kivo_Rand(1, 9), e);
    // The seed after five draws pins how many steps those draws used.
    EXPECT_EQ(bb_random_Seed, 0x6C5D8BEBu);

    bb_random_Seed = 1234;
    const int expected05[] = {4, 1, 4, 2, 4, 1};
    for (int e : expected05) EXPECT_EQ(bb_kivo_Rand(0, 5), e);

    uint32_t before = bb_random_Seed;
    // An empty range still uses exactly one step.
    EXPECT_EQ(bb_kivo_Rand(0, 0), 0);
    EXPECT_EQ(bb_random_Seed, bb_random_Step(before));
}

TEST_F(RandomTest, RandCoversEveryValueAndNeverLeavesTheRange) {
    int seen[1000] = {};
    bb_random_Seed = 42;
    // 200000 draws over 1000 values average 200 hits each, so every value should appear.
    for (int i = 0; i < 200000; ++i) {
        int v = bb_kivo_Rand(0, 999);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 999);
        ++seen[v];
    }
    for (int v = 0; v < 1000; ++v) EXPECT_GT(seen[v], 0) << v;
}

TEST_F(RandomTest, FloorDrawsUseTheSinglePrecisionSpan) {
    // The largest unit value must still give n for Rnd(0, n.99) and never n + 1.
    uint32_t inverse = 1664525u;   // Newton's iteration for the multiplier's inverse mod 2^32
    // Each Newton step doubles the correct low bits; an odd number is its own inverse mod 8, so 3
    // correct bits grow to 96 after five steps, covering all 32.
    for (int i = 0; i < 5; ++i) inverse *= 2u - 1664525u * inverse;
    uint32_t top = (0xFFFFFFFFu - 1013904223u) * inverse;
    ASSERT_EQ(bb_random_Step(top), 0xFFFFFFFFu);
    bb_random_Seed = top;
    EXPECT_EQ(bb_random_RndFloor(0.0f, 7.99f), 7);
    bb_random_Seed = top;
    EXPECT_EQ(bb_random_RndFloor(1.0f, 4.99f), 4);
}
