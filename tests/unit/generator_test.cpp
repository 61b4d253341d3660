// generator_test.cpp -- the puzzle generator: exact draws from a known seed, and what every puzzle guarantees
#include <cmath>
#include <string>

#include "fixture.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "shell/random.h"

namespace {

// A board written row by row from the top, rows separated by '/', H for the hole.
std::string BoardText(int base) {
    // Reads one layer of the 3 x 3 board. Cell c sits at base + 10 * c, so each cell owns ten
    // entries and base picks the layer (GRID_TARGET, GRID_START or GRID_BOARD). Cells go left to
    // right, top row first, with a '/' before cells 3 and 6, and each value becomes one digit. For
    // example, values 0,0,1,1,1,0,0,1,1 give "001/110/011".
    std::string s;
    for (int c = 0; c < 9; ++c) {
        if (c > 0 && c % 3 == 0) s += '/';
        int v = static_cast<int>(bb_kivo_grid[base + 10 * c]);
        s += (v == TILE_HOLE) ? 'H' : static_cast<char>('0' + v);
    }
    return s;
}

std::string Kinds() {
    std::string s;
    // Move kinds for moves 1 to 5, one digit each; the entry at PUZ_KIND + 0 is never read.
    for (int m = 1; m <= 5; ++m) s += static_cast<char>('0' + static_cast<int>(bb_kivo_plr[PUZ_KIND + m]));
    return s;
}

// True when cells c0, c0 + step and c0 + 2 * step hold the same value on the start board as on the
// target. Step 1 from 3 * k checks row k; step 3 from k checks column k.
bool SameLine(int c0, int step) {
    for (int k = 0; k < 3; ++k) {
        int c = c0 + k * step;
        if (bb_kivo_grid[GridStart(c)] != bb_kivo_grid[GridTarget(c)]) return false;
    }
    return true;
}

}  // namespace

class GeneratorTest : public HeadlessTest {
protected:
    c_MyGame game;

    // Fresh puzzle state: the first puzzle of an Easy game, from the given seed.
    void Fresh(uint32_t seed) {
        // The generator draws from this global seed, so setting it makes the puzzle repeatable.
        // m_LevNum 0 makes the next puzzle the game's first, which the allowance cases below show
        // always gets 3600 to play.
        bb_random_Seed = seed;
        bb_kivo_plr[PUZ_ALLOWANCE] = 3600;
        game.m_LevNum = 0;
    }
};

TEST_F(GeneratorTest, WorkedExamplesFromSeed12345) {
    struct Row {
        int lev;
        const char* kinds;
        const char* target;
        const char* start;
        uint32_t seedAfter;
    };
    // Each row is made from a fresh seed 12345, so no row depends on another. Rule sets 2 and 3
    // share kinds, target and final seed but not the start board; rule set 5's boards hold the
    // hole.
    const Row rows[] = {
        {0, "11111", "001/110/011", "000/101/101", 0xAB7DB266u},
        {1, "11212", "101/100/011", "000/001/000", 0x5301590Fu},
        {2, "12122", "325/023/402", "253/230/240", 0x74FABE5Cu},
        {3, "12122", "325/023/402", "022/405/323", 0x74FABE5Cu},
        {4, "44322", "160/276/245", "661/742/205", 0xECF6EC6Fu},
        {5, "12122", "325/023/H02", "3H2/025/023", 0x82D9BB2Eu},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lev);
        Fresh(12345);
        testing::internal::CaptureStdout();
        game.p_MakeLev(r.lev);
        // The generator prints the game's new level number, then the rule set asked for.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "1:" + std::to_string(r.lev) + "\n");
        EXPECT_EQ(Kinds(), r.kinds);
        EXPECT_EQ(BoardText(GRID_TARGET), r.target);
        EXPECT_EQ(BoardText(GRID_START), r.start);
        EXPECT_EQ(BoardText(GRID_BOARD), r.start);
        EXPECT_EQ(bb_random_Seed, r.seedAfter);
        // A first puzzle gets 3600 to play and lowers the stored allowance by 10 for the next one.
        EXPECT_EQ(bb_kivo_plr[PUZ_TIME_LEFT], 3600.0f);
        EXPECT_EQ(bb_kivo_plr[PUZ_ALLOWANCE], 3590.0f);
        EXPECT_EQ(bb_kivo_plr[PUZ_RULESET], static_cast<float>(r.lev));
        // m_LevNum counts puzzles made: 0 before the call, 1 after.
        EXPECT_EQ(game.m_LevNum, 1);
    }
}

