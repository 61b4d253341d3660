// sound.cpp -- the sound effects: mallet notes for taps, ticks, jingles and menu blips, written
// as 16-bit mono WAV at 44100 Hz
#include <cstdio>

#include "art.h"
#include "synth.h"

namespace ag {

// Scales b so its largest absolute sample equals peak; a maximum of 0.4 with peak 0.8 doubles
// every sample. An empty or all-zero buffer has m = 0 and is left unchanged, which also avoids
// dividing by zero.
void Normalise(Buffer& b, double peak) {
    double m = 0.0;
    for (double v : b) m = std::max(m, std::fabs(v));
    if (m <= 0.0) return;
    double k = peak / m;
    for (double& v : b) v *= k;
}

// Fade-in is linear from 0, fade-out follows k squared so the last sample becomes 0. Lengths
// truncate to whole samples: 0.001 s is 44 samples and 0.012 s is 529. A zero length skips its
// loop, so nothing divides by zero; on a buffer shorter than both, the two ramps overlap.
void FadeEdges(Buffer& b, double fadeIn, double fadeOut) {
    size_t in = static_cast<size_t>(fadeIn * kRate), out = static_cast<size_t>(fadeOut * kRate);
    for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out && i < b.size(); ++i) {
        double k = static_cast<double>(i) / out;
        b[b.size() - 1 - i] *= k * k;
    }
}

// Little-endian, low byte first; a negative sample is masked to its two's-complement bytes. Put32
// uses the same byte order.
static void Put16(std::vector<uint8_t>& o, int v) {
    o.push_back(static_cast<uint8_t>(v & 255));
    o.push_back(static_cast<uint8_t>((v >> 8) & 255));
}
static void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>((v >> (8 * i)) & 255));
}

// Builds the whole file in memory: a 44-byte header with RIFF size 36 + data and a 16-byte PCM fmt
// chunk, then interleaved 16-bit frames. The frame count comes from left, so right, when given,
// must hold at least as many samples. 0.5 s of mono is 22050 frames, 44100 data bytes and a RIFF
// size of 44136.
bool WriteWav(const std::string& path, const Buffer& left, const Buffer* right) {
    int channels = right ? 2 : 1;
    uint32_t frames = static_cast<uint32_t>(left.size());
    uint32_t data = frames * channels * 2;
    std::vector<uint8_t> o;
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    Put32(o, 36 + data);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(o, 16);
    Put16(o, 1);  // PCM
    Put16(o, channels);
    Put32(o, kRate);
    Put32(o, kRate * channels * 2);
    Put16(o, channels * 2);
    Put16(o, 16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    Put32(o, data);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            double v = (c == 0 ? left[i] : (*right)[i]);
            // Clamping first means 1.0 writes 32767 and -1.0 writes -32767, never beyond.
            v = std::max(-1.0, std::min(1.0, v));
            Put16(o, static_cast<int>(std::lround(v * 32767.0)));
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // True only when every byte was written and the close succeeded; a failed open returns false
    // before anything is written.
    bool ok = std::fwrite(o.data(), 1, o.size(), f) == o.size();
    return std::fclose(f) == 0 && ok;
}

namespace {

// A zeroed buffer of seconds * kRate samples, truncated; every voice adds into it.
Buffer Make(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0);
}

// A soft mallet on a wooden bar: the fundamental, the bar's bright fourth partial and a tiny knock.
void Mallet(Buffer& b, double start, double midi, double gain, double decay = 0.32) {
    double f = NoteHz(midi);
    size_t s0 = static_cast<size_t>(start * kRate);
    // The seed depends on midi, so each pitch has its own knock: midi 72 seeds 72 * 131 + 7 =
    // 9439.
    Noise n(static_cast<uint32_t>(midi * 131.0 + 7.0));
    OnePole lp;
    lp.SetCutoff(2500.0);
    // Each layer decays on its own clock: the fundamental over decay, the 3.98 f partial over 0.18
    // decay, the 9.2 f partial over 12 ms and the low-passed noise over 4 ms, all under a 2 ms
    // attack. Samples are added, so calls mix.
    for (size_t i = s0; i < b.size(); ++i) {
        double t = static_cast<double>(i - s0) / kRate;
        double a = std::min(1.0, t / 0.002);
        double v = std::sin(kTwoPi * f * t) * std::exp(-t / decay);
        v += 0.32 * std::sin(kTwoPi * f * 3.98 * t) * std::exp(-t / (decay * 0.18));
        v += 0.12 * std::sin(kTwoPi * f * 9.2 * t) * std::exp(-t / 0.012);
        v += 0.25 * lp.Low(n.Next()) * std::exp(-t / 0.004);
        b[i] += gain * a * v;
        // Stops after 8 decay times, when the fundamental is below exp(-8), about 0.03%; a start
        // past the end writes nothing.
        if (t > decay * 8.0) break;
    }
}

// A bell from two-operator FM.
void Bell(Buffer& b, double start, double midi, double gain, double decay = 0.7) {
    double f = NoteHz(midi);
    size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = s0; i < b.size(); ++i) {
        double t = static_cast<double>(i - s0) / kRate;
        double a = std::min(1.0, t / 0.003);
        // The index starts at 2.2 and decays faster than the tone, so the bell begins bright and
        // settles toward a plain sine carrying a 3.5 f modulator.
        double index = 2.2 * std::exp(-t / (decay * 0.4));
        double v = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * 3.5 * t));
        b[i] += gain * a * v * std::exp(-t / decay);
        if (t > decay * 7.0) break;
    }
}

