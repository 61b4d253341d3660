// memory_test.cpp -- what start-up costs in resident memory: the big zero-filled arrays nothing
// until written
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "fixture.h"
#include "shell/flow.h"

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    std::string unit;
    while (in >> key) {
        if (key == std::string(field) + ":") return in >> value ? value : -1;
        std::getline(in, unit);
    }
    return -1;
}

}  // namespace

// A fresh process: the arrays are still as the program started, as at every real start.
TEST(StartupMemoryTest, TheBigArraysCostNothingUntilWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            long before = StatusKiB("VmRSS");
            bbInit();
            bb_kivo_ResetGrid();
            Array<int> list(1 << 22);
            int sum = list[0] + list[(1 << 22) - 1] + static_cast<int>(bb_kivo_grid[kGridSize - 1]);
            long rise = StatusKiB("VmRSS") - before;
            std::fprintf(stderr, "resident memory rose by %ld KiB\n", rise);
            std::exit(before > 0 && rise < 4096 && sum == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

