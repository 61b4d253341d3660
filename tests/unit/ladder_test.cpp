// ladder_test.cpp -- the rule-set ladder of each game type and the start of a game
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "shell/kivo.h"

namespace {

// The longest ladder, that of type 3. Buffers are sized with it so any game type's ladder fits.
constexpr int kMaxLadder = 5005;
// A block of size n holds the first n of these values in some order. A block of 3 is a shuffle of
// {0, 2, 3}, and a block of 5 is a shuffle of all five.
const int kBaseOrder[5] = {0, 2, 3, 5, 4};

// Block sizes of a game type, in order.
std::vector<int> BlockSizes(int type) {
    // Type 2 starts at size 3, type 3 at size 5, and every other type at size 1. Sizes grow by one
    // per block for type 3 and per two blocks otherwise, capped at 5. Type 1 gives 1 1 2 2 3 3 4
    // 4, then 5s, so its sizes sum to 20 plus 5 for each later block.
    int s = (type == 2) ? 2 : (type == 3) ? 4 : 0;
    int perStage = (type == 3) ? 1 : 2;
    std::vector<int> sizes;
    for (int b = 0; b < LADDER_BLOCKS; ++b) {
        sizes.push_back(s + 1);
        if ((b + 1) % perStage == 0) s = std::min(s + 1, 4);
    }
    return sizes;
}

// Renders the first count blocks of list as text: entries within a block are joined by spaces and
// blocks by " / ". The list is walked in the sizes BlockSizes gives for the type.
std::string Blocks(const int* list, int type, int count) {
    std::string s;
    int p = 0;
    std::vector<int> sizes = BlockSizes(type);
    for (int b = 0; b < count; ++b) {
        if (b > 0) s += " / ";
        for (int k = 0; k < sizes[b]; ++k) s += (k ? " " : "") + std::to_string(list[p + k]);
        p += sizes[b];
    }
    return s;
}

}  // namespace

class LadderTest : public HeadlessTest {
protected:
    c_MyGame game;
};

TEST_F(LadderTest, WorkedLaddersFromSeed12345) {
    struct Case {
        int type;
        int length;
        int blocks;
        const char* start;
    };
    const Case cases[] = {
        {1, 4985, 10, "0 / 0 / 0 2 / 2 0 / 2 0 3 / 0 2 3 / 2 3 5 0 / 2 5 3 0 / 2 5 3 4 0 / 4 2 0 3 5"},
        {2, 4999, 6, "0 0 3 / 3 0 2 / 5 0 3 2 / 5 2 0 3 / 5 3 4 0 2 / 5 2 3 0 4"},
        {3, 5005, 5, "4 2 0 3 5 / 5 2 0 3 4 / 0 2 3 4 5 / 2 3 4 5 0 / 2 5 3 4 0"},
    };
    for (const Case& k : cases) {
        // The -7 filler past the ladder shows whether BuildLadder wrote more entries than the
        // length it returned.
        std::vector<int> list(kMaxLadder + 10, -7);
        bb_random_Seed = 12345;
        EXPECT_EQ(BuildLadder(list.data(), k.type), k.length);
        EXPECT_EQ(list[k.length], -7) << "written past the ladder";
        // One draw per entry.
        uint32_t s = 12345;
        // A copy of the generator stepped once per entry must land on the state BuildLadder
        // leaves.
        for (int i = 0; i < k.length; ++i) s = bb_random_Step(s);
        EXPECT_EQ(bb_random_Seed, s);
        // For type 2 this changes the first block of three, which is why its expected text starts
        // "0 0 3". For type 1 both entries are already one-entry blocks of 0.
        if (k.type <= 2) list[0] = list[1] = 0;   // as the start of a game does
        EXPECT_EQ(Blocks(list.data(), k.type, k.blocks), k.start) << "type " << k.type;
    }
}

