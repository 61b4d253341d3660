// pause_test.cpp -- the pause button, the pause menu's keys, buttons and column, and its toy
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/input.h"
#include "shell/kivo.h"

namespace {

constexpr int kFontSlot = 99;
constexpr int kIcons = 90;
constexpr int kPlaying = 10;
// The toy's ring on the start-up virtual screen of 800 x 600.
constexpr float kCx = 800 - 256, kCy = 300.0f;

uint32_t Steps(uint32_t seed, int n) {
    for (int i = 0; i < n; ++i) seed = bb_random_Step(seed);
    return seed;
}

struct Glyphs {
    std::string text;
    float alpha = 0.0f;
};

}  // namespace

class PauseTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Fresh();
    }
    // A freshly started program in the middle of play, with the tune on; tables start each case here.
    void Fresh() {
        plat::ResetForTests();
        bbInit();
        bb_app_Millisecs();   // the clock starts at 0
        bb_kivo_KIVO_Scale = 1.0f;   // window pixels are virtual units
        bb_kivo_KIVO_GameMode = kPlaying;
        bb_kivo_KIVO_Set[SET_SFX_VOLUME] = 7;
        bb_kivo_LoadFont(kFontSlot, "no-such-font");   // the slot counts as the font even when missing
        bb_kivo_LoadImg(kIcons, "icons", 128, 128, 16);
        bb_kivo_LoadImg(91, "circle", 256, 256, 4);
        bb_kivo_LoadSFX(SFX_FOCUS, SFX_FILE_FROM_ID);
        bb_kivo_LoadSFX(SFX_CHOOSE, SFX_FILE_FROM_ID);
        bb_kivo_PlayTune("jollies", 1);
        bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS] = 1;   // as the world update leaves it before a game
    }

    // One update of play as the game runs it (the play step itself is not needed here).
    void Step() {
        bb_kivo_Sprtup = 0;
        bb_kivo_ResetDraw();
        bb_kivo_UpdateWorld();
        bb_kivo_InGame();
        plat::ClearHits();
    }
    void Key(int k, bool down) { plat::OnKey(k, down); }
    void Tap(int k) {
        Key(k, true);
        Step();
        Key(k, false);
        Step();
    }
    void Touch(float x, float y) {
        plat::OnMouseMove(x, y);
        Key(key::kMouseLeft, true);
    }
    void Release() { Key(key::kMouseLeft, false); }

    // Sound slots played since the log was last cleared, in order.
    std::vector<int> Sounds() const {
        std::vector<int> out;
        for (const auto& c : backend.audioLog) {
            if (c.op != plat::HeadlessBackend::kPlay || c.channel >= kSfxChannels) continue;
            for (int slot : {SFX_FOCUS, SFX_CHOOSE}) {
                if (bb_kivo_KIVO_SFX[slot] && bb_kivo_KIVO_SFX[slot]->m_Sample == c.sample) out.push_back(slot);
            }
        }
        return out;
    }

    // Image records of the icon sheet with the given frame.
    std::vector<const float*> Icons(int frame) const {
        std::vector<const float*> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == kIcons && r[REC_ARG + 2] == frame) out.push_back(r);
        }
        return out;
    }
    int Count(int opcode) const {
        int n = 0;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) n += bb_kivo_KIVO_Draw[REC_SIZE * i + REC_OPCODE] == opcode;
        return n;
    }
    // The text drawn at a scale, glyph by glyph (spaces draw nothing).
    std::string Text(float scale) const {
        std::string s;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == kFontSlot && r[REC_SCALE_X] == scale)
                s += static_cast<char>(r[REC_ARG + 2] + 32);
        }
        return s;
    }

    // Pauses with the pause control and lets it go.
    void Pause() {
        Tap(key::kEscape);
        ASSERT_EQ(bb_kivo_KIVO_Paused, 1);
    }
    // Slides the column fully in.
    void ShowColumn() {
        for (int i = 0; i < 16; ++i) Step();
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], 64);
    }
};

