// flow.cpp -- shell options, settings access and the moves between game modes
#include "shell/flow.h"

#include <algorithm>

#include "shell/effects.h"
#include "shell/globals.h"

int bb_kivo_AllowName(int v) {
    bb_kivo_KIVO_AllowName = v;
    return 0;
}

int bb_kivo_ShowQuitButton(int v) {
    bb_kivo_HasQuit = v;
    return 0;
}

// With 1 the quit button is forced on and pointer analogue turned off; any other value only stores
// the flag and leaves both as they were. A later bb_kivo_AllowMouseAnalogue call can still turn
// pointer analogue back on.
int bb_kivo_SetOUYA(int v) {
    bb_kivo_isOuya = v;
    if (v == 1) {
        bb_kivo_HasQuit = 1;
        bb_kivo_KIVO_AllowMouseControl = 0;
    }
    return 0;
}

int bb_kivo_AllowMouseAnalogue(int v) {
    bb_kivo_KIVO_AllowMouseControl = v;
    return 0;
}

int bb_kivo_MixControls(int v) {
    bb_kivo_KIVO_MixControls = v;
    return 0;
}

// Reads bb_kivo_isOuya, so bb_kivo_SetOUYA must come first to get the console defaults. Those are:
// both volumes 7, both y axes not inverted and overscan 5 on the console; inverted axes and
// overscan 0 elsewhere.
int bb_kivo_SetDefaults() {
    bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = 7;
    bb_kivo_KIVO_Set[SET_SFX_VOLUME] = 7;
    bool console = bb_kivo_isOuya == 1;
    bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y] = console ? 0 : 1;
    bb_kivo_KIVO_Set[SET_INVERT_RIGHT_Y] = console ? 0 : 1;
    bb_kivo_KIVO_Set[SET_OVERSCAN] = console ? 5 : 0;
    bb_kivo_KIVO_Set[SET_FRAMERATE] = 0;
    return 0;
}

// Because SET_READ means read, that value itself can never be stored; a write returns the value it
// stored.
int bb_kivo_SetSet(int slot, int value) {
    if (slot < 0 || slot > 249) return 0;
    if (value == SET_READ) return bb_kivo_KIVO_Set[slot];
    bb_kivo_KIVO_Set[slot] = value;
    return value;
}

int bb_kivo_Goto(int mode, int type) {
    bb_kivo_KIVO_GameMode = mode;
    if (type >= 0) bb_kivo_KIVO_GameType = type;
    return 0;
}

int bb_kivo_LockKeys() {
    std::fill(bb_kivo_kdis, bb_kivo_kdis + kLatchSize, 1);
    std::fill(bb_kivo_mdis, bb_kivo_mdis + kLatchSize, 1);
    return 0;
}

int bb_kivo_ResetGrid() {
    ZeroDirtyPages(bb_kivo_grid, 5000000 * sizeof(float));
    return 0;
}

int bb_kivo_ResetPlrs() {
    std::fill(bb_kivo_plr, bb_kivo_plr + kPlrSize, 0.0f);
    return 0;
}

int bb_kivo_ResetObjs() {
    std::fill(bb_kivo_obj, bb_kivo_obj + 5100, 0.0f);
    return 0;
}

int bb_kivo_ResetParticles() {
    std::fill(bb_kivo_part, bb_kivo_part + 2501, 0.0f);
    return 0;
}

// The bb_kivo_ResetStars call here also reseeds the generator from the clock, whatever the flags
// say.
int bb_kivo_FlushGame(int grid, int players, int objects) {
    if (grid == 1) bb_kivo_ResetGrid();
    if (players == 1) bb_kivo_ResetPlrs();
    if (objects == 1) bb_kivo_ResetObjs();
    bb_kivo_ResetParticles();
    bb_kivo_ResetStars();
    bb_kivo_KIVO_EndofGame = 0;
    bb_kivo_KIVO_EndReason = 0;
    return 0;
}

// A call while a sequence runs keeps the first reason. The first bb_kivo_GameOver step then moves
// the counter from 1 to 2.
int bb_kivo_EndGame(int reason) {
    if (bb_kivo_KIVO_EndofGame == 0) {
        bb_kivo_KIVO_EndofGame = 1;
        bb_kivo_KIVO_EndReason = reason;
    }
    return 0;
}

int bb_kivo_OpenGameCenter(int, const String&) { return 0; }

int bb_kivo_GC_PostScore(int, int) { return 0; }
