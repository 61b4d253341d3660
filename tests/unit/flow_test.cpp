// flow_test.cpp -- start-up values, settings access and the moves between game modes
#include <algorithm>
#include <cmath>
#include <iterator>

#include "fixture.h"
#include "shell/kivo.h"

// Adds nothing to HeadlessTest, so each test below starts from a freshly initialised program in
// its own scratch directory.
class FlowTest : public HeadlessTest {};

TEST_F(FlowTest, StartUpValues) {
    EXPECT_EQ(bb_kivo_KIVO_Levels, 3);
    EXPECT_EQ(bb_kivo_KIVO_Loader, 1);
    EXPECT_EQ(bb_kivo_KIVO_GameVersion, 1);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 1);
    EXPECT_EQ(bb_kivo_KIVO_Keyword, String("Lantern"));
    EXPECT_EQ(bb_kivo_jscrw, 800);
    EXPECT_EQ(bb_kivo_jscrh, 600);
    EXPECT_EQ(bb_kivo_KIVO_Seed, 123456);
    EXPECT_EQ(bb_random_Seed, 1234u);
    EXPECT_EQ(bb_kivo_KIVO_ScrollSpeedX, 8.0f);
    EXPECT_EQ(bb_kivo_KIVO_FontKern[0], 24);                 // space
    // The kern table is indexed by character code minus 32, so 'l' is entry 76 and code 127 is the
    // last entry, 95, which start-up leaves at 0.
    EXPECT_EQ(bb_kivo_KIVO_FontKern['l' - 32], 9);
    EXPECT_EQ(bb_kivo_KIVO_FontKern['i' - 32], 11);
    EXPECT_EQ(bb_kivo_KIVO_FontKern['*' - 32], 23);
    EXPECT_EQ(bb_kivo_KIVO_FontKern['W' - 32], 22);
    EXPECT_EQ(bb_kivo_KIVO_FontKern[127 - 32], 0);
}

// Start-up and the grid reset clear only the memory pages that hold something: entries at the
// edges of pages and arrays, and values whose bits are not all zero though they compare equal
// to 0.0 (-0.0) or to nothing (NaN), must all come back as zero bits.
TEST_F(FlowTest, StartUpAgainAndResetGridClearEverythingARunWrote) {
    auto zeroBits = [](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
    };
    // The indices sit on both sides of 1024 and of 5000000, which is the first index ResetGrid
    // leaves alone, plus the grid's last entry. Values cycle by k % 3, so index 5000000 (k = 7)
    // gets NaN and kGridSize - 1 (k = 8) gets 1.0f, as the checks after the reset expect.
    const int written[] = {0, 1, 1023, 1024, 1025, 2500000, 4999999, 5000000, kGridSize - 1};
    const float values[] = {-0.0f, NAN, 1.0f};
    auto dirty = [&] {
        for (int k = 0; k < static_cast<int>(std::size(written)); ++k) bb_kivo_grid[written[k]] = values[k % 3];
    };
    dirty();
    bb_kivo_ResetGrid();
    // The check is on bytes, not float compares, so a leftover -0.0f would fail here even though
    // it equals 0.0f.
    EXPECT_TRUE(zeroBits(bb_kivo_grid, 5000000 * sizeof(float)));
    EXPECT_TRUE(std::isnan(bb_kivo_grid[5000000]));               // beyond its range: kept
    EXPECT_EQ(bb_kivo_grid[kGridSize - 1], 1.0f);

    dirty();
    bb_kivo_KIVO_Draw[kDrawListSize - 1] = -0.0f;
    bb_kivo_KIVO_Buffer[0] = 3.0f;
    bb_kivo_KIVO_Score[kScoreSize - 1] = 7;
    // Any non-null address serves; the check is only that bbInit brings the slot's bits back to
    // zero.
    bb_kivo_KIVO_Img[kImgSlots - 1] = reinterpret_cast<c_Image*>(&bb_kivo_KIVO_Img);
    bb_kivo_KIVO_OnName[3] = String("Ann");
    // bbInit must refill the kern table as well as clear it, so entry 0 returns to 24 rather than
    // staying 0.
    bb_kivo_KIVO_FontKern[0] = 0;
    bbInit();
    EXPECT_TRUE(zeroBits(bb_kivo_grid, sizeof bb_kivo_grid));
    EXPECT_TRUE(zeroBits(bb_kivo_KIVO_Draw, sizeof bb_kivo_KIVO_Draw));
    EXPECT_TRUE(zeroBits(bb_kivo_KIVO_Buffer, sizeof bb_kivo_KIVO_Buffer));
    EXPECT_TRUE(zeroBits(bb_kivo_KIVO_Score, sizeof bb_kivo_KIVO_Score));
    EXPECT_TRUE(zeroBits(bb_kivo_KIVO_Img, sizeof bb_kivo_KIVO_Img));
    EXPECT_EQ(bb_kivo_KIVO_OnName[3], String());
    EXPECT_EQ(bb_kivo_KIVO_FontKern[0], 24);
}

