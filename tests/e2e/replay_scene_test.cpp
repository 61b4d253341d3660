// replay_scene_test.cpp -- the shell's display list replayed in a real window under Xvfb: a scene
// of image frames (upright, scaled and turned), bitmap-font text, rectangles with alpha, a
// triangle, a line and a skewed part, recorded in virtual units and read back as pixels
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "shell/kivo.h"
#include "tests/e2e/pixels.h"
#include "tests/unit/files.h"

namespace {

plat::GlfwBackend* g_backend = nullptr;

struct RenderApp : c_App {
    int p_OnRender() override { return bb_kivo_RenderWorld(0); }
};

// A data folder with the game's sheet (two 32 x 32 frames: frame 0 red left half and green right
// half, frame 1 white) and a font sheet whose every glyph is a white 16 x 16 square in the middle
// of its 64 x 64 cell.
std::string MakeData() {
    char templ[] = "/tmp/zorb-replay-XXXXXX";
    std::string dir = mkdtemp(templ);
    MakeDirs({dir + "/541", dir + "/common"});
    std::vector<uint8_t> sheet(64 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &sheet[(y * 64 + x) * 4];
            p[0] = x < 16 ? 255 : 0;
            p[1] = x < 16 ? 0 : 255;
            p[2] = 0;
        }
    }
    WritePng(dir + "/541/sheet.png", 64, 32, sheet);
    std::vector<uint8_t> font(1024 * 512 * 4, 0);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 1024; ++x) {
            int cx = x % 64, cy = y % 64;
            if (cx >= 24 && cx < 40 && cy >= 24 && cy < 40) {
                uint8_t* p = &font[(static_cast<size_t>(y) * 1024 + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    }
    WritePng(dir + "/common/font.png", 1024, 512, font);
    return dir;
}

// The scene in virtual units; the 640 x 480 window shows 800 x 600 of them (0.8 pixels each).
void RecordScene() {
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    // Frame 0 at twice its size around pixel (100, 100): red left, green right.
    bb_kivo_SetSize(2, SCALE_SAME);
    bb_kivo_DrawImg(5, 125, 125, 0);
    // Frame 0 turned a quarter counter-clockwise around pixel (250, 100): green on top.
    bb_kivo_ResetDraw();
    bb_kivo_SetRot(90);
    bb_kivo_DrawImg(5, 312.5f, 125, 0);
    // An empty slot between them draws nothing and stops nothing.
    bb_kivo_DrawImg(6, 312.5f, 125, 0);
    // Text in yellow: two glyph squares around pixels (339, 320) and (357, 320).
    bb_kivo_ResetDraw();
    bb_kivo_SetCol(255, 255, 0, 1);
    bb_kivo_Text(400, 400, String("HI"), 0, 1, 0, 0);
    // Blue rectangle, half covered by white at alpha 0.5: pixels 400..480 and 440..520, rows 40..80.
    bb_kivo_SetCol(0, 0, 255, 1);
    bb_kivo_Rect(500, 50, 100, 50, 0, 0);
    bb_kivo_SetCol(255, 255, 255, 0.5f);
    bb_kivo_Rect(600, 75, 100, 50, 1, 1);
    // Magenta triangle with its right angle at pixel (80, 320).
    bb_kivo_Ink(8, 1);
    bb_kivo_SetCol(255, 0, 255, 1);
    bb_kivo_Triangle(100, 400, 225, 400, 100, 525);
    // Yellow line along pixel row 300 from x 10 to 200.
    bb_kivo_SetCol(255, 255, 0, 1);
    bb_kivo_Line(12.5f, 375, 250, 375);
    // Skewed green square: pixel x = 0.8 x + 0.4 y, so it leans right going down.
    bb_kivo_SetCol(0, 255, 0, 1);
    bb_kivo_SetSkew(0.4f, 0);
    bb_kivo_Rect(500, 300, 50, 50, 0, 0);
    // The reset ends the skew: this red rectangle stands upright at pixels 400..440, rows 320..340.
    bb_kivo_ResetDraw();
    bb_kivo_SetCol(255, 0, 0, 1);
    bb_kivo_Rect(500, 400, 50, 25, 0, 0);
    bb_kivo_ResetDraw();
    while (bb_kivo_Sprtup < kCommitMinimum) bb_kivo_Rect(-500, -500, 1, 1, 0, 0);
    bb_kivo_Buffer();
}

}  // namespace

class ReplaySceneTest : public ::testing::Test {
protected:
    static std::string data;

    static void SetUpTestSuite() {
        plat::GlfwBackend& backend = UseRealBackend();
        g_backend = &backend;
        data = MakeData();
        plat::SetDataDir(data);
        bbInit();
        static RenderApp app;
        app.m_new();
        ASSERT_TRUE(plat::Create());
        backend.KeepFrames(true);
        bb_kivo_KIVO_GameNum = 541;
        bb_kivo_LoadImg(5, String("sheet"), 32, 32, 2);
        bb_kivo_LoadFont(99, String("font"));
        ASSERT_NE(bb_kivo_KIVO_Img[5], nullptr);
        ASSERT_NE(bb_kivo_KIVO_Img[99], nullptr);
        // Clear colour: dark blue, already eased in.
        for (int k = 0; k < 3; ++k) {
            bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_RED + k] = k == 2 ? 64.0f : 0.0f;
            bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED + k] = k == 2 ? 64.0f : 0.0f;
        }
        bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_ALPHA] = 1.0f;
    }

    static void TearDownTestSuite() {
        std::string cmd = "rm -rf '" + data + "'";
        (void)std::system(cmd.c_str());
    }
};
std::string ReplaySceneTest::data;

