// state_fuzz.cpp -- libFuzzer target: any bytes as the state file load without harm, and what they
// gave survives a save and a load
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/state_check.h"
#include "platform/headless/headless.h"

namespace {

std::string g_scratch;

void RemoveScratch() {
    std::remove((g_scratch + "/" + plat::kStateFile).c_str());
    rmdir(g_scratch.c_str());
}

// Every input is saved, and a save flushes the file and its folder to the disk: the state file
// lives in a folder of its own in memory, where there is one. Entered at the first input, so that
// a process that only runs the jobs of `-jobs=N` (and writes their logs) stays where it started;
// each job gets its own folder, so parallel jobs never share a state file.
bool EnterScratch() {
    char shm[] = "/dev/shm/zorb-state-fuzz-XXXXXX";
    char tmp[] = "/tmp/zorb-state-fuzz-XXXXXX";
    const char* dir = mkdtemp(shm);
    if (!dir) dir = mkdtemp(tmp);
    if (!dir || chdir(dir) != 0) std::abort();
    g_scratch = dir;
    std::atexit(RemoveScratch);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static plat::HeadlessBackend backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    bbInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool inScratch = EnterScratch();
    (void)inScratch;
    std::string why = statecheck::LoadSaveLoad(data, size);
    if (!why.empty()) {
        std::fprintf(stderr, "a loaded state changed through a save and a load: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
