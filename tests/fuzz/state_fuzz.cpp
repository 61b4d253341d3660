// state_fuzz.cpp -- libFuzzer target: any bytes as the state file load without harm, and what they
// gave survives a save and a load
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/state_check.h"
#include "platform/headless/headless.h"

namespace {

std::string g_scratch;

// The scratch folder and what the last input left in it.
void RemoveScratch() {
    if (DIR* d = opendir(g_scratch.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.')) unlink((g_scratch + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(g_scratch.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input is saved, and a save flushes the file and its folder to the disk: a folder in
    // memory, where there is one, keeps the disk out of it. One folder per process, so that
    // parallel jobs never share a state file.
    char shm[] = "/dev/shm/zorb-state-fuzz-XXXXXX";
    char tmp[] = "/tmp/zorb-state-fuzz-XXXXXX";
    const char* dir = mkdtemp(shm);
    if (!dir) dir = mkdtemp(tmp);
    if (!dir || chdir(dir) != 0) std::abort();
    g_scratch = dir;
    std::atexit(RemoveScratch);
    static plat::HeadlessBackend backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    bbInit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why = statecheck::LoadSaveLoad(data, size);
    if (!why.empty()) {
        std::fprintf(stderr, "a loaded state changed through a save and a load: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
