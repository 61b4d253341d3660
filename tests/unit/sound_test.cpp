// sound_test.cpp -- sound slots, channel rotation, pitch and volume, the tune state
#include "shell/sound.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/random.h"
#include "unit/files.h"
#include "unit/fixture.h"

namespace {

using Call = plat::HeadlessBackend::AudioCall;
using Op = plat::HeadlessBackend::AudioOp;

// Each test gets a scratch data folder with the game's own sfx folder and a shared "common" one,
// game 541, and both volume settings at 7.
class SoundTest : public HeadlessTest {
protected:
    std::string data;

    void SetUp() override {
        HeadlessTest::SetUp();
        data = ScratchData({"541", "541/sfx", "common"});
        bb_kivo_KIVO_GameNum = 541;
        bb_kivo_KIVO_Set[SET_SFX_VOLUME] = 7;
        bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = 7;
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) { WriteBytes(data + "/" + name, bytes); }
    // Gives slot 5 a loaded sound.
    void LoadOne() {
        // Slot 5 reads "541/sfx/005.wav", the three-digit file name for id 5, holding 100 frames.
        Write("541/sfx/005.wav", Wav(100));
        bb_kivo_LoadSFX(5, SFX_FILE_FROM_ID);
        ASSERT_NE(bb_kivo_KIVO_SFX[5], nullptr);
    }
    // Keeps only the audio log entries for one channel, in their logged order.
    std::vector<Call> ChannelCalls(int channel) const {
        std::vector<Call> out;
        for (const Call& c : backend.audioLog) {
            if (c.channel == channel) out.push_back(c);
        }
        return out;
    }
};

// In these cases, numbers 5, 21 and 69 are read from the game's sfx folder and 96 from "common". A
// file number other than the id, as in 7 from 96, reads that other file. Ids with no file, and the
// file number 120, leave the slot empty.
TEST_F(SoundTest, LoadsFromTheFileNamedByNumber) {
    Write("541/sfx/005.wav", Wav(50));
    Write("541/sfx/021.wav", Wav(60));
    Write("541/sfx/069.wav", Wav(70));
    Write("common/096.wav", Wav(80));
    struct Case {
        int id, file;
        int frames;  // 0: slot stays empty
    };
    const Case cases[] = {
        {5, SFX_FILE_FROM_ID, 50},
        {21, SFX_FILE_FROM_ID, 60},
        {69, SFX_FILE_FROM_ID, 70},
        {96, SFX_FILE_FROM_ID, 80},
        {7, 96, 80},
        {8, 21, 60},
        {3, 120, 0},
        {70, SFX_FILE_FROM_ID, 0},
        {4, SFX_FILE_FROM_ID, 0},
    };
    for (const Case& c : cases) {
        bb_kivo_LoadSFX(c.id, c.file);
        c_Sound* s = bb_kivo_KIVO_SFX[c.id];
        if (c.frames == 0) {
            EXPECT_EQ(s, nullptr) << c.id << " " << c.file;
        } else {
            ASSERT_NE(s, nullptr) << c.id << " " << c.file;
            // m_Sample counts from 1, so its frame count sits at index m_Sample - 1 in the
            // backend.
            EXPECT_EQ(backend.sampleFrames[static_cast<size_t>(s->m_Sample - 1)], c.frames) << c.id;
        }
    }
    // Reloading a slot from a file that fails empties it.
    bb_kivo_LoadSFX(5, 120);
    EXPECT_EQ(bb_kivo_KIVO_SFX[5], nullptr);
    // Slots outside the table are ignored.
    bb_kivo_LoadSFX(100, 5);
    bb_kivo_LoadSFX(-1, 5);
}

TEST_F(SoundTest, BadFilesLeaveTheSlotEmptyAndPlayNothing) {
    std::vector<uint8_t> good = Wav(100);
    // The 30-byte prefix cuts into the header. The 44-byte prefix keeps the header but no samples.
    // Byte 8 begins the "WAVE" tag.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 44);
    std::vector<uint8_t> corrupt = good;
    corrupt[8] = 'X';  // "WAVE" no longer
    std::vector<uint8_t> oggInWav = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    struct Case {
        const char* what;
        int slot;
        std::vector<uint8_t> bytes;
        bool write;
    };
    const Case cases[] = {
        {"missing", 1, {}, false},
        {"empty file", 2, {}, true},
        {"truncated header", 3, truncated, true},
        {"no samples", 4, noData, true},
        {"corrupt", 5, corrupt, true},
        {"not PCM", 6, Wav(100, 3), true},
        {"Ogg bytes under a .wav name", 7, oggInWav, true},
    };
    // Slots 1..7 give the names "001.wav" to "007.wav". A failed load must also make PlaySFX log
    // nothing and leave bb_kivo_KIVO_LChan at 0.
    for (const Case& c : cases) {
        std::string name = "541/sfx/00" + std::to_string(c.slot) + ".wav";
        if (c.write) Write(name, c.bytes);
        bb_kivo_LoadSFX(c.slot, SFX_FILE_FROM_ID);
        EXPECT_EQ(bb_kivo_KIVO_SFX[c.slot], nullptr) << c.what;
        backend.audioLog.clear();
        bb_kivo_PlaySFX(c.slot, 1.0f, 1.0f, 0.0f);
        EXPECT_TRUE(backend.audioLog.empty()) << c.what;
        EXPECT_EQ(bb_kivo_KIVO_LChan, 0) << c.what;
    }
    // A WAV file under another extension is never read as a sound.
    Write("541/sfx/009.ogg", Wav(100));
    EXPECT_EQ(bb_audio_LoadSound("541/sfx/009.ogg"), nullptr);
}

TEST_F(SoundTest, ChannelsRotateAndTheThirtyThirdCutsTheFirst) {
    LoadOne();
    backend.audioLog.clear();
    // Each play moves to the next of 32 channels before playing, so the 32nd play wraps to 0 and
    // the 33rd reuses channel 1.
    for (int i = 0; i < 33; ++i) bb_kivo_PlaySFX(5, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(bb_kivo_KIVO_LChan, 1);
    // Plays in order 1, 2, ..., 31, 0, 1; each play is stop, play, rate, volume, pan.
    ASSERT_EQ(backend.audioLog.size(), 33u * 5u);
    for (int i = 0; i < 33; ++i) {
        int channel = (i + 1) % 32;
        const Call* c = &backend.audioLog[static_cast<size_t>(i) * 5];
        EXPECT_EQ(c[0].op, Op::kStop);
        EXPECT_EQ(c[1].op, Op::kPlay);
        EXPECT_EQ(c[1].value, 0.0f);  // once, not looped
        EXPECT_EQ(c[2].op, Op::kRate);
        EXPECT_EQ(c[3].op, Op::kVolume);
        EXPECT_EQ(c[4].op, Op::kPan);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(c[k].channel, channel) << "play " << i;
    }
}

TEST_F(SoundTest, RateVolumeAndPanAreClamped) {
    LoadOne();
    struct Case {
        float rate, vol, pan;
        int setting;
        float wantRate, wantVol, wantPan;
        int settingAfter;
    };
    // Rates are clamped to 0.4..3, volumes to 0..1 and pans to -1..1, and the setting is forced
    // into 0..10. For example, volume 1 at setting 7 gives 0.693 and at setting 10 gives 0.99,
    // while volume 0.5 at setting 10 stays 0.5.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, 7, 1.0f, 0.693f, 0.0f, 7},   {5.0f, 0.5f, 0.25f, 10, 3.0f, 0.5f, 0.25f, 10},
        {0.1f, 0.5f, -3.0f, 10, 0.4f, 0.5f, -1.0f, 10}, {2.0f, -1.0f, 3.0f, 7, 2.0f, 0.0f, 1.0f, 7},
        {1.0f, 1.0f, 0.0f, 0, 1.0f, 0.0f, 0.0f, 0},     {1.0f, 1.0f, 0.0f, 14, 1.0f, 0.99f, 0.0f, 10},
        {1.0f, 1.0f, 0.0f, -4, 1.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        bb_kivo_KIVO_Set[SET_SFX_VOLUME] = c.setting;
        bb_kivo_PlaySFX(5, c.rate, c.vol, c.pan);
        // The channel just played is the one bb_kivo_KIVO_LChan now names.
        const auto& ch = backend.channels[bb_kivo_KIVO_LChan];
        EXPECT_FLOAT_EQ(ch.rate, c.wantRate) << c.rate;
        EXPECT_NEAR(ch.volume, c.wantVol, 1e-6f) << c.vol << " at " << c.setting;
        EXPECT_FLOAT_EQ(ch.pan, c.wantPan) << c.pan;
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], c.settingAfter);
    }
}

