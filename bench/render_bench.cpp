// render_bench.cpp -- CPU time of the render replay of a full display list (4999 records) on the
// headless backend, the cost of recording that list, and the allocations either makes
#include <cstdio>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_util.h"
#include "bench/render_scene.h"
#include "platform/headless/headless.h"

int main() {
    g_counting = true;   // every allocation of the process, so that a frame that allocates shows up
    std::string dir = scene::MakeData("zorb-bench", false);

    static plat::HeadlessBackend backend;
    bench::StartOn(backend, dir);
    static scene::RenderApp app;
    app.m_new();
    plat::Create();
    if (!scene::LoadSheets()) {
        std::fprintf(stderr, "render_bench: test sheets did not load\n");
        return 1;
    }
    plat::Render();

    scene::RecordFullList();
    int recorded = bb_kivo_Sprtup;
    int counts[102] = {};
    for (int k = 0; k < recorded; ++k) ++counts[static_cast<int>(bb_kivo_KIVO_Draw[k * REC_SIZE + REC_OPCODE])];
    bb_kivo_Buffer();

    // One render with the call log on: what reaches the backend.
    plat::Render();
    size_t calls = backend.calls.size();
    backend.recordDrawing = false;

    // Replay: best of several batches, the median would hide nothing more on an idle machine.
    const int kFrames = 2000;
    for (int i = 0; i < 200; ++i) plat::Render();   // warm up
    std::vector<double> perFrame;
    perFrame.reserve(7);
    long allocBefore = g_allocations.load();
    for (int batch = 0; batch < 7; ++batch) {
        double t0 = bench::Seconds();
        for (int i = 0; i < kFrames; ++i) plat::Render();
        perFrame.push_back((bench::Seconds() - t0) / kFrames);
    }
    long renderAllocs = g_allocations.load() - allocBefore;
    bench::Stats replay = bench::Summarise(perFrame);

    // Recording the same list and committing it, as one update does.
    const int kUpdates = 500;
    allocBefore = g_allocations.load();
    double t0 = bench::Seconds();
    for (int i = 0; i < kUpdates; ++i) {
        scene::RecordFullList();
        bb_kivo_Buffer();
    }
    double recordPerUpdate = (bench::Seconds() - t0) / kUpdates;
    long recordAllocs = g_allocations.load() - allocBefore;

    std::printf("render_bench: replay of a full display list on the headless backend\n");
    std::printf("  records recorded %d (images %d, rectangles %d, triangles %d, lines %d, skew %d); replayed %d\n",
                recorded, counts[OP_IMAGE], counts[OP_RECT], counts[OP_TRIANGLE], counts[OP_LINE], counts[OP_SKEW],
                static_cast<int>(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED]));
    std::printf("  backend calls per frame        %zu (the clear included)\n", calls);
    std::printf("  replay CPU per frame           best %.4f ms, median %.4f ms (target < 0.3 ms)\n",
                replay.best * 1e3, replay.median * 1e3);
    std::printf("  replay CPU per record          %.1f ns\n", replay.median * 1e9 / kMaxReplayed);
    std::printf("  allocations in %d renders    %ld\n", 7 * kFrames, renderAllocs);
    std::printf("  recording + commit per update  %.4f ms, allocations in %d updates: %ld\n", recordPerUpdate * 1e3,
                kUpdates, recordAllocs);

    scene::RemoveData(dir);
    return 0;
}