TEST_F(PauseTest, PauseControlTogglesOncePerPressAndCarriesTheTune) {
    bb_kivo_KIVO_GameNum = 541;   // the tune's folder
    bb_kivo_PlayTune("jollies", 1);
    ASSERT_EQ(backend.channels[plat::kMusicChannel].state, plat::kPlaying);
    Key(key::kEscape, true);
    for (int i = 0; i < 5; ++i) Step();   // held: one toggle
    EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PAUSED);
    EXPECT_EQ(backend.channels[plat::kMusicChannel].state, plat::kPaused);
    Key(key::kEscape, false);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
    Key(key::kEscape, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
    EXPECT_EQ(backend.channels[plat::kMusicChannel].state, plat::kPlaying);
}

TEST_F(PauseTest, PauseButtonAndCornerTouch) {
    struct Case {
        int screenshot;
        int method;
        int buttons;     // pause buttons drawn
        float alpha;
    };
    const Case cases[] = {{0, 0, 1, 0.1f}, {0, 1, 1, 0.1f}, {0, 2, 1, 0.5f}, {1, 2, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + 10 * c.screenshot);
        Fresh();
        bb_kivo_KIVO_ScreenshotMode = c.screenshot;
        bb_kivo_KeyPadMouse = c.method;
        Step();
        const auto drawn = Icons(0);
        ASSERT_EQ(static_cast<int>(drawn.size()), c.buttons);
        if (c.buttons) {
            EXPECT_FLOAT_EQ(drawn[0][REC_ARG], 24.0f);
            EXPECT_FLOAT_EQ(drawn[0][REC_ARG + 1], 24.0f);
            EXPECT_FLOAT_EQ(drawn[0][REC_SCALE_X], 0.4f);
            EXPECT_FLOAT_EQ(drawn[0][REC_ALPHA], c.alpha);
        }
        // A touch 48 units from the corner (hidden button or not) pauses and pauses the tune.
        Touch(48.0f * std::cos(0.5f), 48.0f * std::sin(0.5f) - 0.01f);
        Step();
        EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
        EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PAUSED);
        Release();
        Step();
        // A touch never unpauses.
        Touch(10.0f, 10.0f);
        Step();
        EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
        Release();
    }
}

TEST_F(PauseTest, CornerTouchBeyondReachDoesNothing) {
    Touch(40.0f, 30.0f);   // 50 units out
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
}

TEST_F(PauseTest, ControlThenTouchInOneUpdateUnpausesOnly) {
    Pause();
    Key(key::kEscape, true);
    Touch(10.0f, 10.0f);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);   // the control unpaused and locked the touch's latch
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
}

TEST_F(PauseTest, EndSequenceHoldsThePauseOffButStillPausesTheTune) {
    bb_kivo_KIVO_EndofGame = 5;
    Key(key::kEscape, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PAUSED);
    EXPECT_EQ(Icons(0).size(), 1u);   // the button stays
    Key(key::kEscape, false);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);

    bb_kivo_ResumeTune();
    Touch(10.0f, 10.0f);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 1);   // set by the touch, cleared by the next update
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PAUSED);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
}

TEST_F(PauseTest, FocusMovesOneStepPerPressWithoutWrap) {
    struct Case {
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {1, key::kUp, 0}, {0, key::kUp, 0}, {1, key::kDown, 2}, {2, key::kDown, 2}, {2, key::kUp, 1}, {0, key::kDown, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        Fresh();
        Pause();
        bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS] = c.from;
        bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE] = 100;
        backend.audioLog.clear();
        Key(c.key, true);
        for (int i = 0; i < 4; ++i) Step();   // held: one move at most
        Key(c.key, false);
        EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS], c.to);
        EXPECT_EQ(Sounds(), c.to == c.from ? std::vector<int>{} : std::vector<int>{SFX_FOCUS});
        if (c.to != c.from) {
            EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE], 4);   // reset, then counted on
        }
        // The focus ring sits on the focused button.
        const auto ring = Icons(6);
        ASSERT_EQ(ring.size(), 1u);
        EXPECT_FLOAT_EQ(ring[0][REC_ARG + 1], 300.0f + 128.0f * (c.to - 1));
        EXPECT_FLOAT_EQ(ring[0][REC_SCALE_X], 1.025f);
        EXPECT_FLOAT_EQ(ring[0][REC_ALPHA], 0.5f);
    }
}

