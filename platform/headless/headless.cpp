// headless.cpp -- the test backend
#include "platform/headless/headless.h"

#include <cstring>

namespace plat {

// Reserves room for 16384 draw calls and 4096 audio entries up front; both logs still grow past
// that.
HeadlessBackend::HeadlessBackend() {
    calls.reserve(16384);
    audioLog.reserve(4096);
}

// Fails without touching any window state when displayAvailable is false. Flag bit 1 replaces the
// asked size with the desktop size, so OpenWindow(800, 600, 1, t) opens at 1920x1080 by default.
// windowsOpened counts only successful opens.
bool HeadlessBackend::OpenWindow(int w, int h, int flags, const char* t) {
    if (!displayAvailable) return false;
    if (flags & 1) {
        w = desktopWidth;
        h = desktopHeight;
    }
    width = w;
    height = h;
    windowFlags = flags;
    title = t;
    ++windowsOpened;
    return true;
}

void HeadlessBackend::WindowSize(int* w, int* h) {
    *w = width;
    *h = height;
}

void HeadlessBackend::DesktopSize(int* w, int* h) {
    *w = desktopWidth;
    *h = desktopHeight;
}

void HeadlessBackend::BeginFrame(int, int) {
    // Clearing here means calls holds only the current frame's drawing. The size arguments are
    // ignored.
    calls.clear();
    blend = 0;
}

void HeadlessBackend::SetBlend(int mode) { blend = mode; }

void HeadlessBackend::DrawQuad(int texture, const Vertex v[4]) {
    if (!recordDrawing) return;
    // Each call is logged with the blend current at the time. When recordDrawing is off, nothing
    // is logged.
    DrawCall c{kQuad, texture, blend, {v[0], v[1], v[2], v[3]}};
    calls.push_back(c);
}

void HeadlessBackend::DrawTriangle(const Vertex v[3]) {
    if (!recordDrawing) return;
    // Four vertex slots are always filled: a triangle repeats v[2] and a line repeats v[1].
    DrawCall c{kTriangle, 0, blend, {v[0], v[1], v[2], v[2]}};
    calls.push_back(c);
}

void HeadlessBackend::DrawLine(const Vertex v[2]) {
    if (!recordDrawing) return;
    DrawCall c{kLine, 0, blend, {v[0], v[1], v[1], v[1]}};
    calls.push_back(c);
}

void HeadlessBackend::EndFrame() { ++framesPresented; }

int HeadlessBackend::CreateTexture(int w, int h, const TextureRows& rows) {
    if (w < 1 || h < 1) return 0;
    // Rows are pulled a strip at a time, as the real backend does, and hashed.
    const size_t row = static_cast<size_t>(w) * 4;
    // A strip holds as many whole rows as fit in 64 KiB, and at least one. With w = 100, a row is
    // 400 bytes and a strip is 163 rows. With w = 20000, a row is 80000 bytes and a strip is 1
    // row.
    const int stripRows = static_cast<int>(row >= 65536 ? 1 : 65536 / row);
    std::vector<uint8_t> strip(row * static_cast<size_t>(stripRows < h ? stripRows : h));
    uint64_t hash = TextureHash(nullptr, 0);
    for (int y = 0; y < h; y += stripRows) {
        int count = h - y < stripRows ? h - y : stripRows;
        // A failed pull returns 0 and records nothing.
        if (!rows(y, count, strip.data())) return 0;
        hash = TextureHash(strip.data(), row * static_cast<size_t>(count), hash);
    }
    textures.emplace_back(w, h);
    textureHashes.push_back(hash);
    // The handle is the new list size, so handles start at 1 and 0 can mean failure.
    return static_cast<int>(textures.size());
}

int HeadlessBackend::CreateSample(const int16_t*, int frames, int, int) {
    // Sample handles count from 1 in the same way, and 0 means no audio.
    if (!audioAvailable) return 0;
    sampleFrames.push_back(frames);
    return static_cast<int>(sampleFrames.size());
}

void HeadlessBackend::PlayChannel(int channel, int sample, bool loop) {
    if (!audioAvailable) return;
    channels[channel].sample = sample;
    channels[channel].loop = loop;
    channels[channel].state = kPlaying;
    audioLog.push_back({kPlay, channel, sample, loop ? 1.0f : 0.0f});
}

void HeadlessBackend::StopChannel(int channel) {
    channels[channel].state = kStopped;
    audioLog.push_back({kStop, channel, 0, 0.0f});
}

void HeadlessBackend::PauseChannel(int channel) {
    // Pause changes only a playing channel and resume only a paused one, but both are always
    // logged.
    if (channels[channel].state == kPlaying) channels[channel].state = kPaused;
    audioLog.push_back({kPause, channel, 0, 0.0f});
}

void HeadlessBackend::ResumeChannel(int channel) {
    if (channels[channel].state == kPaused) channels[channel].state = kPlaying;
    audioLog.push_back({kResume, channel, 0, 0.0f});
}

int HeadlessBackend::GetChannelState(int channel) { return channels[channel].state; }

void HeadlessBackend::SetChannelVolume(int channel, float volume) {
    channels[channel].volume = volume;
    audioLog.push_back({kVolume, channel, 0, volume});
}

void HeadlessBackend::SetChannelRate(int channel, float rate) {
    channels[channel].rate = rate;
    audioLog.push_back({kRate, channel, 0, rate});
}

void HeadlessBackend::SetChannelPan(int channel, float pan) {
    channels[channel].pan = pan;
    audioLog.push_back({kPan, channel, 0, pan});
}

void HeadlessBackend::PollEvents(bool) {}

bool HeadlessBackend::PollJoypad(int pad, uint8_t buttons[32], float axes[4]) {
    const Joypad& j = joypads[pad];
    // A disconnected pad returns false and leaves buttons and axes unwritten.
    if (!j.connected) return false;
    std::memcpy(buttons, j.buttons, 32);
    std::memcpy(axes, j.axes, sizeof j.axes);
    return true;
}

void HeadlessBackend::SleepUntil(double seconds) {
    // The clock only moves forward and no real time passes, so a target already past is a no-op.
    if (seconds > now) now = seconds;
}

void HeadlessBackend::LocalDate(int out[7]) { std::memcpy(out, date, sizeof date); }

// Throwing lets a test catch the exit code instead of losing the process.
void HeadlessBackend::Exit(int code) { throw ExitRequest{code}; }

}  // namespace plat
