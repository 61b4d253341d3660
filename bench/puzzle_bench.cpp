// puzzle_bench.cpp -- time of the puzzle generator per rule set and of the ladder build
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_util.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/random.h"
#include "shell/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts a steady-clock interval to microseconds as a double, so calls shorter than a
// microsecond keep their fraction.
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

int main() {
    bbInit();
    static c_MyGame game;
    constexpr int kCalls = 100000;

    std::printf("p_MakeLev, %d calls per rule set (including the debug line, sent to /dev/null)\n", kCalls);
    std::printf("%-9s %12s %12s %16s %14s\n", "rule set", "mean us", "worst us", "refused attempts", "max attempts");
    struct Figures {
        double mean, worst;
        long long refused;
        int maxAttempts;
    };
    std::vector<Figures> figures;
    {
        // Only the generator's debug lines are silenced; the header above was printed before this
        // scope, and the table below after it.
        bench::QuietStdout quiet;
        // One fixed seed for all rule sets, so each run generates the same puzzles; a rule set's
        // sequence also depends on how many draws the sets before it used.
        bb_random_Seed = 12345;
        for (int lev = 0; lev < RULE_COUNT; ++lev) {
            Figures f{0.0, 0.0, 0, 0};
            double total = 0.0;
            for (int i = 0; i < kCalls; ++i) {
                // Reset before every call, so each generation starts from level 1 with an
                // allowance of 3000 whatever the previous call left.
                game.m_LevNum = 1;
                bb_kivo_plr[PUZ_ALLOWANCE] = 3000;
                Clock::time_point t0 = Clock::now();
                game.p_MakeLev(lev);
                double us = Micros(Clock::now() - t0);
                total += us;
                f.worst = std::max(f.worst, us);
                // Refused attempts are counted as the last call's attempts minus one: 3 attempts
                // add 2, a first-try success adds 0.
                f.refused += PuzzleLastAttempts() - 1;
                f.maxAttempts = std::max(f.maxAttempts, PuzzleLastAttempts());
            }
            f.mean = total / kCalls;
            figures.push_back(f);
        }
    }
    for (int lev = 0; lev < RULE_COUNT; ++lev) {
        const Figures& f = figures[lev];
        std::printf("%-9d %12.3f %12.3f %16lld %14d\n", lev, f.mean, f.worst, f.refused, f.maxAttempts);
    }

    constexpr int kLadders = 2000;
    std::printf("\nladder build, %d builds per game type\n", kLadders);
    std::printf("%-9s %12s %12s\n", "type", "mean us", "worst us");
    // The list BuildLadder fills on each call; static, so its 5005 ints stay off the stack.
    static int list[5005];
    for (int type = 1; type <= 3; ++type) {
        double total = 0.0, worst = 0.0;
        for (int i = 0; i < kLadders; ++i) {
            Clock::time_point t0 = Clock::now();
            BuildLadder(list, type);
            double us = Micros(Clock::now() - t0);
            total += us;
            worst = std::max(worst, us);
        }
        std::printf("%-9d %12.3f %12.3f\n", type, total / kLadders, worst);
    }
    return 0;
}
