// puzzle.h -- where the puzzle keeps its board (bb_kivo_grid) and its numbers (player 1's record in bb_kivo_plr)
#pragma once

// ---- Board store in bb_kivo_grid -------------------------------------------------------------
// Cell c = column + 3 * row (columns and rows 0..2). Each cell owns a record of ten floats.
constexpr int GRID_REC = 10;              // floats per cell record
constexpr int GRID_CELLS = 9;             // cells of the 3x3 board
constexpr int GRID_BOARD = 0;             // board the player changes: record of cell c at 10c
constexpr int GRID_TARGET = 1000;         // target board: value of cell c at 1000 + 10c
constexpr int GRID_START = 2000;          // start board: value of cell c at 2000 + 10c

// Slots of a cell record (offset within the ten floats).
constexpr int CELL_VALUE = 0;             // tile value (0/1, 0..7, or TILE_HOLE)
constexpr int CELL_SLIDE_X = 3;           // horizontal slide offset in cells, eased toward 0
constexpr int CELL_SLIDE_Y = 4;           // vertical slide offset in cells, eased toward 0
constexpr int CELL_SPEED_X = 5;           // horizontal slide speed, cells per update
constexpr int CELL_SPEED_Y = 6;           // vertical slide speed, cells per update
constexpr int CELL_FLASH = 7;             // flip flash 0..1: drawn with horizontal scale 1 - flash

constexpr int TILE_HOLE = 99;             // the hole of the sliding rule set (never drawn)
constexpr float SLIDE_SPEED = 0.15f;      // speed of a tile moved by a move
constexpr float FALL_OFFSET = -20.0f;     // a new puzzle's tiles start 20 cells above their place

// Index of slot s of the board / target / start record of cell c.
constexpr int GridBoard(int c, int s = CELL_VALUE) { return GRID_BOARD + GRID_REC * c + s; }
constexpr int GridTarget(int c) { return GRID_TARGET + GRID_REC * c; }
constexpr int GridStart(int c) { return GRID_START + GRID_REC * c; }

// ---- Puzzle numbers in player 1's record of bb_kivo_plr ---------------------------------------
constexpr int PUZ_CURSOR_X = 1;           // keyboard cursor column 0..2
constexpr int PUZ_CURSOR_Y = 2;           // keyboard cursor row 0..2
constexpr int PUZ_MOVE_X = 10;            // + m (1..5): column of the player's move m
constexpr int PUZ_MOVE_Y = 20;            // + m (1..5): row of the player's move m
constexpr int PUZ_SCORE = 50;             // score of the game
constexpr int PUZ_SOLVED = 52;            // puzzles solved in this game
constexpr int PUZ_TIME_LEFT = 57;         // time left, in updates
constexpr int PUZ_ALLOWANCE = 58;         // time allowance of the next puzzle; full scale of the bar
constexpr int PUZ_RULESET = 61;           // rule set of the current puzzle (RULE_...)
constexpr int PUZ_MOVE_NUM = 62;          // move to make next, 1..5; 6 once all five are made
constexpr int PUZ_AFTER_FIFTH = 63;       // updates counted since the fifth move
constexpr int PUZ_OUTCOME = 66;           // OUTCOME_...
constexpr int PUZ_KIND = 70;              // + m (1..5): move kind of move m
constexpr int PUZ_TILE_ROW = 80;          // + v (0..7): row of the tile image for value v
constexpr int PUZ_TILE_COL = 90;          // + v (0..7): column of the tile image for value v
constexpr int PUZ_CELL_ORDER = 150;       // + i (0..8): the generator's cell permutation

constexpr int PUZ_MOVES = 5;              // moves per puzzle
constexpr int PUZ_TILE_LOOKS = 8;         // tile values with a look (0..7)
constexpr int PUZ_TILE_FRAMES = 8;        // frames per row of the tile image

// Outcome of a puzzle (PUZ_OUTCOME).
constexpr int OUTCOME_OPEN = 0;
constexpr int OUTCOME_SOLVED = 1;
constexpr int OUTCOME_FAILED = 2;

// Rule sets (PUZ_RULESET).
constexpr int RULE_TOGGLE = 0;            // kind 1: flip the tile
constexpr int RULE_PATTERN = 1;           // kind 1: tile and diagonals, kind 2: tile and orthogonals
constexpr int RULE_ROW = 2;               // kind 1 left, 2 right
constexpr int RULE_COLUMN = 3;            // kind 1 up, 2 down
constexpr int RULE_ROW_COLUMN = 4;        // kind 1 row left, 2 row right, 3 column up, 4 column down
constexpr int RULE_SLIDE = 5;             // tile slides into the neighbouring hole
constexpr int RULE_COUNT = 6;

// p_Poke's who: the inverse move (generator, undo); any other value is the player's move.
constexpr int POKE_INVERSE = -1;
constexpr int POKE_PLAYER = 1;

// p_MakeLev(-1) keeps the rule set in PUZ_RULESET.
constexpr int LEV_KEEP = -1;
// Puzzles 1..501 follow the ladder; from then on the rule set is drawn.
constexpr int LEV_CAP = 500;
constexpr int FIRST_PUZZLE_TIME = 3600;   // time left of a game's first puzzle
constexpr int MIN_ALLOWANCE = 360;        // the allowance never falls below this
constexpr int ALLOWANCE_STEP = 10;        // allowance lost per generated puzzle

// Attempts the last p_MakeLev made (1 when its first attempt was accepted); for diagnostics.
int PuzzleLastAttempts();

// ---- Rule-set ladder -------------------------------------------------------------------------
constexpr int LADDER_BLOCKS = 1001;       // blocks of the ladder, each a shuffled prefix of the base order

// Builds the rule-set ladder of a game type (1 Easy, 2 Normal, 3 Hard; any other value plays as
// Easy) into list from the generator's current seed, one draw per entry, and returns its length
// (4985, 4999 or 5005). list must hold at least 5005 entries.
int BuildLadder(int* list, int gameType);
