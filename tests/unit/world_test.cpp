// world_test.cpp -- the world step: counters, function keys, pointer snapshot and pad, volumes
#include "shell/world.h"

#include "platform/app.h"
#include "platform/input.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/screen.h"
#include "unit/fixture.h"

namespace {

// Every test starts from the HeadlessTest state, with the pointer up and the settings as that
// fixture leaves them.
class WorldTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Pointer pixels are divided by this scale; SnapshotInVirtualUnits uses 0.5 to turn pixel
        // 100 into 200.
        bb_kivo_KIVO_Scale = 1.0f;  // window pixels are virtual units
    }
    // One update as the framework runs it: the step, then the hit counts cleared.
    void Step() {
        // The step reads this update's hits before they are cleared. Without the clear, one
        // key-down would count again on the next update.
        bb_kivo_UpdateWorld();
        plat::ClearHits();
    }
    void Press(float x, float y) {
        // The move comes first, so the press is recorded at the new position.
        plat::OnMouseMove(x, y);
        plat::OnKey(key::kMouseLeft, true);
    }
};

TEST_F(WorldTest, PadFollowsADraggedPointer) {
    Step();  // pointer up: no pad yet
    // kPointerUp marks that no pointer is down and no pad exists.
    EXPECT_EQ(bb_kivo_mPadcx, kPointerUp);
    Press(300.0f, 200.0f);
    Step();
    EXPECT_EQ(bb_kivo_mPadcx, 300);
    EXPECT_EQ(bb_kivo_mPadcy, 200);
    // A fresh press centres the pad under the pointer, so there is no deflection.
    EXPECT_FLOAT_EQ(bb_kivo_mPadx, 0.0f);

    plat::OnMouseMove(400.0f, 200.0f);
    // The centre trails the pointer by 8 per update, from 308 to 340, then stops 60 units away.
    // The deflection 0.9375 equals 60 / 64.
    const int centres[] = {308, 316, 324, 332, 340, 340, 340};
    for (int c : centres) {
        Step();
        EXPECT_EQ(bb_kivo_mPadcx, c);
        EXPECT_EQ(bb_kivo_mPadcy, 200);
    }
    EXPECT_FLOAT_EQ(bb_kivo_mPadx, 0.9375f);
    EXPECT_FLOAT_EQ(bb_kivo_mPady, 0.0f);
    // The first player's horizontal control reads the same deflection as the pad.
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(PLAYER_FIRST, 0), 0.9375f);

    // Leftward beyond reach pulls the centre the other way.
    plat::OnMouseMove(200.0f, 100.0f);
    // The centre moves 8 toward the pointer on both axes (340 to 332 and 200 to 192), and both
    // deflections clamp at -1.
    Step();
    EXPECT_FLOAT_EQ(bb_kivo_mPadx, -1.0f);
    EXPECT_FLOAT_EQ(bb_kivo_mPady, -1.0f);
    EXPECT_EQ(bb_kivo_mPadcx, 332);
    EXPECT_EQ(bb_kivo_mPadcy, 192);

    // Release: no pad, no last position, the deflection stays.
    plat::OnKey(key::kMouseLeft, false);
    Step();
    // Release removes the pad and the last position but keeps the deflection.
    EXPECT_EQ(bb_kivo_mPadcx, kPointerUp);
    EXPECT_EQ(bb_kivo_mwx, kPointerUp);
    EXPECT_EQ(bb_kivo_mwy, kPointerUp);
    EXPECT_FLOAT_EQ(bb_kivo_mPadx, -1.0f);
}

TEST_F(WorldTest, PadStaysAtRestWithoutMouseAnalogue) {
    // With mouse control off, the pad is still centred on the press but never moves or deflects.
    bb_kivo_KIVO_AllowMouseControl = 0;
    Step();
    Press(300.0f, 200.0f);
    Step();
    plat::OnMouseMove(400.0f, 200.0f);
    Step();
    EXPECT_EQ(bb_kivo_mPadcx, 300);
    EXPECT_FLOAT_EQ(bb_kivo_mPadx, 0.0f);
}

