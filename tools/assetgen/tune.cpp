// tune.cpp -- the game's tune: a 16-bar loop of melody, bass, off-beat chords and drums, rendered
// on a circular buffer so that every tail wraps onto the start and the loop point is seamless,
// then encoded as Ogg Vorbis
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>

#include "art.h"
#include "synth.h"

namespace ag {

namespace {

// One eighth is 44100 / 4 = 11025 samples, 0.25 s. At two eighths per beat that gives 0.5 s per
// beat, which is 120 beats per minute.
constexpr int kEighth = kRate / 4;  // 120 beats per minute
// A bar is 88200 samples, two seconds.
constexpr int kBar = 8 * kEighth;
constexpr int kBars = 16;
// 16 × 88200 = 1,411,200 samples; every position in the tune is a sample index below this.
constexpr int kLength = kBars * kBar;  // 32 seconds

// A stereo loop; everything written past its end continues at its start.
struct Loop {
    // Both channels start silent, and voices only add into them, so overlapping notes sum.
    Buffer l = Buffer(kLength, 0.0), r = Buffer(kLength, 0.0);
    void Add(long at, double v, double pan) {  // pan -1 left .. 1 right
        // The double modulo maps any position, including negative ones, into the buffer. For
        // example, at = kLength + 5 lands on 5 and at = -1 lands on kLength - 1.
        size_t i = static_cast<size_t>(((at % kLength) + kLength) % kLength);
        // Linear pan that only attenuates the far side. Pan 0.35 keeps the right at 1.0 and scales
        // the left by 0.65; pan 0 leaves both at full level.
        l[i] += v * (pan <= 0.0 ? 1.0 : 1.0 - pan);
        r[i] += v * (pan >= 0.0 ? 1.0 : 1.0 + pan);
    }
};

// Parses names like "C#5": an upper-case letter A–G, an optional sharp, then a single octave
// digit. Flats and two-digit octaves are not handled. The result is semitone + 12 × (octave + 1),
// so "A4" gives 9 + 60 = 69 and "C6" gives 84.
int Midi(const char* name) {
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = kSteps[name[0] - 'A'];
    int i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    }
    return n + 12 * (name[i] - '0' + 1);
}

struct Note {
    // Rests play nothing and only advance the bar position in MakeTune.
    const char* name;  // nullptr: a rest
    int eighths;
};

// The melody, bar by bar (eight eighths each).
const std::vector<std::vector<Note>> kMelody = {
    // A
    {{"E5", 1}, {"G5", 1}, {"C6", 2}, {"B5", 1}, {"G5", 1}, {"E5", 2}},
    {{"A5", 1}, {"G5", 1}, {"E5", 2}, {"C5", 2}, {"E5", 2}},
    {{"F5", 1}, {"A5", 1}, {"C6", 2}, {"A5", 1}, {"F5", 1}, {"A5", 2}},
    {{"G5", 3}, {"F5", 1}, {"E5", 2}, {"D5", 2}},
    {{"E5", 1}, {"G5", 1}, {"C6", 2}, {"B5", 1}, {"G5", 1}, {"E5", 2}},
    {{"A5", 1}, {"B5", 1}, {"C6", 2}, {"E6", 2}, {"C6", 2}},
    {{"D6", 2}, {"C6", 1}, {"A5", 1}, {"B5", 2}, {"G5", 2}},
    {{"C6", 4}, {nullptr, 2}, {"G5", 1}, {"A5", 1}},
    // B
    {{"A5", 2}, {"F5", 1}, {"A5", 1}, {"C6", 2}, {"A5", 2}},
    {{"B5", 2}, {"G5", 1}, {"B5", 1}, {"D6", 2}, {"B5", 2}},
    {{"G5", 1}, {"A5", 1}, {"B5", 2}, {"E5", 2}, {"G5", 2}},
    {{"A5", 3}, {"G5", 1}, {"E5", 4}},
    {{"F5", 1}, {"G5", 1}, {"A5", 2}, {"C6", 2}, {"A5", 2}},
    {{"B5", 1}, {"C6", 1}, {"D6", 2}, {"G6", 2}, {"F6", 2}},
    {{"E6", 2}, {"D6", 1}, {"C6", 1}, {"G5", 2}, {"E5", 2}},
    {{"G5", 2}, {"A5", 1}, {"B5", 1}, {"D6", 2}, {"B5", 1}, {"G5", 1}},
};

// Chords, half bar by half bar: root (bass octave) and the triad above it.
struct Chord {
    int root;          // MIDI of the bass root
    int third, fifth;  // semitones above the root
};
// Roots sit in octave 2, for example C is 36 and Am is 45. A third of 3 makes the chord minor, 4
// makes it major.
const Chord C{36, 4, 7}, Am{45, 3, 7}, F{41, 4, 7}, G{43, 4, 7}, Dm{38, 3, 7}, Em{40, 3, 7};
// Two chords per bar, one per half bar; MakeTune picks the half with eighth / 4.
const Chord kChords[kBars][2] = {{C, C}, {Am, Am}, {F, F},   {G, G},   {C, C}, {Am, Am}, {Dm, G}, {C, C},
                                 {F, F}, {G, G},   {Em, Em}, {Am, Am}, {F, F}, {G, G},   {C, C},  {G, G}};

// ---- voices --------------------------------------------------------------------------------

void LeadNote(Loop& out, Buffer& echo, long at, double len, int midi) {
    // Hold is 92% of the written length, then a 0.09 s release. An eighth note (0.25 s) therefore
    // sounds for 0.23 + 0.09 = 0.32 s and overlaps the next note.
    Env e{0.01, 0.3, 0.55, len * 0.92, 0.09};
    OnePole lp;
    lp.SetCutoff(3200.0);
    double phase = 0.0;
    long n = static_cast<long>(e.Length() * kRate);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato starts after 0.15 s at 5 Hz and ±0.1 semitone. It is added in MIDI units, so
        // NoteHz turns it into a pitch ratio.
        double vib = t > 0.15 ? 0.1 * std::sin(kTwoPi * 5.0 * (t - 0.15)) : 0.0;
        double f = NoteHz(midi + vib);
        // The per-sample phase step; Pulse also needs it to size its polyBLEP corrections.
        double dt = f / kRate;
        phase += dt;
        double v = lp.Low(0.55 * Pulse(phase, dt, 0.42) + 0.6 * Triangle(phase));
        // A light bell an octave up for sparkle at the note's start.
        v += 0.18 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t / 0.08);
        // The envelope is applied after the filter and the bell, so it shapes the whole note.
        v *= 0.3 * e.At(t);
        out.Add(at + i, v, -0.1);
        // The same wrap as Loop::Add, so the dry echo send lines up sample for sample with the
        // mix.
        size_t k = static_cast<size_t>(((at + i) % kLength + kLength) % kLength);
        echo[k] += v;
    }
}

