// scramble.cpp -- the scramble table and the scrambling of score payloads
#include "shell/scramble.h"

#include <cstdint>
#include <cstdlib>
#include <cstdint>

#include "shell/globals.h"

namespace {
constexpr int kRange = 92;   // output codes 32..123
}

int bb_kivo_Rescramble() {
    const String& key = bb_kivo_KIVO_Keyword;
    // With an empty keyword or a game number of 0 the table keeps whatever it held before.
    if (key.Empty() || bb_kivo_KIVO_GameNum <= 0) return 0;
    for (int n = 0; n < kScrambleSize; ++n) {
        int64_t k = key[n % key.Length()];
        // Each entry mixes a keyword character code, its position and the game number. For
        // example, code 65 at n = 0 with game 1 gives 66.
        bb_kivo_KIVO_Scramble[n] = static_cast<int>((k + n + bb_kivo_KIVO_GameNum) % kRange);
    }
    return 0;
}

int bb_kivo_SetGameNumber(int n) {
    // Widened first so that the magnitude of the most negative int (2147483648) fits, then clamped
    // to INT32_MAX.
    int64_t magnitude = std::llabs(static_cast<int64_t>(n));
    bb_kivo_KIVO_GameNum = magnitude > INT32_MAX ? INT32_MAX : static_cast<int>(magnitude);
    return bb_kivo_Rescramble();
}

int bb_kivo_SetKeyword(const String& s) {
    bb_kivo_KIVO_Keyword = s;
    return bb_kivo_Rescramble();
}

String bb_kivo_Scramble(const String& s) {
    std::u16string out(static_cast<size_t>(s.Length()), u' ');
    int a = 0;
    for (int i = 0; i < s.Length(); ++i) {
        int code = s[i];
        // Codes outside 32..123 scramble as if they were a space.
        int c = code >= 32 && code <= 123 ? code - 32 : 0;
        // The shift is a running sum, so each output character depends on every table entry up to
        // its position.
        a = (a + bb_kivo_KIVO_Scramble[i % kScrambleSize]) % kRange;
        out[static_cast<size_t>(i)] = static_cast<char16_t>((c + a) % kRange + 32);
    }
    return String(std::move(out));
}
