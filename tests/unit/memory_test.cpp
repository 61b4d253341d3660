// memory_test.cpp -- what start-up and loading cost in resident memory: the big zero-filled arrays
// nothing until written, a picture or a tune no second whole copy while it is decoded
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "files.h"
#include "fixture.h"
#include "platform/audio.h"
#include "platform/file.h"
#include "platform/graphics.h"
#include "shell/flow.h"

// A fresh process: the arrays are still as the program started, as at every real start.
TEST(StartupMemoryTest, TheBigArraysCostNothingUntilWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            long before = StatusKiB("VmRSS");
            bbInit();
            bb_kivo_ResetGrid();
            Array<int> list(1 << 22);
            int sum = list[0] + list[(1 << 22) - 1] + static_cast<int>(bb_kivo_grid[kGridSize - 1]);
            long rise = StatusKiB("VmRSS") - before;
            std::fprintf(stderr, "resident memory rose by %ld KiB\n", rise);
            std::exit(before > 0 && rise < 4096 && sum == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class LoadingMemoryTest : public HeadlessTest {};

// Once a sound or the tune has been handed to the backend, which keeps its own copy, none of
// its decoded samples stay behind. (A sanitizer's allocator reports nothing here; the test then
// shows nothing.)
TEST_F(LoadingMemoryTest, NoDecodedSamplesStayOnceTheBackendHasThem) {
    const std::string wav = WorkDir() + "/long.wav";
    WriteBytes(wav, Wav(1 << 20));                          // 2 MiB of samples
    const std::string tune = std::string(ZORB_DATA_DIR) + "/541/sfx/jollies.ogg";
    auto inUse = [] {
        struct mallinfo2 m = mallinfo2();
        return static_cast<long>(m.uordblks + m.hblkhd);
    };
    long before = inUse();
    c_Sound* sound = bb_audio_LoadSound(String(wav));
    bb_audio_PlayMusic(String(tune), 1);
    long kept = inUse() - before;
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(backend.sampleFrames.size(), 2u);             // both were handed over
    EXPECT_LT(kept, 64 * 1024) << kept << " bytes stayed in use";
}

TEST_F(LoadingMemoryTest, APictureIsDecodedWithoutAWholeCopy) {
    if (!ResetPeak()) GTEST_SKIP() << "no peak resident memory to read here";
    c_Image* image = nullptr;
    long rise = PeakRiseKiB([&] { image = bb_graphics_LoadImage2(String("541/menu.png"), 1024, 1024, 4, 1); });
    ASSERT_NE(image, nullptr);
    const long picture = 2048L * 2048 * 4 / 1024;
    EXPECT_LT(rise, picture / 4) << "peak rose by " << rise << " KiB for a picture of " << picture << " KiB";
}

TEST_F(LoadingMemoryTest, ATuneIsDecodedIntoOneBuffer) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadFile(std::string(ZORB_DATA_DIR) + "/541/sfx/jollies.ogg", plat::kSoundFileCap, &file));
    if (!ResetPeak()) GTEST_SKIP() << "no peak resident memory to read here";
    plat::Pcm pcm;
    long rise = PeakRiseKiB([&] { ASSERT_TRUE(plat::DecodeOgg(file, &pcm)); });
    const long decoded = static_cast<long>(pcm.samples.size() * sizeof(int16_t) / 1024);
    EXPECT_LT(rise, decoded * 3 / 2) << "peak rose by " << rise << " KiB for a tune of " << decoded << " KiB";

}

TEST_F(LoadingMemoryTest, ATuneDecodesToTheSamplesOfAOneCallDecode) {
    std::vector<uint8_t> tune;
    ASSERT_TRUE(plat::ReadFile(std::string(ZORB_DATA_DIR) + "/541/sfx/jollies.ogg", plat::kSoundFileCap, &tune));
    // The buffer is sized from the last page's position: a file cut short or with a false
    // position there must still give every sample.
    std::vector<uint8_t> cut(tune.begin(), tune.begin() + tune.size() * 3 / 5);
    std::vector<uint8_t> falseEnd = tune;
    for (size_t at = falseEnd.size() - 4; at > 0; --at) {
        if (std::memcmp(&falseEnd[at], "OggS", 4) == 0) {
            falseEnd[at + 13] = 0x7F;   // granule position of the last page: far beyond the end
            break;
        }
    }
    for (const auto* file : {&tune, &cut, &falseEnd}) {
        plat::Pcm pcm;
        ASSERT_TRUE(plat::DecodeOgg(*file, &pcm));
        int channels = 0, rate = 0;
        short* whole = nullptr;
        int frames = stb_vorbis_decode_memory(file->data(), static_cast<int>(file->size()), &channels, &rate, &whole);
        ASSERT_GT(frames, 0);
        EXPECT_EQ(pcm.channels, channels);
        EXPECT_EQ(pcm.rate, rate);
        ASSERT_EQ(pcm.samples.size(), static_cast<size_t>(frames) * channels);
        EXPECT_EQ(std::memcmp(pcm.samples.data(), whole, pcm.samples.size() * sizeof(int16_t)), 0);
        std::free(whole);
    }
}