// The argument order here is (at, midi, len), unlike LeadNote's (at, len, midi).
void BassNote(Loop& out, long at, int midi, double len) {
    Env e{0.006, 0.12, 0.45, len, 0.04};
    OnePole lp;
    lp.SetCutoff(700.0);
    double phase = 0.0;
    long n = static_cast<long>(e.Length() * kRate);
    // With no vibrato the frequency is constant, so it is computed once outside the loop.
    double f = NoteHz(midi), dt = f / kRate;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += dt;
        double v = lp.Low(Triangle(phase) + 0.35 * Pulse(phase, dt, 0.5));
        out.Add(at + i, 0.22 * e.At(t) * v, 0.0);
    }
}

void Stab(Loop& out, Buffer& echo, long at, const Chord& c) {
    // The triad sits two octaves above the bass root; for C that is MIDI 60, 64 and 67.
    int notes[3] = {c.root + 24, c.root + 24 + c.third, c.root + 24 + c.fifth};
    // Each stab lasts 0.09 + 0.05 = 0.14 s, 6174 samples.
    Env e{0.004, 0.06, 0.3, 0.09, 0.05};
    long n = static_cast<long>(e.Length() * kRate);
    for (int k = 0; k < 3; ++k) {
        // Each chord tone gets its own filter state and its own phase starting at zero.
        OnePole lp;
        lp.SetCutoff(2000.0);
        double phase = 0.0, f = NoteHz(notes[k]), dt = f / kRate;
        for (long i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            phase += dt;
            double v = 0.07 * e.At(t) * lp.Low(Pulse(phase, dt, 0.25));
            out.Add(at + i, v, 0.35);
            size_t j = static_cast<size_t>(((at + i) % kLength + kLength) % kLength);
            // Chords send half as much to the echo as the lead does.
            echo[j] += 0.5 * v;
        }
    }
}

