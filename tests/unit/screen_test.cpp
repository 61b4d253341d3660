// screen_test.cpp -- the virtual screen's scale rules, the clear and the replay of the committed list
// as the platform calls it makes (window pixels, premultiplied colours)
#include <cmath>
#include <vector>

#include "files.h"
#include "fixture.h"
#include "shell/kivo.h"

namespace {

using Call = plat::HeadlessBackend::DrawCall;

// Its render hook hands width to bb_kivo_RenderWorld. In the scale cases, 0 leaves the virtual
// width to the window shape, while 500 replaces 800 as the width unless bb_kivo_KIVO_OptCred is
// set.
struct RenderApp : c_App {
    int width = 0;
    int p_OnRender() override { return bb_kivo_RenderWorld(width); }
};

// Packs a colour as 0xAABBGGRR, with red, green and blue multiplied by an alpha in 0..1 and alpha
// scaled to 255, each rounded by adding 0.5. For example, (40, 80, 120, 0.5) gives bytes 20, 40,
// 60 and 128, because 127.5 + 0.5 truncates to 128.
uint32_t Premultiplied(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(v + 0.5f); };
    return byte(r * a) | byte(g * a) << 8 | byte(b * a) << 16 | byte(a * 255.0f) << 24;
}

}  // namespace

class ScreenTest : public HeadlessTest {
protected:
    RenderApp app;

    // The app is built with m_new before plat::Create, and the draw style is reset afterwards so
    // that every test starts from the default colour, size, rotation and skew.
    void SetUp() override {
        HeadlessTest::SetUp();
        app.m_new();
        ASSERT_TRUE(plat::Create());
        bb_kivo_ResetDraw();
    }

    // The backend's window size is the only input changed here. The render then recomputes scale,
    // virtual size and real size from it.
    void RenderAt(int w, int h) {
        backend.width = w;
        backend.height = h;
        plat::Render();
    }

    // Commits the records made since the last commit, padded with lines off to the left so that
    // the list is long enough to commit; returns the number of padding records.
    int CommitPadded() {
        // The reset runs first, so any records it makes are counted before padding starts. Each
        // off-screen line adds one record until bb_kivo_Sprtup reaches kCommitMinimum, and only
        // then does bb_kivo_Buffer commit.
        int pad = 0;
        bb_kivo_ResetDraw();
        while (bb_kivo_Sprtup < kCommitMinimum) {
            bb_kivo_Line(-1000, -1000, -1000, -1000);
            ++pad;
        }
        bb_kivo_Buffer();
        return pad;
    }

    // A data folder with a 64 x 32 sheet of two 32 x 32 frames in the game's folder.
    void MakeSheet() {
        // The game number must be 541 before loading, because the sheet is looked up in that
        // game's folder. Slot 5 gets 32 x 32 frames, two of them side by side in the 64-pixel-wide
        // white image.
        std::string dir = ScratchData({"541"});
        WritePng(dir + "/541/sheet.png", 64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
        bb_kivo_KIVO_GameNum = 541;
        bb_kivo_LoadImg(5, String("sheet"), 32, 32, 2);
        ASSERT_NE(bb_kivo_KIVO_Img[5], nullptr);
    }
};

// In these cases the long side normally maps to 800 units: 640 x 480 gives scale 0.8 and 800 x
// 600, and 1600 x 900 gives 2.0 and 800 x 450. A 1000 x 400 window instead gets 928 units across,
// so the scale is 1000 / 928 and the height is 371, unless optcred is set, which gives 1.25 and
// 800 x 320.
TEST_F(ScreenTest, ScaleAndVirtualSizeForEveryKindOfWindow) {
    struct Case {
        int w, h, width, optcred;
        float scale;
        int vw, vh;
    } cases[] = {
        {640, 480, 0, 0, 0.8f, 800, 600},       {1600, 900, 0, 0, 2.0f, 800, 450},
        {1024, 768, 0, 0, 1.28f, 800, 600},     {1920, 1080, 0, 0, 2.4f, 800, 450},
        {1000, 400, 0, 0, 1000.0f / 928, 928, 371}, {400, 1000, 0, 0, 1000.0f / 928, 371, 928},
        {1000, 400, 0, 1, 1.25f, 800, 320},     {400, 1000, 0, 1, 1.25f, 320, 800},
        {1000, 400, 500, 0, 2.0f, 500, 200},    {1000, 400, 500, 1, 1.25f, 800, 320},
        {600, 300, 0, 0, 0.75f, 800, 400},      {480, 640, 0, 0, 0.8f, 600, 800},
    };
    // Each case is a fresh render on the same app. The real size always equals the window size,
    // whatever the scale.
    for (const Case& c : cases) {
        app.width = c.width;
        bb_kivo_KIVO_OptCred = c.optcred;
        RenderAt(c.w, c.h);
        EXPECT_FLOAT_EQ(bb_kivo_KIVO_Scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(bb_kivo_jscrw, c.vw) << c.w << "x" << c.h;
        EXPECT_EQ(bb_kivo_jscrh, c.vh) << c.w << "x" << c.h;
        EXPECT_EQ(bb_kivo_RealW, c.w);
        EXPECT_EQ(bb_kivo_RealH, c.h);
    }
}

// Orientation is judged from the virtual size before the render. The first portrait render
// therefore still sees the initial 800 x 600 and reports 0, and only the second reports 1.
TEST_F(ScreenTest, OrientationFollowsOneRenderBehind) {
    RenderAt(400, 1000);
    EXPECT_EQ(bb_kivo_KIVO_Orientation, 0);   // judged on the previous 800 x 600
    RenderAt(400, 1000);
    EXPECT_EQ(bb_kivo_KIVO_Orientation, 1);
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_KIVO_Orientation, 1);
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_KIVO_Orientation, 0);
}

