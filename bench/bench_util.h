// bench_util.h -- what the benchmarks share: clocks, the figures of a set of timings, a standard
// output sent to /dev/null while timing, and the start of a program on a backend
#pragma once
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/backend.h"
#include "shell/globals.h"

namespace bench {

// Seconds on one of the system's clocks: CPU time of the process or the thread, or monotonic.
inline double Seconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec ts;
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Stats {
    double mean, best, median, p99, worst;
};

// The figures of a set of timings; sorts them.
inline Stats Summarise(std::vector<double>& t) {
    std::sort(t.begin(), t.end());
    double total = 0.0;
    for (double u : t) total += u;
    const size_t n = t.size();
    return {total / n, t.front(), t[n / 2], t[std::min(n - 1, n * 99 / 100)], t.back()};
}

// The generator prints a line per puzzle; while one of these lives, those go to /dev/null.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        saved_ = dup(1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

// A freshly started framework and shell on `backend`, reading its data from `dataDir`.
inline void StartOn(plat::Backend& backend, const std::string& dataDir) {
    plat::SetBackend(&backend);
    plat::ResetForTests();
    plat::SetDataDir(dataDir);
    bbInit();
}

}  // namespace bench
