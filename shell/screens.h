// screens.h -- the shell's overlay and in-game screens run by the game's update
#pragma once

