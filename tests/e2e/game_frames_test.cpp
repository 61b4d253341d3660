// game_frames_test.cpp -- the real game's title menu, play screen and pause menu on the real
// backend under Xvfb: each frame begins with a clear instead of the shell's full-window
// rectangle, and looks the same as when that rectangle is drawn
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/mygame.h"
#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "shell/kivo.h"
#include "tests/e2e/pixels.h"

namespace {

plat::GlfwBackend* g_backend = nullptr;

constexpr int kLoadingUpdates = 61;
constexpr int kModeStartGame = 11;
constexpr int kTypeNormal = 2;

void Updates(int n) {
    for (int i = 0; i < n; ++i) {
        plat::Update();
        plat::Render();
    }
}

// The committed list rendered twice, with the clear and with the rectangle drawn; both frames
// must match within 1 per channel, and the first must have begun with a clear.
void ExpectSamePictureCleared(const char* screen) {
    const int w = bb_app_DeviceWidth(), h = bb_app_DeviceHeight();
    g_backend->ClearForCoveringRect(true);
    plat::Render();
    const bool cleared = g_backend->ClearedLastFrame();
    const std::vector<uint8_t> fast = ReadFrame(*g_backend, w, h);
    g_backend->ClearForCoveringRect(false);
    plat::Render();
    const std::vector<uint8_t> drawn = ReadFrame(*g_backend, w, h);
    g_backend->ClearForCoveringRect(true);
    ASSERT_FALSE(fast.empty()) << screen;
    EXPECT_TRUE(cleared) << screen;
    EXPECT_LE(MaxColourDifference(fast, drawn), 1) << screen;
}

}  // namespace

class GameFramesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::GlfwBackend& backend = UseRealBackend();
        g_backend = &backend;
        plat::SetDataDir(ZORB_DATA_DIR);
        bbInit();
        static c_MyGame game;
        game.m_new();
        ASSERT_TRUE(plat::Create());
        backend.KeepFrames(true);
        Updates(kLoadingUpdates);
        ASSERT_NE(bb_kivo_KIVO_Img[99], nullptr) << "no font in " << ZORB_DATA_DIR;
    }
};

TEST_F(GameFramesTest, MenuPlayAndPauseLookTheSameWithTheClear) {
    Updates(60);   // the title menu slides in
    ASSERT_EQ(bb_kivo_KIVO_GameMode, 0);
    ExpectSamePictureCleared("title menu");

    bb_kivo_Goto(kModeStartGame, kTypeNormal);
    Updates(90);   // the tiles drop in
    ASSERT_EQ(bb_kivo_KIVO_GameMode, 10);
    ExpectSamePictureCleared("play screen");

    bb_kivo_KIVO_Paused = 1;
    Updates(30);   // the button column slides in
    ASSERT_EQ(bb_kivo_KIVO_Paused, 1);
    ExpectSamePictureCleared("pause menu");
}
