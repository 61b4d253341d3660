// answer_check.h -- one score server answer taken into the online board, checked against a plain
// reading of the answer format; shared by the generated-input test and the libFuzzer target
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/mygame.h"
#include "shell/kivo.h"

namespace answercheck {

constexpr int kRows = 5;
constexpr int kFieldsPerType = 22;

// Every entry of the online tables holds a value no answer field gives, so that any write shows.
inline int Marker(int i) { return i * 7 + 1; }
inline const String& MarkerName() {
    static const String name("o");
    return name;
}

// Entry i holds its marker. Checked character by character, and only the names that lost their
// marker are set again: comparing and assigning all 10000 names as Strings for every answer made
// fuzzing slow.
inline bool HoldsMarker(int i) {
    const String& name = bb_kivo_KIVO_OnName[i];
    return bb_kivo_KIVO_OnScore[i] == Marker(i) && name.Length() == 1 && name[0] == MarkerName()[0];
}

inline void Seed() {
    for (int i = 0; i < kScoreSize; ++i) {
        bb_kivo_KIVO_OnScore[i] = Marker(i);
        if (!HoldsMarker(i)) bb_kivo_KIVO_OnName[i] = MarkerName();
    }
}

// The answer split at every "{", written separately from the game's own reading.
inline std::vector<std::u16string> Fields(const std::u16string& s) {
    std::vector<std::u16string> f(1);
    for (char16_t c : s) {
        if (c == u'{') f.emplace_back();
        else f.back() += c;
    }
    return f;
}

// A name as the board keeps it: its first 24 characters, as received.
inline String ShownName(const std::u16string& field) { return String(field.substr(0, 24)); }

// Takes the text into the board with `levels` game types. Returns "" when the board is what the
// answer says: with "OnlineScores" as the first field, rank e of type g from fields 22(g - 1) + 2 + 4e
// (name, as ShownName gives it) and + 3 + 4e (score; its leading number), missing fields as an empty
// entry, for every type whose block fits the tables; otherwise the flag down and nothing changed. No
// other entry may move.
inline std::string Check(c_MyGame& game, const String& text, int levels) {
    Seed();
    bb_kivo_KIVO_Levels = levels;
    bb_kivo_KIVO_CanSend = 0;
    bb_kivo_KIVO_OnlineBoard = -1;
    game.p_ManageOnline(text);

    const std::vector<std::u16string> f = Fields(text.Units());
    const bool good = f[0] == u"OnlineScores";
    if (bb_kivo_KIVO_CanSend != 1) return "the send flag is not up";
    if (bb_kivo_KIVO_OnlineBoard != (good ? 1 : 0))
        return "online board flag " + std::to_string(bb_kivo_KIVO_OnlineBoard);
    const int types = good ? std::clamp(levels, 0, kScoreSize / SCORE_BLOCK - 1) : 0;
    const int n = static_cast<int>(f.size());
    for (int i = 0; i < kScoreSize; ++i) {
        const int g = i / SCORE_BLOCK, e = i % SCORE_BLOCK;
        if (!(g >= 1 && g <= types && e < kRows)) {
            if (!HoldsMarker(i)) return "entry " + std::to_string(i) + ", which no answer field gives";
            continue;
        }
        const int at = kFieldsPerType * (g - 1) + 2 + 4 * e;
        const String name = at < n ? ShownName(f[at]) : String();
        const int score = at + 1 < n ? String(f[at + 1]).ToInt() : 0;
        if (bb_kivo_KIVO_OnScore[i] != score) return "score entry " + std::to_string(i);
        if (bb_kivo_KIVO_OnName[i] != name) return "name entry " + std::to_string(i);
    }
    return "";
}

}  // namespace answercheck
