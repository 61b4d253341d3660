// controls.h -- the five control rows (keyboard and four joypads), the pointer tests and distances
#pragma once

// bb_kivo_KIVO_Control: five rows of 100 slots; row 0 the keyboard, rows 1..4 joypads 0..3.
constexpr int kControlRows = 5;
constexpr int kControlRowSize = 100;

// Control slots of a row. Digital slots hold 0.0 or 1.0, analogue slots -1.0 .. 1.0.
constexpr int CTRL_UP = 0;
constexpr int CTRL_LEFT = 3;
constexpr int CTRL_RIGHT = 5;
constexpr int CTRL_DOWN = 8;
constexpr int CTRL_BUTTON1 = 10;  // fire, confirm
constexpr int CTRL_BUTTON2 = 11;
constexpr int CTRL_BUTTON3 = 12;
constexpr int CTRL_BUTTON4 = 13;
constexpr int CTRL_BUTTON5 = 14;
constexpr int CTRL_BUTTON6 = 15;
constexpr int CTRL_PAUSE = 20;       // pause / back
constexpr int CTRL_ANALOGUE_X = 21;  // -1 left .. 1 right; ramps, carries over between updates
constexpr int CTRL_ANALOGUE_Y = 22;  // -1 up .. 1 down; ramps, carries over between updates
constexpr int CTRL_RIGHT_X = 31;     // right stick, joypads only
constexpr int CTRL_RIGHT_Y = 32;
constexpr int CTRL_PAUSE_ALIAS = 99;  // bb_kivo_PlayKey reads it as CTRL_PAUSE

// Player arguments of bb_kivo_PlayKey and bb_kivo_ControlX.
constexpr int PLAYER_KEYBOARD = -3;  // row 0 alone
constexpr int PLAYER_ALL = -2;       // the sum over all five rows (what the screens read)
constexpr int PLAYER_FIRST = -1;     // row 1 while mixing is on, else row 0

// Rebuilds all five rows from the devices; run once per update by bb_kivo_UpdateWorld.
int bb_kivo_DoControls();
// The value of a control slot for a player (PLAYER_... or joypad 0..3); other players give 0.0.
float bb_kivo_PlayKey(int slot, int player);
// Analogue x of a stick (0 left, 1 right) of a joypad row (-1: the mixed row); while the pointer is
// down and player <= 0, the pointer pad's deflection instead.
float bb_kivo_ControlX(int player, int stick);
// Guesses the input method into bb_kivo_KeyPadMouse: 0 keys, 1 joypad, 2 pointer.
int bb_kivo_GuessControlMethod();
// 1 when a held touch slot lies in the box from (x, y) of size w x h, edges included; else 0.
int bb_kivo_MouseIn(float x, float y, float w, float h);
// 1 when a held touch slot lies in the box of size w x h centred on (x, y), edges included.
int bb_kivo_MouseIn_Centered(float x, float y, float w, float h);
// 1 when a held touch slot lies at a distance of r or less from (x, y).
int bb_kivo_MouseIn_Radius(float x, float y, float r);
// Euclidean distance between two points.
float bb_kivo_Dist(float x1, float y1, float x2, float y2);
