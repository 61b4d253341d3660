// ladder.cpp -- the start of a game: the game type's allowance, the rule-set ladder and the first puzzle
#include <cmath>

#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/random.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/sound.h"

namespace {

// Rule sets in the order in which the ladder brings them in.
constexpr int kBaseOrder[5] = {RULE_TOGGLE, RULE_ROW, RULE_COLUMN, RULE_SLIDE, RULE_ROW_COLUMN};
constexpr int kLastStage = 4;
constexpr int kModePlaying = 10;

struct GameTypeRules {
    int allowance;        // time allowance of each puzzle, in updates
    int firstStage;       // the first block holds the first firstStage + 1 rule sets
    int blocksPerStage;   // blocks before the next rule set comes in
};

GameTypeRules RulesOf(int gameType) {
    if (gameType == 2) return {3000, 2, 2};
    if (gameType == 3) return {2400, 4, 1};
    return {3600, 0, 2};
}

}  // namespace

int BuildLadder(int* list, int gameType) {
    const GameTypeRules rules = RulesOf(gameType);
    uint32_t seed = bb_random_Seed;
    int p = 0;
    int s = rules.firstStage;
    int c = 0;
    for (int block = 0; block < LADDER_BLOCKS; ++block) {
        for (int k = 0; k <= s; ++k) list[p + k] = kBaseOrder[k];
        // Each round swaps the block's first entry with a drawn entry of the block; the span
        // s + 0.99 is rounded to single precision, the draw itself is formed in extended precision.
        const float w = static_cast<float>(s) + 0.99f;
        for (int round = 0; round <= s; ++round) {
            seed = bb_random_Step(seed);
            long double v = bb_random_Unit(seed);
            double x = static_cast<double>(static_cast<long double>(p) + v * static_cast<long double>(w));
            int j = static_cast<int>(std::floor(x));
            int t = list[p];
            list[p] = list[j];
            list[j] = t;
        }
        p += s + 1;
        if (rules.blocksPerStage == 2) {
            if (c == 1) {
                s = s + 1;
                c = 0;
            } else {
                c = 1;
            }
        } else {
            s = s + 1;
        }
        if (s > kLastStage) s = kLastStage;
    }
    bb_random_Seed = seed;
    return p;
}

int c_MyGame::p_GotoGame() {
    bb_kivo_FlushGame(1, 1, 1);

    const int type = bb_kivo_KIVO_GameType;
    bb_kivo_plr[PUZ_ALLOWANCE] = static_cast<float>(RulesOf(type).allowance);

    BuildLadder(m_LevList.Data(), type);
    // Easy and Normal games open with two toggle puzzles.
    if (type <= 2) {
        m_LevList[0] = RULE_TOGGLE;
        m_LevList[1] = RULE_TOGGLE;
    }

    m_LevNum = 0;
    p_MakeLev(m_LevList[0]);

    bb_kivo_PlayTune(String("jollies"), 1);
    bb_kivo_KIVO_GameMode = kModePlaying;
    return 0;
}
