// board.cpp -- the 3x3 board's cell accessors and the move rule of every rule set
#include "game/mygame.h"
#include "game/puzzle.h"
#include "shell/globals.h"

namespace {

// Column or row 0..2 of any coordinate: -1 is 2, 3 is 0, and every multiple of 3 is 0.
inline int Wrap3(int v) {
    int r = v % 3;
    return r < 0 ? r + 3 : r;
}

inline bool OnBoard(int x, int y) { return x >= 0 && x < 3 && y >= 0 && y < 3; }

// The four rotations of a whole row or column (y for rows, x for columns).
enum Rotation { NONE, ROW_LEFT, ROW_RIGHT, COL_UP, COL_DOWN };

// Direction of a rotation move by rule set and kind; the inverse (generator, undo) turns it round.
Rotation RotationOf(int rule, int kind, bool inverse) {
    Rotation r = NONE;
    if (rule == RULE_ROW || rule == RULE_ROW_COLUMN) {
        if (kind == 1) r = ROW_LEFT;
        if (kind == 2) r = ROW_RIGHT;
    }
    if (rule == RULE_COLUMN) {
        if (kind == 1) r = COL_UP;
        if (kind == 2) r = COL_DOWN;
    }
    if (rule == RULE_ROW_COLUMN) {
        if (kind == 3) r = COL_UP;
        if (kind == 4) r = COL_DOWN;
    }
    if (!inverse) return r;
    switch (r) {
        case ROW_LEFT: return ROW_RIGHT;
        case ROW_RIGHT: return ROW_LEFT;
        case COL_UP: return COL_DOWN;
        case COL_DOWN: return COL_UP;
        default: return NONE;
    }
}

}  // namespace

int c_MyGame::p_Get(int x, int y) {
    int c = Wrap3(x) + 3 * Wrap3(y);
    return static_cast<int>(bb_kivo_grid[GridBoard(c, CELL_VALUE)]);
}

int c_MyGame::p_Put(int x, int y, float v, int s) {
    // A slot outside the record would land in a neighbouring cell's record (or before the board).
    if (s < 0 || s >= GRID_REC) return 0;
    int c = Wrap3(x) + 3 * Wrap3(y);
    bb_kivo_grid[GridBoard(c, s)] = v;
    return 0;
}

int c_MyGame::p_Poke(int x, int y, int kind, int who) {
    const float rule = bb_kivo_plr[PUZ_RULESET];
    const bool inverse = (who == POKE_INVERSE);

    auto flip = [this](int fx, int fy) {
        p_Put(fx, fy, static_cast<float>(1 - p_Get(fx, fy)), CELL_VALUE);
        p_Put(fx, fy, 1.0f, CELL_FLASH);
    };

    if (rule == 0.0f) {
        flip(x, y);
        return 1;
    }

    if (rule == 1.0f) {
        static const int kDiagonal[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        static const int kOrthogonal[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        const int(*around)[2] = nullptr;
        if (kind == 1) around = kDiagonal;
        if (kind == 2) around = kOrthogonal;
        if (around) {
            flip(x, y);
            for (int k = 0; k < 4; ++k) {
                int nx = x + around[k][0], ny = y + around[k][1];
                if (OnBoard(nx, ny)) flip(nx, ny);
            }
        }
        return 1;
    }

    if (rule == 2.0f || rule == 3.0f || rule == 4.0f) {
        Rotation r = RotationOf(static_cast<int>(rule), kind, inverse);
        if (r == ROW_LEFT || r == ROW_RIGHT) {
            int old[3] = {p_Get(0, y), p_Get(1, y), p_Get(2, y)};
            // Row left: each cell takes its right neighbour's tile; row right: its left neighbour's.
            int from = (r == ROW_LEFT) ? 1 : 2;
            float offset = (r == ROW_LEFT) ? 1.0f : -1.0f;
            for (int i = 0; i < 3; ++i) {
                p_Put(i, y, static_cast<float>(old[(i + from) % 3]), CELL_VALUE);
                p_Put(i, y, offset, CELL_SLIDE_X);
                p_Put(i, y, SLIDE_SPEED, CELL_SPEED_X);
            }
            // The tile that wrapped round arrives from beyond the board, squeezed by the flash.
            p_Put(r == ROW_LEFT ? 2 : 0, y, 1.0f, CELL_FLASH);
        } else if (r == COL_UP || r == COL_DOWN) {
            int old[3] = {p_Get(x, 0), p_Get(x, 1), p_Get(x, 2)};
            int from = (r == COL_UP) ? 1 : 2;
            float offset = (r == COL_UP) ? 1.0f : -1.0f;
            for (int i = 0; i < 3; ++i) {
                p_Put(x, i, static_cast<float>(old[(i + from) % 3]), CELL_VALUE);
                p_Put(x, i, offset, CELL_SLIDE_Y);
                p_Put(x, i, SLIDE_SPEED, CELL_SPEED_Y);
            }
            p_Put(x, r == COL_UP ? 2 : 0, 1.0f, CELL_FLASH);
        }
        return 1;
    }

    if (rule == 5.0f) {
        // Neighbours in test order: left, right, above, below.
        static const int kNeighbour[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        int result = 0;
        for (int k = 0; k < 4; ++k) {
            int nx = x + kNeighbour[k][0], ny = y + kNeighbour[k][1];
            if (!OnBoard(nx, ny) || p_Get(nx, ny) != TILE_HOLE) continue;
            p_Put(nx, ny, static_cast<float>(p_Get(x, y)), CELL_VALUE);
            p_Put(x, y, static_cast<float>(TILE_HOLE), CELL_VALUE);
            // The moved tile starts where it was and slides into the former hole.
            if (kNeighbour[k][0] != 0) {
                p_Put(nx, ny, static_cast<float>(x - nx), CELL_SLIDE_X);
                p_Put(nx, ny, SLIDE_SPEED, CELL_SPEED_X);
            } else {
                p_Put(nx, ny, static_cast<float>(y - ny), CELL_SLIDE_Y);
                p_Put(nx, ny, SLIDE_SPEED, CELL_SPEED_Y);
            }
            result = 1;
        }
        return result;
    }

    return 1;
}

int c_MyGame::p_RedoLev() {
    bb_kivo_plr[PUZ_OUTCOME] = OUTCOME_OPEN;
    bb_kivo_plr[PUZ_MOVE_NUM] = 1;
    bb_kivo_plr[PUZ_AFTER_FIFTH] = 0;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            int c = x + 3 * y;
            bb_kivo_grid[GridBoard(c, CELL_VALUE)] = bb_kivo_grid[GridStart(c)];
        }
    }
    return 0;
}
