// state_fuzz.cpp -- libFuzzer target: any bytes as the state file load without harm, and what they
// gave survives a save and a load
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/state_check.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char dir[] = "/tmp/zorb-state-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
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
