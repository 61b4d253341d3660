// startup_bench.cpp -- the real game on the real backend under Xvfb: time from the start of the
// process to the first presented frame, the update rate held over ten seconds, and the peak
// resident memory 30 seconds after the start. Prints figures; run through run.sh.
//
// Usage: glfw_startup_bench [start-epoch-ns [--bare]]
//   start-epoch-ns: the launcher's clock when it started the process (without it, the time is
//   counted from main); --bare runs an empty application in the same window instead of the game,
//   for the memory the window, GL and the backend cost by themselves.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/bench_util.h"
#include "game/mygame.h"
#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "shell/globals.h"

namespace {

constexpr double kWarmUp = 1.0;       // seconds after the first frame before counting starts
constexpr int kSeconds = 10;          // seconds counted
constexpr double kMemoryAt = 30.0;    // seconds after the start when the memory is read

double RealNow() { return bench::Seconds(CLOCK_REALTIME); }

// A field of /proc/self/status in MiB ("VmHWM" the peak resident memory, "VmRSS" the present).
double StatusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key, unit;
    double kib = -1024.0;
    while (in >> key) {
        if (key == std::string(field) + ":") {
            in >> kib;
            break;
        }
        std::getline(in, unit);
    }
    return kib / 1024.0;
}

// Opens the framework's window and draws nothing.
struct BareApp : c_App {};

// Counts what the framework asks of the backend: joypad 0 is polled exactly once per update.
class TimedBackend : public plat::GlfwBackend {
public:
    double started = 0;               // process start, real-time clock
    bool bare = false;                // no game: only the memory is reported
    bool PollJoypad(int pad, uint8_t buttons[32], float axes[4]) override {
        if (pad == 0 && countFrom_ > 0) {
            double t = Seconds() - countFrom_;
            if (t >= 0 && t < kSeconds) ++perSecond_[static_cast<int>(t)];
        }
        return GlfwBackend::PollJoypad(pad, buttons, axes);
    }
    void EndFrame() override {
        GlfwBackend::EndFrame();
        double now = Seconds();
        if (firstFrame_ < 0) {
            firstFrame_ = RealNow() - started;
            countFrom_ = now + kWarmUp;
        }
        if (countFrom_ > 0) {
            double t = now - countFrom_;
            if (t >= 0 && t < kSeconds) ++frames_;
            if (t >= kSeconds && !reported_ && !bare) Report();
        }
        if (RealNow() - started >= kMemoryAt) {
            std::printf("peak resident memory %.0f s after the start: %.1f MiB (resident now %.1f MiB)\n", kMemoryAt,
                        StatusMiB("VmHWM"), StatusMiB("VmRSS"));
            std::fflush(stdout);
            Exit(0);
        }
    }

private:
    void Report() {
        int total = 0, lo = 1 << 30, hi = 0;
        for (int n : perSecond_) {
            total += n;
            lo = n < lo ? n : lo;
            hi = n > hi ? n : hi;
        }
        std::printf("time to first presented frame: %.1f ms\n", firstFrame_ * 1000.0);
        std::printf("updates per second over %d s: %.2f (each second between %d and %d)\n", kSeconds,
                    static_cast<double>(total) / kSeconds, lo, hi);
        std::printf("frames per second over %d s: %.2f\n", kSeconds, static_cast<double>(frames_) / kSeconds);
        std::fflush(stdout);
        reported_ = true;
    }
    double firstFrame_ = -1;
    double countFrom_ = 0;
    int perSecond_[kSeconds] = {};
    int frames_ = 0;
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    double started = argc > 1 ? std::strtod(argv[1], nullptr) * 1e-9 : RealNow();
    plat::SetExecutablePath(argv[0]);
    plat::SetDataDir(ZORB_DATA_DIR);
    static TimedBackend backend;
    backend.started = started;
    backend.bare = argc > 2 && std::strcmp(argv[2], "--bare") == 0;
    plat::SetBackend(&backend);
    if (backend.bare) {
        (new BareApp())->m_new();
    } else {
        bbInit();
        bbMain();
    }
    return plat::Run();
}