TEST_F(WorldTest, DragStepAndLastPosition) {
    Step();
    Press(100.0f, 100.0f);
    Step();
    // The drag step is the current position minus the previous one, so it is 0 on the first held
    // update.
    EXPECT_EQ(bb_kivo_msx, 0);  // no previous position yet
    EXPECT_EQ(bb_kivo_mwx, 100);
    plat::OnMouseMove(110.0f, 95.0f);
    Step();
    // 110 - 100 = 10 and 95 - 100 = -5.
    EXPECT_EQ(bb_kivo_msx, 10);
    EXPECT_EQ(bb_kivo_msy, -5);
    plat::OnKey(key::kMouseLeft, false);
    plat::OnMouseMove(500.0f, 500.0f);
    Step();
    EXPECT_EQ(bb_kivo_msx, 10);  // kept while up
    Press(520.0f, 500.0f);
    Step();
    // The jump from 500 to 520 across the release is not counted, so the old step of 10 stays.
    EXPECT_EQ(bb_kivo_msx, 10);  // a new press starts without a step
    EXPECT_EQ(bb_kivo_mwx, 520);
}

TEST_F(WorldTest, SnapshotInVirtualUnits) {
    // At scale 0.5, pixel (100, 51) becomes virtual (200, 102).
    bb_kivo_KIVO_Scale = 0.5f;
    plat::OnMouseMove(100.0f, 51.0f);
    Step();
    // Hovering: not down, but the position follows the mouse.
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_POINTER], 0.0f);
    EXPECT_EQ(bb_kivo_mdAll, 0);
    EXPECT_EQ(bb_kivo_mx, 200);
    EXPECT_EQ(bb_kivo_my, 102);
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_HELD], 0.0f);
    // MouseIn stays 0 while nothing is down, even though the position lies inside the 800 x 600
    // box.
    EXPECT_EQ(bb_kivo_MouseIn(0, 0, 800, 600), 0);

    // Mouse down holds touch 0 too.
    plat::OnKey(key::kMouseLeft, true);
    Step();
    EXPECT_EQ(bb_kivo_mdAll, 1);
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_HELD], 1.0f);
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_Touch[TOUCH_X], 200.0f);
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_Touch[TOUCH_Y], 102.0f);
    // A 2 x 2 box centred on (200, 102) contains the held pointer.
    EXPECT_EQ(bb_kivo_MouseIn_Centered(200, 102, 2, 2), 1);

    // Released: the slot keeps its position but is no longer held.
    plat::OnKey(key::kMouseLeft, false);
    plat::OnMouseMove(10.0f, 10.0f);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_HELD], 0.0f);
    // The mouse has moved to pixel (10, 10), yet the released slot still holds its last held x of
    // 200.
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_Touch[TOUCH_X], 200.0f);
}

TEST_F(WorldTest, LowestHeldTouchBecomesThePointer) {
    plat::OnMouseMove(100.0f, 100.0f);       // touch 0's position, but touch 0 is up
    // These touch keys hold slots without a position, so slots 3 and 5 sit at (0, 0).
    plat::OnKey(key::kTouchBase + 5, true);  // touches 3 and 5 held (at 0, 0)
    plat::OnKey(key::kTouchBase + 3, true);
    Step();
    EXPECT_EQ(bb_kivo_mdAll, 1);
    // The pointer comes from the lowest held slot, 3, not from the mouse position, because slot 0
    // is up.
    EXPECT_EQ(bb_kivo_mx, 0);
    EXPECT_EQ(bb_kivo_my, 0);
    EXPECT_EQ(bb_kivo_KIVO_Touch[3 * TOUCH_STRIDE + TOUCH_HELD], 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_Touch[5 * TOUCH_STRIDE + TOUCH_HELD], 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_HELD], 0.0f);

    // With the mouse down as well, touch 0 wins.
    plat::OnKey(key::kMouseLeft, true);
    Step();
    // Mouse down holds slot 0, which is now the lowest held slot, so the pointer moves to 100.
    EXPECT_EQ(bb_kivo_mx, 100);
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_HELD], 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_Touch[5 * TOUCH_STRIDE + TOUCH_HELD], 1.0f);
}

TEST_F(WorldTest, ConsoleModeParksTouchesOffScreen) {
    // In this mode touches are parked at -100 and not held, while mdAll still reports the press.
    // MouseIn gives 0 even for a wide box around the origin.
    bb_kivo_isOuya = 1;
    Press(100.0f, 100.0f);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_HELD], 0.0f);
    EXPECT_EQ(bb_kivo_KIVO_Touch[TOUCH_X], -100.0f);
    EXPECT_EQ(bb_kivo_mdAll, 1);
    EXPECT_EQ(bb_kivo_mx, -100);
    EXPECT_EQ(bb_kivo_MouseIn(-200, -200, 400, 400), 0);
}

TEST_F(WorldTest, ReleaseClearsThePointerLatchInTheSameUpdate) {
    Press(10.0f, 10.0f);
    Step();
    // The latches are set by hand between updates. Only index 0 is cleared, and only on the update
    // that sees the release.
    bb_kivo_mdis[0] = 1;
    bb_kivo_mdis[1] = 1;
    Step();
    EXPECT_EQ(bb_kivo_mdis[0], 1);  // still down
    plat::OnKey(key::kMouseLeft, false);
    Step();
    EXPECT_EQ(bb_kivo_mdis[0], 0);
    EXPECT_EQ(bb_kivo_mdis[1], 1);  // the play screen's own latch is left alone
}