// A 0 x 0 window sets the scale to 0 but keeps the last virtual size of 800 x 450. The next real
// window recomputes it, so 640 x 480 gives a height of 600 again.
TEST_F(ScreenTest, ZeroSizedWindowKeepsTheVirtualSizeUntilARealOne) {
    RenderAt(1600, 900);
    RenderAt(0, 0);
    EXPECT_EQ(bb_kivo_KIVO_Scale, 0.0f);
    EXPECT_EQ(bb_kivo_jscrw, 800);
    EXPECT_EQ(bb_kivo_jscrh, 450);
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_jscrh, 600);
}

// The clear is one untextured quad reaching 128 pixels past every window edge. Its colour is the
// premultiplied clear colour, and while paused it is always opaque black.
TEST_F(ScreenTest, ClearCoversTheWindowInTheClearColourOrBlackWhilePaused) {
    float* st = bb_kivo_KIVO_DrawStyle;
    st[STYLE_CLEAR_RED] = 40;
    st[STYLE_CLEAR_GREEN] = 80;
    st[STYLE_CLEAR_BLUE] = 120;
    st[STYLE_CLEAR_ALPHA] = 0.5f;
    RenderAt(640, 480);
    ASSERT_EQ(backend.calls.size(), 1u);   // nothing committed yet
    const Call& clear = backend.calls[0];
    EXPECT_EQ(clear.kind, plat::HeadlessBackend::kQuad);
    EXPECT_EQ(clear.texture, 0);
    EXPECT_EQ(clear.v[0].x, -128);
    EXPECT_EQ(clear.v[0].y, -128);
    EXPECT_EQ(clear.v[2].x, 640 + 128);
    EXPECT_EQ(clear.v[2].y, 480 + 128);
    EXPECT_EQ(clear.v[0].color, Premultiplied(40, 80, 120, 0.5f));

    bb_kivo_KIVO_Paused = 1;
    RenderAt(640, 480);
    EXPECT_EQ(backend.calls[0].v[0].color, 0xFF000000u);
}

