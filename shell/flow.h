// flow.h -- shell options, settings access and the moves between game modes
#pragma once
#include "platform/text.h"

int bb_kivo_AllowName(int v);
int bb_kivo_ShowQuitButton(int v);
int bb_kivo_SetOUYA(int v);              // 1 also shows "Quit" and turns pointer analogue off
int bb_kivo_AllowMouseAnalogue(int v);
int bb_kivo_MixControls(int v);
int bb_kivo_SetDefaults();
// Slots outside 0..249 give 0; the value SET_READ (-3717) reads; any other value is stored.
int bb_kivo_SetSet(int slot, int value);
int bb_kivo_Goto(int mode, int type);    // type < 0 keeps the game type
int bb_kivo_LockKeys();
int bb_kivo_ResetGrid();                // the first 5,000,000 entries; pages never written stay untouched
int bb_kivo_ResetPlrs();
int bb_kivo_ResetObjs();
int bb_kivo_ResetParticles();
// Clears what each flag (exactly 1) names, then always particles, stars and the end sequence.
int bb_kivo_FlushGame(int grid, int players, int objects);
int bb_kivo_EndGame(int reason);         // starts the end sequence unless one runs
int bb_kivo_OpenGameCenter(int board, const String& name);
int bb_kivo_GC_PostScore(int board, int score);
