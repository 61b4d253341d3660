// world_bench.cpp -- CPU time of one world step with the effects of a busy update: the world
// update (pointer held, keys and a joypad in use), 251 stars drifting as on the play screen and
// 250 live particles of every motion type. Also counts heap allocations inside the timed work.
//
// Usage: world_bench [updates]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_util.h"
#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/kivo.h"

namespace {

constexpr int kBlock = 40;  // updates between refills: no particle dies sooner
constexpr float kTypes[] = {PARTICLE_RISING,  PARTICLE_FALLING,     PARTICLE_BOUNCING, PARTICLE_STILL,
                            PARTICLE_SLOWING, PARTICLE_SLOW_RISING, PARTICLE_NUMBER};

// 250 live particles near the middle of the screen, slow enough to stay on it for a block.
void FillParticles(float* part) {
    std::memset(part, 0, sizeof(float) * kParticles * PART_STRIDE);
    for (int p = 0; p < 250; ++p) {
        float* r = part + p * PART_STRIDE;
        r[PART_TYPE] = kTypes[p % 7];
        r[PART_X] = 200.0f + static_cast<float>(p % 25) * 16.0f;
        r[PART_Y] = 150.0f + static_cast<float>(p / 25) * 30.0f;
        r[PART_VX] = 0.1f;
        r[PART_VY] = r[PART_TYPE] == PARTICLE_FALLING || r[PART_TYPE] == PARTICLE_BOUNCING ? -1.0f : 0.0f;
        r[PART_SPIN] = 3.0f;
        r[PART_LIFE] = 1.0f;
        r[PART_VALUE] = r[PART_TYPE] == PARTICLE_BOUNCING ? r[PART_Y] + 4.0f : 100.0f + p;
        r[PART_COLOUR] = static_cast<float>(p % 11);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int updates = argc > 1 ? std::max(kBlock, std::atoi(argv[1])) : 200000;
    updates -= updates % kBlock;

    plat::HeadlessBackend backend;
    backend.recordDrawing = false;
    bench::StartOn(backend, ZORB_DATA_DIR);
    bb_kivo_KIVO_Scale = 0.8f;  // a 640 x 480 window
    bb_kivo_KIVO_GameMode = 10;
    bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = 7;
    bb_kivo_KIVO_Set[SET_SFX_VOLUME] = 7;
    for (int slot : {70, 71, 72, 74}) bb_kivo_KIVO_ImgD[slot] = 16;
    bb_kivo_ResetStars();

    // Input in use: pointer held and dragging, a direction key, a joypad stick.
    backend.joypads[0].connected = true;
    backend.joypads[0].axes[0] = 0.6f;
    plat::PollJoypads();
    plat::OnKey(key::kRight, true);
    plat::OnMouseMove(320.0f, 240.0f);
    plat::OnKey(key::kMouseLeft, true);

    std::vector<float> template_(kParticles * PART_STRIDE);
    FillParticles(template_.data());
    std::vector<double> perBlock;
    perBlock.reserve(static_cast<size_t>(updates / kBlock));
    long records = 0, allocations = 0;
    double total = 0.0;
    for (int done = 0; done < updates; done += kBlock) {
        std::memcpy(bb_kivo_part, template_.data(), sizeof(float) * template_.size());
        backend.audioLog.clear();
        plat::OnMouseMove(320.0f + static_cast<float>(done % 200), 240.0f);
        g_allocations = 0;
        g_counting = true;
        double t0 = bench::Seconds();
        for (int i = 0; i < kBlock; ++i) {
            bb_kivo_Sprtup = 0;
            bb_kivo_ResetDraw();
            bb_kivo_UpdateWorld();
            bb_kivo_DoStars(0.0f, 0.25f, 1.0f, 0.3f, 0.8f);
            bb_kivo_DoParticles();
            records += bb_kivo_Sprtup;
        }
        double t = bench::Seconds() - t0;
        g_counting = false;
        allocations += g_allocations;
        total += t;
        perBlock.push_back(t / kBlock);
        plat::ClearHits();
    }
    bench::Stats block = bench::Summarise(perBlock);
    int live = 0;
    for (int p = 0; p < kParticles; ++p) live += bb_kivo_part[p * PART_STRIDE + PART_TYPE] > 0.0f;

    std::printf("world step: bb_kivo_UpdateWorld + bb_kivo_DoStars (251 stars) + bb_kivo_DoParticles (250 live)\n");
    std::printf("updates timed        %d\n", updates);
    std::printf("CPU per update       mean %.2f us, median %.2f us, best block %.2f us\n", total / updates * 1e6,
                block.median * 1e6, block.best * 1e6);
    std::printf("records per update   %.1f\n", static_cast<double>(records) / updates);
    std::printf("live particles left  %d of 250 at the end of the last block\n", live);
    std::printf("heap allocations     %ld in the timed updates\n", allocations);
    return 0;
}
