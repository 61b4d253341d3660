// assets_test.cpp -- the generated data folder: every asset the game loads decodes through the
// framework's loaders with its frames; the font fits the text layout; sounds neither clip nor
// click; the tune loops without a jump
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/audio.h"
#include "platform/file.h"
#include "platform/graphics.h"
#include "shell/globals.h"

namespace {

struct ImageAsset {
    const char* path;
    int w, h, frames;
};

// Every image of the loading stages, with the frame size and count it is loaded with.
const ImageAsset kImages[] = {
    {"common/bandwidth.png", 64, 64, 128},
    {"common/KIVOLogo.png", 32, 32, 1024},
    {"common/KIVOLogo.png", 1024, 1024, 1},
    {"common/part-shapefull.png", 32, 32, 16},
    {"common/parts_shape.png", 32, 32, 16},
    {"common/parts_smoke.png", 32, 32, 16},
    {"common/parts_cluster.png", 32, 32, 16},
    {"common/parts_stars.png", 32, 32, 16},
    {"541/BadgesA.png", 64, 64, 64},
    {"common/icons.png", 128, 128, 16},
    {"common/circle.png", 256, 256, 4},
    {"541/logo.png", 1024, 512, 1},
    {"541/menu.png", 1024, 1024, 4},
    {"common/options.png", 68, 68, 49},
    {"common/scoreboard.png", 256, 256, 1},
    {"541/tiles.png", 64, 64, 64},
    {"541/gfx.png", 36, 36, 49},
    {"541/tile2.png", 64, 64, 64},
};

// Every sound of the loading stages, and the tune.
const char* const kSounds[] = {
    "541/sfx/001.wav", "541/sfx/002.wav", "541/sfx/003.wav", "541/sfx/004.wav", "541/sfx/005.wav", "541/sfx/006.wav",
    "541/sfx/007.wav", "541/sfx/008.wav", "541/sfx/009.wav", "541/sfx/010.wav", "541/sfx/020.wav", "541/sfx/021.wav",
    "541/sfx/022.wav", "common/095.wav",  "common/096.wav",  "common/098.wav",  "common/099.wav",
};
const char* const kTune = "541/sfx/jollies.ogg";

std::string DataPath(const std::string& rel) {
    return std::string(ZORB_DATA_DIR) + "/" + rel;
}

// An RGBA image decoded straight from the file.
struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool Load(const std::string& rel) {
        int n = 0;
        unsigned char* p = stbi_load(DataPath(rel).c_str(), &w, &h, &n, 4);
        if (!p) return false;
        px.assign(p, p + static_cast<size_t>(w) * h * 4);
        stbi_image_free(p);
        return true;
    }
    int Alpha(int x, int y) const { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; }
    const unsigned char* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Ink of one frame: the box of pixels at least half opaque.
struct Ink {
    int x0, y0, x1, y1;
    bool Empty() const { return x1 < x0; }
    int Width() const { return x1 - x0 + 1; }
};
Ink FrameInk(const Rgba& img, int fw, int fh, int frame, int threshold = 128) {
    int cols = img.w / fw;
    int ox = (frame % cols) * fw, oy = (frame / cols) * fh;
    Ink ink{fw, fh, -1, -1};
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            if (img.Alpha(ox + x, oy + y) >= threshold) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

class AssetsTest : public HeadlessTest {};

TEST_F(AssetsTest, EveryImageLoadsWithItsFrames) {
    for (const ImageAsset& a : kImages) {
        SCOPED_TRACE(a.path);
        c_Image* img = bb_graphics_LoadImage2(String(a.path), a.w, a.h, a.frames, 1);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->p_Frames(), a.frames);
        EXPECT_EQ(img->p_Width(), a.w);
        EXPECT_EQ(img->p_Height(), a.h);
        // Sheets stay within what every graphics card takes.
        EXPECT_LE(img->m_TexWidth, 4096);
        EXPECT_LE(img->m_TexHeight, 4096);
        EXPECT_EQ(img->m_TexWidth % a.w, 0);
    }
}

TEST_F(AssetsTest, EverySoundAndTheTuneLoad) {
    for (const char* s : kSounds) {
        SCOPED_TRACE(s);
        c_Sound* snd = bb_audio_LoadSound(String(s));
        ASSERT_NE(snd, nullptr);
        EXPECT_NE(snd->m_Sample, 0);
    }
    c_Sound* tune = bb_audio_LoadSound(String(kTune));
    ASSERT_NE(tune, nullptr);
    EXPECT_NE(tune->m_Sample, 0);
}

// Frames that some screen draws must hold a picture; the others may stay empty.
TEST_F(AssetsTest, DrawnFramesAreNotEmpty) {
    struct Used {
        const char* path;
        int w, h;
        std::vector<int> frames;
    };
    const Used kUsed[] = {
        {"541/tiles.png", 64, 64, {}},  // all 64, filled below
        {"541/tile2.png", 64, 64, {1, 2, 3, 4}},
        {"541/gfx.png", 36, 36, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"common/icons.png", 128, 128, {0, 1, 3, 6, 8, 9, 10, 11, 12, 13, 14}},
        {"common/circle.png", 256, 256, {0, 1, 2, 3}},
        {"common/options.png", 68, 68, {0, 1, 2, 3, 4, 5, 47, 48}},
        {"common/parts_stars.png", 32, 32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"common/scoreboard.png", 256, 256, {0}},
        {"541/logo.png", 1024, 512, {0}},
    };
    for (const Used& u : kUsed) {
        SCOPED_TRACE(u.path);
        Rgba img;
        ASSERT_TRUE(img.Load(u.path));
        std::vector<int> frames = u.frames;
        if (frames.empty())
            for (int f = 0; f < 64; ++f) frames.push_back(f);
        for (int f : frames) EXPECT_FALSE(FrameInk(img, u.w, u.h, f).Empty()) << "frame " << f;
    }
}

// The cursor's four frames animate: no two of them are the same picture.
TEST_F(AssetsTest, CursorFramesDiffer) {
    Rgba img;
    ASSERT_TRUE(img.Load("541/tile2.png"));
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) {
            int diff = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    diff += std::abs(img.Alpha((a % 8) * 64 + x, y) - img.Alpha((b % 8) * 64 + x, y)) > 32;
            EXPECT_GT(diff, 40) << a << " vs " << b;
        }
}

