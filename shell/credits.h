// credits.h -- the credits list and its screen
#pragma once
#include "platform/text.h"

int bb_kivo_DefaultCredits();
int bb_kivo_AddCredit(const String& a, const String& b, const String& c, const String& d, const String& e, int pos);
int bb_kivo_Credits(int mode);
