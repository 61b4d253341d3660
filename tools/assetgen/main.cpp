// main.cpp -- assetgen: draws and synthesises every asset of the data folder, the same bytes on
// every run, and writes a contact sheet of all images for review.
//
//   assetgen <data folder> [<contact sheet .png>]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "art.h"

#ifndef ASSETGEN_FONT_DIR
#define ASSETGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

bool MakeDir(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Task {
    const char* name;
    void (*run)(ag::Context&);
    double seconds;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <data folder> [<contact sheet .png>]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    ag::Context ctx;
    ctx.outDir = argv[1];
    for (const char* sub : {"", "/541", "/541/sfx", "/common"})
        if (!MakeDir(ctx.outDir + sub)) {
            std::fprintf(stderr, "assetgen: cannot create %s%s\n", ctx.outDir.c_str(), sub);
            return 1;
        }
    const std::string fontDir = ASSETGEN_FONT_DIR;
    if (!ctx.sans.Load(fontDir + "/DejaVuSans-Bold.ttf")) {
        std::fprintf(stderr, "assetgen: DejaVu fonts not found in %s (package fonts-dejavu-core)\n", fontDir.c_str());
        return 1;
    }

    // Each task writes its own files, so they run side by side; the output does not depend on
    // the order in which they finish.
    std::vector<Task> tasks = {
        {"tune", ag::MakeTune, 0.0},
        {"sounds", ag::MakeSounds, 0.0},
        {"emblem", ag::MakeEmblem, 0.0},
        {"logo", ag::MakeLogo, 0.0},
        {"menu", ag::MakeMenu, 0.0},
        {"badges", ag::MakeBadges, 0.0},
        {"font", ag::MakeFont, 0.0},
        {"icons", ag::MakeIcons, 0.0},
        {"rings", ag::MakeRings, 0.0},
        {"options", ag::MakeOptions, 0.0},
        {"scoreboard", ag::MakeScoreboard, 0.0},
        {"particles", ag::MakeParticles, 0.0},
        {"tiles", ag::MakeTiles, 0.0},
    };
    std::vector<std::thread> threads;
    for (Task& t : tasks)
        threads.emplace_back([&ctx, &t] {
            auto s = std::chrono::steady_clock::now();
            t.run(ctx);
            t.seconds = Seconds(s);
        });
    for (std::thread& th : threads) th.join();
    for (const Task& t : tasks) std::printf("assetgen: %-11s %6.2f s\n", t.name, t.seconds);

    if (argc >= 3) {
        auto s = std::chrono::steady_clock::now();
        if (!ag::MakePreview(ctx, argv[2])) ctx.Error(std::string("cannot write ") + argv[2]);
        std::printf("assetgen: %-11s %6.2f s\n", "preview", Seconds(s));
    }
    for (const std::string& e : ctx.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    std::printf("assetgen: %zu images, all assets in %.2f s\n", ctx.previews.size(), Seconds(start));
    return ctx.errors.empty() ? 0 : 1;
}