// A mellow square lead note with a little vibrato and a glide from `from` semitones away.
void Lead(Buffer& b, double start, double len, double midi, double gain, double from = 0.0, double cutoff = 2600.0) {
    size_t s0 = static_cast<size_t>(start * kRate);
    Env e{0.008, 0.25, 0.6, len, 0.06};
    OnePole lp;
    lp.SetCutoff(cutoff);
    double phase = 0.0;
    for (size_t i = s0; i < b.size(); ++i) {
        double t = static_cast<double>(i - s0) / kRate;
        if (t > e.Length()) break;
        // The glide closes with a 30 ms time constant; vibrato of 0.12 semitone at 5.5 Hz begins
        // at 120 ms.
        double bend = from * std::exp(-t / 0.03);
        double vib = t > 0.12 ? 0.12 * std::sin(kTwoPi * 5.5 * t) : 0.0;
        double f = NoteHz(midi + bend + vib);
        double dt = f / kRate;
        // Phase is accumulated sample by sample rather than taken as f * t, so bends and vibrato
        // change pitch without jumps in the waveform.
        phase += dt;
        double v = 0.6 * Pulse(phase, dt, 0.5) + 0.5 * Triangle(phase);
        b[i] += gain * e.At(t) * lp.Low(v);
    }
}

// A short pitched tick, falling from f0 to f1.
void Tick(Buffer& b, double start, double f0, double f1, double len, double gain, uint32_t seed) {
    size_t s0 = static_cast<size_t>(start * kRate);
    Noise n(seed);
    OnePole hp, lp;
    hp.SetCutoff(1200.0);
    lp.SetCutoff(5000.0);
    double phase = 0.0;
    for (size_t i = s0; i < b.size(); ++i) {
        double t = static_cast<double>(i - s0) / kRate;
        if (t > len) break;
        // Pitch and amplitude share a time constant of 0.3 len; for the 900 to 480 tick with len
        // 0.1, at t = 0.03 f is 480 + 420 / e, about 635 Hz.
        double f = f1 + (f0 - f1) * std::exp(-t / (len * 0.3));
        phase += f / kRate;
        double a = std::min(1.0, t / 0.0015);
        double v = std::sin(kTwoPi * phase) * std::exp(-t / (len * 0.3));
        // A 6 ms click of noise, high-passed at 1200 Hz and low-passed at 5000 Hz.
        v += 0.3 * lp.Low(hp.High(n.Next())) * std::exp(-t / 0.006);
        b[i] += gain * a * v;
    }
}

void Save(Context& ctx, const std::string& rel, Buffer b, double peak) {
    // Normalising before fading lets the fades bring the scaled edges to zero; a write failure
    // goes to ctx.Error and the remaining sounds still run.
    Normalise(b, peak);
    FadeEdges(b, 0.001, 0.012);
    if (!WriteWav(ctx.outDir + "/" + rel, b)) ctx.Error("cannot write " + rel);
}

}  // namespace