void Kick(Loop& out, long at) {
    long n = static_cast<long>(0.3 * kRate);
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch falls from 158 Hz toward 48 Hz, reaching about 88 Hz after 30 ms. Phase is
        // accumulated rather than computed as f × t, so the sweep stays continuous.
        double f = 48.0 + 110.0 * std::exp(-t / 0.03);
        phase += f / kRate;
        // A 2 ms linear ramp keeps the onset from clicking before the 0.12 s decay takes over.
        double a = std::min(1.0, t / 0.002) * std::exp(-t / 0.12);
        out.Add(at + i, 0.42 * a * std::sin(kTwoPi * phase), 0.0);
    }
}

void Snare(Loop& out, long at, double gain, uint32_t seed) {
    long n = static_cast<long>(0.25 * kRate);
    // The seed fixes the noise sequence, so each hit renders the same way on every run.
    Noise noise(seed);
    OnePole hp, lp;
    hp.SetCutoff(900.0);
    lp.SetCutoff(7000.0);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double a = std::min(1.0, t / 0.001);
        // The high-pass followed by the low-pass leaves roughly a 900–7000 Hz band of noise. A 185
        // Hz tone is added below as the body.
        double v = 0.7 * lp.Low(hp.High(noise.Next())) * std::exp(-t / 0.07);
        v += 0.5 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.04);
        out.Add(at + i, gain * a * v, 0.05);
    }
}

void Hat(Loop& out, long at, double gain, double decay, uint32_t seed) {
    // The tail runs for 8 decay constants, where exp(-8) ≈ 0.0003. A closed hat (0.025 s) is 0.2 s
    // long and an open one (0.12 s) is 0.96 s.
    long n = static_cast<long>(decay * 8.0 * kRate);
    Noise noise(seed);
    OnePole hp1, hp2;
    hp1.SetCutoff(7500.0);
    // Two one-pole high-passes in series give a steeper cut than one.
    hp2.SetCutoff(7500.0);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double a = std::min(1.0, t / 0.0008);
        out.Add(at + i, gain * a * hp2.High(hp1.High(noise.Next())) * std::exp(-t / decay), -0.3);
    }
}

// ---- encoding ------------------------------------------------------------------------------

