// sound.cpp -- numbered sound slots played on 32 rotating channels, and the one tune
#include "shell/sound.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/random.h"
#include "shell/globals.h"

namespace {

constexpr int kLastGameFile = 69;         // files up to here live in the game's own folder
constexpr int kLastCommonFile = 99;       // 70..99 in the shared folder; 100 and up: no file
constexpr int kLastRandomPitchSlot = 90;  // slots above play a random-pitch request at rate 1
constexpr float kPitchLow = 0.7f, kPitchSpan = 0.6f;
constexpr float kRateMin = 0.4f, kRateMax = 3.0f;
constexpr float kVolMax = 0.99f;
constexpr int kVolumeMax = 10;
constexpr float kSoundStep = 0.1f;
constexpr float kMusicStep = 0.0999f;
constexpr float kMusicMax = 0.999f;
const char* const kTuneLast = "-1";

bool ValidSlot(int id) {
    return id >= 0 && id < kSfxSlots;
}

// The game number's folder, e.g. "541".
String GameFolder() {
    return String(bb_kivo_KIVO_GameNum);
}

}  // namespace

namespace sound {

float ClampMusicSetting() {
    int& music = bb_kivo_KIVO_Set[SET_MUSIC_VOLUME];
    if (music < 0) {
        music = 0;
        return 0.0f;
    }
    if (music > kVolumeMax) {
        music = kVolumeMax;
        return kMusicMax;
    }
    return static_cast<float>(music) * kMusicStep;
}

int ClampSoundSetting() {
    int& sounds = bb_kivo_KIVO_Set[SET_SFX_VOLUME];
    sounds = std::clamp(sounds, 0, kVolumeMax);
    return sounds;
}

}  // namespace sound

int bb_kivo_LoadSFX(int id, int file) {
    if (!ValidSlot(id)) return 0;
    int n = file == SFX_FILE_FROM_ID ? id : file;
    bb_kivo_KIVO_SFX[id] = nullptr;
    String number(n);
    String name;
    if (n <= 9) {
        name = GameFolder() + "/sfx/00" + number + ".wav";
    } else if (n <= kLastGameFile) {
        name = GameFolder() + "/sfx/0" + number + ".wav";
    } else if (n <= kLastCommonFile) {
        name = String("common/0") + number + ".wav";
    } else {
        return 0;
    }
    bb_kivo_KIVO_SFX[id] = bb_audio_LoadSound(name);
    return 0;
}

int bb_kivo_PlaySFX(int id, float rate, float vol, float pan) {
    if (rate == RATE_RANDOM) {
        // The step is taken for every random-pitch request, so the sequence of draws does not
        // depend on which sounds happen to be loaded.
        float u = bb_random_Rnd();
        rate = id <= kLastRandomPitchSlot ? kPitchLow + kPitchSpan * u : 1.0f;
    }
    rate = std::clamp(rate, kRateMin, kRateMax);
    vol = std::clamp(vol, 0.0f, kVolMax);
    pan = std::clamp(pan, -1.0f, 1.0f);
    int setting = sound::ClampSoundSetting();

    if (!ValidSlot(id) || bb_kivo_KIVO_SFX[id] == nullptr) return 0;
    bb_kivo_KIVO_LChan = (bb_kivo_KIVO_LChan + 1) % kSfxChannels;
    int channel = bb_kivo_KIVO_LChan;
    bb_audio_StopChannel(channel);
    bb_audio_PlaySound(bb_kivo_KIVO_SFX[id], channel, 0);
    bb_audio_SetChannelRate(channel, rate);
    bb_audio_SetChannelVolume(channel, vol * (static_cast<float>(setting) * kSoundStep));
    bb_audio_SetChannelPan(channel, pan);
    return 0;
}

int bb_kivo_PlayTune(const String& name, int flags) {
    String tune = name;
    if (tune == String(kTuneLast)) {
        // Before any tune has started there is no last tune to restart: nothing plays.
        if (bb_kivo_KIVO_LastTune.Empty()) return 0;
        tune = bb_kivo_KIVO_LastTune;
    }
    if (tune.Empty()) return 0;
    bb_kivo_KIVO_LastTune = tune;
    if (bb_kivo_KIVO_MusicPlaying != MUSIC_STOPPED) {
        bb_audio_StopMusic();
        bb_kivo_KIVO_MusicPlaying = MUSIC_STOPPED;
    }
    bb_audio_PlayMusic(GameFolder() + "/sfx/" + tune + ".ogg", flags);
    bb_kivo_KIVO_MusicPlaying = MUSIC_PLAYING;
    bb_audio_SetMusicVolume(sound::ClampMusicSetting());
    return 0;
}

int bb_kivo_StopTune() {
    if (bb_kivo_KIVO_MusicPlaying != MUSIC_STOPPED) {
        bb_audio_StopMusic();
        bb_kivo_KIVO_MusicPlaying = MUSIC_STOPPED;
    }
    return 0;
}

int bb_kivo_PauseTune() {
    if (bb_kivo_KIVO_MusicPlaying == MUSIC_PLAYING) {
        bb_kivo_KIVO_MusicPlaying = MUSIC_PAUSED;
        bb_audio_PauseMusic();
    }
    return 0;
}

int bb_kivo_ResumeTune() {
    if (bb_kivo_KIVO_MusicPlaying == MUSIC_PAUSED) {
        bb_kivo_KIVO_MusicPlaying = MUSIC_PLAYING;
        bb_audio_ResumeMusic();
    }
    return 0;
}
