// effects.h -- background stars, particles and point awards with number pop-ups
#pragma once

// Stars: 251 records of 10 floats in bb_kivo_astar.
constexpr int kStars = 251;
constexpr int STAR_STRIDE = 10;
constexpr int STAR_FRAME = 0;          // frame of image slot 74, 0..15
constexpr int STAR_X = 1, STAR_Y = 2;  // virtual units
constexpr int STAR_DEPTH = 3;          // 0.25 .. 0.9: share of the drift and of the alpha
constexpr int STAR_ROTATION = 5;       // degrees
constexpr int STAR_SPIN = 6;           // degrees per update, -2 .. 2
constexpr int kStarImage = 74;
constexpr float kStarMargin = 128.0f;  // stars wrap this far outside the screen

// Particles: 251 records of 10 floats in bb_kivo_part.
constexpr int kParticles = 251;
constexpr int PART_STRIDE = 10;
constexpr int PART_TYPE = 0;             // 0 free, > 0 live (PARTICLE_...)
constexpr int PART_X = 1, PART_Y = 2;    // world units
constexpr int PART_VX = 3, PART_VY = 4;  // per update
constexpr int PART_ROTATION = 5;
constexpr int PART_SPIN = 6;
constexpr int PART_LIFE = 7;    // 1 at birth, falls by the type's fade; also the alpha
constexpr int PART_VALUE = 8;   // the number of a pop-up; the floor y of a bouncing particle
constexpr int PART_COLOUR = 9;  // colour index 1..9, other values grey

constexpr int PARTICLE_RISING = 1;
constexpr int PARTICLE_FALLING = 2;
constexpr int PARTICLE_BOUNCING = 3;
constexpr int PARTICLE_STILL = 4;
constexpr int PARTICLE_SLOWING = 5;
constexpr int PARTICLE_NUMBER = 10;  // a number pop-up drawn as text
constexpr int PARTICLE_SLOW_RISING = 11;

constexpr int kPopupRing = 250;             // bb_kivo_Gimme fills records 0..249 in turn
constexpr float GIMME_NO_POPUP = -3717.0f;  // bb_kivo_Gimme x: only add the points

// Reseeds the generator from the clock and scatters all stars.
int bb_kivo_ResetStars();
// Moves and draws all stars for one update: drift (dx, dy) plus factor times the camera's scroll
// step (factor > 0), drawn at the given scale and alpha times each star's depth.
int bb_kivo_DoStars(float dx, float dy, float factor, float scale, float alpha);
// Moves, draws and retires all particles for one update.
int bb_kivo_DoParticles();
// Adds points (and one award) to player 1..7 and, unless x is GIMME_NO_POPUP, spawns a number
// pop-up of the points at (x, y).
int bb_kivo_Gimme(int points, float x, float y, int player);