TEST_F(SoundTest, RandomPitchStepsTheGeneratorOnceEvenUnheard) {
    LoadOne();
    bb_random_Seed = 1234;
    // The expected seed and pitch come from the same step and unit functions the player uses: 0.7
    // + 0.6 * Unit(next).
    uint32_t next = bb_random_Step(1234);
    bb_kivo_PlaySFX(5, RATE_RANDOM, 1.0f, 0.0f);
    EXPECT_EQ(bb_random_Seed, next);
    EXPECT_FLOAT_EQ(backend.channels[1].rate, 0.7f + 0.6f * bb_random_Unit(next));

    // Above slot 90 the pitch stays 1.0 but the step is still taken.
    Write("common/095.wav", Wav(10));
    bb_kivo_LoadSFX(95, SFX_FILE_FROM_ID);
    bb_kivo_PlaySFX(95, RATE_RANDOM, 1.0f, 0.0f);
    EXPECT_EQ(bb_random_Seed, bb_random_Step(next));
    EXPECT_FLOAT_EQ(backend.channels[2].rate, 1.0f);

    // An empty slot steps too, but uses no channel.
    uint32_t before = bb_random_Seed;
    backend.audioLog.clear();
    bb_kivo_PlaySFX(40, RATE_RANDOM, 1.0f, 0.0f);
    EXPECT_EQ(bb_random_Seed, bb_random_Step(before));
    EXPECT_TRUE(backend.audioLog.empty());
    EXPECT_EQ(bb_kivo_KIVO_LChan, 2);

    // A given rate draws nothing.
    before = bb_random_Seed;
    bb_kivo_PlaySFX(5, 2.0f, 1.0f, 0.0f);
    EXPECT_EQ(bb_random_Seed, before);

    // Random pitches stay within 0.7 .. 1.3.
    for (int i = 0; i < 200; ++i) {
        bb_kivo_PlaySFX(5, RATE_RANDOM, 1.0f, 0.0f);
        float r = backend.channels[bb_kivo_KIVO_LChan].rate;
        EXPECT_GE(r, 0.7f);
        EXPECT_LT(r, 1.3f);
    }
}