TEST_F(WorldTest, ControlsAreRebuiltEachUpdate) {
    plat::OnKey(key::kSpace, true);
    Step();
    // A held Space reads 2 on this update and 0 once released. The controls therefore come from
    // the current keys each update.
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_ALL), 2.0f);
    plat::OnKey(key::kSpace, false);
    Step();
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_ALL), 0.0f);
}

TEST_F(WorldTest, FunctionKeysToggleOncePerUpdate) {
    // Two key-down events of F1 in one update toggle once.
    plat::OnKey(key::kF1, true);
    plat::OnKey(key::kF1, false);
    plat::OnKey(key::kF1, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_DebugMode, 1);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_FRAMERATE], 1);
    // F1 held with no new key-down event gives no hit.
    Step();  // still held: no new hit
    EXPECT_EQ(bb_kivo_KIVO_DebugMode, 1);
    plat::OnKey(key::kF1, false);
    // A release followed by a new press within one update gives a fresh hit, which toggles debug
    // mode back off.
    plat::OnKey(key::kF1, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_DebugMode, 0);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_FRAMERATE], 0);

    plat::OnKey(key::kF2, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_ScreenshotMode, 1);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SCREENSHOT], 1);
}

TEST_F(WorldTest, F11FlipsFullScreen) {
    // The first hit sets full screen, and a later release and press clears it.
    plat::OnKey(key::kF11, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 1);
    plat::OnKey(key::kF11, false);
    plat::OnKey(key::kF11, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 0);
}

TEST_F(WorldTest, F4EndsTheProgramQuietly) {
    // The exit is thrown from inside UpdateWorld, so the step is called directly. Step's ClearHits
    // would never run.
    bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = 3;
    plat::OnKey(key::kF4, true);
    try {
        bb_kivo_UpdateWorld();
        // This is reached only if the update returned normally.
        FAIL() << "F4 did not end the program";
    } catch (const plat::ExitRequest& e) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(WorldTest, PauseStateIsResetOutsidePlay) {
    // In mode 10 the pause state is kept. In mode 11 it is reset to not paused, with the pause
    // menu focus back at 1.
    bb_kivo_KIVO_GameMode = 10;
    bb_kivo_KIVO_Paused = 1;
    bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS] = 3;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS], 3);
    bb_kivo_KIVO_GameMode = 11;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS], 1);
}

TEST_F(WorldTest, ClearColourEasesASixteenthPerUpdate) {
    // Each update, clear moves by (target - clear) / 16. Red goes 0 → 10, then 10 + 150/16 =
    // 19.375. Green, whose target is 0, goes 32 → 30, and blue goes 0 → -1.
    bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED] = 160.0f;
    bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_GREEN] = 32.0f;
    bb_kivo_KIVO_DrawStyle[STYLE_TARGET_BLUE] = -16.0f;
    Step();
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_RED], 10.0f);
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_GREEN], 30.0f);
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_BLUE], -1.0f);
    Step();
    EXPECT_FLOAT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_RED], 19.375f);
}

TEST_F(WorldTest, VolumeSettingsAreClampedAndMusicVolumeApplied) {
    struct Case {
        int music, sounds;
        int musicAfter, soundsAfter;
        float channelVolume;
    };
    // Both settings clamp to 0..10, and the music channel gets music × 0.0999, so 5 gives 0.4995
    // and 7 gives 0.6993. The cases run in sequence on one state.
    const Case cases[] = {
        {12, 15, 10, 10, 0.999f}, {-3, -2, 0, 0, 0.0f}, {10, 10, 10, 10, 0.999f},
        {5, 7, 5, 7, 0.4995f},    {0, 0, 0, 0, 0.0f},   {7, 3, 7, 3, 0.6993f},
    };
    for (const Case& c : cases) {
        bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] = c.music;
        bb_kivo_KIVO_Set[SET_SFX_VOLUME] = c.sounds;
        Step();
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], c.musicAfter) << c.music;
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], c.soundsAfter) << c.sounds;
        EXPECT_NEAR(backend.channels[plat::kMusicChannel].volume, c.channelVolume, 1e-6f) << c.music;
    }
}

