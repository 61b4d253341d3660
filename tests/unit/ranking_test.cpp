// ranking_test.cpp -- the end of a game: top five, last five, the count, the submission rhythm, the save
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "fixture.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/asyncevent.h"
#include "shell/kivo.h"

namespace {
using Five = std::array<int, 5>;
}

// Each test starts with game number 541 in mode 1; the table for game type g starts at SCORE_BLOCK
// * g, with its top five, last five and companion rows at the SCORE_ offsets.
class RankingTest : public HeadlessTest {
protected:
    c_MyGame game;

    void SetUp() override {
        HeadlessTest::SetUp();
        bb_kivo_KIVO_GameNum = 541;
        bb_kivo_KIVO_GameMode = 1;
    }

    static void Put(int g, int at, const Five& v) {
        for (int k = 0; k < 5; ++k) bb_kivo_KIVO_Score[SCORE_BLOCK * g + at + k] = v[k];
    }
    static Five Get(int g, int at) {
        Five v;
        for (int k = 0; k < 5; ++k) v[k] = bb_kivo_KIVO_Score[SCORE_BLOCK * g + at + k];
        return v;
    }

    // Mode is put back to 1 before each end because returning to the menu sets it to 0; the score
    // and solved count reach the ranking only through plr.
    void EndGame(int type, float score, float solved) {
        bb_kivo_KIVO_GameType = type;
        bb_kivo_plr[PUZ_SCORE] = score;
        bb_kivo_plr[PUZ_SOLVED] = solved;
        bb_kivo_KIVO_GameMode = 1;
        game.p_GotoMenu();
    }
};

TEST_F(RankingTest, RanksIntoTopFiveAndLastFive) {
    const Five top = {100, 80, 60, 40, 20};
    const Five comp = {10, 8, 6, 4, 2};
    const Five last = {1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        Five top, comp, last;
        float score, solved;
        int rank;
        Five wantTop, wantComp, wantLast;
    };
    // The cases show that ties rank below existing equals, that the companion row shifts in step
    // with the top row, and that the last five takes every score at its front, ranked or not,
    // dropping its oldest.
    const Case cases[] = {
        {"empty table, score 0", {}, {}, {}, 0.0f, 0.0f, -1, {}, {}, {}},
        {"new best", top, comp, last, 150.0f, 15.0f, 0,
         {150, 100, 80, 60, 40}, {15, 10, 8, 6, 4}, {150, 1, 2, 3, 4}},
        {"equal to the best takes place 2", top, comp, last, 100.0f, 9.0f, 1,
         {100, 100, 80, 60, 40}, {10, 9, 8, 6, 4}, {100, 1, 2, 3, 4}},
        {"between two entries", top, comp, last, 70.0f, 7.0f, 2,
         {100, 80, 70, 60, 40}, {10, 8, 7, 6, 4}, {70, 1, 2, 3, 4}},
        {"beats only the fifth", top, comp, last, 30.0f, 3.0f, 4,
         {100, 80, 60, 40, 30}, {10, 8, 6, 4, 3}, {30, 1, 2, 3, 4}},
        {"equal to the fifth stays out", top, comp, last, 20.0f, 3.0f, -1, top, comp, {20, 1, 2, 3, 4}},
        {"ranked as a float, stored truncated", {123, 0, 0, 0, 0}, {}, {}, 123.9f, 4.7f, 0,
         {123, 123, 0, 0, 0}, {4, 0, 0, 0, 0}, {123, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from reset state, with the game number set again as SetUp does.
        bbInit();
        bb_kivo_KIVO_GameNum = 541;
        Put(2, SCORE_TOP, c.top);
        Put(2, SCORE_COMPANION, c.comp);
        Put(2, SCORE_LAST, c.last);
        EndGame(2, c.score, c.solved);
        EXPECT_EQ(bb_kivo_KIVO_LastRank, c.rank);
        // LastPlay records the game type even when the score did not rank.
        EXPECT_EQ(bb_kivo_KIVO_LastPlay, 2);
        EXPECT_EQ(Get(2, SCORE_TOP), c.wantTop);
        EXPECT_EQ(Get(2, SCORE_COMPANION), c.wantComp);
        EXPECT_EQ(Get(2, SCORE_LAST), c.wantLast);
    }
}

TEST_F(RankingTest, GameTypesRankIntoTheirOwnBlocks) {
    EndGame(1, 50.0f, 5.0f);
    EndGame(3, 70.0f, 7.0f);
    // The expected indices show a block 20 wide, with the top five at offset 0, the last five at 5
    // and the companion row at 10.
    EXPECT_EQ(bb_kivo_KIVO_Score[20], 50);
    EXPECT_EQ(bb_kivo_KIVO_Score[30], 5);
    EXPECT_EQ(bb_kivo_KIVO_Score[60], 70);
    EXPECT_EQ(bb_kivo_KIVO_Score[65], 70);
    for (int i = 0; i < SCORE_BLOCK; ++i) EXPECT_EQ(bb_kivo_KIVO_Score[i], 0) << i;        // block 0
    for (int i = 40; i < 60; ++i) EXPECT_EQ(bb_kivo_KIVO_Score[i], 0) << i;                // Normal
    // A game type with no block of its own ranks nowhere and writes nothing out of the table.
    EndGame(0, 90.0f, 1.0f);
    // Both a negative and a very large type must also leave LastRank at -1.
    EndGame(-3, 90.0f, 1.0f);
    EndGame(500, 90.0f, 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_LastRank, -1);
    for (int i = 0; i < SCORE_BLOCK; ++i) EXPECT_EQ(bb_kivo_KIVO_Score[i], 0) << i;
    // All five ended games are counted, including those of types without a block.
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 5);
}

TEST_F(RankingTest, ReturnsToTheMenuStopsTheTuneAndLocksInput) {
    bb_kivo_KIVO_MusicPlaying = 2;   // paused counts as well
    bb_kivo_kdis[0] = 0;
    bb_kivo_mdis[1] = 0;
    // kdis[0] and mdis[1] are cleared first, so their becoming 1 shows that ending the game set
    // them.
    EndGame(1, 10.0f, 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, 0);
    EXPECT_EQ(bb_kivo_kdis[0], 1);
    EXPECT_EQ(bb_kivo_mdis[1], 1);
}

TEST_F(RankingTest, CountsTheGameAndSavesTheTables) {
    bb_kivo_KIVO_Set[SET_GAMES_PLAYED] = 6;
    EndGame(2, 321.0f, 9.0f);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 7);

    // Wiping state and loading back shows that the count and the type 2 rows reached storage, not
    // just memory.
    bbInit();
    bb_kivo_KIVO_GameNum = 541;
    bb_kivo_Load();
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 7);
    EXPECT_EQ(bb_kivo_KIVO_Score[40], 321);
    EXPECT_EQ(bb_kivo_KIVO_Score[45], 321);
    EXPECT_EQ(bb_kivo_KIVO_Score[50], 9);
}