TEST_F(LadderTest, EveryBlockIsAShuffleOfTheBaseOrder) {
    std::vector<int> list(kMaxLadder);
    for (int type : {0, 1, 2, 3}) {
        // The seeds include zero and both extremes of the 32-bit range.
        for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
            bb_random_Seed = seed;
            int length = BuildLadder(list.data(), type);
            // Types 0 and 1 share a length, since BlockSizes treats every type other than 2 and 3
            // alike.
            EXPECT_EQ(length, type == 2 ? 4999 : type == 3 ? 5005 : 4985);
            int p = 0;
            for (int size : BlockSizes(type)) {
                std::vector<int> block(list.begin() + p, list.begin() + p + size);
                std::sort(block.begin(), block.end());
                // Sorting both sides makes the check a permutation test, whatever order the
                // shuffle chose.
                std::vector<int> want(kBaseOrder, kBaseOrder + size);
                std::sort(want.begin(), want.end());
                ASSERT_EQ(block, want) << "type " << type << " seed " << seed << " at " << p;
                p += size;
            }
            // The blocks must cover the ladder exactly, with no entries left over or missing.
            EXPECT_EQ(p, length);
        }
    }
}

TEST_F(LadderTest, GotoGameStartsTheFirstPuzzle) {
    struct Case {
        int type;
        float allowanceAfter;
    };
    const Case cases[] = {{1, 3590}, {2, 2990}, {3, 2390}, {0, 3590}, {7, 3590}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // Each type runs at a different clock value.
        SetMillisecs(1000 + 17 * k.type);
        bb_random_Seed = 1;
        // Whatever the clearing of the last game leaves in the generator builds the ladder.
        bb_kivo_FlushGame(1, 1, 1);
        // The state the game's own clearing will leave, from which its ladder is expected to be
        // built.
        const uint32_t seedAfterClear = bb_random_Seed;
        std::vector<int> ladder(kMaxLadder);
        BuildLadder(ladder.data(), k.type);
        if (k.type <= 2) ladder[0] = ladder[1] = 0;

        // Leftovers of an earlier game.
        bb_kivo_plr[PUZ_SCORE] = 999;
        bb_kivo_plr[PUZ_SOLVED] = 12;
        bb_kivo_grid[GridBoard(8, 9)] = 3.0f;
        bb_kivo_KIVO_EndofGame = 40;
        bb_kivo_KIVO_EndReason = 2;
        game.m_LevNum = 321;
        bb_kivo_KIVO_GameType = k.type;
        bb_kivo_KIVO_GameMode = 11;
        // p_GotoGame repeats the clearing from this same state, so its ladder should equal the one
        // built above.
        bb_random_Seed = 1;   // the same state as before the clearing above

        testing::internal::CaptureStdout();
        EXPECT_EQ(game.p_GotoGame(), 0);
        // The first numbered line is level 1 followed by its rule set.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "1:" + std::to_string(ladder[0]) + "\n");

        // Types 0 and 7 fall to the default length of 4985.
        const int length = (k.type == 2) ? 4999 : (k.type == 3) ? 5005 : 4985;
        for (int i = 0; i < length; ++i) ASSERT_EQ(game.m_LevList[i], ladder[i]) << i;
        EXPECT_EQ(game.m_LevNum, 1);
        EXPECT_EQ(bb_kivo_plr[PUZ_SCORE], 0.0f);
        EXPECT_EQ(bb_kivo_plr[PUZ_SOLVED], 0.0f);
        EXPECT_EQ(bb_kivo_grid[GridBoard(8, 9)], 0.0f);
        EXPECT_EQ(bb_kivo_plr[PUZ_TIME_LEFT], 3600.0f);
        EXPECT_EQ(bb_kivo_plr[PUZ_ALLOWANCE], k.allowanceAfter);
        EXPECT_EQ(bb_kivo_plr[PUZ_RULESET], static_cast<float>(ladder[0]));
        EXPECT_EQ(bb_kivo_KIVO_EndofGame, 0);
        EXPECT_EQ(bb_kivo_KIVO_EndReason, 0);
        EXPECT_EQ(bb_kivo_KIVO_GameMode, 10);
        EXPECT_EQ(bb_kivo_KIVO_LastTune, String("jollies"));

        // The first puzzle is the one its rule set makes from the seed the ladder left.
        uint32_t s = seedAfterClear;
        // Advancing the copy by the ladder's length gives the state from which the first puzzle is
        // made.
        for (int i = 0; i < length; ++i) s = bb_random_Step(s);
        std::vector<float> start(9);
        for (int c = 0; c < 9; ++c) start[c] = bb_kivo_grid[GridStart(c)];
        // A fresh game object, so that nothing of `game` affects the puzzle it makes.
        c_MyGame other;
        bb_random_Seed = s;
        bb_kivo_plr[PUZ_ALLOWANCE] = 3600;
        testing::internal::CaptureStdout();
        other.p_MakeLev(ladder[0]);
        testing::internal::GetCapturedStdout();
        for (int c = 0; c < 9; ++c) EXPECT_EQ(bb_kivo_grid[GridStart(c)], start[c]) << c;
    }
}

