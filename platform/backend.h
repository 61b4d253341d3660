// backend.h -- what a backend supplies to the framework layer: window and frame, quads,
// audio channels, input events, clock and date. Only platform/ sees this interface.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

// One vertex in window pixels. `color` is premultiplied RGBA, red in the lowest byte.
struct Vertex {
    float x, y;
    float u, v;
    uint32_t color;
};

constexpr int kSoundChannels = 32;          // effect channels 0..31
constexpr int kMusicChannel = 32;           // the 33rd channel
constexpr int kAllChannels = 33;

enum ChannelState { kStopped = 0, kPlaying = 1, kPaused = 2 };

// Writes rows y to y + count - 1 of an image into `rgba`, width * 4 bytes a row (RGBA8,
// premultiplied), the rows in order from the top; false when they cannot be made.
using TextureRows = std::function<bool(int y, int count, uint8_t* rgba)>;

class Backend {
public:
    virtual ~Backend() = default;

    // Window. Flags: bit 0 full screen, bit 1 resizable, bit 2 decorated. Returns false when
    // no window could be made (no display).
    virtual bool OpenWindow(int width, int height, int flags, const char* title) = 0;
    virtual void WindowSize(int* width, int* height) = 0;
    virtual void DesktopSize(int* width, int* height) = 0;
    // Whether the window has input focus now; focus changes are reported through plat::OnFocus.
    virtual bool HasFocus() { return true; }

    // Frame: viewport and a projection in window pixels (origin top left, y down).
    virtual void BeginFrame(int width, int height) = 0;
    virtual void SetBlend(int mode) = 0;                                  // 1 additive, else alpha
    // Texture 0 is a plain white texel: untextured shapes batch with images.
    virtual void DrawQuad(int texture, const Vertex v[4]) = 0;            // corners in order around
    virtual void DrawTriangle(const Vertex v[3]) = 0;
    virtual void DrawLine(const Vertex v[2]) = 0;
    virtual void EndFrame() = 0;                                          // flush and present

    // Textures: made from rows that `rows` writes a strip at a time, so that a large image never
    // needs a whole copy beside the texture. Returns a handle above 0, or 0 on failure, also when
    // `rows` fails (then nothing is kept).
    virtual int CreateTexture(int width, int height, const TextureRows& rows) = 0;
    // The longest side a texture may have, texels; 0 while it is not known (no drawing context yet).
    virtual int MaxTextureSize() = 0;

    // Audio. Samples are 16-bit PCM; returns a handle above 0, or 0 when there is no audio.
    virtual int CreateSample(const int16_t* pcm, int frames, int channels, int rate) = 0;
    virtual void PlayChannel(int channel, int sample, bool loop) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void PauseChannel(int channel) = 0;
    virtual void ResumeChannel(int channel) = 0;
    virtual int GetChannelState(int channel) = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual void SetChannelRate(int channel, float rate) = 0;
    virtual void SetChannelPan(int channel, float pan) = 0;

    // Input and events: the backend reports events through the functions of input.h and app.h.
    // `wait` blocks until at least one event arrives.
    virtual void PollEvents(bool wait) = 0;
    // Joypad u (0..3): false when it cannot be read. buttons gets 32 held flags, axes
    // left x, left y, right x, right y.
    virtual bool PollJoypad(int pad, uint8_t buttons[32], float axes[4]) = 0;

    // Clock and date.
    virtual double Seconds() = 0;                       // monotonic, since an arbitrary start
    virtual void SleepUntil(double seconds) = 0;
    virtual void LocalDate(int date[7]) = 0;            // year, month, day, hour, minute, second, 0

    // Ends the process (or, for tests, unwinds to the test). Never returns.
    [[noreturn]] virtual void Exit(int code) = 0;
};

void SetBackend(Backend* backend);
Backend& GetBackend();

}  // namespace plat
