// screens.h -- the shell's overlay and in-game screens run by the game's update
#pragma once

int bb_kivo_Options(int unused);     // options overlay
int bb_kivo_EnterName(int unused);   // name-entry overlay
int bb_kivo_InGame();                // pause button and pause menu during play
