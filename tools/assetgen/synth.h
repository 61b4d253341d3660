// synth.h -- a tiny synthesiser: oscillators, envelopes, filters, voices and WAV output
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Deterministic white noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    double Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return (s_ >> 8) * (2.0 / 16777216.0) - 1.0;
    }

private:
    uint32_t s_;
};

// One-pole low-pass; its high-pass is input minus output.
class OnePole {
public:
    void SetCutoff(double hz) { a_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
    double Low(double x) { return y_ += a_ * (x - y_); }
    double High(double x) { return x - Low(x); }

private:
    double a_ = 1.0, y_ = 0.0;
};

// Band-limited step correction for pulse waves (polyBLEP), t the phase in 0..1, dt per sample.
inline double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
inline double Pulse(double phase, double dt, double duty) {
    double t = phase - std::floor(phase);
    double v = t < duty ? 1.0 : -1.0;
    v += Blep(t, dt);
    double t2 = t - duty;
    t2 -= std::floor(t2);
    v -= Blep(t2, dt);
    return v - (2.0 * duty - 1.0);  // no DC, whatever the duty
}
inline double Triangle(double phase) {
    double t = phase - std::floor(phase);
    return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
}

// Attack, then exponential decay toward a sustain level, release after `hold` seconds; the
// value at time t (seconds). Attacks are at least a few milliseconds, so nothing clicks.
struct Env {
    double attack = 0.005, decay = 0.2, sustain = 0.0, hold = 1.0, release = 0.05;
    double At(double t) const {
        if (t < 0.0) return 0.0;
        double level;
        if (t < attack) {
            level = t / attack;
        } else {
            double d = t - attack;
            level = sustain + (1.0 - sustain) * std::exp(-d / decay);
        }
        if (t > hold) {
            double r = (t - hold) / release;
            if (r >= 1.0) return 0.0;
            // Smooth fade from the level at the hold time to zero.
            double atHold =
                hold < attack ? hold / attack : sustain + (1.0 - sustain) * std::exp(-(hold - attack) / decay);
            level = atHold * (1.0 - r) * (1.0 - r);
        }
        return level;
    }
    double Length() const { return hold + release; }
};

// A mono sample buffer.
using Buffer = std::vector<double>;

// Scales the buffer so that its peak is `peak`, then fades its last `fade` seconds to silence
// and its first samples in from silence.
void Normalise(Buffer& b, double peak);
void FadeEdges(Buffer& b, double fadeIn, double fadeOut);
bool WriteWav(const std::string& path, const Buffer& left, const Buffer* right = nullptr);

}  // namespace ag
