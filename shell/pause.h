// pause.h -- the pause button over the play screen and the pause menu with its ball-and-paddle toy
#pragma once

// Elements of bb_kivo_paused, the toy's state. Paddle, ball position, rally and best are cleared on
// every update that is not paused, so each pause starts with a serve; the rest carries over.
constexpr int PAUSED_PADDLE = 0;         // paddle angle on the ring, degrees clockwise from the top
constexpr int PAUSED_BALL_X = 1;         // virtual units; (0, 0) means "serve now"
constexpr int PAUSED_BALL_Y = 2;
constexpr int PAUSED_VEL_X = 3;          // units per update
constexpr int PAUSED_VEL_Y = 4;
constexpr int PAUSED_SPEED = 5;          // serve speed: 3 at a serve, + 0.1 per bounce
constexpr int PAUSED_COOLDOWN = 6;       // updates until the paddle may bounce again; -1 at rest
constexpr int PAUSED_DRIFT = 7;          // trail drift speed, -4..4
constexpr int PAUSED_RALLY = 8;          // bounces since the serve
constexpr int PAUSED_BEST = 9;           // best rally of this pause
// Trail point n (1..kTrailPoints) at a stride of 5 from element 15.
constexpr int PAUSED_TRAIL_STRIDE = 5;
constexpr int PAUSED_TRAIL_ANGLE = 10;   // + 5n: angle on the ring of the n-th bounce, degrees; drifts
constexpr int PAUSED_TRAIL_DRIFT = 11;   // + 5n: drift factor, 0.5..1.5
constexpr int PAUSED_TRAIL_HUE = 12;     // + 5n: colour phase, 20n
constexpr int kTrailPoints = 899;        // bounces beyond this still count but leave no point

// Once per update during play while no overlay screen is open, after the play step: toggles the
// pause on the pause control (slot 20, latch kdis[20]) and pauses or resumes the tune with it,
// runs the pause menu while paused, and otherwise draws the pause button in the top-left corner,
// which a touch within 48 units of the corner presses (latch mdis[0]; a touch never unpauses).
// During an end sequence the flag is held at 0. Returns 0.
int bb_kivo_InGame();

// One update of the pause menu (only while paused): backdrop rings, the "Paused" title, the toy
// (its serve and bounces draw from the one generator), the rally display, and the column of end
// game / resume / options buttons, driven by pointer or by up, down and buttons 1 and 2 (latch
// kdis[1]). End game starts end sequence 2 and unpauses; resume unpauses and resumes the tune;
// options opens overlay 1 and stays paused. Returns 0.
int bb_kivo_Pause_Menu();
