// answer_fuzz.cpp -- libFuzzer target: any bytes as the score server's answer body give the board
// that the answer says, and touch nothing else
#include <cstdio>
#include <cstdlib>

#include "fuzz/answer_check.h"
#include "platform/headless/headless.h"

namespace {
c_MyGame* g_game = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static plat::HeadlessBackend backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    bbInit();
    g_game = new c_MyGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    String text = String::FromUtf8(reinterpret_cast<const char*>(data), size);
    for (int levels : {3, 1}) {
        std::string why = answercheck::Check(*g_game, text, levels);
        if (!why.empty()) {
            std::fprintf(stderr, "the board differs from the answer (%d game types): %s\n", levels, why.c_str());
            std::abort();
        }
    }
    return 0;
}