// Each row of the tile sheet is one tile value: the colour of its body (the band between the
// symbol and the rim) is far from every other row's, and the eight columns of a row stay close
// to their row's colour.
TEST_F(AssetsTest, TileRowsHaveDistinctColours) {
    Rgba img;
    ASSERT_TRUE(img.Load("541/tiles.png"));
    double mean[8][8][3] = {};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            double n = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    int r = std::max(std::abs(2 * x - 63), std::abs(2 * y - 61)) / 2;
                    if (r < 21 || r > 24) continue;
                    const unsigned char* p = img.At(col * 64 + x, row * 64 + y);
                    if (p[3] < 250) continue;
                    for (int c = 0; c < 3; ++c) mean[row][col][c] += p[c];
                    n += 1;
                }
            ASSERT_GT(n, 0);
            for (int c = 0; c < 3; ++c) mean[row][col][c] /= n;
        }
    auto dist = [](const double* a, const double* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            for (int ca = 0; ca < 8; ++ca)
                for (int cb = 0; cb < 8; ++cb)
                    EXPECT_GT(dist(mean[a][ca], mean[b][cb]), 40.0) << "rows " << a << ", " << b;
    for (int row = 0; row < 8; ++row)
        for (int col = 1; col < 8; ++col) EXPECT_LT(dist(mean[row][0], mean[row][col]), 60.0) << row << "/" << col;
}

// Glyph ink is about as wide as the character's advance, so text laid out with the width table
// is evenly spaced; glyphs stay inside their cells; the icon frames of the escapes exist.
TEST_F(AssetsTest, FontInkFitsTheAdvanceTable) {
    Rgba img;
    ASSERT_TRUE(img.Load("common/bandwidth.png"));
    ASSERT_EQ(img.w % 64, 0);
    const int kMargin = 3;
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(std::string(1, static_cast<char>(code)));
        int adv = bb_kivo_KIVO_FontKern[code - 32];
        Ink ink = FrameInk(img, 64, 64, code - 32);
        ASSERT_FALSE(ink.Empty());
        EXPECT_LE(ink.Width(), adv + kMargin);
        EXPECT_GE(ink.x0, 1);
        EXPECT_LE(ink.x1, 62);
        EXPECT_GE(ink.y0, 1);
        EXPECT_LE(ink.y1, 62);
        // Full-width letters fill most of their advance.
        if (adv == 22 && std::string("AHMNOUWXmnow").find(static_cast<char>(code)) != std::string::npos) {
            EXPECT_GE(ink.Width(), adv - 6);
        }
    }
    // Capitals share one height and sit centred on the cell.
    Ink h = FrameInk(img, 64, 64, 'H' - 32), e = FrameInk(img, 64, 64, 'E' - 32);
    EXPECT_EQ(h.y0, e.y0);
    EXPECT_EQ(h.y1, e.y1);
    EXPECT_NEAR((h.y0 + h.y1) * 0.5, 32.0, 3.0);
    for (int f = 96; f <= 110; ++f) EXPECT_FALSE(FrameInk(img, 64, 64, f).Empty()) << "joypad frame " << f;
    for (int f = 112; f <= 124; ++f) EXPECT_FALSE(FrameInk(img, 64, 64, f).Empty()) << "keyboard frame " << f;
}