// Valid slots are 0 to 249. SET_READ returns the slot without writing it. Any other value is
// stored and returned, even a negative one like -3716. An index out of range returns 0 and writes
// nothing.
TEST_F(FlowTest, SetSetReadsWritesAndRefusesOutOfRange) {
    bb_kivo_KIVO_Set[22] = 1;
    EXPECT_EQ(bb_kivo_SetSet(22, SET_READ), 1);
    EXPECT_EQ(bb_kivo_KIVO_Set[22], 1);
    EXPECT_EQ(bb_kivo_SetSet(249, 9), 9);
    EXPECT_EQ(bb_kivo_KIVO_Set[249], 9);
    EXPECT_EQ(bb_kivo_SetSet(250, 5), 0);
    EXPECT_EQ(bb_kivo_KIVO_Set[250], 0);
    EXPECT_EQ(bb_kivo_SetSet(-1, 5), 0);
    EXPECT_EQ(bb_kivo_SetSet(3, -3716), -3716);
}

// SetDefaults writes slots 0, 1, 11, 12 and 21, and leaves the others as they were. The values in
// 11, 12 and 21 follow the mode last given to SetOUYA, so it must be called before SetDefaults to
// take effect.
TEST_F(FlowTest, DefaultsDependOnConsoleModeAndLeaveOtherSlots) {
    bb_kivo_KIVO_Set[5] = 4;
    bb_kivo_KIVO_Set[6] = 541;
    bb_kivo_KIVO_Set[23] = 1;
    bb_kivo_KIVO_Set[100] = 1;
    bb_kivo_SetDefaults();
    EXPECT_EQ(bb_kivo_KIVO_Set[0], 7);
    EXPECT_EQ(bb_kivo_KIVO_Set[1], 7);
    EXPECT_EQ(bb_kivo_KIVO_Set[11], 1);
    EXPECT_EQ(bb_kivo_KIVO_Set[12], 1);
    EXPECT_EQ(bb_kivo_KIVO_Set[21], 0);
    EXPECT_EQ(bb_kivo_KIVO_Set[5], 4);
    EXPECT_EQ(bb_kivo_KIVO_Set[6], 541);
    EXPECT_EQ(bb_kivo_KIVO_Set[23], 1);
    EXPECT_EQ(bb_kivo_KIVO_Set[100], 1);

    bb_kivo_SetOUYA(0);
    EXPECT_EQ(bb_kivo_HasQuit, 0);
    EXPECT_EQ(bb_kivo_KIVO_AllowMouseControl, 1);
    bb_kivo_SetOUYA(1);
    EXPECT_EQ(bb_kivo_HasQuit, 1);
    EXPECT_EQ(bb_kivo_KIVO_AllowMouseControl, 0);
    bb_kivo_SetDefaults();
    EXPECT_EQ(bb_kivo_KIVO_Set[11], 0);
    EXPECT_EQ(bb_kivo_KIVO_Set[12], 0);
    EXPECT_EQ(bb_kivo_KIVO_Set[21], 5);
}

