// headless.h -- the test backend: records drawing and audio, scripted input, a clock the test sets
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace plat {

// The hash the backend keeps of each texture's pixels (FNV-1a, top row first); `hash` carries it
// on from an earlier stretch of the same pixels.
inline uint64_t TextureHash(const uint8_t* p, size_t n, uint64_t hash = 14695981039346656037ull) {
    for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

// Thrown by Exit() so that a test can see the program end instead of the process ending.
struct ExitRequest {
    int code;
};

class HeadlessBackend : public Backend {
public:
    enum Kind { kQuad, kTriangle, kLine };
    struct DrawCall {
        Kind kind;
        int texture;
        int blend;
        Vertex v[4];
    };
    enum AudioOp { kPlay, kStop, kPause, kResume, kVolume, kRate, kPan };
    struct AudioCall {
        AudioOp op;
        int channel;
        int sample;     // kPlay
        float value;    // kVolume, kRate, kPan; 1 for a looping kPlay
    };
    struct Channel {
        int sample = 0;
        bool loop = false;
        int state = kStopped;
        float volume = 1.0f, rate = 1.0f, pan = 0.0f;
    };
    struct Joypad {
        bool connected = false;
        uint8_t buttons[32] = {};
        float axes[4] = {};
    };

    HeadlessBackend();

    // Window and frame.
    bool displayAvailable = true;
    int width = 640, height = 480;
    int desktopWidth = 1920, desktopHeight = 1080;
    int windowFlags = 0;
    int windowsOpened = 0;
    std::string title;
    bool recordDrawing = true;           // benchmarks may turn the call log off
    std::vector<DrawCall> calls;         // calls of the current (or last) frame
    int framesPresented = 0;
    int blend = 0;

    // Textures: size of each created texture, handle i at index i - 1.
    std::vector<std::pair<int, int>> textures;
    std::vector<uint64_t> textureHashes; // FNV-1a of each texture's pixels, top row first
    int maxTextureSize = 16384;          // what MaxTextureSize reports: a test may lower it

    // Audio.
    bool audioAvailable = true;
    std::vector<int> sampleFrames;       // frame count of sample i at index i - 1
    std::vector<AudioCall> audioLog;
    Channel channels[kAllChannels];

    // Input and clock.
    Joypad joypads[4];
    double now = 0.0;
    int date[7] = {2026, 12, 12, 13, 30, 0, 0};

    bool OpenWindow(int width, int height, int flags, const char* title) override;
    void WindowSize(int* w, int* h) override;
    void DesktopSize(int* w, int* h) override;
    void BeginFrame(int w, int h) override;
    void SetBlend(int mode) override;
    void DrawQuad(int texture, const Vertex v[4]) override;
    void DrawTriangle(const Vertex v[3]) override;
    void DrawLine(const Vertex v[2]) override;
    void EndFrame() override;
    int CreateTexture(int width, int height, const TextureRows& rows) override;
    int MaxTextureSize() override { return maxTextureSize; }
    int CreateSample(const int16_t* pcm, int frames, int channels, int rate) override;
    void PlayChannel(int channel, int sample, bool loop) override;
    void StopChannel(int channel) override;
    void PauseChannel(int channel) override;
    void ResumeChannel(int channel) override;
    int GetChannelState(int channel) override;
    void SetChannelVolume(int channel, float volume) override;
    void SetChannelRate(int channel, float rate) override;
    void SetChannelPan(int channel, float pan) override;
    void PollEvents(bool wait) override;
    bool PollJoypad(int pad, uint8_t buttons[32], float axes[4]) override;
    double Seconds() override { return now; }
    void SleepUntil(double seconds) override;
    void LocalDate(int out[7]) override;
    [[noreturn]] void Exit(int code) override;
};

}  // namespace plat