TEST_F(PauseTest, ChosenActions) {
    struct Case {
        int focus;
        int paused, endOfGame, reason, overlay, music;
    };
    const Case cases[] = {
        {0, 0, 1, 2, 0, MUSIC_PAUSED},    // end game: the end sequence stops the tune later
        {1, 0, 0, 0, 0, MUSIC_PLAYING},   // resume
        {2, 1, 0, 0, 1, MUSIC_PAUSED},    // options: still paused under the options screen
    };
    for (int viaKey = 0; viaKey < 2; ++viaKey) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.focus) + (viaKey ? " by key" : " by pointer"));
            Fresh();
            Pause();
            ShowColumn();
            backend.audioLog.clear();
            if (viaKey) {
                bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS] = c.focus;
                Key(key::kSpace, true);
            } else {
                Touch(64.0f + 40.0f, 300.0f + 128.0f * (c.focus - 1) - 40.0f);   // inside the 96-unit box
            }
            Step();
            EXPECT_EQ(bb_kivo_KIVO_Paused, c.paused);
            EXPECT_EQ(bb_kivo_KIVO_EndofGame, c.endOfGame);
            EXPECT_EQ(bb_kivo_KIVO_EndReason, c.reason);
            EXPECT_EQ(bb_kivo_KIVO_OptCred, c.overlay);
            EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, c.music);
            EXPECT_EQ(Sounds(), std::vector<int>{SFX_CHOOSE});
            EXPECT_EQ(bb_kivo_kdis[1], 1);
            EXPECT_EQ(bb_kivo_mdis[0], 1);
            Key(key::kSpace, false);
            Release();
        }
    }
}

TEST_F(PauseTest, ButtonBoxIsTheScaledFrame) {
    Pause();
    ShowColumn();
    Touch(64.0f + 49.0f, 300.0f);   // just outside the resume button's 96-unit box
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
}

TEST_F(PauseTest, HeldButtonAfterResumeDoesNotActAtTheNextPause) {
    Pause();
    Key(key::kSpace, true);
    Step();
    ASSERT_EQ(bb_kivo_KIVO_Paused, 0);
    Step();              // the pause control's latch clears while it is up
    Tap(key::kEscape);   // Space still held
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 1);
    Key(key::kSpace, false);
    Step();
    Key(key::kSpace, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Paused, 0);
}

TEST_F(PauseTest, ColumnSlidesInStaysAndSlidesOutWhenIdle) {
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], 0);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], -64);
    Key(key::kEscape, true);
    Step();   // the first paused update
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], -56);
    Key(key::kEscape, false);
    for (int i = 0; i < 15; ++i) Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], 64);
    while (bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE] <= 580) Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], 64);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], 60);
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], -64);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE], 600);
    // A press anywhere brings it back.
    Touch(400.0f, 50.0f);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], -56);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE], 1);
    // Unpausing hides it again.
    Release();
    Tap(key::kEscape);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_X], -64);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE], 0);
}

TEST_F(PauseTest, GearTurnsOnlyWithTheOptionsFocus) {
    Pause();
    const int angle = bb_kivo_KIVO_MenuPos[MENU_PAUSE_ANGLE];
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_ANGLE], angle);
    bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS] = 2;
    bb_kivo_KIVO_MenuPos[MENU_PAUSE_ANGLE] = 358;
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAUSE_ANGLE], 1);
    // Three layers turning at 1, -2 and 4 times the angle.
    ASSERT_EQ(Icons(13).size(), 1u);
    EXPECT_FLOAT_EQ(Icons(13)[0][REC_ROTATION], 1.0f);
    EXPECT_FLOAT_EQ(Icons(12)[0][REC_ROTATION], -2.0f);
    EXPECT_FLOAT_EQ(Icons(14)[0][REC_ROTATION], 4.0f);
}

TEST_F(PauseTest, PausedScreenTitleAndRally) {
    Pause();
    bb_kivo_paused[PAUSED_RALLY] = 12.9f;
    bb_kivo_paused[PAUSED_BEST] = 34.0f;
    bb_kivo_paused[PAUSED_BALL_X] = kCx;   // keep the ball in play
    bb_kivo_paused[PAUSED_BALL_Y] = kCy;
    Step();
    EXPECT_EQ(Text(1.0f), "Paused");
    EXPECT_EQ(Text(0.5f), "12:34");
    // Nothing of the play overlay while paused.
    EXPECT_TRUE(Icons(0).empty());
}

