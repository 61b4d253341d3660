// audio_test.cpp -- the real backend's sound through OpenAL Soft: with its wave writer as the
// device, what the framework plays (a WAV effect, an Ogg tune) must reach the file at the set
// volume, pan, rate and pause state; with no device every sound call must do nothing, quietly.
// Each test needs its own process (OpenAL reads its configuration once): CTest runs them apart.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/file.h"
#include "platform/glfw/glfw_backend.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits until the channel has stopped, for at most 30 s: OpenAL's mixer may lag far behind on a
// machine loaded with builds and tests. True when it stopped.
bool AwaitStopped(plat::GlfwBackend& backend, int channel) {
    double end = Now() + 30;
    while (backend.GetChannelState(channel) != plat::kStopped) {
        if (Now() > end) return false;
        Sleep(0.005);
    }
    return true;
}

std::string MakeTempDir() {
    char dir[] = "/tmp/zorb_e2e_audioXXXXXX";
    return mkdtemp(dir) ? std::string(dir) : std::string();
}

void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<int>(v & 0xFFFF));
    Put16(b, static_cast<int>(v >> 16));
}

// A mono 16-bit WAV file of a sine tone at half of full scale.
bool WriteWav(const std::string& path, double freq, double seconds) {
    int frames = static_cast<int>(kRate * seconds);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, static_cast<uint32_t>(36 + frames * 2));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, kRate);
    Put32(b, kRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, static_cast<uint32_t>(frames * 2));
    for (int i = 0; i < frames; ++i) Put16(b, static_cast<int>(16384 * std::sin(2 * kPi * freq * i / kRate)));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

// A stereo Ogg Vorbis file of a sine tone at half of full scale in both channels.
bool WriteOgg(const std::string& path, double freq, double seconds) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.5f) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto write = [&] {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
    };
    while (ogg_stream_flush(&os, &page)) write();
    int frames = static_cast<int>(kRate * seconds);
    float** buf = vorbis_analysis_buffer(&vd, frames);
    for (int i = 0; i < frames; ++i) buf[0][i] = buf[1][i] = static_cast<float>(0.5 * std::sin(2 * kPi * freq * i / kRate));
    vorbis_analysis_wrote(&vd, frames);
    vorbis_analysis_wrote(&vd, 0);
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) write();
        }
    }
    while (ogg_stream_flush(&os, &page)) write();
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}

// The stereo file written by the wave device, as floats from -1 to 1.
struct Recording {
    int rate = 0;
    std::vector<float> left, right;
};

bool ReadRecording(const std::string& path, Recording* out) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(path, plat::kSoundFileCap, &bytes) || bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
    const uint8_t* p = bytes.data();
    auto le16 = [](const uint8_t* q) { return q[0] | (q[1] << 8); };
    auto le32 = [](const uint8_t* q) { return static_cast<uint32_t>(q[0] | (q[1] << 8) | (q[2] << 16)) | (static_cast<uint32_t>(q[3]) << 24); };
    int format = 0, channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = le32(p + at + 4);
        const uint8_t* body = p + at + 8;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            format = le16(body);
            channels = le16(body + 2);
            out->rate = static_cast<int>(le32(body + 4));
            bits = le16(body + 14);
            if (format == 0xFFFE) format = le16(body + 24);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // A file whose writer was cut short keeps a size of 0: take the rest of the file.
            size_t len = bytes.size() - at - 8;
            if (size > 0 && size < len) len = size;
            int width = bits / 8;
            if (channels != 2 || !((format == 1 && bits == 16) || (format == 3 && bits == 32))) return false;
            size_t frames = len / (2 * static_cast<size_t>(width));
            for (size_t i = 0; i < frames; ++i) {
                for (int c = 0; c < 2; ++c) {
                    const uint8_t* s = body + (i * 2 + c) * width;
                    float v;
                    if (format == 1) {
                        v = static_cast<int16_t>(le16(s)) / 32768.0f;
                    } else {
                        uint32_t u = le32(s);
                        std::memcpy(&v, &u, 4);
                    }
                    (c == 0 ? out->left : out->right).push_back(v);
                }
            }
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// A stretch of sound between silences, measured away from its edges.
struct Burst {
    double start = 0, seconds = 0;
    double rmsLeft = 0, rmsRight = 0;
    double freq = 0;    // from the zero crossings of the louder channel
};

