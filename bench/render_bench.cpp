// render_bench.cpp -- CPU time of the render replay of a full display list (4999 records) on the
// headless backend, the cost of recording that list, and the allocations either makes
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/app.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "shell/kivo.h"

// Every allocation of the process is counted, so that a frame that allocates shows up.
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSheetA = 1;    // game folder, 512 x 512 cut 32 x 32: 256 frames
constexpr int kSheetB = 70;   // common folder, the same cut
constexpr int kFont = 99;

struct RenderApp : c_App {
    int p_OnRender() override { return bb_kivo_RenderWorld(0); }
};

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void WriteSheet(const std::string& path, int w, int h, int seed) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>((i * 31 + seed) & 255);
    stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
}

float Rnd(float lo, float hi) { return bb_random_Rnd2(lo, hi); }

// One update's worth of records: mostly image frames from the two sheets (in runs, each with its
// own rotation, scale, tint and alpha), with text, rectangles, lines, triangles and a skewed part
// mixed in; recorded until the update's limit drops the rest.
void RecordFullList() {
    static const String score("Score 123456");   // made once: the game's texts are built at load
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    for (int i = 0; bb_kivo_Sprtup <= kMaxRecordIndex; ++i) {
        int kind = i % 100;
        if (kind < 80) {
            bb_kivo_SetCol(Rnd(128, 255), Rnd(128, 255), Rnd(128, 255), Rnd(0.5f, 1));
            bb_kivo_SetSize(Rnd(0.5f, 2), SCALE_SAME);
            bb_kivo_SetRot(Rnd(0, 360));
            int slot = (i / 10) % 2 == 0 ? kSheetA : kSheetB;
            bb_kivo_DrawImg(slot, Rnd(0, 800), Rnd(0, 600), i & 255);
        } else if (kind == 80) {
            bb_kivo_ResetDraw();
            bb_kivo_SetSize(0.5f, SCALE_SAME);
            bb_kivo_Text(Rnd(0, 600), Rnd(0, 600), score, 0, 1, 0, 0);
        } else if (kind < 88) {
            bb_kivo_Ink(kind % 10, 1);
            bb_kivo_Rect(Rnd(0, 800), Rnd(0, 600), 40, 20, 1, 1);
        } else if (kind < 93) {
            bb_kivo_Line(Rnd(0, 800), Rnd(0, 600), Rnd(0, 800), Rnd(0, 600));
        } else if (kind < 98) {
            bb_kivo_Triangle(Rnd(0, 800), Rnd(0, 600), Rnd(0, 800), Rnd(0, 600), Rnd(0, 800), Rnd(0, 600));
        } else if (kind == 98) {
            bb_kivo_SetSkew(0.2f, 0.1f);
        } else {
            bb_kivo_ResetDraw();
        }
    }
}

}  // namespace

int main() {
    char templ[] = "/tmp/zorb-bench-XXXXXX";
    std::string dir = mkdtemp(templ);
    mkdir((dir + "/541").c_str(), 0755);
    mkdir((dir + "/common").c_str(), 0755);
    WriteSheet(dir + "/541/sheet.png", 512, 512, 1);
    WriteSheet(dir + "/common/sheet.png", 512, 512, 2);
    WriteSheet(dir + "/common/font.png", 1024, 512, 3);

    static plat::HeadlessBackend backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    plat::SetDataDir(dir);
    bbInit();
    static RenderApp app;
    app.m_new();
    plat::Create();
    bb_kivo_KIVO_GameNum = 541;
    bb_kivo_LoadImg(kSheetA, String("sheet"), 32, 32, 256);
    bb_kivo_LoadImg(kSheetB, String("sheet"), 32, 32, 256);
    bb_kivo_LoadFont(kFont, String("font"));
    if (!bb_kivo_KIVO_Img[kSheetA] || !bb_kivo_KIVO_Img[kSheetB] || !bb_kivo_KIVO_Img[kFont]) {
        std::fprintf(stderr, "render_bench: test sheets did not load\n");
        return 1;
    }
    plat::Render();

    RecordFullList();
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
        double t0 = CpuSeconds();
        for (int i = 0; i < kFrames; ++i) plat::Render();
        perFrame.push_back((CpuSeconds() - t0) / kFrames);
    }
    long renderAllocs = g_allocations.load() - allocBefore;
    std::sort(perFrame.begin(), perFrame.end());

    // Recording the same list and committing it, as one update does.
    const int kUpdates = 500;
    allocBefore = g_allocations.load();
    double t0 = CpuSeconds();
    for (int i = 0; i < kUpdates; ++i) {
        RecordFullList();
        bb_kivo_Buffer();
    }
    double recordPerUpdate = (CpuSeconds() - t0) / kUpdates;
    long recordAllocs = g_allocations.load() - allocBefore;

    std::printf("render_bench: replay of a full display list on the headless backend\n");
    std::printf("  records recorded %d (images %d, rectangles %d, triangles %d, lines %d, skew %d); replayed %d\n",
                recorded, counts[OP_IMAGE], counts[OP_RECT], counts[OP_TRIANGLE], counts[OP_LINE], counts[OP_SKEW],
                static_cast<int>(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED]));
    std::printf("  backend calls per frame        %zu (the clear included)\n", calls);
    std::printf("  replay CPU per frame           best %.4f ms, median %.4f ms (target < 0.3 ms)\n",
                perFrame.front() * 1e3, perFrame[perFrame.size() / 2] * 1e3);
    std::printf("  replay CPU per record          %.1f ns\n", perFrame[perFrame.size() / 2] * 1e9 / kMaxReplayed);
    std::printf("  allocations in %d renders    %ld\n", 7 * kFrames, renderAllocs);
    std::printf("  recording + commit per update  %.4f ms, allocations in %d updates: %ld\n", recordPerUpdate * 1e3,
                kUpdates, recordAllocs);

    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
    return 0;
}