// musicOps of -1 skips the check for plays. Pause, resume and stop act only when the state allows
// them, so repeats and out-of-order calls log nothing on the music channel.
TEST_F(SoundTest, TuneStateMachine) {
    enum Act { kPlay, kPlayLast, kPlayEmpty, kPause, kResume, kStop };
    struct Step {
        Act act;
        int state;     // music state after
        int musicOps;  // pause/resume/stop calls on the music channel it makes (play excluded)
        Op op;         // the one op when musicOps is 1
    };
    // The music channel is made to look as if the tune were playing so that pause and resume act.
    const Step steps[] = {
        {kPause, MUSIC_STOPPED, 0, Op::kPause},    {kResume, MUSIC_STOPPED, 0, Op::kResume},
        {kStop, MUSIC_STOPPED, 0, Op::kStop},      {kPlay, MUSIC_PLAYING, -1, Op::kStop},
        {kResume, MUSIC_PLAYING, 0, Op::kResume},  {kPause, MUSIC_PAUSED, 1, Op::kPause},
        {kPause, MUSIC_PAUSED, 0, Op::kPause},     {kResume, MUSIC_PLAYING, 1, Op::kResume},
        {kPause, MUSIC_PAUSED, 1, Op::kPause},     {kPlayEmpty, MUSIC_PAUSED, 0, Op::kStop},
        {kPlayLast, MUSIC_PLAYING, -1, Op::kStop}, {kStop, MUSIC_STOPPED, 1, Op::kStop},
        {kStop, MUSIC_STOPPED, 0, Op::kStop},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        backend.audioLog.clear();
        switch (s.act) {
            case kPlay:
                bb_kivo_PlayTune("jollies", 1);
                break;
            case kPlayLast:
                bb_kivo_PlayTune("-1", 1);
                break;
            case kPlayEmpty:
                bb_kivo_PlayTune("", 1);
                break;
            case kPause:
                bb_kivo_PauseTune();
                break;
            case kResume:
                bb_kivo_ResumeTune();
                break;
            case kStop:
                bb_kivo_StopTune();
                break;
        }
        // The scratch folder has no tune file, so the channel would otherwise be idle after a
        // play.
        if (s.act == kPlay || s.act == kPlayLast) backend.channels[plat::kMusicChannel].state = plat::kPlaying;
        EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, s.state);
        if (s.musicOps >= 0) {
            std::vector<Call> calls;
            for (const Call& c : ChannelCalls(plat::kMusicChannel)) {
                // Volume ops are left out of the count, since the expected values count only play,
                // pause, resume and stop calls.
                if (c.op != Op::kVolume) calls.push_back(c);
            }
            ASSERT_EQ(static_cast<int>(calls.size()), s.musicOps);
            if (s.musicOps == 1) {
                EXPECT_EQ(calls[0].op, s.op);
            }
        }
    }
    EXPECT_EQ(bb_kivo_KIVO_LastTune, String("jollies"));
}