TEST_F(WorldTest, UpdateTallyOncePerSecondOfWallTime) {
    // Clock values that are exact in binary seconds.
    SetMillisecs(0);
    // Five updates at time 0 are counted in both the total and the current tally, since no tally
    // has fired yet.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_TOTAL], 5.0f);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_SINCE_TALLY], 5.0f);
    SetMillisecs(875);
    Step();
    // 875 ms since the tally at 0 is under a second, so no rate is published yet.
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_PER_SECOND], 0.0f);
    SetMillisecs(1125);
    Step();
    // 1125 ms is past a second, so the rate is 5 + 1 + 1 = 7 updates, the count resets, and 1125
    // becomes the new tally time.
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_PER_SECOND], 7.0f);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_SINCE_TALLY], 0.0f);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_TALLY_TIME], 1125.0f);
    SetMillisecs(2000);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_PER_SECOND], 7.0f);
    SetMillisecs(2125);
    Step();
    // At 2000 only 875 ms have passed since 1125. At 2125 a full second has, so the rate is 2 (the
    // updates at 2000 and 2125), for a total of 9.
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_PER_SECOND], 2.0f);
    EXPECT_EQ(bb_kivo_KIVO_Data[DATA_UPDATES_TOTAL], 9.0f);
}

// Updates stop while the window lacks focus, so a gap of hours between two updates (and two
// renders) is ordinary; the data slots keep only the clock's low 24 bits, which repeat every
// 2^24 ms (about 4 h 40 min).
TEST_F(WorldTest, TalliesFireAfterAnyGapOfASecondOrMore) {
    constexpr int kSpan = 1 << 24;
    struct Case {
        int gap;   // ms from the last tally to the next update and render
        bool fires;
    };
    // Every gap of at least 1000 fires, even 2 * kSpan + 999, whose low 24 bits are 999. Going
    // back 1000 ms fires, while going back 999 does not.
    const Case cases[] = {
        {999, false}, {1000, true}, {kSpan - 500, true}, {kSpan, true}, {kSpan + 500, true},
        {2 * kSpan + 999, true}, {2 * kSpan + 1000, true}, {-1000, true}, {-999, false},
    };
    SetMillisecs(0);
    // This first reading at 0 becomes the clock's origin, so later readings are relative to it.
    bb_app_Millisecs();   // the clock counts from its first reading
    for (const Case& c : cases) {
        // Each case restarts from freshly initialised state, so one case's counts cannot leak into
        // the next.
        bbInit();
        const int start = 5000;
        SetMillisecs(start);
        Step();   // both tallies fire here, 5000 ms after the clock's start
        bb_kivo_RenderWorld(0);
        // These three update/render pairs and the one after the gap make 4 of each since the tally
        // at 5000.
        for (int i = 0; i < 3; ++i) {
            Step();
            bb_kivo_RenderWorld(0);
        }
        SetMillisecs(start + c.gap);
        Step();
        bb_kivo_RenderWorld(0);
        const float* data = bb_kivo_KIVO_Data;
        if (c.fires) {
            EXPECT_EQ(data[DATA_UPDATES_PER_SECOND], 4.0f) << c.gap;
            EXPECT_EQ(data[DATA_UPDATES_SINCE_TALLY], 0.0f) << c.gap;
            // The tally time keeps only the low 24 bits: a gap of kSpan + 500 stores 5500.
            EXPECT_EQ(data[DATA_TALLY_TIME], static_cast<float>((start + c.gap) % kSpan)) << c.gap;
            EXPECT_EQ(data[DATA_RENDERS_PER_SECOND], 4.0f) << c.gap;
            EXPECT_EQ(data[DATA_RENDERS_THIS_SECOND], 0.0f) << c.gap;
            EXPECT_EQ(data[DATA_RENDER_SECOND_START], static_cast<float>((start + c.gap) % kSpan)) << c.gap;
        } else {
            EXPECT_EQ(data[DATA_UPDATES_SINCE_TALLY], 4.0f) << c.gap;
            EXPECT_EQ(data[DATA_TALLY_TIME], static_cast<float>(start)) << c.gap;
            EXPECT_EQ(data[DATA_RENDERS_THIS_SECOND], 4.0f) << c.gap;
            EXPECT_EQ(data[DATA_RENDER_SECOND_START], static_cast<float>(start)) << c.gap;
        }
    }
}

TEST_F(WorldTest, PointerBeforeTheFirstRenderIsInPixels) {
    // Scale 0 stands for no render yet; press pixels (120, 80) come through unscaled.
    bb_kivo_KIVO_Scale = 0.0f;
    Press(120.0f, 80.0f);
    Step();
    EXPECT_EQ(bb_kivo_mx, 120);
    EXPECT_EQ(bb_kivo_my, 80);
}

}  // namespace
