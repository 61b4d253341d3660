// audio.h -- sound samples, 32 effect channels and the music channel
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/text.h"

class c_Sound {
public:
    int m_Sample = 0;     // backend sample handle; 0 when there is no audio device
};

// ".wav" (RIFF/WAVE PCM) or ".ogg" (Ogg Vorbis) by extension; null when missing or undecodable.
c_Sound* bb_audio_LoadSound(const String& name);
int bb_audio_PlaySound(c_Sound* sound, int channel, int flags);   // flags 1 loops
int bb_audio_StopChannel(int channel);
int bb_audio_SetChannelVolume(int channel, float volume);
int bb_audio_SetChannelRate(int channel, float rate);
int bb_audio_SetChannelPan(int channel, float pan);
int bb_audio_PlayMusic(const String& name, int flags);
int bb_audio_StopMusic();
int bb_audio_PauseMusic();
int bb_audio_ResumeMusic();
int bb_audio_SetMusicVolume(float volume);

namespace plat {
// Decoded 16-bit PCM.
struct Pcm {
    std::vector<int16_t> samples;   // interleaved
    int channels = 0;
    int rate = 0;
    int Frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
};
// Decoders, usable without a device. False on anything but a well-formed file.
bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm* out);
bool DecodeOgg(const std::vector<uint8_t>& bytes, Pcm* out);

// Focus: pause every playing channel and remember which; resume them later.
void PauseAllChannels();
void ResumeAllChannels();
void ResetAudioCache();
}  // namespace plat