// Each reset clears up to a fixed end: grid below 5000000, objects below 5100, particles up to
// 2500. The word just past each end must survive.
TEST_F(FlowTest, ResetsClearOnlyTheirRanges) {
    bb_kivo_grid[4999999] = 1;
    bb_kivo_grid[5000000] = 2;
    bb_kivo_obj[5099] = 1;
    bb_kivo_obj[5100] = 2;
    bb_kivo_part[2500] = 1;
    bb_kivo_part[2501] = 2;
    bb_kivo_plr[1023] = 1;
    bb_kivo_ResetGrid();
    bb_kivo_ResetObjs();
    bb_kivo_ResetParticles();
    bb_kivo_ResetPlrs();
    EXPECT_EQ(bb_kivo_grid[4999999], 0.0f);
    EXPECT_EQ(bb_kivo_grid[5000000], 2.0f);
    EXPECT_EQ(bb_kivo_obj[5099], 0.0f);
    EXPECT_EQ(bb_kivo_obj[5100], 2.0f);
    EXPECT_EQ(bb_kivo_part[2500], 0.0f);
    EXPECT_EQ(bb_kivo_part[2501], 2.0f);
    EXPECT_EQ(bb_kivo_plr[1023], 0.0f);
}

TEST_F(FlowTest, FlushGameClearsByExactFlagsAndAlwaysEndsTheEndSequence) {
    struct Case {
        int grid, players, objects;
        bool gridCleared, playersCleared, objectsCleared;
    };
    // A flag clears its array only when it is exactly 1, so 2 behaves like 0.
    const Case cases[] = {
        {1, 1, 1, true, true, true},
        {0, 0, 0, false, false, false},
        {2, 2, 2, false, false, false},
        {0, 1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        bb_kivo_grid[7] = 1;
        bb_kivo_plr[50] = 1;
        bb_kivo_obj[7] = 1;
        bb_kivo_part[7] = 1;
        // The sequence is set mid-run to show that FlushGame ends it however far it has gone.
        bb_kivo_KIVO_EndofGame = 40;
        bb_kivo_KIVO_EndReason = 2;
        // -1 is a marker that the star re-scatter must overwrite on every call, whatever the
        // flags.
        bb_kivo_astar[STAR_DEPTH] = -1.0f;
        bb_kivo_FlushGame(c.grid, c.players, c.objects);
        EXPECT_NE(bb_kivo_astar[STAR_DEPTH], -1.0f);   // the stars are scattered anew
        EXPECT_EQ(bb_kivo_grid[7] == 0.0f, c.gridCleared);
        EXPECT_EQ(bb_kivo_plr[50] == 0.0f, c.playersCleared);
        EXPECT_EQ(bb_kivo_obj[7] == 0.0f, c.objectsCleared);
        EXPECT_EQ(bb_kivo_part[7], 0.0f);
        EXPECT_EQ(bb_kivo_KIVO_EndofGame, 0);
        EXPECT_EQ(bb_kivo_KIVO_EndReason, 0);
    }
}

// EndGame starts the counter at 1 and records the reason only while the counter is 0. Once a
// sequence is running, a later call changes neither value.
TEST_F(FlowTest, EndGameStartsOnlyOneEndSequence) {
    bb_kivo_EndGame(3);
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 1);
    EXPECT_EQ(bb_kivo_KIVO_EndReason, 3);
    bb_kivo_KIVO_EndofGame = 20;
    bb_kivo_EndGame(1);
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 20);
    EXPECT_EQ(bb_kivo_KIVO_EndReason, 3);
}

TEST_F(FlowTest, GotoAndLockKeys) {
    bb_kivo_Goto(11, 2);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 11);
    EXPECT_EQ(bb_kivo_KIVO_GameType, 2);
    // A type of -1 changes the mode but keeps the previous type.
    bb_kivo_Goto(0, -1);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
    EXPECT_EQ(bb_kivo_KIVO_GameType, 2);
    // LockKeys sets every latch in both the key and mouse arrays to 1.
    bb_kivo_LockKeys();
    for (int i = 0; i < kLatchSize; ++i) {
        EXPECT_EQ(bb_kivo_kdis[i], 1);
        EXPECT_EQ(bb_kivo_mdis[i], 1);
    }
}
