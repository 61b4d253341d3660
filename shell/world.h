// world.h -- the shell's first step of every update: counters, function keys, pointer snapshot,
// controls and volumes
#pragma once

// bb_kivo_KIVO_Touch: ten touch slots of 10 floats, then the pointer entry.
constexpr int kTouchSlots = 10;
constexpr int TOUCH_STRIDE = 10;
constexpr int TOUCH_HELD = 0;                                // 1.0 while touch slot t is held (element 10t)
constexpr int TOUCH_X = 1, TOUCH_Y = 2;                      // virtual units; kept from the last update it was held
constexpr int TOUCH_POINTER = 100;                           // pointer down 1.0 / 0.0
constexpr int TOUCH_POINTER_X = 101, TOUCH_POINTER_Y = 102;  // virtual units

constexpr int kPointerUp = -100;  // bb_kivo_mwx/mwy while up; bb_kivo_mPadcx with no pad

// Frame statistics of bb_kivo_KIVO_Data (update side).
constexpr int DATA_UPDATES_PER_SECOND = 1;  // updates of the last full tally
constexpr int DATA_TALLY_TIME = 6;          // clock (ms, low 24 bits) of the last tally
constexpr int DATA_UPDATES_SINCE_TALLY = 8;
constexpr int DATA_UPDATES_TOTAL = 48;

// One world step; the game's update hook runs it first of the shell's steps. Needs the scale of a
// render pass. F4 ends the program at once.
int bb_kivo_UpdateWorld();