// The toy, run directly.
class PauseToyTest : public PauseTest {
protected:
    void SetUp() override {
        PauseTest::SetUp();
        bb_kivo_KIVO_Paused = 1;
        bb_kivo_LockKeys();
    }
    void Run() {
        bb_kivo_Sprtup = 0;
        bb_kivo_Pause_Menu();
    }
    void PlaceBall(float x, float y, float vx, float vy) {
        float* p = bb_kivo_paused;
        p[PAUSED_BALL_X] = x;
        p[PAUSED_BALL_Y] = y;
        p[PAUSED_VEL_X] = vx;
        p[PAUSED_VEL_Y] = vy;
        p[PAUSED_SPEED] = 3.0f;
    }
};

TEST_F(PauseToyTest, ServeDrawsDirectionThenSpeed) {
    struct Case {
        float x, y;
        bool serve;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},   {-33.0f, 100.0f, true}, {100.0f, -33.0f, true}, {833.0f, 100.0f, true},
        {100.0f, 633.0f, true}, {-32.0f, 632.0f, false}, {832.0f, -32.0f, false}, {0.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        bb_random_Seed = 1234;
        PlaceBall(c.x, c.y, 0.0f, 0.0f);
        bb_kivo_paused[PAUSED_SPEED] = 7.0f;
        bb_kivo_paused[PAUSED_RALLY] = 9.0f;
        bb_kivo_paused[PAUSED_BEST] = 4.0f;
        Run();
        const float* p = bb_kivo_paused;
        if (!c.serve) {
            EXPECT_EQ(bb_random_Seed, 1234u);
            EXPECT_FLOAT_EQ(p[PAUSED_RALLY], 9.0f);
            continue;
        }
        EXPECT_EQ(bb_random_Seed, Steps(1234, 2));
        const double r1 = bb_random_Unit(Steps(1234, 1)), r2 = bb_random_Unit(Steps(1234, 2));
        const double a = 360.0 * r1 * M_PI / 180.0, k = 1.0 + 1.5 * r2;
        EXPECT_NEAR(p[PAUSED_VEL_X], k * std::sin(a), 1e-5);
        EXPECT_NEAR(p[PAUSED_VEL_Y], -k * std::cos(a), 1e-5);
        EXPECT_NEAR(p[PAUSED_BALL_X], kCx + k * std::sin(a), 1e-4);   // served and moved once
        EXPECT_NEAR(p[PAUSED_BALL_Y], 300.0 - k * std::cos(a), 1e-4);
        EXPECT_FLOAT_EQ(p[PAUSED_SPEED], 3.0f);
        EXPECT_FLOAT_EQ(p[PAUSED_RALLY], 0.0f);
        EXPECT_FLOAT_EQ(p[PAUSED_BEST], 9.0f);
    }
}

