// sound.h -- numbered sound slots, the 32 rotating channels and the tune
#pragma once
#include "platform/text.h"

constexpr int kSfxChannels = 32;
constexpr float RATE_RANDOM = -1.0f;  // bb_kivo_PlaySFX: a random pitch
constexpr int SFX_FILE_FROM_ID = -1;  // bb_kivo_LoadSFX: the file number is the slot number
constexpr int SFX_FOCUS = 98;         // screen sound: a moved focus or a changed value
constexpr int SFX_CHOOSE = 99;        // screen sound: a chosen action or leaving a screen
constexpr int MUSIC_STOPPED = 0, MUSIC_PLAYING = 1, MUSIC_PAUSED = 2;  // bb_kivo_KIVO_MusicPlaying

// Fills sound slot id from sound file number file (SFX_FILE_FROM_ID: number id): files up to 69
// from the game's folder "<game>/sfx/0nn.wav", 70..99 from "common/0nn.wav", 100 and up none.
// The slot stays empty when the file is missing or cannot be decoded.
int bb_kivo_LoadSFX(int id, int file);
// Plays slot id on the next of the 32 channels; rate RATE_RANDOM draws a pitch (always one step of
// the generator); an empty slot plays nothing and uses no channel.
int bb_kivo_PlaySFX(int id, float rate, float vol, float pan);
int bb_kivo_PlayTune(const String& name, int flags);  // "-1" the last tune, "" nothing
int bb_kivo_StopTune();
int bb_kivo_PauseTune();
int bb_kivo_ResumeTune();

namespace sound {
// Clamps the music setting (slot 0) into 0..10, writing it back, and gives its channel volume:
// setting x 0.0999 (0.999 at 10; 0 below 0).
float ClampMusicSetting();
// Clamps the sound setting (slot 1) into 0..10, writing it back; gives it.
int ClampSoundSetting();
}  // namespace sound
