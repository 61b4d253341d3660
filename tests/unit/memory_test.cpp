// memory_test.cpp -- what start-up and loading cost in resident memory: the big zero-filled arrays
// nothing until written, a picture no second whole copy while it is decoded
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "files.h"
#include "fixture.h"
#include "platform/graphics.h"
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

// Starts the peak resident memory (VmHWM) again from the present; false where the system can't.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return out.good() && StatusKiB("VmHWM") >= 0;
}

// How far the peak resident memory rose above the present while `work` ran, in KiB.
template <class Work>
long PeakRiseKiB(Work work) {
    long before = StatusKiB("VmRSS");
    work();
    return StatusKiB("VmHWM") - before;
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

class LoadingMemoryTest : public HeadlessTest {};

TEST_F(LoadingMemoryTest, APictureIsDecodedWithoutAWholeCopy) {
    if (!ResetPeak()) GTEST_SKIP() << "no peak resident memory to read here";
    c_Image* image = nullptr;
    long rise = PeakRiseKiB([&] { image = bb_graphics_LoadImage2(String("541/menu.png"), 1024, 1024, 4, 1); });
    ASSERT_NE(image, nullptr);
    const long picture = 2048L * 2048 * 4 / 1024;
    EXPECT_LT(rise, picture / 4) << "peak rose by " << rise << " KiB for a picture of " << picture << " KiB";
}
