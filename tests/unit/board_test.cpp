// board_test.cpp -- cell access with wrap, the move rule of every rule set and restarting a puzzle
#include <string>

#include "fixture.h"
#include "game/mygame.h"
#include "game/puzzle.h"

namespace {

// Board values row by row from the top, rows separated by '/', H for the hole.
void SetBoard(const char* text) {
    // Cells are numbered 0 to 8 in reading order, so "123/456/780" puts 1 in cell 0 and 0 in cell
    // 8; each digit is stored as its numeric value and H as TILE_HOLE, and only the board value of
    // a cell is written.
    int c = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '/') continue;
        bb_kivo_grid[GridBoard(c++)] = (*p == 'H') ? TILE_HOLE : static_cast<float>(*p - '0');
    }
}

// Reads the nine board values back in SetBoard's format, adding '/' before cells 3 and 6; each
// value is truncated to int first, so a stored 2.7 prints as 2.
std::string BoardText() {
    std::string s;
    for (int c = 0; c < 9; ++c) {
        if (c > 0 && c % 3 == 0) s += '/';
        int v = static_cast<int>(bb_kivo_grid[GridBoard(c)]);
        s += (v == TILE_HOLE) ? 'H' : static_cast<char>('0' + v);
    }
    return s;
}

// Cells whose given slot holds v, as a string of cell numbers.
std::string CellsWith(int slot, float v) {
    std::string s;
    // The comparison is exact, so the cases only ask for values the game stores exactly, such as
    // 0, 1, the ±1 slide offsets and SLIDE_SPEED.
    for (int c = 0; c < 9; ++c)
        if (bb_kivo_grid[GridBoard(c, slot)] == v) s += static_cast<char>('0' + c);
    return s;
}

// Zeroes slots 1 to GRID_REC - 1 of every cell record and leaves slot 0 alone, so flash and slide
// checks after a poke see only what that poke wrote.
void ClearAnimation() {
    for (int c = 0; c < 9; ++c)
        for (int s = 1; s < GRID_REC; ++s) bb_kivo_grid[GridBoard(c, s)] = 0.0f;
}

}  // namespace

class BoardTest : public HeadlessTest {
protected:
    c_MyGame game;

    // Order matters: the rule set is chosen before the poke, and the animation slots are cleared
    // after the board is laid, so each case starts from a known board with no leftover flash or
    // slide; the value returned is p_Poke's own.
    int Poke(int rule, const char* board, int x, int y, int kind, int who) {
        bb_kivo_plr[PUZ_RULESET] = static_cast<float>(rule);
        SetBoard(board);
        ClearAnimation();
        return game.p_Poke(x, y, kind, who);
    }
};

// Coordinates wrap modulo 3 into 0..2, negative ones too: x -1 gives 2, -4 gives 2, and -3 or -6
// give 0; the cell number is x + 3 * y.
TEST_F(BoardTest, GetAndPutWrapCoordinates) {
    SetBoard("123/456/780");
    EXPECT_EQ(game.p_Get(-1, 3), 3);      // cell (2, 0)
    EXPECT_EQ(game.p_Get(3, -1), 7);      // cell (0, 2)
    EXPECT_EQ(game.p_Get(-3, -6), 1);     // multiples of 3 are 0, not 3
    EXPECT_EQ(game.p_Get(-4, 4), 6);      // (2, 1)
    // Written straight into the grid, past p_Put, so that p_Get's truncation to int can be seen.
    bb_kivo_grid[GridBoard(4)] = 2.7f;
    EXPECT_EQ(game.p_Get(1, 1), 2);       // truncated

    // (4, -2) wraps to (1, 1), which is cell 4, so its CELL_FLASH slot gets 9 and p_Put reports 0.
    EXPECT_EQ(game.p_Put(4, -2, 9.0f, CELL_FLASH), 0);
    EXPECT_EQ(bb_kivo_grid[GridBoard(1 + 3 * 1, CELL_FLASH)], 9.0f);
    // A slot outside the record would reach another cell's record (or before the board).
    game.p_Put(0, 1, 5.0f, GRID_REC);
    game.p_Put(0, 0, 5.0f, -1);
    // The GRID_REC write did not reach cell 4's board value, and cell 3, reached by (0, 1), still
    // reads 4.
    EXPECT_EQ(bb_kivo_grid[GridBoard(4)], 2.7f);
    EXPECT_EQ(game.p_Get(0, 1), 4);
}

