// glfw_audio.cpp -- OpenAL sound: one source per channel (32 effect channels and the music
// channel), one buffer per sample; without a device every call does nothing
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/glfw/glfw_backend.h"

namespace plat {
namespace {

constexpr float kMinPitch = 0.001f;    // OpenAL refuses a pitch of 0 or below
constexpr float kMaxPitch = 255.0f;

}  // namespace

namespace {

// Opens the default device. Without one, OpenAL and the sound libraries under it report each
// driver they tried on standard error; the game then runs silent by design, so that probe is
// kept quiet.
ALCdevice* OpenDeviceQuietly() {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (saved >= 0) close(saved);
    if (null >= 0) close(null);
    return device;
}

}  // namespace

void GlfwBackend::EnsureAudio() {
    if (audioTried_) return;
    audioTried_ = true;
    ALCdevice* device = OpenDeviceQuietly();
    if (!device) return;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    alGetError();
    alGenSources(kAllChannels, sources_);
    if (alGetError() != AL_NO_ERROR) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        for (unsigned& s : sources_) s = 0;
        return;
    }
    // Pan is a direction on a unit circle around the listener: no distance attenuation.
    alDistanceModel(AL_NONE);
    for (ALuint s : sources_) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, -1.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcef(s, AL_GAIN, 1.0f);
        alSourcef(s, AL_PITCH, 1.0f);
    }
    alDevice_ = device;
    alContext_ = context;
}

void GlfwBackend::ShutDownAudio() {
    if (!alContext_) return;
    for (ALuint s : sources_) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    alDeleteSources(kAllChannels, sources_);
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(alContext_));
    alcCloseDevice(static_cast<ALCdevice*>(alDevice_));
    alContext_ = nullptr;
    alDevice_ = nullptr;
    for (unsigned& s : sources_) s = 0;
}

bool GlfwBackend::HasAudio() {
    EnsureAudio();
    return alContext_ != nullptr;
}

unsigned GlfwBackend::Source(int channel) const {
    if (!alContext_ || channel < 0 || channel >= kAllChannels) return 0;
    return sources_[channel];
}

int GlfwBackend::CreateSample(const int16_t* pcm, int frames, int channels, int rate) {
    EnsureAudio();
    if (!alContext_ || !pcm || frames < 1 || (channels != 1 && channels != 2) || rate < 1) return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALsizei bytes = static_cast<ALsizei>(static_cast<long>(frames) * channels * 2);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm, bytes, rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.push_back(buffer);
    return static_cast<int>(buffers_.size());
}

void GlfwBackend::PlayChannel(int channel, int sample, bool loop) {
    ALuint s = Source(channel);
    if (!s) return;
    alSourceStop(s);
    if (sample < 1 || sample > static_cast<int>(buffers_.size())) {
        alSourcei(s, AL_BUFFER, 0);
        return;
    }
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(sample) - 1]));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(s);
}

void GlfwBackend::StopChannel(int channel) {
    if (ALuint s = Source(channel)) alSourceStop(s);
}

void GlfwBackend::PauseChannel(int channel) {
    if (GetChannelState(channel) == kPlaying) alSourcePause(Source(channel));
}

void GlfwBackend::ResumeChannel(int channel) {
    if (GetChannelState(channel) == kPaused) alSourcePlay(Source(channel));
}

int GlfwBackend::GetChannelState(int channel) {
    ALuint s = Source(channel);
    if (!s) return kStopped;
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return kPlaying;
    if (state == AL_PAUSED) return kPaused;
    return kStopped;
}

void GlfwBackend::SetChannelVolume(int channel, float volume) {
    ALuint s = Source(channel);
    if (!s) return;
    alSourcef(s, AL_GAIN, volume > 0.0f ? volume : 0.0f);
}

void GlfwBackend::SetChannelRate(int channel, float rate) {
    ALuint s = Source(channel);
    if (!s) return;
    float pitch = rate > kMinPitch ? rate : kMinPitch;
    alSourcef(s, AL_PITCH, pitch < kMaxPitch ? pitch : kMaxPitch);
}

// A mono sound is placed on the unit circle in front of the listener, x = pan; OpenAL plays
// stereo sounds as they are and ignores the position.
void GlfwBackend::SetChannelPan(int channel, float pan) {
    ALuint s = Source(channel);
    if (!s) return;
    float p = pan > 1.0f ? 1.0f : (pan < -1.0f ? -1.0f : (pan == pan ? pan : 0.0f));
    alSource3f(s, AL_POSITION, p, 0.0f, -std::sqrt(1.0f - p * p));
}

}  // namespace plat
