// dispatch_test.cpp -- which screen each update runs, by game mode and overlay
#include "../unit/driver.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/asyncevent.h"
#include "platform/input.h"
#include "shell/kivo.h"

// Each test builds its own c_MyGame and creates it through the driver, so no state set by one test
// carries into the next.
class DispatchTest : public DriverTest {
protected:
    c_MyGame game;
    void SetUp() override {
        DriverTest::SetUp();
        // An ASSERT in SetUp ends the test early, so no test body runs against a game that failed
        // to be created.
        ASSERT_TRUE(Create(game));
    }
};

TEST_F(DispatchTest, CreationHandsTheShellTheGamesSettings) {
    EXPECT_EQ(bb_kivo_KIVO_GameNum, 541);
    EXPECT_EQ(bb_kivo_KIVO_AllowName, 1);
    EXPECT_EQ(bb_kivo_HasQuit, 1);
    EXPECT_EQ(bb_kivo_isOuya, 0);
    EXPECT_EQ(bb_kivo_KIVO_Loader, 1);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 1);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 1);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TRIANGLES], 768);
    EXPECT_EQ(plat::UpdateRate(), 60);
    EXPECT_EQ(bb_kivo_KIVO_ForceSend, 0);
}

TEST_F(DispatchTest, LoadingRunsAloneUntilItEnds) {
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Loader, 2);
    // The title menu's slide-in timer stands still until the update that ends loading runs it.
    int updates = 1;
    // The cap of 100 updates keeps a loader that never ends from hanging the test; the assertion
    // inside checks the slide-in timer stays at -64 on every loading update.
    while (bb_kivo_KIVO_Loader != 0 && updates < 100) {
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN], -64);
        Step();
        ++updates;
    }
    // Loader goes 1→2 on the first update and reaches 0 on the sixty-first, so the count stops at
    // 61.
    EXPECT_EQ(updates, 61);
    EXPECT_GT(bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN], -64);
}

TEST_F(DispatchTest, StartOfAGameThenPlay) {
    FinishLoading();
    StartGame(2);
    // Starting a game leaves the title's slide-in timer reset; a single update lowering the time
    // left shows play ran.
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN], -64);
    float left = bb_kivo_plr[PUZ_TIME_LEFT];
    Step();
    EXPECT_LT(bb_kivo_plr[PUZ_TIME_LEFT], left);
}

TEST_F(DispatchTest, AnOverlayOpenedByTheTitleMenuRunsInTheSameUpdate) {
    FinishLoading();
    Step();
    bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW] = 2;   // "Options"
    // The shown scroll starts at 0 so one eighth of the way to 128 gives exactly 16.
    bb_kivo_KIVO_MenuPos[MENU_OPT_SHOWN] = 0;
    bb_kivo_kdis[0] = 0;
    plat::OnKey(key::kEnter, true);
    Step();
    ASSERT_EQ(bb_kivo_KIVO_OptCred, 1);
    // The options screen has already eased its shown scroll an eighth of the way to 128.
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SHOWN], 16);
}

TEST_F(DispatchTest, AnOverlayFreezesPlayAndTheEndSequence) {
    FinishLoading();
    StartGame(1);
    // EndofGame 5 with the options overlay up: play time, the end counter and the title timer (0
    // back to -64) show which screens ran.
    bb_kivo_KIVO_EndofGame = 5;
    bb_kivo_KIVO_OptCred = 1;
    bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN] = 0;
    float left = bb_kivo_plr[PUZ_TIME_LEFT];
    Step();
    EXPECT_EQ(bb_kivo_plr[PUZ_TIME_LEFT], left);
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 5);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN], -64);
}

TEST_F(DispatchTest, TheEndSequenceUnpausesPlay) {
    FinishLoading();
    StartGame(1);
    bb_kivo_KIVO_Paused = 1;
    float left = bb_kivo_plr[PUZ_TIME_LEFT];
    Step();
    EXPECT_EQ(bb_kivo_plr[PUZ_TIME_LEFT], left);   // paused: no play
    // With an end counter set, the next update advances it 5→6 and clears the pause.
    bb_kivo_KIVO_EndofGame = 5;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 6);
}

TEST_F(DispatchTest, UnknownModeRunsNoScreenButTheEndSequenceGoesOn) {
    FinishLoading();
    // Mode 7 matches no screen, yet the end counter still steps 3→4.
    bb_kivo_KIVO_GameMode = 7;
    bb_kivo_KIVO_EndofGame = 3;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 7);
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 4);
}

TEST_F(DispatchTest, EndOfGameModeReturnsToTheTitleMenu) {
    FinishLoading();
    StartGame(3);
    // Mode 1 lasts one update before the game is back at mode 0.
    bb_kivo_KIVO_GameMode = 1;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
}

TEST_F(DispatchTest, ForcedSubmissionAndDeliveryEndTheUpdate) {
    // The source notes the update's record count at delivery; 0 means delivery comes after the
    // records were committed.
    struct Source : c_AsyncEventSource {
        int delivered = 0;
        int recordsAtDelivery = -1;
        void p_UpdateAsyncEvents() override {
            ++delivered;
            recordsAtDelivery = bb_kivo_Sprtup;
        }
    } source;
    FinishLoading();
    bb_kivo_KIVO_ForceSend = 1;
    bb_kivo_KIVO_CanSend = 0;
    plat::PostAsyncEvent(&source);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_ForceSend, 0);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 1);   // freed for the forced attempt (no name: nothing sent)
    EXPECT_EQ(source.delivered, 1);
    EXPECT_EQ(source.recordsAtDelivery, 0);   // after the commit of the update's records
}
