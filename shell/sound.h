// sound.h -- numbered sound slots, the 32 rotating channels and the tune
#pragma once
#include "platform/text.h"

constexpr float RATE_RANDOM = -1.0f;     // bb_kivo_PlaySFX: a random pitch

int bb_kivo_PlaySFX(int id, float rate, float vol, float pan);
int bb_kivo_PlayTune(const String& name, int flags);   // "-1" the last tune, "" nothing
int bb_kivo_StopTune();
int bb_kivo_PauseTune();
int bb_kivo_ResumeTune();