// The credits draw the maker's icon (frame 10) and the toolchain's icon (frame 9) at full size,
// with lines of half-size text centred 48 units above and below them: the icons' art, faint
// shadows included, and the tallest glyphs of the font leave a gap between them.
TEST_F(AssetsTest, CreditsIconsLeaveRoomForTheLinesBesideThem) {
    Rgba font, icons;
    ASSERT_TRUE(font.Load("common/bandwidth.png"));
    ASSERT_TRUE(icons.Load("common/icons.png"));
    const float kLineOffset = 48.0f, kTextScale = 0.5f, kGap = 2.0f;
    // How far the glyphs reach above and below the middle of their 64-pixel cells.
    int above = 0, below = 0;
    for (int code = 33; code <= 126; ++code) {
        Ink g = FrameInk(font, 64, 64, code - 32);
        above = std::max(above, 32 - g.y0);
        below = std::max(below, g.y1 + 1 - 32);
    }
    for (int f : {9, 10}) {
        SCOPED_TRACE(f);
        Ink art = FrameInk(icons, 128, 128, f, 16);
        ASSERT_FALSE(art.Empty());
        EXPECT_LE(64 - art.y0 + kTextScale * below, kLineOffset - kGap);      // the line above
        EXPECT_LE(art.y1 + 1 - 64 + kTextScale * above, kLineOffset - kGap);  // the line below
    }
}

// Effects: 44100 Hz, audible, peaks below full scale, and they start and end at silence.
TEST_F(AssetsTest, SoundsNeitherClipNorClick) {
    for (const char* s : kSounds) {
        SCOPED_TRACE(s);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(plat::ReadFile(DataPath(s), plat::kSoundFileCap, &bytes));
        plat::Pcm pcm;
        ASSERT_TRUE(plat::DecodeWav(bytes, &pcm));
        EXPECT_EQ(pcm.rate, 44100);
        ASSERT_GT(pcm.Frames(), 1000);
        int peak = 0;
        for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LE(peak, 30000);  // about 0.92 of full scale
        EXPECT_GE(peak, 8000);
        for (int c = 0; c < pcm.channels; ++c) {
            EXPECT_LE(std::abs(pcm.samples[c]), 300);
            EXPECT_LE(std::abs(pcm.samples[pcm.samples.size() - pcm.channels + c]), 300);
        }
    }
}

// The tune: at least 30 seconds, no clipping, and its last samples run on into its first as
// smoothly as its neighbouring samples run into each other.
TEST_F(AssetsTest, TuneLoopsSeamlessly) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadFile(DataPath(kTune), plat::kSoundFileCap, &bytes));
    plat::Pcm pcm;
    ASSERT_TRUE(plat::DecodeOgg(bytes, &pcm));
    ASSERT_GE(pcm.channels, 1);
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_GE(pcm.Frames(), 30 * pcm.rate);
    int peak = 0;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, 10000);
    const int n = pcm.Frames(), ch = pcm.channels;
    auto at = [&](int frame, int c) { return static_cast<int>(pcm.samples[static_cast<size_t>(frame) * ch + c]); };
    for (int c = 0; c < ch; ++c) {
        int step = 0;  // the largest step between neighbours around the loop point
        for (int i = 1; i < 512; ++i) {
            step = std::max(step, std::abs(at(i, c) - at(i - 1, c)));
            step = std::max(step, std::abs(at(n - i, c) - at(n - i - 1, c)));
        }
        int jump = std::abs(at(0, c) - at(n - 1, c));
        EXPECT_LE(jump, step + 200) << "channel " << c;
    }
}

}  // namespace