TEST_F(ReplaySceneTest, SceneLandsOnTheExpectedPixels) {
    plat::Render();   // fits the virtual screen to the window
    ASSERT_EQ(bb_kivo_jscrw, 800);
    ASSERT_EQ(bb_kivo_jscrh, 600);
    RecordScene();
    plat::Render();

    // The clear.
    EXPECT_PIXEL(5, 5, 0, 0, 64);
    EXPECT_PIXEL(635, 475, 0, 0, 64);
    // Scaled image: 51 pixels square around (100, 100).
    EXPECT_PIXEL(85, 100, 255, 0, 0);
    EXPECT_PIXEL(85, 80, 255, 0, 0);
    EXPECT_PIXEL(115, 100, 0, 255, 0);
    EXPECT_PIXEL(100, 130, 0, 0, 64);
    EXPECT_PIXEL(70, 100, 0, 0, 64);
    // Turned image: 25 pixels square around (250, 100), its green half on top.
    EXPECT_PIXEL(250, 93, 0, 255, 0);
    EXPECT_PIXEL(250, 107, 255, 0, 0);
    EXPECT_PIXEL(265, 100, 0, 0, 64);
    // Text: the H and the I, with the gap between them.
    EXPECT_PIXEL(339, 320, 255, 255, 0);
    EXPECT_PIXEL(348, 320, 0, 0, 64);
    EXPECT_PIXEL(357, 320, 255, 255, 0);
    EXPECT_PIXEL(339, 330, 0, 0, 64);
    // Rectangles: blue, blue under half-transparent white, the clear under it.
    EXPECT_PIXEL(420, 60, 0, 0, 255);
    EXPECT_PIXEL(460, 60, 128, 128, 255);
    EXPECT_PIXEL(500, 60, 128, 128, 160);
    EXPECT_PIXEL(530, 60, 0, 0, 64);
    // Triangle.
    EXPECT_PIXEL(95, 335, 255, 0, 255);
    EXPECT_PIXEL(160, 400, 0, 0, 64);
    EXPECT_PIXEL(75, 330, 0, 0, 64);
    // Line.
    EXPECT_PIXEL(100, 300, 255, 255, 0);
    EXPECT_PIXEL(100, 296, 0, 0, 64);
    EXPECT_PIXEL(205, 300, 0, 0, 64);
    // Skewed square: corners at pixels (520, 240), (560, 240), (580, 280), (540, 280).
    EXPECT_PIXEL(525, 244, 0, 255, 0);
    EXPECT_PIXEL(555, 244, 0, 255, 0);
    EXPECT_PIXEL(575, 276, 0, 255, 0);
    EXPECT_PIXEL(525, 276, 0, 0, 64);
    EXPECT_PIXEL(570, 244, 0, 0, 64);
    // After the skew ends: upright again.
    EXPECT_PIXEL(405, 335, 255, 0, 0);
    EXPECT_PIXEL(435, 325, 255, 0, 0);

    // Images of two textures and shapes: one draw call per texture change at most.
    EXPECT_LE(g_backend->DrawCallsLastFrame(), 4);
    std::printf("replay scene: %d draw calls\n", g_backend->DrawCallsLastFrame());
}

TEST_F(ReplaySceneTest, PausedClearIsBlackAndTheListStillShows) {
    RecordScene();
    bb_kivo_KIVO_Paused = 1;
    plat::Render();
    bb_kivo_KIVO_Paused = 0;
    EXPECT_PIXEL(5, 5, 0, 0, 0);
    EXPECT_PIXEL(420, 60, 0, 0, 255);
}
