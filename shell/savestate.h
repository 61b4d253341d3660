// savestate.h -- the state text kept between runs, and the player's identity
#pragma once
#include "platform/text.h"

int bb_kivo_Save();
int bb_kivo_Load();
int bb_kivo_NewUser();
String bb_kivo_MyName();
String bb_kivo_MyUserID();