TEST_F(GeneratorTest, WorkedExampleDetailsOfToggleAndRowPuzzles) {
    Fresh(12345);
    testing::internal::CaptureStdout();
    game.p_MakeLev(0);
    testing::internal::GetCapturedStdout();
    // Cells (0,2) (2,1) (1,1) (2,0) (1,2) for moves 1 to 5.
    const int cells0[5] = {6, 5, 4, 2, 7};
    // Cell c is column c % 3, row c / 3, so 6 is (0,2) and 7 is (1,2), the same mapping p_Poke is
    // called with below.
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(bb_kivo_plr[PUZ_CELL_ORDER + m], cells0[m - 1]) << m;
    const int rows[8] = {3, 6, 4, 0, 7, 1, 2, 5};
    const int cols[8] = {0, 0, 4, 5, 7, 0, 3, 4};
    for (int v = 0; v < 8; ++v) {
        // Here PUZ_TILE_ROW holds eight distinct values from 0..7, as the property test below
        // requires of every puzzle.
        EXPECT_EQ(bb_kivo_plr[PUZ_TILE_ROW + v], rows[v]) << v;
        EXPECT_EQ(bb_kivo_plr[PUZ_TILE_COL + v], cols[v]) << v;
    }
    const double speeds[3] = {0.691748, 0.695932, 0.649431};
    // Only the top row's speeds are pinned, within a tolerance that allows for float storage.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(bb_kivo_grid[GridBoard(c, CELL_SPEED_Y)], speeds[c], 5e-7) << c;
    // Every tile starts 20 cells up, at rest sideways, without flash; unused slots are clear.
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(bb_kivo_grid[GridBoard(c, CELL_SLIDE_Y)], -20.0f);
        for (int s : {1, 2, 3, 5, 7, 8, 9}) EXPECT_EQ(bb_kivo_grid[GridBoard(c, s)], 0.0f) << c << ":" << s;
    }
    // Play starts with the cursor on the centre cell and move 1 due.
    EXPECT_EQ(bb_kivo_plr[PUZ_CURSOR_X], 1.0f);
    EXPECT_EQ(bb_kivo_plr[PUZ_CURSOR_Y], 1.0f);
    EXPECT_EQ(bb_kivo_plr[PUZ_MOVE_NUM], 1.0f);

    // Same seed, rule set 2: a different cell order shows that the rule set changes what is drawn.
    Fresh(12345);
    testing::internal::CaptureStdout();
    game.p_MakeLev(2);
    testing::internal::GetCapturedStdout();
    const int cells2[5] = {6, 4, 5, 3, 0};
    for (int m = 1; m <= 5; ++m) EXPECT_EQ(bb_kivo_plr[PUZ_CELL_ORDER + m], cells2[m - 1]) << m;
}

TEST_F(GeneratorTest, TimeAllowanceFallsToItsFloor) {
    struct Case {
        int levNum;
        float allowanceBefore, timeLeft, allowanceAfter;
    };
    // Time left is the allowance before the call, except on a game's first puzzle, which gets
    // 3600. The allowance then drops by 10 but not below 360, so 365 becomes 360 and 360 stays
    // 360.
    const Case cases[] = {
        {0, 2400, 3600, 2390},   // a game's first puzzle always has a minute
        {3, 3000, 3000, 2990},
        {1, 365, 365, 360},
        {1, 360, 360, 360},
    };
    for (const Case& k : cases) {
        // Each case starts from seed 7 and rule set 2, so only the level number and the allowance
        // differ.
        bb_random_Seed = 7;
        game.m_LevNum = k.levNum;
        bb_kivo_plr[PUZ_ALLOWANCE] = k.allowanceBefore;
        testing::internal::CaptureStdout();
        game.p_MakeLev(2);
        // The printed level is levNum + 1, followed by the rule set 2 that was asked for.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(k.levNum + 1) + ":2\n");
        EXPECT_EQ(bb_kivo_plr[PUZ_TIME_LEFT], k.timeLeft) << k.levNum << " " << k.allowanceBefore;
        EXPECT_EQ(bb_kivo_plr[PUZ_ALLOWANCE], k.allowanceAfter) << k.levNum << " " << k.allowanceBefore;
    }
}