TEST_F(SoundTest, PlayTuneNamesTheFileAndAppliesTheMusicSetting) {
    // Setting 12 is clamped to 10, giving channel volume 0.999, and setting 5 gives 0.4995. A
    // missing or undecodable file still records the tune and enters the playing state, but leaves
    // the channel silent.
    bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = 12;
    bb_kivo_PlayTune("jollies", 1);  // missing file: still the playing state, silent channel
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 10);
    EXPECT_NEAR(backend.channels[plat::kMusicChannel].volume, 0.999f, 1e-6f);
    EXPECT_NE(backend.channels[plat::kMusicChannel].state, plat::kPlaying);

    // Corrupt Ogg data: the same.
    Write("541/sfx/broken.ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = 5;
    bb_kivo_PlayTune("broken", 0);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
    EXPECT_EQ(bb_kivo_KIVO_LastTune, String("broken"));
    EXPECT_NEAR(backend.channels[plat::kMusicChannel].volume, 0.4995f, 1e-6f);
    EXPECT_NE(backend.channels[plat::kMusicChannel].state, plat::kPlaying);

    // A decodable tune plays on the music channel from "<game>/sfx/<name>.ogg", looped by flag 1.
    std::string real = std::string(ZORB_DATA_DIR) + "/541/sfx/jollies.ogg";
    if (std::ifstream(real).good()) {
        plat::SetDataDir(ZORB_DATA_DIR);
        bb_kivo_PlayTune("jollies", 1);
        EXPECT_EQ(backend.channels[plat::kMusicChannel].state, plat::kPlaying);
        EXPECT_TRUE(backend.channels[plat::kMusicChannel].loop);
    }
}

// "-1" replays the last tune, so before any tune it leaves the state stopped and the name empty.
TEST_F(SoundTest, LastTuneBeforeAnyTuneDoesNothing) {
    bb_kivo_PlayTune("-1", 1);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_STOPPED);
    EXPECT_TRUE(bb_kivo_KIVO_LastTune.Empty());
}

}  // namespace
