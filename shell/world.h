// world.h -- the shell's first step of every update
#pragma once

int bb_kivo_UpdateWorld();
