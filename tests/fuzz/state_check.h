// state_check.h -- loading an arbitrary state file, and the check that what it gave survives a save
// and a load unchanged; shared by the corpus test and the libFuzzer target
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app.h"
#include "shell/kivo.h"

namespace statecheck {

constexpr int kGame = 541;

// The globals the state text reads and writes, back to their start-up values (bbInit does the same
// and much more, too slowly for a fuzzer's every input).
inline void ClearState() {
    for (int& v : bb_kivo_KIVO_Set) v = 0;
    for (int& v : bb_kivo_KIVO_Username) v = 0;
    for (int& v : bb_kivo_KIVO_Score) v = 0;
    bb_kivo_KIVO_UserIDA = 0;
    bb_kivo_KIVO_UserIDB = 0;
    bb_kivo_KIVO_DebugMode = 0;
    bb_kivo_KIVO_ScreenshotMode = 0;
    bb_kivo_isOuya = 0;
    bb_kivo_KIVO_GameNum = kGame;
}

inline bool WriteStateFile(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(plat::kStateFile, "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

struct Snapshot {
    std::vector<int> set, name, score;
    int ida = 0, idb = 0, debug = 0, screenshot = 0;
};

inline Snapshot Take() {
    Snapshot s;
    s.set.assign(bb_kivo_KIVO_Set, bb_kivo_KIVO_Set + kSetSize);
    s.name.assign(bb_kivo_KIVO_Username, bb_kivo_KIVO_Username + kUsernameSize);
    s.score.assign(bb_kivo_KIVO_Score, bb_kivo_KIVO_Score + kScoreSize);
    s.ida = bb_kivo_KIVO_UserIDA;
    s.idb = bb_kivo_KIVO_UserIDB;
    s.debug = bb_kivo_KIVO_DebugMode;
    s.screenshot = bb_kivo_KIVO_ScreenshotMode;
    return s;
}

// Loads the bytes as a fresh program would, then saves and loads again: the second load must give
// exactly what the first gave, apart from screenshot mode, which no load keeps (a state of another
// game skips that step the first time). Returns "" when it holds, else what differed.
inline std::string LoadSaveLoad(const uint8_t* data, size_t size) {
    ClearState();
    if (!WriteStateFile(data, size)) return "cannot write the state file";
    bb_kivo_Load();
    bb_kivo_Save();
    Snapshot first = Take();
    first.set[SET_SCREENSHOT] = 0;

    ClearState();
    bb_kivo_Load();
    Snapshot second = Take();

    for (int i = 0; i < kSetSize; ++i)
        if (first.set[i] != second.set[i]) return "settings slot " + std::to_string(i);
    if (first.name != second.name) return "name";
    if (first.ida != second.ida || first.idb != second.idb) return "identity";
    if (first.debug != second.debug || second.screenshot != 0) return "frame-rate or screenshot mode";
    for (int i = 0; i < kScoreSize; ++i)
        if (first.score[i] != second.score[i]) return "score " + std::to_string(i);
    return "";
}

}  // namespace statecheck
