// scramble.h -- the game number, the keyword and the scrambling of score payloads
#pragma once
#include "platform/text.h"

int bb_kivo_SetGameNumber(int n);
int bb_kivo_SetKeyword(const String& s);
int bb_kivo_Rescramble();
String bb_kivo_Scramble(const String& s);
