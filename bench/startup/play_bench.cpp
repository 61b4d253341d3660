// play_bench.cpp -- the real game's frames on the real backend under Xvfb: after loading, a Normal
// game on the play screen (or paused, or the title menu), one update and one render per frame at
// 640x480. The clock is the program's own, stepped 1/60 s per frame, so that every run draws the
// same frames: run under valgrind with two frame counts, the difference gives the instructions of
// a frame (run.sh --instructions). Prints CPU time, records and draw calls per frame.
//
// Usage: glfw_play_bench [frames] [play|pause|menu]   (default: 300 play)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_util.h"
#include "game/mygame.h"
#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "shell/kivo.h"

namespace {

constexpr int kLoadingUpdates = 61;
constexpr int kSettle = 120;          // frames before counting: the tiles drop in, menus slide in
constexpr int kModeStartGame = 11;
constexpr int kTypeNormal = 2;

// The real backend on a clock of its own: each frame is exactly 1/60 s after the one before it.
class SteppedBackend : public plat::GlfwBackend {
public:
    double now = 1000.0;
    double Seconds() override { return now; }
    void SleepUntil(double) override {}
    void LocalDate(int date[7]) override {
        const int fixed[7] = {2024, 6, 1, 12, 0, 0, 0};
        std::memcpy(date, fixed, sizeof fixed);
    }
};

SteppedBackend g_backend;

void Frame() {
    g_backend.now += 1.0 / 60.0;
    plat::Update();
    plat::Render();
}

// The frames that are counted; kept out of line so that a profiler can be pointed at them.
__attribute__((noinline)) void MeasuredFrames(int frames, std::vector<double>* process, std::vector<double>* thread,
                                              long* records, long* drawCalls) {
    for (int i = 0; i < frames; ++i) {
        double p0 = bench::Seconds(CLOCK_PROCESS_CPUTIME_ID), t0 = bench::Seconds(CLOCK_THREAD_CPUTIME_ID);
        Frame();
        process->push_back(bench::Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0);
        thread->push_back(bench::Seconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        *records += static_cast<long>(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED]);
        *drawCalls += g_backend.DrawCallsLastFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    if (frames < 1) frames = 300;
    const char* screen = argc > 2 ? argv[2] : "play";
    plat::SetExecutablePath(argv[0]);
    bench::StartOn(g_backend, ZORB_DATA_DIR);
    static c_MyGame game;
    game.m_new();
    if (!plat::Create()) {
        std::fprintf(stderr, "play_bench: cannot open a window (run under Xvfb)\n");
        return 1;
    }
    {
        bench::QuietStdout quiet;   // the generator's line per puzzle
        for (int i = 0; i < kLoadingUpdates; ++i) Frame();
        if (!bb_kivo_KIVO_Img[99]) {
            std::fprintf(stderr, "play_bench: the game's data did not load from %s\n", ZORB_DATA_DIR);
            return 1;
        }
        if (std::strcmp(screen, "menu") != 0) {
            bb_kivo_Goto(kModeStartGame, kTypeNormal);
            Frame();
            if (std::strcmp(screen, "pause") == 0) bb_kivo_KIVO_Paused = 1;
        }
        for (int i = 0; i < kSettle; ++i) Frame();
    }
    std::vector<double> process, thread;
    process.reserve(frames);
    thread.reserve(frames);
    long records = 0, drawCalls = 0;
    {
        bench::QuietStdout quiet;
        MeasuredFrames(frames, &process, &thread, &records, &drawCalls);
    }
    bench::Stats p = bench::Summarise(process), t = bench::Summarise(thread);
    std::printf("play_bench: %s screen, %dx%d window, %d frames (one update and one render each)\n", screen,
                bb_app_DeviceWidth(), bb_app_DeviceHeight(), frames);
    std::printf("  records replayed per frame     %.1f\n", static_cast<double>(records) / frames);
    std::printf("  GL draw calls per frame        %.2f\n", static_cast<double>(drawCalls) / frames);
    std::printf("  CPU per frame, all threads     median %.3f ms, mean %.3f ms\n", p.median * 1e3, p.mean * 1e3);
    std::printf("  CPU per frame, main thread     median %.3f ms, mean %.3f ms\n", t.median * 1e3, t.mean * 1e3);
    std::printf("  game mode at the end           %d (10 = playing, 0 = title menu)\n", bb_kivo_KIVO_GameMode);
    return 0;
}
