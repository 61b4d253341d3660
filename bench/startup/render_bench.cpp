// render_bench.cpp -- the render load at the replay limit on the real backend under Xvfb: 4999
// sprites, each a 32x32 frame of one 512x512 atlas with its own rotation, scale, tint and alpha,
// drawn through bb_graphics_DrawImage2 into an 800x600 window with alpha blending. Prints frames
// per second, draw calls per frame and where the time of a frame goes; run through run.sh.
//
// Usage: glfw_render_bench [frames] [--clip]
//   --clip draws through a one-pixel scissor: everything but the pixel work, for counting the
//   instructions of a frame with valgrind (run.sh --instructions).
#include <GL/gl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/graphics.h"

namespace {

constexpr int kSprites = 4999;
constexpr int kAtlas = 512, kCell = 32;
constexpr int kWidth = 800, kHeight = 600;

double Now() { return bench::Seconds(CLOCK_MONOTONIC); }
double ThreadCpu() { return bench::Seconds(CLOCK_THREAD_CPUTIME_ID); }

struct Sprite {
    float x, y, rotation, scale, r, g, b, alpha;
    int frame;
};

// Times the parts of a frame: building it (our CPU), handing the last batch to the driver, and
// the swap (where the software rasteriser finishes).
class TimedBackend : public plat::GlfwBackend {
public:
    double frameStart = 0, built = 0, handed = 0;
    double frameStartCpu = 0, builtCpu = 0;
    double buildTotal = 0, handTotal = 0;
    void EndFrame() override {
        built = Now();
        builtCpu = ThreadCpu();
        GlfwBackend::EndFrame();
    }
    void BeginFrame(int w, int h) override {
        frameStart = Now();
        frameStartCpu = ThreadCpu();
        GlfwBackend::BeginFrame(w, h);
    }
};

class BenchApp : public c_App {
public:
    c_Image* atlas = nullptr;
    std::vector<Sprite> sprites;
    int p_OnRender() override {
        bb_graphics_SetColor(0, 0, 40);
        bb_graphics_DrawRect(0, 0, kWidth, kHeight);
        for (const Sprite& s : sprites) {
            bb_graphics_SetColor(s.r, s.g, s.b);
            bb_graphics_SetAlpha(s.alpha);
            bb_graphics_DrawImage2(atlas, s.x, s.y, s.rotation, s.scale, s.scale, s.frame);
        }
        return 0;
    }
};

// The atlas is written into `folder` as "atlas.png" and loaded from there.
c_Image* MakeAtlas(const std::string& folder) {
    // Each cell a soft disc in its own colour, transparent around it.
    std::vector<uint8_t> px(kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            int cell = (y / kCell) * (kAtlas / kCell) + x / kCell;
            float dx = (x % kCell) - 15.5f, dy = (y % kCell) - 15.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = d < 12 ? 1.0f : (d < 16 ? (16 - d) / 4 : 0.0f);
            uint8_t* p = &px[(y * kAtlas + x) * 4];
            p[0] = static_cast<uint8_t>(128 + (cell * 37) % 128);
            p[1] = static_cast<uint8_t>(128 + (cell * 71) % 128);
            p[2] = static_cast<uint8_t>(128 + (cell * 113) % 128);
            p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    const std::string path = folder + "/atlas.png";
    if (!stbi_write_png(path.c_str(), kAtlas, kAtlas, 4, px.data(), kAtlas * 4)) return nullptr;
    c_Image* image = bb_graphics_LoadImage2(String("atlas.png"), kCell, kCell, (kAtlas / kCell) * (kAtlas / kCell), 1);
    std::remove(path.c_str());
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (frames < 1) frames = 300;
    bool clip = argc > 2 && std::strcmp(argv[2], "--clip") == 0;
    static TimedBackend backend;
    plat::SetBackend(&backend);
    // The benchmark's one picture is made here, in a scratch folder that serves as its data folder.
    char folder[] = "/tmp/zorb_render_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    plat::SetDataDir(folder);
    static BenchApp app;
    app.m_new();
    if (!plat::Create()) {
        rmdir(folder);
        std::fprintf(stderr, "render_bench: cannot open a window\n");
        return 1;
    }
    bb_app_SetDeviceWindow(kWidth, kHeight, 6);
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    app.atlas = MakeAtlas(folder);
    rmdir(folder);
    if (!app.atlas) {
        std::fprintf(stderr, "render_bench: cannot make the atlas\n");
        return 1;
    }
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) & 0xFFFFFF) / 16777216.0f;
    };
    for (int i = 0; i < kSprites; ++i) {
        Sprite s;
        s.x = rnd() * kWidth;
        s.y = rnd() * kHeight;
        s.rotation = rnd() * 360;
        s.scale = 0.5f + rnd();
        s.r = 128 + rnd() * 127;
        s.g = 128 + rnd() * 127;
        s.b = 128 + rnd() * 127;
        s.alpha = 0.3f + rnd() * 0.7f;
        s.frame = static_cast<int>(rnd() * 256);
        app.sprites.push_back(s);
    }

    for (int i = 0; i < 20; ++i) plat::Render();    // warm up
    double build = 0, buildCpu = 0, total = 0;
    int drawCalls = 0;
    double start = Now();
    for (int i = 0; i < frames; ++i) {
        double t0 = Now();
        plat::Render();
        double t1 = Now();
        build += backend.built - backend.frameStart;
        buildCpu += backend.builtCpu - backend.frameStartCpu;
        total += t1 - t0;
        drawCalls += backend.DrawCallsLastFrame();
    }
    double elapsed = Now() - start;
    std::printf("sprites per frame: %d (800x600 window, one 512x512 atlas, alpha blending%s)\n", kSprites,
                clip ? ", clipped to one pixel" : "");
    std::printf("frames per second: %.1f over %d frames\n", frames / elapsed, frames);
    std::printf("draw calls per frame: %.2f\n", static_cast<double>(drawCalls) / frames);
    // The wall time includes any wait of the driver for the frame before (at the clear, say).
    std::printf("ms per frame building the quads (framework and backend CPU): %.2f (wall %.2f)\n",
                buildCpu / frames * 1000.0, build / frames * 1000.0);
    std::printf("ms per frame in total: %.2f\n", total / frames * 1000.0);
    return 0;
}