TEST_F(PauseToyTest, FirstTouchingSegmentBouncesEachTouchDraws) {
    // The ball on the paddle's middle: segments -2..2 degrees touch it (5 contacts).
    const float top = kCy - 196.0f;
    bb_random_Seed = 99;
    PlaceBall(kCx, top, 0.5f, -1.0f);
    bb_kivo_paused[PAUSED_COOLDOWN] = -1.0f;
    backend.audioLog.clear();
    Run();
    const float* p = bb_kivo_paused;
    // Draws: the first contact's value, the bounce sound's pitch, the trail point's drift factor,
    // then one value for each of the four further contacts.
    EXPECT_EQ(bb_random_Seed, Steps(99, 7));
    const float r = bb_random_Unit(Steps(99, 1));
    const float drift = bb_random_Unit(Steps(99, 3));
    const float w = 1.5f + 1.5f * r;
    EXPECT_NEAR(p[PAUSED_VEL_X], 0.0f, 1e-5);   // toward the ring's centre
    EXPECT_NEAR(p[PAUSED_VEL_Y], w, 1e-5);
    EXPECT_NEAR(p[PAUSED_BALL_Y], top + w, 1e-4);
    EXPECT_FLOAT_EQ(p[PAUSED_SPEED], 3.1f);
    EXPECT_FLOAT_EQ(p[PAUSED_RALLY], 1.0f);
    EXPECT_FLOAT_EQ(p[PAUSED_COOLDOWN], 19.0f);
    EXPECT_EQ(Sounds(), std::vector<int>{SFX_FOCUS});
    // Trail point 1: the ball's angle on the ring, its drift factor and hue; then one line to it.
    EXPECT_NEAR(p[15], 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(p[16], 0.5f + drift);
    EXPECT_FLOAT_EQ(p[17], 20.0f);
    EXPECT_EQ(Count(OP_LINE), 1);
    EXPECT_EQ(Count(OP_RECT), 33 + 1);   // paddle segments and the ball
}

TEST_F(PauseToyTest, CooldownStopsBouncesButNotDraws) {
    const float top = kCy - 196.0f;
    bb_random_Seed = 99;
    PlaceBall(kCx, top, 0.5f, -1.0f);
    bb_kivo_paused[PAUSED_COOLDOWN] = 1.0f;
    Run();
    EXPECT_EQ(bb_random_Seed, Steps(99, 5));
    EXPECT_FLOAT_EQ(bb_kivo_paused[PAUSED_VEL_Y], -1.0f);
    EXPECT_FLOAT_EQ(bb_kivo_paused[PAUSED_RALLY], 0.0f);
    EXPECT_FLOAT_EQ(bb_kivo_paused[PAUSED_COOLDOWN], 19.0f);   // set to 20 by the contacts

    // Away from the paddle the cooldown runs down to 0, then rests at -1.
    PlaceBall(kCx, kCy, 0.0f, 0.0f);
    bb_kivo_paused[PAUSED_COOLDOWN] = 1.0f;
    Run();
    EXPECT_FLOAT_EQ(bb_kivo_paused[PAUSED_COOLDOWN], 0.0f);
    Run();
    EXPECT_FLOAT_EQ(bb_kivo_paused[PAUSED_COOLDOWN], -1.0f);
}

TEST_F(PauseToyTest, RalliesBeyondTheTrailStillCount) {
    const float top = kCy - 196.0f;
    bb_random_Seed = 7;
    PlaceBall(kCx, top, 0.0f, 0.0f);
    bb_kivo_paused[PAUSED_RALLY] = 899.0f;
    bb_kivo_paused[PAUSED_COOLDOWN] = -1.0f;
    Run();
    EXPECT_FLOAT_EQ(bb_kivo_paused[PAUSED_RALLY], 900.0f);
    EXPECT_EQ(bb_random_Seed, Steps(7, 5 + 1));   // contacts and the sound; no drift factor drawn
    EXPECT_FLOAT_EQ(bb_kivo_paused[5 * 900 + 10], 0.0f);
    EXPECT_FLOAT_EQ(bb_kivo_paused[5 * 900 + 11], 0.0f);
    EXPECT_EQ(Count(OP_LINE), 899);
    EXPECT_EQ(Text(0.5f), "900:0");
}

TEST_F(PauseToyTest, TrailIsOnePolylineFromTheCentreAndDrifts) {
    float* p = bb_kivo_paused;
    PlaceBall(kCx, kCy, 0.0f, 0.0f);
    p[PAUSED_RALLY] = 3.0f;
    p[PAUSED_DRIFT] = 2.0f;   // 1.98 after friction
    const float angles[] = {0.0f, 90.0f, 180.0f};
    for (int n = 1; n <= 3; ++n) {
        p[5 * n + 10] = angles[n - 1];
        p[5 * n + 11] = 0.5f * n;
        p[5 * n + 12] = 20.0f * n;
    }
    Run();
    std::vector<const float*> lines;
    for (int i = 0; i < bb_kivo_Sprtup; ++i) {
        const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
        if (r[REC_OPCODE] == OP_LINE) lines.push_back(r);
    }
    ASSERT_EQ(lines.size(), 3u);
    const float ends[][2] = {{kCx, kCy - 196.0f}, {kCx + 196.0f, kCy}, {kCx, kCy + 196.0f}};
    float fromX = kCx, fromY = kCy;
    for (int n = 0; n < 3; ++n) {
        EXPECT_NEAR(lines[n][REC_ARG], fromX, 1e-3);
        EXPECT_NEAR(lines[n][REC_ARG + 1], fromY, 1e-3);
        EXPECT_NEAR(lines[n][REC_ARG + 2], ends[n][0], 1e-3);
        EXPECT_NEAR(lines[n][REC_ARG + 3], ends[n][1], 1e-3);
        fromX = ends[n][0];
        fromY = ends[n][1];
        EXPECT_NEAR(p[5 * (n + 1) + 10], angles[n] + 0.5f * (n + 1) * 1.98f * 0.05f, 1e-4);
    }
    // Each segment in its own hue of the colour wheel (clock 0): 20n degrees.
    EXPECT_NEAR(lines[0][REC_RED], 255.0 * (0.5 * std::cos(20.0 * M_PI / 180.0) + 0.5), 1e-3);
}

TEST_F(PauseToyTest, SteeringDriftAndPaddle) {
    struct Case {
        float drift, steer, paddle;
        float driftAfter, paddleAfter;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 10.0f, 0.0f, 10.0f},       {0.01f, 0.0f, 0.0f, 0.0f, 0.0f},
        {-0.01f, 0.0f, 0.0f, 0.0f, 0.0f},       {1.0f, 0.0f, 0.0f, 0.98f, 0.0f},
        {-1.0f, 0.0f, 0.0f, -0.98f, 0.0f},      {0.0f, 1.0f, 358.0f, 0.23f, 2.0f},
        {3.9f, 1.0f, 0.0f, 4.0f, 4.0f},         {-3.9f, -1.0f, -358.0f, -4.0f, -2.0f},
        {0.0f, -0.5f, 0.0f, -0.105f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drift) + " " + std::to_string(c.steer));
        PlaceBall(kCx, kCy, 0.0f, 0.0f);
        bb_kivo_paused[PAUSED_DRIFT] = c.drift;
        bb_kivo_paused[PAUSED_PADDLE] = c.paddle;
        bb_kivo_KIVO_Control[kControlRowSize + CTRL_ANALOGUE_X] = c.steer;   // the first player's row
        Run();
        EXPECT_NEAR(bb_kivo_paused[PAUSED_DRIFT], c.driftAfter, 1e-5);
        EXPECT_NEAR(bb_kivo_paused[PAUSED_PADDLE], c.paddleAfter, 1e-4);
    }
}