bool WriteOgg(const std::string& path, const Buffer& l, const Buffer& r) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    // ok latches false on the first short write, and the && then skips every later write.
    auto page = [&](const ogg_page& og) {
        ok = ok && std::fwrite(og.header, 1, og.header_len, f) == static_cast<size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, og.body_len, f) == static_cast<size_t>(og.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.5f) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Jollies");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5A4B0541);  // a fixed serial number keeps the bytes the same
    ogg_packet header, comments, codebooks;
    // The three Vorbis header packets are flushed onto their own pages before any audio is fed.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) page(og);

    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // Feeds at most 4096 frames per pass. This assumes r is at least as long as l.
        size_t n = std::min<size_t>(4096, l.size() - pos);
        if (n == 0) {
            // Writing zero frames marks the end of input; the encoder then emits the final packet,
            // whose page carries the end-of-stream flag that ends the loop.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = static_cast<float>(l[pos + i]);
                buf[1][i] = static_cast<float>(r[pos + i]);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // Drains every block the encoder has ready before more samples are fed.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    page(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Fails if either a write came up short or the close itself fails.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

void MakeTune(Context& ctx) {
    Loop mix;
    // A mono send that only LeadNote and Stab fill; it is read back as delayed taps below.
    Buffer echo(kLength, 0.0);

    // Melody.
    for (int bar = 0; bar < kBars; ++bar) {
        long at = static_cast<long>(bar) * kBar;
        for (const Note& n : kMelody[bar]) {
            // The length in seconds is eighths × 0.25, so a four-eighth C6 lasts 1.0 s at MIDI 84.
            if (n.name) LeadNote(mix, echo, at, n.eighths * kEighth / static_cast<double>(kRate), Midi(n.name));
            at += n.eighths * kEighth;
        }
    }
    // Bass: root, octave, fifth, octave on the eighths; chord stabs on the off-beats.
    for (int bar = 0; bar < kBars; ++bar)
        for (int e = 0; e < 8; ++e) {
            const Chord& c = kChords[bar][e / 4];
            long at = static_cast<long>(bar) * kBar + e * kEighth;
            // Semitone offsets from the root give root, octave, fifth, octave; over C that is 36,
            // 48, 43, 48.
            static const int kPattern[8] = {0, 12, 7, 12, 0, 12, 7, 12};
            // Off-beat bass notes are held 0.1 s, on-beat ones 0.18 s.
            BassNote(mix, at, c.root + kPattern[e], e % 2 ? 0.1 : 0.18);
            if (e % 2) Stab(mix, echo, at, c);
        }
    // Drums: kick on one and three, snare on two and four, hats on every eighth; a fill closes
    // each half of the loop.
    for (int bar = 0; bar < kBars; ++bar) {
        long b = static_cast<long>(bar) * kBar;
        // Bars 7 and 15 close each eight-bar half.
        bool fill = bar == 7 || bar == 15;
        Kick(mix, b);
        Kick(mix, b + 4 * kEighth);
        if (bar % 2 == 1 && !fill) Kick(mix, b + 7 * kEighth);
        // Seed bases 100, 200, 300 and 400 keep their ranges apart: the largest snare seed is 315,
        // below the first hat seed. No two hits share a noise sequence.
        Snare(mix, b + 2 * kEighth, 0.22, 100 + bar);
        if (fill) {
            for (int s = 0; s < 4; ++s)
                Snare(mix, b + 6 * kEighth + s * kEighth / 2, 0.12 + 0.05 * s, 200 + bar * 4 + s);
        } else {
            Snare(mix, b + 6 * kEighth, 0.22, 300 + bar);
        }
        for (int e = 0; e < 8; ++e) {
            // An open hat falls on the last eighth of bars 3, 7, 11 and 15; the one in bar 15
            // wraps onto bar 0.
            bool open = e == 7 && bar % 4 == 3;
            Hat(mix, b + e * kEighth, e % 2 ? 0.09 : 0.06, open ? 0.12 : 0.025, 400 + bar * 8 + e);
        }
    }
    // Echo: a dotted-eighth ping-pong of the melody and chords, read around the loop.
    const long d = 3 * kEighth / 2;
    // d is 16537 samples, about 0.375 s. Taps at d and 3d go left and 2d goes right, so the
    // repeats alternate sides. Reading with wrap lets echoes of the final bars land at the start.
    for (long i = 0; i < kLength; ++i) {
        double e1 = echo[static_cast<size_t>(((i - d) % kLength + kLength) % kLength)];
        double e2 = echo[static_cast<size_t>(((i - 2 * d) % kLength + kLength) % kLength)];
        double e3 = echo[static_cast<size_t>(((i - 3 * d) % kLength + kLength) % kLength)];
        mix.l[static_cast<size_t>(i)] += 0.22 * e1 + 0.07 * e3;
        mix.r[static_cast<size_t>(i)] += 0.14 * e2;
    }
    double peak = 0.0;
    for (long i = 0; i < kLength; ++i)
        peak = std::max(peak,
                        std::max(std::fabs(mix.l[static_cast<size_t>(i)]), std::fabs(mix.r[static_cast<size_t>(i)])));
    // Scales the louder channel's peak to 0.8; a silent mix is left as is rather than divided by
    // zero.
    double k = peak > 0.0 ? 0.8 / peak : 1.0;
    for (long i = 0; i < kLength; ++i) {
        mix.l[static_cast<size_t>(i)] *= k;
        mix.r[static_cast<size_t>(i)] *= k;
    }
    if (!WriteOgg(ctx.outDir + "/541/sfx/jollies.ogg", mix.l, mix.r)) ctx.Error("cannot write 541/sfx/jollies.ogg");
}

}  // namespace ag