std::vector<Burst> FindBursts(const Recording& rec) {
    const size_t window = static_cast<size_t>(rec.rate / 100);   // 10 ms
    const double threshold = 0.01;
    std::vector<bool> loud;
    for (size_t w = 0; (w + 1) * window <= rec.left.size(); ++w) {
        double sum = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i) sum += rec.left[i] * rec.left[i] + rec.right[i] * rec.right[i];
        loud.push_back(std::sqrt(sum / window) > threshold);
    }
    std::vector<Burst> bursts;
    size_t w = 0;
    while (w < loud.size()) {
        if (!loud[w]) {
            ++w;
            continue;
        }
        size_t end = w;
        while (end < loud.size() && loud[end]) ++end;
        // Measure the middle: the first and last 20 ms may still carry a change of setting.
        size_t from = (w + 2) * window, to = end > w + 4 ? (end - 2) * window : from;
        Burst b;
        b.start = static_cast<double>(w * window) / rec.rate;
        b.seconds = static_cast<double>((end - w) * window) / rec.rate;
        double l = 0, r = 0;
        for (size_t i = from; i < to; ++i) {
            l += rec.left[i] * rec.left[i];
            r += rec.right[i] * rec.right[i];
        }
        size_t n = to > from ? to - from : 1;
        b.rmsLeft = std::sqrt(l / n);
        b.rmsRight = std::sqrt(r / n);
        const std::vector<float>& ch = b.rmsLeft >= b.rmsRight ? rec.left : rec.right;
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i) crossings += (ch[i - 1] < 0) != (ch[i] < 0);
        b.freq = crossings / 2.0 / (static_cast<double>(n) / rec.rate);
        bursts.push_back(b);
        w = end;
    }
    return bursts;
}

std::string Describe(const std::vector<Burst>& bursts) {
    std::string s;
    char line[200];
    for (const Burst& b : bursts) {
        std::snprintf(line, sizeof line, "  at %.2f s for %.2f s: rms L %.3f R %.3f, %.0f Hz\n", b.start, b.seconds,
                      b.rmsLeft, b.rmsRight, b.freq);
        s += line;
    }
    return s;
}