// Rule 0 toggles only the poked cell between 0 and 1, whatever kind and who are. Rule 1 toggles
// the cell plus a pattern picked by kind, without wrap: kind 1 adds the diagonal neighbours
// (corner (0,0) gives cells 0 and 4), kind 2 the orthogonal ones, and any other kind changes
// nothing. Each toggled cell gets flash 1, no cell gets a slide offset, and the poke returns 1 in
// every case.
TEST_F(BoardTest, ToggleRuleSets) {
    struct Case {
        int rule;
        const char* before;
        int x, y, kind, who;
        const char* after;
        const char* flashed;
    };
    const Case cases[] = {
        {0, "000/000/000", 1, 2, 7, 1, "000/000/010", "7"},            // kind and who do not matter
        {0, "000/000/010", 1, 2, 1, -1, "000/000/000", "7"},
        {1, "000/000/000", 0, 0, 1, 1, "100/010/000", "04"},           // corner: itself and one diagonal
        {1, "000/000/000", 0, 0, 2, 1, "110/100/000", "013"},
        {1, "000/000/000", 1, 0, 1, 1, "010/101/000", "135"},          // edge: 3 and 4 tiles
        {1, "000/000/000", 1, 0, 2, -1, "111/010/000", "0124"},
        {1, "101/010/101", 1, 1, 1, 1, "000/000/000", "02468"},        // centre: 5 and 5
        {1, "000/000/000", 1, 1, 2, -1, "010/111/010", "13457"},
        {1, "000/000/000", 1, 1, 3, 1, "000/000/000", ""},             // unknown kind: nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.rule) + " " + k.before + " kind " + std::to_string(k.kind));
        EXPECT_EQ(Poke(k.rule, k.before, k.x, k.y, k.kind, k.who), 1);
        EXPECT_EQ(BoardText(), k.after);
        EXPECT_EQ(CellsWith(CELL_FLASH, 1.0f), k.flashed);
        EXPECT_EQ(CellsWith(CELL_SLIDE_X, 0.0f), "012345678");
    }
}

TEST_F(BoardTest, Rotations) {
    struct Case {
        int rule;
        const char* before;
        int x, y, kind, who;
        const char* after;
        int slideSlot;        // CELL_SLIDE_X or CELL_SLIDE_Y, -1 for no move
        float offset;
        const char* moved;    // cells with the slide offset and speed
        const char* flashed;
    };
    // Worked case: rule 2 on row 0 "123" with kind 1 and who 1 shifts the row left to "231"; every
    // cell of the row gets CELL_SLIDE_X offset 1, and cell 2, which takes the wrapped tile,
    // flashes. Who -1 or kind 2 reverses both the shift and the sign, and the two together cancel.
    // Rule 3 does the same on column x along CELL_SLIDE_Y. Rule 4 uses kinds 1 and 2 on the row
    // and 3 and 4 on the column. Rule 4 kind 5 and rule 2 kind 3 change nothing yet still return
    // 1.
    const Case cases[] = {
        {2, "123/000/000", 2, 0, 1, 1, "231/000/000", CELL_SLIDE_X, 1.0f, "012", "2"},
        {2, "123/000/000", 0, 0, 1, -1, "312/000/000", CELL_SLIDE_X, -1.0f, "012", "0"},
        {2, "000/000/123", 1, 2, 2, 1, "000/000/312", CELL_SLIDE_X, -1.0f, "678", "6"},
        {3, "020/050/080", 1, 0, 1, 1, "050/080/020", CELL_SLIDE_Y, 1.0f, "147", "7"},
        {3, "020/050/080", 1, 2, 1, -1, "080/020/050", CELL_SLIDE_Y, -1.0f, "147", "1"},
        {3, "200/500/800", 0, 1, 2, 1, "800/200/500", CELL_SLIDE_Y, -1.0f, "036", "0"},
        {4, "123/456/780", 0, 1, 1, 1, "123/564/780", CELL_SLIDE_X, 1.0f, "345", "5"},
        {4, "123/456/780", 0, 1, 2, -1, "123/564/780", CELL_SLIDE_X, 1.0f, "345", "5"},
        {4, "123/456/780", 2, 0, 3, 1, "126/450/783", CELL_SLIDE_Y, 1.0f, "258", "8"},
        {4, "123/456/780", 2, 0, 3, -1, "120/453/786", CELL_SLIDE_Y, -1.0f, "258", "2"},
        {4, "123/456/780", 2, 0, 4, 1, "120/453/786", CELL_SLIDE_Y, -1.0f, "258", "2"},
        {4, "123/456/780", 2, 0, 5, 1, "123/456/780", -1, 0.0f, "", ""},
        {2, "123/456/780", 2, 0, 3, 1, "123/456/780", -1, 0.0f, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.rule) + " " + k.before + " at " + std::to_string(k.x) + "," +
                     std::to_string(k.y) + " kind " + std::to_string(k.kind) + " who " + std::to_string(k.who));
        EXPECT_EQ(Poke(k.rule, k.before, k.x, k.y, k.kind, k.who), 1);
        EXPECT_EQ(BoardText(), k.after);
        EXPECT_EQ(CellsWith(CELL_FLASH, 1.0f), k.flashed);
        // With no move, both slide slots stay 0 on all nine cells.
        if (k.slideSlot < 0) {
            EXPECT_EQ(CellsWith(CELL_SLIDE_X, 0.0f), "012345678");
            EXPECT_EQ(CellsWith(CELL_SLIDE_Y, 0.0f), "012345678");
        } else {
            EXPECT_EQ(CellsWith(k.slideSlot, k.offset), k.moved);
            EXPECT_EQ(CellsWith(k.slideSlot + 2, SLIDE_SPEED), k.moved);   // speed slot follows the offset
            // Only the slot of the axis that moved is set; the other axis stays at 0 everywhere.
            int other = (k.slideSlot == CELL_SLIDE_X) ? CELL_SLIDE_Y : CELL_SLIDE_X;
            EXPECT_EQ(CellsWith(other, 0.0f), "012345678");
        }
    }
}