// A whole game's puzzles from one seed, including the drawn rule sets past the 501st puzzle.
TEST_F(LadderTest, SameSeedSameGame) {
    // Builds a type-2 ladder from seed and plays 560 puzzles from it. For each puzzle it records
    // the 9 start and target cells and five kind values, and it returns the final generator state.
    // The loop never changes m_LevNum itself; the rising line numbers show p_MakeLev advancing it.
    auto play = [](uint32_t seed, std::string& lines, std::vector<float>& boards, std::vector<int>& ladder) {
        c_MyGame g;
        bb_random_Seed = seed;
        bb_kivo_plr[PUZ_ALLOWANCE] = 3000;
        BuildLadder(g.m_LevList.Data(), 2);
        g.m_LevList[0] = g.m_LevList[1] = 0;
        g.m_LevNum = 0;
        testing::internal::CaptureStdout();
        for (int n = 0; n < 560; ++n) {
            g.p_MakeLev(g.m_LevList[g.m_LevNum]);
            for (int c = 0; c < 9; ++c) {
                boards.push_back(bb_kivo_grid[GridStart(c)]);
                boards.push_back(bb_kivo_grid[GridTarget(c)]);
            }
            for (int m = 1; m <= 5; ++m) boards.push_back(bb_kivo_plr[PUZ_KIND + m]);
        }
        lines = testing::internal::GetCapturedStdout();
        // 5005 entries take in the 4999 of the type-2 ladder plus the entries after it.
        ladder.assign(g.m_LevList.Data(), g.m_LevList.Data() + 5005);
        return bb_random_Seed;
    };
    std::string linesA, linesB;
    std::vector<float> boardsA, boardsB;
    std::vector<int> ladderA, ladderB;
    uint32_t endA = play(777, linesA, boardsA, ladderA);
    uint32_t endB = play(777, linesB, boardsB, ladderB);
    EXPECT_EQ(endA, endB);
    EXPECT_EQ(linesA, linesB);
    EXPECT_EQ(boardsA, boardsB);
    EXPECT_EQ(ladderA, ladderB);

    // 501 numbered lines, then 501 again for every later puzzle.
    EXPECT_EQ(linesA.substr(0, 8), "1:0\n2:0\n");
    EXPECT_NE(linesA.find("\n500:"), std::string::npos);
    EXPECT_EQ(linesA.find("\n502:"), std::string::npos);
    size_t at501 = 0;
    int count501 = 0;
    while ((at501 = linesA.find("\n501:", at501 + 1)) != std::string::npos) ++count501;
    // Of 560 puzzles, levels 1 to 500 appear once each, so the remaining 60 are all numbered 501.
    EXPECT_EQ(count501, 60);

    std::string linesC;
    std::vector<float> boardsC;
    std::vector<int> ladderC;
    play(778, linesC, boardsC, ladderC);
    // One seed apart must already give different boards.
    EXPECT_NE(boardsA, boardsC);
}