TEST(WaveDevice, PlaysEffectsAndMusicAtTheirVolumePanAndRate) {
    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::string conf = dir + "/alsoft.conf", out = dir + "/out.wav";
    std::string tone = dir + "/tone.wav", tune = dir + "/tune.ogg";
    ASSERT_TRUE(WriteWav(tone, 1000, 0.4));
    ASSERT_TRUE(WriteOgg(tune, 600, 0.6));
    FILE* f = std::fopen(conf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = %d\n"
                    "[wave]\nfile = %s\n", kRate, out.c_str());
    std::fclose(f);
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    auto backend = std::make_unique<plat::GlfwBackend>();
    plat::SetBackend(backend.get());
    plat::ResetForTests();
    ASSERT_TRUE(backend->HasAudio());
    c_Sound* sound = bb_audio_LoadSound(String(tone));
    ASSERT_NE(sound, nullptr);
    ASSERT_GT(sound->m_Sample, 0);

    // Silence between the sounds, so that each stands apart in the recording.
    const double gap = 0.3;
    Sleep(gap);
    struct Shot {
        int channel;
        float volume, pan, rate;
        double length;
    };
    // Left, right, centre, centre at half volume, centre at twice the rate (half as long).
    const Shot shots[] = {{0, 1, -1, 1, 0.4}, {1, 1, 1, 1, 0.4}, {2, 1, 0, 1, 0.4}, {3, 0.5f, 0, 1, 0.4}, {4, 1, 0, 2, 0.2}};
    for (const Shot& s : shots) {
        bb_audio_SetChannelVolume(s.channel, s.volume);
        bb_audio_SetChannelPan(s.channel, s.pan);
        bb_audio_SetChannelRate(s.channel, s.rate);
        bb_audio_PlaySound(sound, s.channel, 0);
        EXPECT_EQ(backend->GetChannelState(s.channel), plat::kPlaying);
        EXPECT_TRUE(AwaitStopped(*backend, s.channel)) << "channel " << s.channel << " still plays after 30 s";
        Sleep(gap);
    }

    // The tune on the music channel.
    bb_audio_SetMusicVolume(1);
    EXPECT_EQ(bb_audio_PlayMusic(String(tune), 0), 0);
    EXPECT_EQ(backend->GetChannelState(plat::kMusicChannel), plat::kPlaying);
    EXPECT_TRUE(AwaitStopped(*backend, plat::kMusicChannel)) << "the tune still plays after 30 s";
    Sleep(gap);

    // A looping effect paused for about 0.4 s and resumed, then stopped. The stretches are timed
    // by this thread, which a loaded machine may hold up: the recording is compared with the
    // times taken here.
    bb_audio_SetChannelPan(5, 0);
    bb_audio_PlaySound(sound, 5, 1);
    const double played = Now();
    Sleep(0.25);
    backend->PauseChannel(5);
    const double paused = Now();
    EXPECT_EQ(backend->GetChannelState(5), plat::kPaused);
    Sleep(0.4);
    backend->ResumeChannel(5);
    const double resumed = Now();
    EXPECT_EQ(backend->GetChannelState(5), plat::kPlaying);
    Sleep(0.25);
    bb_audio_StopChannel(5);
    const double stopped = Now();
    EXPECT_EQ(backend->GetChannelState(5), plat::kStopped);
    Sleep(gap);
    backend.reset();    // closing the device finishes the file

    Recording rec;
    ASSERT_TRUE(ReadRecording(out, &rec));
    std::vector<Burst> b = FindBursts(rec);
    ASSERT_EQ(b.size(), 8u) << "bursts:\n" << Describe(b);
    SCOPED_TRACE("bursts:\n" + Describe(b));
    // Pan -1 puts the sound on the left, +1 on the right, 0 on both alike.
    EXPECT_GT(b[0].rmsLeft, 0.1);
    EXPECT_LT(b[0].rmsRight, b[0].rmsLeft * 0.1);
    EXPECT_GT(b[1].rmsRight, 0.1);
    EXPECT_LT(b[1].rmsLeft, b[1].rmsRight * 0.1);
    EXPECT_NEAR(b[2].rmsLeft / b[2].rmsRight, 1.0, 0.05);
    // Volume 0.5 halves the amplitude.
    EXPECT_NEAR(b[3].rmsLeft / b[2].rmsLeft, 0.5, 0.05);
    EXPECT_NEAR(b[3].rmsRight / b[2].rmsRight, 0.5, 0.05);
    // Rate 2 doubles the pitch and halves the length.
    EXPECT_NEAR(b[2].freq, 1000, 30);
    EXPECT_NEAR(b[4].freq, 2000, 60);
    EXPECT_NEAR(b[2].seconds, 0.4, 0.04);
    EXPECT_NEAR(b[4].seconds, 0.2, 0.04);
    // The Ogg tune, on both channels.
    EXPECT_NEAR(b[5].freq, 600, 20);
    EXPECT_NEAR(b[5].seconds, 0.6, 0.05);
    EXPECT_GT(b[5].rmsLeft, 0.1);
    EXPECT_NEAR(b[5].rmsLeft / b[5].rmsRight, 1.0, 0.05);
    // Paused and resumed: two stretches with the pause's silence between (the mixer applies each
    // change at its next step, hence the wider margins).
    EXPECT_NEAR(b[6].seconds, paused - played, 0.1);
    EXPECT_NEAR(b[7].start - (b[6].start + b[6].seconds), resumed - paused, 0.1);
    EXPECT_NEAR(b[7].seconds, stopped - resumed, 0.1);
    EXPECT_NEAR(b[7].freq, 1000, 30);

    std::string cleanup = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

TEST(NoDevice, EverySoundCallDoesNothing) {
    // An unknown driver list leaves OpenAL Soft without a device.
    setenv("ALSOFT_DRIVERS", "none", 1);
    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    std::string tone = dir + "/tone.wav";
    ASSERT_TRUE(WriteWav(tone, 1000, 0.1));

    plat::GlfwBackend backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    EXPECT_FALSE(backend.HasAudio());
    const int16_t pcm[4] = {1, 2, 3, 4};
    EXPECT_EQ(backend.CreateSample(pcm, 4, 1, kRate), 0);
    // A sound that decodes still loads, with no sample behind it.
    c_Sound* sound = bb_audio_LoadSound(String(tone));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_Sample, 0);
    for (int ch = 0; ch < plat::kAllChannels; ++ch) {
        backend.PlayChannel(ch, 1, true);
        backend.SetChannelVolume(ch, 0.5f);
        backend.SetChannelRate(ch, 2);
        backend.SetChannelPan(ch, -1);
        backend.PauseChannel(ch);
        backend.ResumeChannel(ch);
        EXPECT_EQ(backend.GetChannelState(ch), plat::kStopped);
        backend.StopChannel(ch);
    }
    bb_audio_PlaySound(sound, 0, 0);
    bb_audio_PlayMusic(String(tone), 1);
    bb_audio_PauseMusic();
    bb_audio_ResumeMusic();
    EXPECT_EQ(backend.GetChannelState(plat::kMusicChannel), plat::kStopped);
    std::string cleanup = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace
