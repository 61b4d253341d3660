// generator.cpp -- making the next puzzle: tile looks, move kinds, target, scramble and fall-in
#include <cmath>

#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/app.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/random.h"

namespace {

// The one generator's seed held in a local while the generator draws; it makes exactly the draws
// of bb_random_RndFloor / bb_random_Rnd2 and is written back before anyone else draws.
struct LocalDraws {
    uint32_t seed;

    long double Unit() {
        seed = bb_random_Step(seed);
        return bb_random_Unit(seed);
    }
    // Rnd(lo, n.99) floored: floor(lo + v * (hi - lo)), the difference in single precision.
    int Floor(float lo, float hi) {
        long double v = Unit();
        float d = hi - lo;
        double x = static_cast<double>(static_cast<long double>(lo) + v * static_cast<long double>(d));
        return static_cast<int>(static_cast<float>(std::floor(x)));
    }
    // Rnd(lo, hi) unfloored, rounded to single precision.
    float Range(float lo, float hi) {
        long double v = Unit();
        float d = hi - lo;
        return static_cast<float>(static_cast<long double>(lo) + v * static_cast<long double>(d));
    }
};

constexpr int kTargetTries = 101;       // target boards tried before the last one stands
constexpr int kHistory = 10;            // scramble history of the sliding rule set
constexpr int kHistoryWaived = 499;     // from the 500th pair of an attempt on, any hole neighbour will do

int lastAttempts = 0;

inline float& Board(int c) { return bb_kivo_grid[GridBoard(c, CELL_VALUE)]; }
inline float& Target(int c) { return bb_kivo_grid[GridTarget(c)]; }

// No row and no column of the board holds three equal values.
bool NoLineOfThree() {
    for (int i = 0; i < 3; ++i) {
        int r0 = static_cast<int>(Board(3 * i)), r1 = static_cast<int>(Board(3 * i + 1)),
            r2 = static_cast<int>(Board(3 * i + 2));
        if (r0 == r1 && r1 == r2) return false;
        int c0 = static_cast<int>(Board(i)), c1 = static_cast<int>(Board(i + 3)),
            c2 = static_cast<int>(Board(i + 6));
        if (c0 == c1 && c1 == c2) return false;
    }
    return true;
}

bool HoleBeside(int x, int y) {
    static const int kNeighbour[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};   // left, up, right, down
    for (int k = 0; k < 4; ++k) {
        int nx = x + kNeighbour[k][0], ny = y + kNeighbour[k][1];
        if (nx < 0 || nx > 2 || ny < 0 || ny > 2) continue;
        if (static_cast<int>(Board(nx + 3 * ny)) == TILE_HOLE) return true;
    }
    return false;
}

}  // namespace

int PuzzleLastAttempts() { return lastAttempts; }