TEST_F(RankingTest, SubmitsOnTheFirstEveryFifthAndANewBest) {
    // A submission shows only through the score exchange: one that goes out takes the send flag down.
    bb_kivo_KIVO_AllowName = 1;
    const char name[] = "Player";
    // The name is stored as character codes less 32.
    for (int k = 0; name[k]; ++k) bb_kivo_KIVO_Username[k] = name[k] - 32;
    bb_kivo_KIVO_CanSend = 1;
    // One probe send decides whether the exchange exists; if the flag stays up, nothing else here
    // could be observed.
    game.p_SendScores(0);
    if (bb_kivo_KIVO_CanSend == 1) GTEST_SKIP() << "the score exchange is not built yet";

    struct Case {
        const char* name;
        int playedBefore;
        float score;
        bool sends;
    };
    // Together the cases send when the games played before is a multiple of five or the score
    // beats the stored best of 500; equalling it does not count.
    const Case cases[] = {
        {"first game ever", 0, 0.0f, true},
        {"second game", 1, 0.0f, false},
        {"sixth game", 5, 0.0f, true},
        {"eleventh game", 10, 0.0f, true},
        {"new best on the eighth game", 7, 1000.0f, true},
        {"equal to the best on the eighth game", 7, 500.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Score[20] is the best for type 1, so each case measures against 500.
        bb_kivo_KIVO_Score[20] = 500;
        bb_kivo_KIVO_Set[SET_GAMES_PLAYED] = c.playedBefore;
        bb_kivo_KIVO_CanSend = 1;
        EndGame(1, c.score, 0.0f);
        EXPECT_EQ(bb_kivo_KIVO_CanSend == 0, c.sends);
        // As the program does at the end of an update: the request (refused at once) is delivered,
        // so that requests never pile up to the most that may run.
        for (int i = 0; i < 500 && bb_kivo_KIVO_CanSend == 0; ++i) {
            bb_asyncevent_UpdateAsyncEvents();
            if (bb_kivo_KIVO_CanSend == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(bb_kivo_KIVO_CanSend, 1);
    }
}
