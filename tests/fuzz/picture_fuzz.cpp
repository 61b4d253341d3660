// picture_fuzz.cpp -- libFuzzer target: any bytes as a picture file load without harm, within the
// cap, as the whole-file decoder gives them
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/picture_check.h"
#include "platform/app.h"

namespace {

std::string g_scratch;
plat::HeadlessBackend* g_backend = nullptr;

void RemoveScratch() {
    std::remove((g_scratch + "/input.png").c_str());
    rmdir(g_scratch.c_str());
}

// Each input is a file the loader reads, in a folder of its own in memory where there is one.
// Made at the first input, so that a process that only runs the jobs of `-jobs=N` leaves nothing;
// each job gets its own folder.
const std::string& ScratchFile() {
    static const std::string file = [] {
        char shm[] = "/dev/shm/zorb-picture-fuzz-XXXXXX";
        char tmp[] = "/tmp/zorb-picture-fuzz-XXXXXX";
        const char* dir = mkdtemp(shm);
        if (!dir) dir = mkdtemp(tmp);
        if (!dir) std::abort();
        g_scratch = dir;
        std::atexit(RemoveScratch);
        return g_scratch + "/input.png";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static plat::HeadlessBackend backend;
    g_backend = &backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = picturecheck::Check(data, size, ScratchFile(), *g_backend);
    if (!why.empty()) {
        std::fprintf(stderr, "picture check: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
