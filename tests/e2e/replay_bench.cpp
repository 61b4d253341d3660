// replay_bench.cpp -- the render replay of a full display list (4999 records) on the real backend
// in an 800 x 600 window: frames per second, main-thread CPU per frame, and GL draw calls per frame
// against the texture changes of the list. Run under Xvfb: tests/e2e/with_xvfb.sh e2e_replay_bench
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/render_scene.h"
#include "platform/glfw/glfw_backend.h"

namespace {

// Records the list (with `oneSheet` the load of the reference measurements, else the mixed list
// of the headless render benchmark), commits it, replays it for a few hundred frames and prints
// what it cost.
void Measure(plat::GlfwBackend& backend, bool oneSheet) {
    if (oneSheet) {
        scene::RecordOneSheetList();
    } else {
        scene::RecordFullList();
    }
    bb_kivo_Buffer();
    plat::Render();   // clamps the list to the replay limit

    // What the replayed list asks of the backend: texture changes between image records (shapes
    // draw from the bound texture's white and change nothing), skew changes, blend changes (none).
    int textureChanges = 0, skews = 0, lastTexture = -1;
    for (int k = 0; k < bb_kivo_Bufferup; ++k) {
        const float* rec = &bb_kivo_KIVO_Buffer[k * REC_SIZE];
        int op = static_cast<int>(rec[REC_OPCODE]);
        if (op == OP_SKEW) ++skews;
        if (op != OP_IMAGE) continue;
        int texture = bb_kivo_KIVO_Img[static_cast<int>(rec[REC_SLOT])]->m_Texture;
        if (texture != lastTexture) ++textureChanges;
        lastTexture = texture;
    }

    for (int i = 0; i < 20; ++i) plat::Render();   // warm up
    const int kFrames = 300;
    std::vector<double> cpu;
    cpu.reserve(kFrames);
    int drawCalls = 0;
    double wall0 = bench::Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kFrames; ++i) {
        double t0 = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
        plat::Render();
        cpu.push_back(bench::Seconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        drawCalls = std::max(drawCalls, backend.DrawCallsLastFrame());
    }
    double wall = bench::Seconds(CLOCK_MONOTONIC) - wall0;
    bench::Stats frame = bench::Summarise(cpu);

    std::printf("replay_bench: %s, %dx%d window\n",
                oneSheet ? "4999 frames of one sheet at natural size (the reference load)"
                         : "mixed full list: two sheets in runs of ten, text, shapes, skew",
                bb_app_DeviceWidth(), bb_app_DeviceHeight());
    std::printf("  records replayed               %d (texture changes %d, skew records %d, blend changes 0)\n",
                static_cast<int>(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED]), textureChanges, skews);
    std::printf("  GL draw calls per frame        %d (at most one per texture, blend or skew change: %d)\n",
                drawCalls, textureChanges + skews + 1);
    std::printf("  frames per second              %.1f\n", kFrames / wall);
    std::printf("  main-thread CPU per frame      median %.2f ms, best %.2f ms\n", frame.median * 1e3,
                frame.best * 1e3);
}

}  // namespace

int main() {
    std::string dir = scene::MakeData("zorb-replay-bench", true);

    static plat::GlfwBackend backend;
    plat::SetBackend(&backend);
    plat::SetDataDir(dir);
    bbInit();
    static scene::RenderApp app;
    app.m_new();
    if (!plat::Create()) {
        std::fprintf(stderr, "replay_bench: no window (run under Xvfb)\n");
        return 1;
    }
    bb_app_SetDeviceWindow(800, 600, 6);
    if (!scene::LoadSheets()) {
        std::fprintf(stderr, "replay_bench: test sheets did not load\n");
        return 1;
    }
    plat::Render();
    Measure(backend, false);
    Measure(backend, true);

    scene::RemoveData(dir);
    return 0;
}