TEST_F(ScreenTest, ReplayDrawsEachRecordInWindowPixels) {
    MakeSheet();
    // This first render fixes the scale at 0.8, which every expected pixel value below uses.
    RenderAt(640, 480);   // scale 0.8

    bb_kivo_SetCol(255, 0, 0, 0.5f);
    // (100, 50) units times 0.8 gives (80, 40). A 32-unit frame becomes 25.6 pixels, half of which
    // is 12.8. Frame 1 is the sheet's right half, so u runs from 0.5 to 1.
    bb_kivo_DrawImg(5, 100, 50, 1);            // 32 x 32 frame centred on (80, 40) pixels
    bb_kivo_DrawImg(9, 100, 50, 0);            // empty slot: skipped, the replay goes on
    bb_kivo_Alpha(1);
    bb_kivo_SetRot(90);
    bb_kivo_SetSize(2, 1);
    // The size 2 x 1 makes the frame 64 x 32 units, and the 90-degree turn swaps the extents. The
    // centre lands at 200 * 0.8 = 160.
    bb_kivo_DrawImg(5, 200, 200, 0);           // 64 x 32 units turned a quarter
    bb_kivo_ResetDraw();
    // The reset restored opaque white. The corners are (10, 20) * 0.8 = (8, 16) and (10 + 30, 20 +
    // 40) * 0.8 = (32, 48).
    bb_kivo_Rect(10, 20, 30, 40, 0, 0);
    bb_kivo_Triangle(0, 0, 100, 0, 0, 100);
    bb_kivo_Line(0, 0, 10, 10);
    bb_kivo_SetSkew(0.5f, 0.25f);
    bb_kivo_Rect(100, 100, 10, 10, 0, 0);
    bb_kivo_ResetDraw();
    bb_kivo_Line(100, 100, 110, 100);
    int pad = CommitPadded();
    RenderAt(640, 480);

    const std::vector<Call>& calls = backend.calls;
    // One clear, seven visible draws and the padding lines; the empty-slot image makes no call.
    ASSERT_EQ(calls.size(), 1u + 7u + pad);
    const int tex = bb_kivo_KIVO_Img[5]->m_Texture;

    const Call& img = calls[1];
    EXPECT_EQ(img.kind, plat::HeadlessBackend::kQuad);
    EXPECT_EQ(img.texture, tex);
    EXPECT_FLOAT_EQ(img.v[0].x, 80 - 12.8f);
    EXPECT_FLOAT_EQ(img.v[0].y, 40 - 12.8f);
    EXPECT_FLOAT_EQ(img.v[2].x, 80 + 12.8f);
    EXPECT_FLOAT_EQ(img.v[2].y, 40 + 12.8f);
    EXPECT_FLOAT_EQ(img.v[0].u, 0.5f);   // frame 1 is the right half
    EXPECT_FLOAT_EQ(img.v[2].u, 1.0f);
    EXPECT_EQ(img.v[0].color, Premultiplied(255, 0, 0, 0.5f));

    const Call& turned = calls[2];
    EXPECT_EQ(turned.texture, tex);
    EXPECT_EQ(turned.v[0].color, Premultiplied(255, 0, 0, 1));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const plat::Vertex& v : turned.v) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 32 * 0.8f, 1e-3);   // the 64-unit side now runs vertically
    EXPECT_NEAR(maxY - minY, 64 * 0.8f, 1e-3);
    EXPECT_NEAR((minX + maxX) / 2, 160, 1e-3);
    EXPECT_NEAR((minY + maxY) / 2, 160, 1e-3);

    const Call& rect = calls[3];
    EXPECT_EQ(rect.kind, plat::HeadlessBackend::kQuad);
    EXPECT_EQ(rect.texture, 0);
    EXPECT_FLOAT_EQ(rect.v[0].x, 8);
    EXPECT_FLOAT_EQ(rect.v[0].y, 16);
    EXPECT_FLOAT_EQ(rect.v[2].x, 32);
    EXPECT_FLOAT_EQ(rect.v[2].y, 48);
    EXPECT_EQ(rect.v[0].color, 0xFFFFFFFFu);

    const Call& tri = calls[4];
    EXPECT_EQ(tri.kind, plat::HeadlessBackend::kTriangle);
    EXPECT_FLOAT_EQ(tri.v[1].x, 80);
    EXPECT_FLOAT_EQ(tri.v[1].y, 0);
    EXPECT_FLOAT_EQ(tri.v[2].x, 0);
    EXPECT_FLOAT_EQ(tri.v[2].y, 80);

    const Call& line = calls[5];
    EXPECT_EQ(line.kind, plat::HeadlessBackend::kLine);
    EXPECT_FLOAT_EQ(line.v[1].x, 8);
    EXPECT_FLOAT_EQ(line.v[1].y, 8);

    // Skewed: (x, y) lands on (0.8x + 0.5y, 0.25x + 0.8y).
    const Call& skewed = calls[6];
    // With the skew (0.5, 0.25), corner (100, 100) gives 0.8 * 100 + 0.5 * 100 = 130 and 0.25 *
    // 100 + 0.8 * 100 = 105.
    EXPECT_FLOAT_EQ(skewed.v[0].x, 130);
    EXPECT_FLOAT_EQ(skewed.v[0].y, 105);
    EXPECT_FLOAT_EQ(skewed.v[2].x, 0.8f * 110 + 0.5f * 110);
    EXPECT_FLOAT_EQ(skewed.v[2].y, 0.25f * 110 + 0.8f * 110);

    // The reset's skew record restores the plain scale.
    const Call& after = calls[7];
    EXPECT_FLOAT_EQ(after.v[0].x, 80);
    EXPECT_FLOAT_EQ(after.v[0].y, 80);
    EXPECT_FLOAT_EQ(after.v[1].x, 88);
    EXPECT_FLOAT_EQ(after.v[1].y, 80);

    // More records are replayed than calls are made, because some records, such as the empty
    // slot's image and the skew records, draw nothing.
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED], 10 + pad);

    // Every later render replays the same list until the next commit.
    RenderAt(640, 480);
    // The backend's call list holds a single render, so the same count shows the committed list
    // drawn again.
    EXPECT_EQ(backend.calls.size(), 1u + 7u + pad);
}

