// kivo.h -- the whole game shell's surface, for the game
#pragma once
#include "shell/credits.h"
#include "shell/draw.h"
#include "shell/effects.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/random.h"
#include "shell/savestate.h"
#include "shell/scramble.h"
#include "shell/screen.h"
#include "shell/screens.h"
#include "shell/sound.h"
#include "shell/world.h"