TEST_F(GeneratorTest, PastTheCapTheNextRuleSetIsDrawnFirst) {
    // The cap's draw comes before the puzzle's own draws: the same puzzle follows one step later.
    const uint32_t seed = 4242;
    // Reference run: seeding one step past seed gives the puzzle that the capped call below should
    // make after its one extra draw.
    Fresh(bb_random_Step(seed));
    testing::internal::CaptureStdout();
    game.p_MakeLev(3);
    testing::internal::GetCapturedStdout();
    const std::string start = BoardText(GRID_START), target = BoardText(GRID_TARGET);
    const uint32_t after = bb_random_Seed;

    bb_random_Seed = seed;
    // Replays the cap's draw from the same seed to learn the value it will store. This relies on
    // bb_kivo_Rand(0, 5) advancing the seed by exactly one step.
    const int drawn = bb_kivo_Rand(0, 5);
    bb_random_Seed = seed;
    // At 500 the call stores its draw in m_LevList[500] and leaves m_LevNum at 500, yet it still
    // prints 501 and builds a rule set 3 puzzle.
    game.m_LevNum = 500;
    testing::internal::CaptureStdout();
    game.p_MakeLev(3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "501:3\n");
    EXPECT_EQ(game.m_LevNum, 500);
    EXPECT_EQ(game.m_LevList[500], drawn);
    EXPECT_EQ(BoardText(GRID_START), start);
    EXPECT_EQ(BoardText(GRID_TARGET), target);
    // The same final seed shows the cap spent exactly one step before the puzzle's own draws.
    EXPECT_EQ(bb_random_Seed, after);
}

TEST_F(GeneratorTest, MinusOneKeepsTheRuleSetButPrintsIt) {
    Fresh(12345);
    // LEV_KEEP must reuse this stored rule set; the printed line shows the argument -1, not 3.
    bb_kivo_plr[PUZ_RULESET] = 3;
    testing::internal::CaptureStdout();
    game.p_MakeLev(LEV_KEEP);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1:-1\n");
    EXPECT_EQ(bb_kivo_plr[PUZ_RULESET], 3.0f);
    EXPECT_EQ(BoardText(GRID_START), "022/405/323");   // the worked example of rule set 3
    // Same start board and final seed as rule set 3 from seed 12345 in the first test.
    EXPECT_EQ(bb_random_Seed, 0x74FABE5Cu);
}