int c_MyGame::p_MakeLev(int lev) {
    float* plr = bb_kivo_plr;

    // Count the puzzle and give it its time; every generated puzzle shortens the allowance.
    const int n = m_LevNum + 1;
    m_LevNum = n;
    plr[PUZ_TIME_LEFT] = (n == 1) ? static_cast<float>(FIRST_PUZZLE_TIME) : plr[PUZ_ALLOWANCE];
    plr[PUZ_ALLOWANCE] = std::fmax(static_cast<float>(MIN_ALLOWANCE), plr[PUZ_ALLOWANCE] - ALLOWANCE_STEP);

    bbPrint(String(n) + ":" + String(lev));

    // Past the ladder's end the next puzzle's rule set is drawn, from all six.
    if (m_LevNum > LEV_CAP) {
        m_LevNum = LEV_CAP;
        m_LevList[LEV_CAP] = bb_kivo_Rand(0, RULE_COUNT - 1);
    }

    plr[PUZ_CURSOR_X] = 1;
    plr[PUZ_CURSOR_Y] = 1;
    if (lev == LEV_KEEP) lev = static_cast<int>(plr[PUZ_RULESET]);
    plr[PUZ_OUTCOME] = OUTCOME_OPEN;

    // A rule set without a move rule leaves the board as the target, which no attempt could pass.
    const bool alwaysAccept = (lev == RULE_SLIDE) || lev < 0 || lev >= RULE_COUNT;

    LocalDraws rnd{bb_random_Seed};
    lastAttempts = 0;
    for (;;) {
        ++lastAttempts;
        // Tile looks: a row of the tile image per value (a permutation), a column drawn per value.
        for (int i = 0; i < PUZ_TILE_LOOKS; ++i) {
            plr[PUZ_TILE_ROW + i] = static_cast<float>(i);
            plr[PUZ_TILE_COL + i] = static_cast<float>(rnd.Floor(0.0f, 7.99f));
        }
        for (int i = 0; i < PUZ_TILE_LOOKS; ++i) {
            int j = rnd.Floor(0.0f, 7.99f);
            float t = plr[PUZ_TILE_ROW + i];
            plr[PUZ_TILE_ROW + i] = plr[PUZ_TILE_ROW + j];
            plr[PUZ_TILE_ROW + j] = t;
        }

        plr[PUZ_MOVE_NUM] = 1;
        plr[PUZ_AFTER_FIFTH] = 0;
        plr[PUZ_RULESET] = static_cast<float>(lev);

        // Move kinds: one draw each (kept only outside the toggle rule set), a second in rule set 4.
        for (int m = 1; m <= PUZ_MOVES; ++m) {
            int a = rnd.Floor(1.0f, 2.99f);
            plr[PUZ_KIND + m] = (lev == RULE_TOGGLE) ? 1.0f : static_cast<float>(a);
            if (lev == RULE_ROW_COLUMN) plr[PUZ_KIND + m] = static_cast<float>(rnd.Floor(1.0f, 4.99f));
        }

        // Target: a board without a row or column of three equal values, if one turns up in time.
        for (int tries = 0; tries < kTargetTries; ++tries) {
            for (int k = 0; k < GRID_CELLS * GRID_REC; ++k) bb_kivo_grid[GRID_BOARD + k] = 0.0f;
            for (int c = 0; c < GRID_CELLS; ++c) {
                int value = rnd.Floor(0.0f, 1.99f);
                if (plr[PUZ_RULESET] > 1.0f) value = rnd.Floor(0.0f, 7.99f);
                Board(c) = static_cast<float>(value);
                Target(c) = static_cast<float>(value);
            }
            if (NoLineOfThree()) break;
        }

        if (lev == RULE_SLIDE) {
            bb_random_Seed = rnd.seed;
            int x = bb_kivo_Rand(0, 2);
            int y = bb_kivo_Rand(0, 2);
            rnd.seed = bb_random_Seed;
            Board(x + 3 * y) = static_cast<float>(TILE_HOLE);
            Target(x + 3 * y) = static_cast<float>(TILE_HOLE);
        }

        int history[kHistory];
        for (int& h : history) h = -1;

        // The cells of the player's moves: the first five of a permutation of the board.
        for (int i = 0; i < GRID_CELLS; ++i) plr[PUZ_CELL_ORDER + i] = static_cast<float>(i);
        for (int i = 0; i < GRID_CELLS; ++i) {
            int j = rnd.Floor(0.0f, 8.99f);
            float t = plr[PUZ_CELL_ORDER + i];
            plr[PUZ_CELL_ORDER + i] = plr[PUZ_CELL_ORDER + j];
            plr[PUZ_CELL_ORDER + j] = t;
        }

        for (int c = 0; c < GRID_CELLS; ++c) Board(c) = Target(c);

        // Scramble: undo move 5 first and move 1 last, so the player's moves in order restore the target.
        int pairs = 0;
        for (int i = PUZ_CELL_ORDER + PUZ_MOVES; i > PUZ_CELL_ORDER; --i) {
            const int m = i - PUZ_CELL_ORDER;
            int x, y;
            if (lev == RULE_SLIDE) {
                for (;;) {
                    x = rnd.Floor(0.0f, 2.99f);
                    y = rnd.Floor(0.0f, 2.99f);
                    ++pairs;
                    if (!HoleBeside(x, y)) continue;
                    int c = x + 3 * y;
                    bool seen = false;
                    if (pairs <= kHistoryWaived) {
                        for (int h : history) seen = seen || (h == c);
                    }
                    if (!seen) break;
                }
                int c = x + 3 * y;
                plr[i] = static_cast<float>(c);
                for (int h = kHistory - 1; h > 0; --h) history[h] = history[h - 1];
                history[0] = c;
            } else {
                int c = static_cast<int>(plr[i]);
                x = c % 3;
                y = c / 3;
            }
            p_Poke(x, y, static_cast<int>(plr[PUZ_KIND + m]), POKE_INVERSE);
        }

        // Start board and fall-in, row by row; then see whether any row or column came out unchanged.
        bool lineKept = false;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                int c = col + 3 * row;
                bb_kivo_grid[GridStart(c)] = Board(c);
                bb_kivo_grid[GridBoard(c, CELL_SLIDE_X)] = 0.0f;
                bb_kivo_grid[GridBoard(c, CELL_SLIDE_Y)] = FALL_OFFSET;
                bb_kivo_grid[GridBoard(c, CELL_SPEED_X)] = 0.0f;
                bb_kivo_grid[GridBoard(c, CELL_SPEED_Y)] = rnd.Range(0.5f, 0.9f);
                bb_kivo_grid[GridBoard(c, CELL_FLASH)] = 0.0f;
            }
            int same = 0;
            for (int col = 0; col < 3; ++col) same += (Board(col + 3 * row) == Target(col + 3 * row));
            if (same == 3) lineKept = true;
        }
        for (int col = 0; col < 3; ++col) {
            int same = 0;
            for (int row = 0; row < 3; ++row) same += (Board(col + 3 * row) == Target(col + 3 * row));
            if (same == 3) lineKept = true;
        }

        if (alwaysAccept || !lineKept) break;
    }
    bb_random_Seed = rnd.seed;
    return 0;
}