// Covers every rule 0 to 4 with kinds 1 to 4 on each of the nine cells: a POKE_INVERSE poke at the
// same place undoes a POKE_PLAYER poke, including the kinds that change nothing. The toggle rules
// get a 0/1 board and the rotation rules a digit board.
TEST_F(BoardTest, MoveAndInverseRestoreTheBoardAndValuesTruncate) {
    for (int rule = 0; rule <= 4; ++rule) {
        for (int kind = 1; kind <= 4; ++kind) {
            for (int c = 0; c < 9; ++c) {
                Poke(rule, rule <= 1 ? "101/001/110" : "123/456/702", c % 3, c / 3, kind, POKE_PLAYER);
                // The inverse is poked straight on the game without clearing, so it undoes exactly
                // the board that the player move left.
                game.p_Poke(c % 3, c / 3, kind, POKE_INVERSE);
                EXPECT_EQ(BoardText(), rule <= 1 ? "101/001/110" : "123/456/702")
                    << "rule " << rule << " kind " << kind << " cell " << c;
            }
        }
    }
    // Only clears the board, with one rotation of zeros; the checked move comes after it.
    Poke(2, "000/000/000", 0, 0, 1, 1);
    bb_kivo_plr[PUZ_RULESET] = 2;
    // After the move, cell 0 holds 2, so cell 1's 2.7 moved into cell 0 and was truncated on the
    // way.
    bb_kivo_grid[GridBoard(1)] = 2.7f;
    game.p_Poke(0, 0, 1, POKE_PLAYER);
    EXPECT_EQ(bb_kivo_grid[GridBoard(0)], 2.0f);
}