TEST_F(GeneratorTest, RuleSetWithoutMovesStillEnds) {
    // No move changes such a board, so the acceptance test could never pass.
    Fresh(99);
    testing::internal::CaptureStdout();
    // Rule set 7 offers no move that changes the board. The call must still return, leaving start
    // equal to target.
    game.p_MakeLev(7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1:7\n");
    EXPECT_EQ(BoardText(GRID_START), BoardText(GRID_TARGET));
}

// Over thousands of seeds per rule set: the player's five moves at the generator's cells solve
// every puzzle of rule sets 0 to 4, and no row or column of the start board is already right.
TEST_F(GeneratorTest, EveryPuzzleIsSolvableInFiveGivenMoves) {
    constexpr int kSeeds = 20000;
    // Captured once for the whole run, so the 100000 generator calls print nothing to the console.
    testing::internal::CaptureStdout();
    for (int lev = 0; lev <= 4; ++lev) {
        for (int i = 0; i < kSeeds; ++i) {
            // Each of the 20000 indices yields a seed, offset by lev for each rule set.
            Fresh(static_cast<uint32_t>(i) * 2654435761u + lev);
            game.p_MakeLev(lev);

            bool cellSeen[9] = {};
            for (int m = 1; m <= 5; ++m) {
                int c = static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + m]);
                // Recorded cells must lie on the board and be pairwise distinct.
                ASSERT_TRUE(c >= 0 && c < 9);
                ASSERT_FALSE(cellSeen[c]) << "lev " << lev << " seed #" << i;
                cellSeen[c] = true;
            }
            for (int k = 0; k < 3; ++k) {
                // No row or column of the start board already matches the target.
                ASSERT_FALSE(SameLine(3 * k, 1)) << "row " << k << " lev " << lev << " seed #" << i;
                ASSERT_FALSE(SameLine(k, 3)) << "column " << k << " lev " << lev << " seed #" << i;
            }
            // Target values stay at most 1 for rule sets 0 and 1, and at most 7 otherwise.
            const int maxValue = (lev <= 1) ? 1 : 7;
            bool rowSeen[8] = {};
            for (int v = 0; v < 8; ++v) {
                int row = static_cast<int>(bb_kivo_plr[PUZ_TILE_ROW + v]);
                // Eight distinct rows out of eight slots make PUZ_TILE_ROW a permutation of 0..7.
                ASSERT_FALSE(rowSeen[row]);
                rowSeen[row] = true;
            }
            for (int c = 0; c < 9; ++c) {
                float speed = bb_kivo_grid[GridBoard(c, CELL_SPEED_Y)];
                // Every cell's speed lies in [0.5, 0.9].
                ASSERT_TRUE(speed >= 0.5f && speed <= 0.9f) << speed;
                ASSERT_LE(bb_kivo_grid[GridTarget(c)], maxValue);
            }

            for (int m = 1; m <= 5; ++m) {
                int c = static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + m]);
                int kind = static_cast<int>(bb_kivo_plr[PUZ_KIND + m]);
                ASSERT_GE(kind, 1);
                // Kinds are 1 only for rule set 0, 1..4 for rule set 4, and 1..2 for rule sets 1
                // to 3.
                ASSERT_LE(kind, lev == 4 ? 4 : (lev == 0 ? 1 : 2));
                // Plays the recorded moves in order 1 to 5, each at column c % 3, row c / 3, as
                // the player would.
                game.p_Poke(c % 3, c / 3, kind, POKE_PLAYER);
            }
            for (int c = 0; c < 9; ++c) {
                // After the five moves the live board must equal the target, cell for cell.
                ASSERT_EQ(bb_kivo_grid[GridBoard(c)], bb_kivo_grid[GridTarget(c)])
                    << "lev " << lev << " seed #" << i << " cell " << c;
            }
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(GeneratorTest, SlidingPuzzlesKeepOneHoleAndTheTargetsTiles) {
    constexpr int kSeeds = 20000;
    testing::internal::CaptureStdout();
    for (int i = 0; i < kSeeds; ++i) {
        Fresh(static_cast<uint32_t>(i) * 2246822519u + 5);
        game.p_MakeLev(RULE_SLIDE);
        int startCount[100] = {}, targetCount[100] = {};
        for (int c = 0; c < 9; ++c) {
            // Each start and target value is used as an index into 100 counters.
            ++startCount[static_cast<int>(bb_kivo_grid[GridStart(c)])];
            ++targetCount[static_cast<int>(bb_kivo_grid[GridTarget(c)])];
        }
        // Exactly one hole on the start board, and start and target hold the same values with the
        // same counts.
        ASSERT_EQ(startCount[TILE_HOLE], 1) << "seed #" << i;
        for (int v = 0; v < 100; ++v) ASSERT_EQ(startCount[v], targetCount[v]) << "seed #" << i << " value " << v;
        // The recorded cells are the tiles the scramble moved into the hole, move 5 first: each
        // leaves the hole behind, beside the next one, and the last leaves it where play starts.
        for (int m = 5; m >= 2; --m) {
            int a = static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + m]);
            int b = static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + m - 1]);
            // Consecutive recorded cells are neighbours: column difference plus row difference is
            // 1. For example, a = 4 (1,1) and b = 5 (2,1) give 1 + 0.
            ASSERT_EQ(std::abs(a % 3 - b % 3) + std::abs(a / 3 - b / 3), 1) << "seed #" << i << " move " << m;
        }
        // Move 1's cell holds the hole on the start board.
        ASSERT_EQ(bb_kivo_grid[GridStart(static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + 1]))], TILE_HOLE);
    }
    testing::internal::GetCapturedStdout();
}