TEST_F(PauseToyTest, BackdropRingsAndTitleFollowTheClock) {
    SetMillisecs(1250);
    PlaceBall(kCx, kCy, 0.0f, 0.0f);
    Run();

    // Three rings on the toy's centre, turning at real divisions of the clock.
    std::vector<const float*> rings;
    for (int i = 0; i < bb_kivo_Sprtup; ++i) {
        const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
        if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == 91) rings.push_back(r);
    }
    ASSERT_EQ(rings.size(), 3u);
    const struct {
        int frame;
        float scale, rotation;
    } want[] = {{1, 1.0f, 1250.0f / 48.0f}, {2, 1.5f, -1250.0f / 51.0f}, {1, 2.0f, 1250.0f / 62.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rings[i][REC_ARG + 2], want[i].frame);
        EXPECT_FLOAT_EQ(rings[i][REC_ARG], kCx);
        EXPECT_FLOAT_EQ(rings[i][REC_ARG + 1], kCy);
        EXPECT_FLOAT_EQ(rings[i][REC_SCALE_X], want[i].scale);
        EXPECT_NEAR(rings[i][REC_ROTATION], want[i].rotation, 1e-3);
        EXPECT_FLOAT_EQ(rings[i][REC_ALPHA], 0.2f);
    }

    // The title swings by whole-number divisions of the clock (1250 div 40 = 31, 1250 div 30 = 41)
    // and waves with phase 1250 * 0.25: the same glyphs as the text laid out there directly.
    std::vector<std::pair<float, float>> title;
    for (int i = 0; i < bb_kivo_Sprtup; ++i) {
        const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
        if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == kFontSlot && r[REC_SCALE_X] == 1.0f)
            title.emplace_back(r[REC_ARG], r[REC_ARG + 1]);
    }
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    const float x = kCx + static_cast<float>(64.0 * std::sin(31.0 * M_PI / 180.0));
    const float y = kCy - static_cast<float>(32.0 * std::cos(41.0 * M_PI / 180.0));
    bb_kivo_Text(x, y, "Paused", 1.0f, 1.0f, 312.5f, 16.0f);
    ASSERT_EQ(title.size(), static_cast<size_t>(bb_kivo_Sprtup));
    for (int i = 0; i < bb_kivo_Sprtup; ++i) {
        EXPECT_NEAR(title[i].first, bb_kivo_KIVO_Draw[REC_SIZE * i + REC_ARG], 1e-3) << i;
        EXPECT_NEAR(title[i].second, bb_kivo_KIVO_Draw[REC_SIZE * i + REC_ARG + 1], 1e-3) << i;
    }
}