void MakeSounds(Context& ctx) {
    // Taps: nine notes of a major pentatonic scale, each a mallet with a faint bell above it.
    static const int kTaps[9] = {72, 74, 76, 79, 81, 84, 86, 88, 91};
    for (int i = 0; i < 9; ++i) {
        Buffer b = Make(0.5);
        Mallet(b, 0.0, kTaps[i], 1.0);
        Bell(b, 0.0, kTaps[i] + 12, 0.12, 0.25);
        char name[32];
        // Files are numbered 001 to 009 from i + 1.
        std::snprintf(name, sizeof name, "541/sfx/%03d.wav", i + 1);
        Save(ctx, name, b, 0.8);
    }
    // Cursor step, tile landing, undo step: a soft wooden tick.
    {
        Buffer b = Make(0.12);
        Tick(b, 0.0, 900.0, 480.0, 0.1, 1.0, 10);
        Save(ctx, "541/sfx/010.wav", b, 0.55);
    }
    // Solved: a rising arpeggio and a bright chord.
    {
        Buffer b = Make(1.5);
        static const int kUp[5] = {72, 76, 79, 84, 88};
        // Notes 70 ms apart, the last at 0.28 s; the chord lands at 0.36 s and six quiet bells
        // follow every 60 ms, cycling 96, 100, 104.
        for (int i = 0; i < 5; ++i) Mallet(b, i * 0.07, kUp[i], 0.8);
        for (int n : {84, 88, 91}) Bell(b, 0.36, n, 0.3, 0.5);
        for (int i = 0; i < 6; ++i) Bell(b, 0.45 + i * 0.06, 96 + (i % 3) * 4, 0.08, 0.15);
        Save(ctx, "541/sfx/020.wav", b, 0.85);
    }
    // Failed: two soft falling notes.
    {
        Buffer b = Make(1.0);
        Lead(b, 0.0, 0.16, 67, 0.6, 0.0, 1400.0);
        Lead(b, 0.22, 0.45, 62, 0.6, 0.0, 1200.0);
        // A slow droop at the end of the second note.
        Buffer d = Make(1.0);
        // The droop starts at 0.5 s, inside the second note, and is summed into b so one Normalise
        // covers both.
        Lead(d, 0.5, 0.2, 61, 0.25, 0.0, 1000.0);
        for (size_t i = 0; i < b.size(); ++i) b[i] += d[i];
        Save(ctx, "541/sfx/021.wav", b, 0.75);
    }
    // A light swish.
    {
        Buffer b = Make(0.5);
        Noise n(22);
        OnePole lp, hp;
        hp.SetCutoff(300.0);
        for (size_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // shape rises from 0 to 1 and back over the half second; squared, it sets both level
            // and cutoff, which peaks at 3600 Hz at t = 0.25.
            double shape = std::sin(kPi * t / 0.5);
            lp.SetCutoff(400.0 + 3200.0 * shape * shape);
            b[i] = lp.Low(hp.High(n.Next())) * shape * shape;
        }
        Save(ctx, "541/sfx/022.wav", b, 0.5);
    }
    // A chime.
    {
        Buffer b = Make(1.2);
        Bell(b, 0.0, 79, 0.6, 0.5);
        Bell(b, 0.08, 86, 0.4, 0.5);
        Save(ctx, "common/095.wav", b, 0.7);
    }
    // The start and game-over jingle: a quick fanfare over a bouncing bass.
    {
        Buffer b = Make(2.0);
        const double s = 0.11;
        struct N {
            double at, len;
            int midi;
        };
        static const N kMel[] = {{0, 1, 67}, {1, 1, 72}, {2, 1, 76}, {3, 2, 79}, {5, 1, 76}, {6, 6, 79}};
        // Times are in steps of s = 0.11 s: the note at step 3 of length 2 starts at 0.33 s and
        // lasts 0.198 s, 0.9 of two steps. Only the first note glides up from 2 semitones below.
        for (const N& n : kMel) Lead(b, n.at * s, n.len * s * 0.9, n.midi, 0.45, n.at == 0 ? -2.0 : 0.0);
        // Short mallets an octave above double each melody note.
        for (const N& n : kMel) Mallet(b, n.at * s, n.midi + 12, 0.25, 0.15);
        static const N kBass[] = {{0, 2, 48}, {3, 2, 43}, {6, 6, 48}};
        // Bass notes keep full step lengths under a 600 Hz cutoff.
        for (const N& n : kBass) Lead(b, n.at * s, n.len * s, n.midi, 0.45, 0.0, 600.0);
        // The closing chord rings from step 6, at 0.66 s.
        for (int n : {72, 76, 79, 84}) Bell(b, 6 * s, n, 0.18, 0.6);
        Save(ctx, "common/096.wav", b, 0.85);
    }
    // Focus moved, value changed, bounce: a short upward blip.
    {
        Buffer b = Make(0.09);
        double phase = 0.0;
        for (size_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Pitch rises from 880 Hz toward 1380 Hz with a 15 ms time constant; the triangle at
            // twice the phase adds an octave above.
            double f = 880.0 + 500.0 * (1.0 - std::exp(-t / 0.015));
            phase += f / kRate;
            double a = std::min(1.0, t / 0.002) * std::exp(-t / 0.03);
            b[i] = a * (std::sin(kTwoPi * phase) + 0.25 * Triangle(phase * 2.0));
        }
        Save(ctx, "common/098.wav", b, 0.55);
    }
    // Chosen, back: a two-note bloop.
    {
        Buffer b = Make(0.3);
        Mallet(b, 0.0, 79, 0.7, 0.08);
        // The second note comes 55 ms later, seven semitones higher and a little louder.
        Mallet(b, 0.055, 86, 0.9, 0.12);
        Save(ctx, "common/099.wav", b, 0.7);
    }
}

}  // namespace ag
