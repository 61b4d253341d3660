// play_bench.cpp -- CPU time of the play screen's update (p_Game plus the commit, bb_kivo_Buffer)
// and the rate of whole headless game updates, with a bot that keeps playing: it puts the
// keyboard cursor on the generator's cell of the next move and taps the fire key, so puzzles are
// solved (or, in the sliding rule set, failed and replayed) and new ones made all the time. The
// time left is topped up so that the game never ends. Heap allocations inside the timed work
// are counted.
//
// Usage: play_bench [updates]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_util.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/kivo.h"

namespace {

plat::HeadlessBackend g_backend;

constexpr int kSpace = 32, kSkip = 86;   // fire, skip (V)

// One move of the bot per two updates: cursor onto the next move's generator cell (in the
// sliding rule set onto a tile beside the hole, which fails the puzzle and plays its replay),
// fire down, then fire up. A sliding puzzle that has failed once is skipped.
void Bot(int update) {
    static bool slidingFailed = false;
    float* plr = bb_kivo_plr;
    const int m = static_cast<int>(plr[PUZ_MOVE_NUM]);
    const bool sliding = plr[PUZ_RULESET] == RULE_SLIDE;
    if (sliding && plr[PUZ_OUTCOME] == OUTCOME_FAILED) slidingFailed = true;
    plat::OnKey(kSkip, sliding && slidingFailed && m == 1 && update % 2 == 0);
    if (!sliding) slidingFailed = false;
    if (m >= 1 && m <= 5) {
        int c = static_cast<int>(plr[PUZ_CELL_ORDER + m]);
        if (sliding) {
            for (int h = 0; h < GRID_CELLS; ++h) {
                if (bb_kivo_grid[GridBoard(h)] == TILE_HOLE) c = h % 3 > 0 ? h - 1 : h + 1;
            }
        }
        plr[PUZ_CURSOR_X] = static_cast<float>(c % 3);
        plr[PUZ_CURSOR_Y] = static_cast<float>(c / 3);
    }
    plat::OnKey(kSpace, update % 2 == 0);
    g_backend.audioLog.clear();   // the test backend's own log, kept at its reserved size
    if (plr[PUZ_TIME_LEFT] < 600) plr[PUZ_TIME_LEFT] = 600;
}

}  // namespace

int main(int argc, char** argv) {
    const int updates = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    plat::HeadlessBackend& backend = g_backend;
    backend.recordDrawing = false;
    backend.audioLog.reserve(4096);
    bench::StartOn(backend, ZORB_DATA_DIR);
    static c_MyGame game;
    game.m_new();
    if (!plat::Create()) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    auto step = [&](bool render) {
        backend.now += 1.0 / 60.0;
        if (render) plat::Render();
        plat::Update();
    };
    for (int i = 0; i < 61; ++i) step(true);   // loading
    std::printf("play_bench: %d updates of a game of Normal, bot playing with the fire key\n", updates);
    std::printf("data folder: %s (font %s)\n", ZORB_DATA_DIR, bb_kivo_KIVO_Img[99] ? "loaded" : "missing");

    long solved = 0, sprites = 0;
    long allocGame = 0, allocFull = 0;
    std::vector<double> gameUs;
    gameUs.reserve(updates);
    double fullSeconds = 0.0, fullRenderSeconds = 0.0;
    {
        bench::QuietStdout quiet;
        bb_kivo_Goto(11, 2);
        step(true);
        bb_kivo_KeyPadMouse = 0;

        // 1. p_Game plus the commit alone, around the same world update the program runs.
        for (int i = 0; i < updates; ++i) {
            Bot(i);
            backend.now += 1.0 / 60.0;
            plat::Render();
            bb_kivo_Sprtup = 0;
            bb_kivo_ResetDraw();
            bb_kivo_UpdateWorld();
            g_counting = true;
            const double t0 = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
            game.p_Game();
            bb_kivo_Buffer();
            const double t1 = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
            g_counting = false;
            gameUs.push_back((t1 - t0) * 1e6);
            sprites += bb_kivo_Bufferup;
            allocGame += g_allocations.exchange(0);
            g_allocations = 0;
            plat::ClearHits();
        }
        solved = static_cast<long>(bb_kivo_plr[PUZ_SOLVED]);

        // 2. Whole headless updates (world update, play screen, pause button, commit), no renders.
        const double f0 = bench::Seconds();
        for (int i = 0; i < updates; ++i) {
            Bot(i);
            g_counting = true;
            step(false);
            g_counting = false;
            allocFull += g_allocations.exchange(0);
            g_allocations = 0;
        }
        fullSeconds = bench::Seconds() - f0;

        // 3. The same with a render of the headless backend after every update.
        const double r0 = bench::Seconds();
        for (int i = 0; i < updates; ++i) {
            Bot(i);
            step(true);
        }
        fullRenderSeconds = bench::Seconds() - r0;
    }

    bench::Stats s = bench::Summarise(gameUs);
    std::printf("p_Game + bb_kivo_Buffer, CPU per update: mean %.2f us, median %.2f us, p99 %.2f us, worst %.2f us\n",
                s.mean, s.median, s.p99, s.worst);
    std::printf("  records committed per update: %.0f; puzzles solved %ld\n", static_cast<double>(sprites) / updates,
                solved);
    std::printf("  heap allocations: %ld\n", allocGame);
    std::printf("whole headless updates: %d in %.3f s CPU = %.0f updates/s (target: 10000 in under 1 s)\n", updates,
                fullSeconds, updates / fullSeconds);
    std::printf("  heap allocations: %ld\n", allocFull);
    std::printf("update + headless render: %d in %.3f s CPU = %.0f per second\n", updates, fullRenderSeconds,
                updates / fullRenderSeconds);
    std::printf("game mode at the end: %d (10 = still playing)\n", bb_kivo_KIVO_GameMode);
    return 0;
}