// Under RULE_SLIDE, a tile orthogonally next to the hole swaps with it and the poke returns 1. The
// tile, which lands in cell 4 in every moving case, gets an offset of one cell pointing back to
// where it came from: the tile from above gets CELL_SLIDE_Y -1 and the tile from the left gets
// CELL_SLIDE_X -1. It also gets SLIDE_SPEED in the matching speed slot. Diagonal tiles, the hole
// itself and neighbours only by wrap return 0 and change nothing. Nothing flashes under this rule.
TEST_F(BoardTest, SlidingIntoTheHole) {
    struct Case {
        const char* before;
        int x, y;
        int result;
        const char* after;
        int slideCell, slideSlot;
        float offset;
    };
    const Case cases[] = {
        {"123/4H5/678", 1, 0, 1, "1H3/425/678", 4, CELL_SLIDE_Y, -1.0f},   // down into the centre
        {"123/4H5/678", 1, 2, 1, "123/475/6H8", 4, CELL_SLIDE_Y, 1.0f},    // up
        {"123/4H5/678", 0, 1, 1, "123/H45/678", 4, CELL_SLIDE_X, -1.0f},   // right
        {"123/4H5/678", 2, 1, 1, "123/45H/678", 4, CELL_SLIDE_X, 1.0f},    // left
        {"123/4H5/678", 0, 0, 0, "123/4H5/678", -1, 0, 0.0f},              // diagonal
        {"123/4H5/678", 1, 1, 0, "123/4H5/678", -1, 0, 0.0f},              // the hole itself
        {"123/45H/678", 0, 1, 0, "123/45H/678", -1, 0, 0.0f},              // no wrap
        {"H23/456/678", 0, 2, 0, "H23/456/678", -1, 0, 0.0f},              // no wrap down the column
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.before) + " at " + std::to_string(k.x) + "," + std::to_string(k.y));
        EXPECT_EQ(Poke(RULE_SLIDE, k.before, k.x, k.y, 1, POKE_PLAYER), k.result);
        EXPECT_EQ(BoardText(), k.after);
        EXPECT_EQ(CellsWith(CELL_FLASH, 0.0f), "012345678");
        if (k.slideCell < 0) {
            EXPECT_EQ(CellsWith(CELL_SLIDE_X, 0.0f), "012345678");
            EXPECT_EQ(CellsWith(CELL_SLIDE_Y, 0.0f), "012345678");
        } else {
            EXPECT_EQ(bb_kivo_grid[GridBoard(k.slideCell, k.slideSlot)], k.offset);
            EXPECT_EQ(bb_kivo_grid[GridBoard(k.slideCell, k.slideSlot + 2)], SLIDE_SPEED);
            // Exactly one of the 18 speed slots is non-zero, so 17 of them are zero.
            EXPECT_EQ(CellsWith(CELL_SPEED_X, 0.0f).size() + CellsWith(CELL_SPEED_Y, 0.0f).size(), 17u);
        }
    }
}

// Rule set 6 has no move: the poke still returns 1, but the board and the flash slots stay as they
// were.
TEST_F(BoardTest, UnknownRuleSetChangesNothing) {
    EXPECT_EQ(Poke(6, "123/456/780", 1, 1, 1, POKE_PLAYER), 1);
    EXPECT_EQ(BoardText(), "123/456/780");
    EXPECT_EQ(CellsWith(CELL_FLASH, 0.0f), "012345678");
}

// p_RedoLev copies each cell's start value back onto the board, sets the move number to 1 and
// after-fifth and outcome to 0, and keeps time left and allowance. It leaves the targets and the
// animation slots alone and returns 0.
TEST_F(BoardTest, RedoLevRestoresTheStartBoardOnly) {
    const char* start = "325/023/402";
    SetBoard(start);
    for (int c = 0; c < 9; ++c) {
        bb_kivo_grid[GridStart(c)] = bb_kivo_grid[GridBoard(c)];
        bb_kivo_grid[GridTarget(c)] = 5.0f;
    }
    bb_kivo_plr[PUZ_RULESET] = RULE_ROW_COLUMN;
    // Two real moves, so that when RedoLev runs the board differs from the start and animation
    // slots are set; the slide on cell 0 and the flash on cell 2 checked below come from these
    // pokes.
    game.p_Poke(0, 0, 1, POKE_PLAYER);
    game.p_Poke(2, 1, 4, POKE_PLAYER);
    bb_kivo_plr[PUZ_MOVE_NUM] = 6;
    bb_kivo_plr[PUZ_AFTER_FIFTH] = 40;
    bb_kivo_plr[PUZ_OUTCOME] = OUTCOME_FAILED;
    bb_kivo_plr[PUZ_TIME_LEFT] = 1234;
    bb_kivo_plr[PUZ_ALLOWANCE] = 2000;

    EXPECT_EQ(game.p_RedoLev(), 0);
    EXPECT_EQ(BoardText(), start);
    EXPECT_EQ(bb_kivo_plr[PUZ_MOVE_NUM], 1.0f);
    EXPECT_EQ(bb_kivo_plr[PUZ_AFTER_FIFTH], 0.0f);
    EXPECT_EQ(bb_kivo_plr[PUZ_OUTCOME], 0.0f);
    EXPECT_EQ(bb_kivo_plr[PUZ_TIME_LEFT], 1234.0f);
    EXPECT_EQ(bb_kivo_plr[PUZ_ALLOWANCE], 2000.0f);
    EXPECT_EQ(bb_kivo_grid[GridBoard(0, CELL_SLIDE_X)], 1.0f);   // animation left to run out
    EXPECT_EQ(bb_kivo_grid[GridBoard(2, CELL_FLASH)], 1.0f);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(bb_kivo_grid[GridTarget(c)], 5.0f);
}
