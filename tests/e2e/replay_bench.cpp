// replay_bench.cpp -- the render replay of a full display list (4999 records) on the real backend
// in an 800 x 600 window: frames per second, main-thread CPU per frame, and GL draw calls per frame
// against the texture changes of the list. Run under Xvfb: tests/e2e/with_xvfb.sh e2e_replay_bench
#include <stb_image_write.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/random.h"
#include "shell/kivo.h"

namespace {

constexpr int kSheetA = 1;    // game folder, 512 x 512 cut 32 x 32
constexpr int kSheetB = 70;   // common folder, the same cut
constexpr int kFont = 99;

struct RenderApp : c_App {
    int p_OnRender() override { return bb_kivo_RenderWorld(0); }
};

double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void WriteSheet(const std::string& path, int w, int h, int seed) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>((i * 31 + seed) & 255);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
}

float Rnd(float lo, float hi) { return bb_random_Rnd2(lo, hi); }

// The same mix as bench/render_bench.cpp: image frames from two sheets in runs of ten, each with
// its own rotation, scale, tint and alpha, with text, rectangles, lines, triangles and skew.
// With `oneSheet`, the load of the reference measurements instead: 4999 frames of one sheet at
// natural size, each with its own rotation, tint and alpha.
void RecordFullList(bool oneSheet) {
    if (oneSheet) {
        bb_kivo_Sprtup = 0;
        bb_kivo_ResetDraw();
        for (int i = 0; bb_kivo_Sprtup <= kMaxRecordIndex; ++i) {
            bb_kivo_SetCol(Rnd(128, 255), Rnd(128, 255), Rnd(128, 255), Rnd(0.5f, 1));
            bb_kivo_SetRot(Rnd(0, 360));
            bb_kivo_DrawImg(kSheetA, Rnd(0, 800), Rnd(0, 600), i & 255);
        }
        return;
    }
    static const String score("Score 123456");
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


// Commits the list, replays it for a few hundred frames and prints what it cost.
void Measure(plat::GlfwBackend& backend, bool oneSheet) {
    RecordFullList(oneSheet);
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
    double wall0 = Seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < kFrames; ++i) {
        double t0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        plat::Render();
        cpu.push_back(Seconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        drawCalls = std::max(drawCalls, backend.DrawCallsLastFrame());
    }
    double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    std::sort(cpu.begin(), cpu.end());

    std::printf("replay_bench: %s, %dx%d window\n",
                oneSheet ? "4999 frames of one sheet at natural size (the reference load)"
                         : "mixed full list: two sheets in runs of ten, text, shapes, skew",
                bb_app_DeviceWidth(), bb_app_DeviceHeight());
    std::printf("  records replayed               %d (texture changes %d, skew records %d, blend changes 0)\n",
                static_cast<int>(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED]), textureChanges, skews);
    std::printf("  GL draw calls per frame        %d (at most one per texture, blend or skew change: %d)\n",
                drawCalls, textureChanges + skews + 1);
    std::printf("  frames per second              %.1f\n", kFrames / wall);
    std::printf("  main-thread CPU per frame      median %.2f ms, best %.2f ms\n", cpu[cpu.size() / 2] * 1e3,
                cpu.front() * 1e3);
}

}  // namespace

int main() {
    char templ[] = "/tmp/zorb-replay-bench-XXXXXX";
    std::string dir = mkdtemp(templ);
    mkdir((dir + "/541").c_str(), 0755);
    mkdir((dir + "/common").c_str(), 0755);
    WriteSheet(dir + "/541/sheet.png", 512, 512, 1);
    WriteSheet(dir + "/common/sheet.png", 512, 512, 2);
    WriteSheet(dir + "/common/font.png", 1024, 512, 3);

    static plat::GlfwBackend backend;
    plat::SetBackend(&backend);
    plat::SetDataDir(dir);
    bbInit();
    static RenderApp app;
    app.m_new();
    if (!plat::Create()) {
        std::fprintf(stderr, "replay_bench: no window (run under Xvfb)\n");
        return 1;
    }
    bb_app_SetDeviceWindow(800, 600, 6);
    bb_kivo_KIVO_GameNum = 541;
    bb_kivo_LoadImg(kSheetA, String("sheet"), 32, 32, 256);
    bb_kivo_LoadImg(kSheetB, String("sheet"), 32, 32, 256);
    bb_kivo_LoadFont(kFont, String("font"));
    if (!bb_kivo_KIVO_Img[kSheetA] || !bb_kivo_KIVO_Img[kSheetB] || !bb_kivo_KIVO_Img[kFont]) {
        std::fprintf(stderr, "replay_bench: test sheets did not load\n");
        return 1;
    }
    plat::Render();
    Measure(backend, false);
    Measure(backend, true);

    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
    return 0;
}