TEST_F(ScreenTest, AFullListReplaysItsFirst4999Records) {
    RenderAt(640, 480);
    for (int k = 0; k < 6000; ++k) bb_kivo_Rect(static_cast<float>(k), 0, 1, 1, 0, 0);
    ASSERT_EQ(bb_kivo_Sprtup, 5001);
    bb_kivo_Buffer();
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_Bufferup, kMaxReplayed);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED], 4999);
    ASSERT_EQ(backend.calls.size(), 1u + 4999u);
    EXPECT_FLOAT_EQ(backend.calls.back().v[0].x, 4998 * 0.8f);
}

// Rendering raises frame sizes below 1, whether zero or negative, to 1 in slots 0, 3 and 99. Slot
// 120 is left at 0.
TEST_F(ScreenTest, FrameSizesOfEmptySlotsAreRaisedToOne) {
    bb_kivo_KIVO_ImgD[3] = 0;
    bb_kivo_KIVO_ImgD[99] = -4;
    bb_kivo_KIVO_ImgD[120] = 0;
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_KIVO_ImgD[0], 1);
    EXPECT_EQ(bb_kivo_KIVO_ImgD[3], 1);
    EXPECT_EQ(bb_kivo_KIVO_ImgD[99], 1);
    EXPECT_EQ(bb_kivo_KIVO_ImgD[120], 0);   // never drawn
}

// Overscan 5 multiplies the 0.8 scale by 1 - 10 / 101, about 0.7208. The origin lands at (50,
// 37.5) units times that scale, which is 1/16 of 800 and of 600.
TEST_F(ScreenTest, OverscanShrinksAndShiftsThePicture) {
    bb_kivo_KIVO_Set[SET_OVERSCAN] = 5;
    bb_kivo_Rect(0, 0, 100, 100, 0, 0);
    CommitPadded();
    RenderAt(640, 480);
    float s = 0.8f * (1.0f - 10.0f / 101.0f);
    const Call& rect = backend.calls[1];
    EXPECT_NEAR(rect.v[0].x, s * 50, 1e-3);
    EXPECT_NEAR(rect.v[0].y, s * 37.5f, 1e-3);
    EXPECT_NEAR(rect.v[2].x, s * 150, 1e-3);
}

// Renders at 0, 400 and 999 ms are three in the first second, and the per-second figure stays 0
// until 1000 ms. Then it becomes 4, which includes that render, and the count restarts. Scrolling
// moves an eighth of the remaining distance each render: 80 / 8 = 10, then 10 + 70 / 8 = 18.75.
// bb_kivo_KIVO_ScrollX is the negative of bb_kivo_scrx.
TEST_F(ScreenTest, RenderCountersAndScrollEasing) {
    SetMillisecs(0);
    RenderAt(640, 480);
    SetMillisecs(400);
    RenderAt(640, 480);
    SetMillisecs(999);
    bb_kivo_aimx = 80;
    bb_kivo_aimy = -16;
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_KIVO_ScrollX, -10);
    EXPECT_EQ(bb_kivo_scrx, 10);
    EXPECT_EQ(bb_kivo_KIVO_ScrollY, 2);
    EXPECT_EQ(bb_kivo_scry, -2);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RENDERS_THIS_SECOND], 3);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RENDERS_PER_SECOND], 0);
    SetMillisecs(1000);
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_scrx, 18.75f);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RENDERS_PER_SECOND], 4);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RENDERS_THIS_SECOND], 0);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RENDER_SECOND_START], 1000);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_RENDERS_TOTAL], 4);
}

// Whatever style the frame set, a render ends with red 255, alpha 1 and scale 1.
TEST_F(ScreenTest, RenderLeavesTheStyleReset) {
    bb_kivo_SetCol(1, 2, 3, 0.5f);
    bb_kivo_SetSize(3, 3);
    RenderAt(640, 480);
    EXPECT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_RED], 255);
    EXPECT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_ALPHA], 1);
    EXPECT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_SCALE_X], 1);
}

// Going fullscreen sets window flags to 1 and takes the desktop size, and the next render gives
// 800 x 450. Flipping back sets flags to 6, restores 640 x 480 and gives a height of 600 again.
TEST_F(ScreenTest, FullscreenFlipTwiceReturnsToTheWindow) {
    bb_kivo_FullscreenFlip();
    EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 1);
    EXPECT_EQ(backend.windowFlags, 1);
    EXPECT_EQ(bb_app_DeviceWidth(), backend.desktopWidth);
    EXPECT_EQ(bb_app_DeviceHeight(), backend.desktopHeight);
    plat::Render();
    EXPECT_EQ(bb_kivo_jscrw, 800);
    EXPECT_EQ(bb_kivo_jscrh, 450);

    bb_kivo_FullscreenFlip();
    EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 0);
    EXPECT_EQ(backend.windowFlags, 6);
    EXPECT_EQ(bb_app_DeviceWidth(), 640);
    EXPECT_EQ(bb_app_DeviceHeight(), 480);
    plat::Render();
    EXPECT_EQ(bb_kivo_jscrh, 600);
}
