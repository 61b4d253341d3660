// pause.cpp -- the pause button over the play screen, and the pause menu: backdrop, title, a
// ball-and-paddle toy on a ring, the rally display and the end game / resume / options column
#include "shell/pause.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"
#include "platform/random.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/images.h"
#include "shell/sound.h"
#include "shell/text.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Image slots and frames.
constexpr int kImgIcons = 90;            // 128 x 128 frames
constexpr int kImgCircle = 91;           // 256 x 256 frames
constexpr int ICON_PAUSE = 0;
constexpr int ICON_END_GAME = 1;
constexpr int ICON_RESUME = 3;
constexpr int ICON_FOCUS_RING = 6;
constexpr int ICON_GEAR_OUTER = 12;      // the gear's middle layer is the options button
constexpr int ICON_GEAR_BACK = 13;
constexpr int ICON_GEAR_FRONT = 14;

// Pause button in the corner.
constexpr float kButtonX = 24.0f, kButtonY = 24.0f;
constexpr float kButtonScale = 0.4f;
constexpr float kCornerReach = 48.0f;
constexpr int kMethodPointer = 2;        // bb_kivo_KeyPadMouse

// Button column.
constexpr int kColumnHidden = -64, kColumnShown = 64;
constexpr int kColumnIn = 8, kColumnOut = 4;   // units per update
constexpr int kIdleStay = 30;            // idle updates before the column stops sliding in ...
constexpr int kIdleLeave = 580;          // ... and after which it slides out
constexpr int kIdleMax = 600;
constexpr float kColumnGap = 128.0f;
constexpr int FOCUS_END_GAME = 0, FOCUS_RESUME = 1, FOCUS_OPTIONS = 2;
constexpr int kEndReasonQuit = 2;        // "Quit" / "Game" banner
constexpr int kOverlayOptions = 1;

// Latches.
constexpr int kLatchPause = 20;          // kdis: the pause control
constexpr int kLatchMenu = 1;            // kdis: the menu's keys
constexpr int kLatchCorner = 0;          // mdis: the pause button's touch

// The toy.
constexpr int kRingOffsetX = 256;        // ring centre x = screen width - 256
constexpr float kRing = 196.0f;          // ring radius
constexpr int kPaddleHalf = 16;          // paddle segments at -16..16 degrees around its angle
constexpr float kContact = 10.0f;        // a segment touches the ball nearer than this on both axes
constexpr float kServeSpeed = 3.0f;
constexpr float kSpeedGain = 0.1f;
constexpr float kCooldown = 20.0f;
constexpr float kMargin = 32.0f;         // the ball may leave the screen by this much
static_assert(PAUSED_TRAIL_HUE + PAUSED_TRAIL_STRIDE * kTrailPoints < kPausedSize, "trail fits the toy's array");

inline double Sin(double deg) { return std::sin(deg * kDegrees); }
inline double Cos(double deg) { return std::cos(deg * kDegrees); }
inline float TrailAngle(int n) { return bb_kivo_paused[PAUSED_TRAIL_ANGLE + PAUSED_TRAIL_STRIDE * n]; }

// Pauses a playing tune (the menu's own pauses) or resumes a paused one.
void PauseMusic() {
    if (bb_kivo_KIVO_MusicPlaying == MUSIC_PLAYING) bb_kivo_PauseTune();
}
void ResumeMusic() {
    if (bb_kivo_KIVO_MusicPlaying == MUSIC_PAUSED) bb_kivo_ResumeTune();
}

inline bool Held(int slot) { return bb_kivo_PlayKey(slot, PLAYER_ALL) != 0.0f; }

void Backdrop(float cx, float cy) {
    bb_kivo_ResetDraw();
    bb_kivo_SetCol(255.0f, 255.0f, 255.0f, 0.2f);
    // Each ring turns a degree every msPerDegree ms, the middle one the other way.
    const struct {
        int frame;
        float scale;
        double msPerDegree;
        double way;
    } rings[] = {{1, 1.0f, 48.0, 1.0}, {2, 1.5f, 51.0, -1.0}, {1, 2.0f, 62.0, 1.0}};
    for (const auto& r : rings) {
        bb_kivo_SetSize(r.scale, r.scale);
        bb_kivo_SetRot(static_cast<float>(r.way * plat::MillisecsDegrees(bb_app_Millisecs(), r.msPerDegree)));
        bb_kivo_DrawImg(kImgCircle, cx, cy, r.frame);
    }
}

void Title(float cx, float cy) {
    static const String kPaused("Paused");
    bb_kivo_ResetDraw();
    // Whole degrees, one every 40 and 30 ms; the wave's phase turns a degree every 4 ms.
    const float x = cx + static_cast<float>(64.0 * Sin(plat::MillisecsPhase(bb_app_Millisecs(), 40 * 360) / 40));
    const float y = cy - static_cast<float>(32.0 * Cos(plat::MillisecsPhase(bb_app_Millisecs(), 30 * 360) / 30));
    const float wave = static_cast<float>(plat::MillisecsDegrees(bb_app_Millisecs(), 4.0));
    bb_kivo_Text(x, y, kPaused, 1.0f, 1.0f, wave, 16.0f);
}

// Steering: the drift speed follows it with friction, the paddle turns by it.
void Steer() {
    float* p = bb_kivo_paused;
    const float s = bb_kivo_ControlX(PLAYER_FIRST, 0);
    float v = p[PAUSED_DRIFT] + 0.25f * s;
    if (v < 0.0f) {
        v = std::min(v + 0.02f, 0.0f);
    } else if (v > 0.0f) {
        v = std::max(v - 0.02f, 0.0f);
    }
    p[PAUSED_DRIFT] = std::max(-4.0f, std::min(4.0f, v));
    p[PAUSED_PADDLE] = std::fmod(p[PAUSED_PADDLE] + 4.0f * s, 360.0f);
}

// A ball off the screen, or at the origin (a fresh pause), is served from the ring's centre in a
// random direction at a random speed; the rally just ended may become the best.
void Serve(int cx) {
    float* p = bb_kivo_paused;
    const float x = p[PAUSED_BALL_X], y = p[PAUSED_BALL_Y];
    const bool off = x < -kMargin || y < -kMargin || x > bb_kivo_jscrw + kMargin || y > bb_kivo_jscrh + kMargin;
    if (!off && !(x == 0.0f && y == 0.0f)) return;
    p[PAUSED_SPEED] = kServeSpeed;
    p[PAUSED_BALL_X] = static_cast<float>(cx);
    p[PAUSED_BALL_Y] = static_cast<float>(bb_kivo_jscrh / 2);
    const float r1 = bb_random_Rnd();
    const float r2 = bb_random_Rnd();
    const double a = 360.0 * r1;
    const double k = 1.0 + 1.5 * r2;
    p[PAUSED_VEL_X] = static_cast<float>(k * Sin(a));
    p[PAUSED_VEL_Y] = static_cast<float>(-k * Cos(a));
    p[PAUSED_BEST] = std::max(p[PAUSED_BEST], p[PAUSED_RALLY]);
    p[PAUSED_RALLY] = 0.0f;
}

// The paddle's 33 segments; each one touching the ball draws a random value, and the first touch
// outside the cooldown bounces the ball toward the ring's centre and records a trail point.
void Paddle(float cx, float cy) {
    float* p = bb_kivo_paused;
    const float bx = p[PAUSED_BALL_X], by = p[PAUSED_BALL_Y];
    for (int i = -kPaddleHalf; i <= kPaddleHalf; ++i) {
        const double at = i + p[PAUSED_PADDLE];
        const float px = cx + static_cast<float>(kRing * Sin(at));
        const float py = cy - static_cast<float>(kRing * Cos(at));
        bb_kivo_Rect(px - 4.0f, py - 4.0f, 9.0f, 9.0f, 0.0f, 0.0f);
        if (!(std::fabs(px - bx) < kContact && std::fabs(py - by) < kContact)) continue;
        const float r = bb_random_Rnd();
        if (p[PAUSED_COOLDOWN] < 1.0f) {
            const double w = (p[PAUSED_SPEED] - 1.5) + 1.5 * r;
            bb_kivo_PlaySFX(SFX_FOCUS, RATE_RANDOM, 1.0f, 0.0f);
            p[PAUSED_VEL_X] = static_cast<float>(w * Sin(p[PAUSED_PADDLE] + 180.0));
            p[PAUSED_VEL_Y] = static_cast<float>(-w * Cos(p[PAUSED_PADDLE] + 180.0));
            p[PAUSED_SPEED] += kSpeedGain;
            p[PAUSED_RALLY] += 1.0f;
            const float n = p[PAUSED_RALLY];
            if (n < kTrailPoints + 1) {
                const int at5 = PAUSED_TRAIL_STRIDE * static_cast<int>(n);
                p[PAUSED_TRAIL_ANGLE + at5] = static_cast<float>(std::atan2(bx - cx, cy - by) / kDegrees);
                p[PAUSED_TRAIL_DRIFT + at5] = 0.5f + bb_random_Rnd();
                p[PAUSED_TRAIL_HUE + at5] = 20.0f * n;
            }
        }
        p[PAUSED_COOLDOWN] = kCooldown;
    }
}

void Ball() {
    float* p = bb_kivo_paused;
    p[PAUSED_BALL_X] += p[PAUSED_VEL_X];
    p[PAUSED_BALL_Y] += p[PAUSED_VEL_Y];
    const float c = p[PAUSED_COOLDOWN];
    p[PAUSED_COOLDOWN] = c >= 1.0f && c <= kCooldown ? c - 1.0f : -1.0f;
    bb_kivo_Rect(p[PAUSED_BALL_X] - 6.0f, p[PAUSED_BALL_Y] - 6.0f, 13.0f, 13.0f, 0.0f, 0.0f);
}

// One polyline from the ring's centre through the bounce points in order, each segment in its own
// hue; the points drift round the ring with the drift speed.
void Trail(float cx, float cy) {
    float* p = bb_kivo_paused;
    const int points = static_cast<int>(std::min(p[PAUSED_RALLY], static_cast<float>(kTrailPoints)));
    float lx = cx, ly = cy;
    for (int n = 1; n <= points; ++n) {
        const int at5 = PAUSED_TRAIL_STRIDE * n;
        const int hue = plat::MillisecsPhase(bb_app_Millisecs(), 24 * 360) / 24;  // a degree every 24 ms
        bb_kivo_InkRot(static_cast<float>(hue) + p[PAUSED_TRAIL_HUE + at5], 1.0f, 1.0f, 0.0f);
        const float qx = cx + static_cast<float>(kRing * Sin(TrailAngle(n)));
        const float qy = cy - static_cast<float>(kRing * Cos(TrailAngle(n)));
        bb_kivo_Line(lx, ly, qx, qy);
        lx = qx;
        ly = qy;
        p[PAUSED_TRAIL_ANGLE + at5] += p[PAUSED_TRAIL_DRIFT + at5] * p[PAUSED_DRIFT] * 0.05f;
    }
}

// "rally:best" in the bottom-right corner.
void Rally() {
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.5f, 0.5f);
    char16_t text[32];
    int n = kivo::IntUnits(text, kivo::WholeInt(bb_kivo_paused[PAUSED_RALLY]));
    text[n++] = u':';
    n += kivo::IntUnits(text + n, kivo::WholeInt(bb_kivo_paused[PAUSED_BEST]));
    kivo::TextUnits(static_cast<float>(bb_kivo_jscrw - 8), static_cast<float>(bb_kivo_jscrh - 8), text, n, 2.0f,
                    2.0f, 0.0f, 0.0f);
}

// The column slides in while the player is active and out after a long idle spell.
void SlideColumn() {
    int* m = bb_kivo_KIVO_MenuPos;
    int step;
    if (bb_kivo_mdAll != 0) {
        m[MENU_PAUSE_IDLE] = 0;
        step = kColumnIn;
    } else if (m[MENU_PAUSE_IDLE] < kIdleStay) {
        step = kColumnIn;
    } else if (m[MENU_PAUSE_IDLE] > kIdleLeave) {
        step = -kColumnOut;
    } else {
        step = 0;
    }
    m[MENU_PAUSE_X] = std::max(kColumnHidden, std::min(kColumnShown, m[MENU_PAUSE_X] + step));
    if (m[MENU_PAUSE_IDLE] < kIdleMax) m[MENU_PAUSE_IDLE] += 1;
}

}  // namespace

int bb_kivo_InGame() {
    int* kdis = bb_kivo_kdis;
    if (!Held(CTRL_PAUSE)) {
        kdis[kLatchPause] = 0;
    } else if (kdis[kLatchPause] == 0) {
        bb_kivo_KIVO_Paused = 1 - bb_kivo_KIVO_Paused;
        kdis[kLatchPause] = 1;
        if (bb_kivo_KIVO_Paused == 1) PauseMusic();
        if (bb_kivo_KIVO_Paused == 0) ResumeMusic();
        bb_kivo_LockKeys();
    }

    // A pause cannot hold back the end sequence (a press above may still have paused the tune).
    if (bb_kivo_KIVO_EndofGame > 0) {
        bb_kivo_KIVO_Paused = 0;
    } else if (bb_kivo_KIVO_Paused == 1) {
        bb_kivo_Pause_Menu();
        if (bb_kivo_KIVO_Paused != 0) return 0;
    }

    bb_kivo_KIVO_MenuPos[MENU_PAUSE_X] = kColumnHidden;
    bb_kivo_KIVO_MenuPos[MENU_PAUSE_IDLE] = 0;
    for (int e : {PAUSED_PADDLE, PAUSED_BALL_X, PAUSED_BALL_Y, PAUSED_RALLY, PAUSED_BEST}) bb_kivo_paused[e] = 0.0f;

    bb_kivo_ResetDraw();
    bb_kivo_SetSize(kButtonScale, kButtonScale);
    bb_kivo_Alpha(bb_kivo_KeyPadMouse == kMethodPointer ? 0.5f : 0.1f);
    if (bb_kivo_KIVO_ScreenshotMode == 0) bb_kivo_DrawImg(kImgIcons, kButtonX, kButtonY, ICON_PAUSE);

    // The corner answers to a touch even when the button is hidden.
    if (bb_kivo_MouseIn_Radius(0.0f, 0.0f, kCornerReach) == 1 && bb_kivo_mdis[kLatchCorner] == 0) {
        bb_kivo_KIVO_Paused = 1;
        bb_kivo_mdis[kLatchCorner] = 1;
        bb_kivo_LockKeys();
        PauseMusic();
    }
    return 0;
}

int bb_kivo_Pause_Menu() {
    const int cxi = bb_kivo_jscrw - kRingOffsetX;
    const float cx = static_cast<float>(cxi);
    const float cy = bb_kivo_jscrh * 0.5f;
    int* m = bb_kivo_KIVO_MenuPos;

    Backdrop(cx, cy);
    Title(cx, cy);

    bb_kivo_ResetDraw();
    Steer();
    bb_kivo_SetCol(100.0f, 255.0f, 100.0f, ALPHA_KEEP);
    Serve(cxi);
    Paddle(cx, cy);
    Ball();
    Trail(cx, cy);
    Rally();

    // Buttons: end game, resume, and the three-layer options gear (its middle layer is the button).
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.75f, 0.75f);
    const float x = static_cast<float>(m[MENU_PAUSE_X]);
    const float h = static_cast<float>(bb_kivo_jscrh / 2);
    int endGame = bb_kivo_Button(kImgIcons, x, h - kColumnGap, ICON_END_GAME);
    int resume = bb_kivo_Button(kImgIcons, x, h, ICON_RESUME);
    if (m[MENU_PAUSE_FOCUS] == FOCUS_OPTIONS) m[MENU_PAUSE_ANGLE] = (m[MENU_PAUSE_ANGLE] + 1) % 360;
    const float gear = static_cast<float>(m[MENU_PAUSE_ANGLE]);
    bb_kivo_SetRot(gear);
    bb_kivo_DrawImg(kImgIcons, x, h + kColumnGap, ICON_GEAR_BACK);
    bb_kivo_SetRot(-2.0f * gear);
    int options = bb_kivo_Button(kImgIcons, x, h + kColumnGap, ICON_GEAR_OUTER);
    bb_kivo_SetRot(4.0f * gear);
    bb_kivo_DrawImg(kImgIcons, x, h + kColumnGap, ICON_GEAR_FRONT);
    bb_kivo_SetRot(0.0f);
    bb_kivo_SetSize(1.025f, 1.025f);
    bb_kivo_Alpha(0.5f);
    bb_kivo_DrawImg(kImgIcons, x, h + kColumnGap * static_cast<float>(m[MENU_PAUSE_FOCUS] - 1), ICON_FOCUS_RING);
    bb_kivo_ResetDraw();

    // Keys: up and down move the focus (no wrap), button 1 or 2 chooses it.
    int* kdis = bb_kivo_kdis;
    const bool up = Held(CTRL_UP), down = Held(CTRL_DOWN);
    const bool choose = Held(CTRL_BUTTON1) || Held(CTRL_BUTTON2);
    if (!up && !down && !choose) kdis[kLatchMenu] = 0;
    if (m[MENU_PAUSE_FOCUS] >= 1 && up && kdis[kLatchMenu] == 0) {
        kdis[kLatchMenu] = 1;
        m[MENU_PAUSE_FOCUS] -= 1;
        m[MENU_PAUSE_IDLE] = 0;
        bb_kivo_PlaySFX(SFX_FOCUS, RATE_RANDOM, 1.0f, 0.0f);
    }
    if (m[MENU_PAUSE_FOCUS] <= 1 && down && kdis[kLatchMenu] == 0) {
        kdis[kLatchMenu] = 1;
        m[MENU_PAUSE_FOCUS] += 1;
        m[MENU_PAUSE_IDLE] = 0;
        bb_kivo_PlaySFX(SFX_FOCUS, RATE_RANDOM, 1.0f, 0.0f);
    }
    if (kdis[kLatchMenu] == 0 && choose) {
        // A key and a touch on the same button still run its action once.
        switch (m[MENU_PAUSE_FOCUS]) {
            case FOCUS_END_GAME: endGame = 1; break;
            case FOCUS_RESUME: resume = 1; break;
            case FOCUS_OPTIONS: options = 1; break;
            default: break;
        }
    }

    if (endGame != 0) {
        // The tune stays paused: the end sequence stops it.
        bb_kivo_LockKeys();
        bb_kivo_KIVO_Paused = 0;
        bb_kivo_PlaySFX(SFX_CHOOSE, RATE_RANDOM, 1.0f, 0.0f);
        bb_kivo_EndGame(kEndReasonQuit);
    }
    if (resume != 0) {
        bb_kivo_LockKeys();
        bb_kivo_KIVO_Paused = 0;
        bb_kivo_PlaySFX(SFX_CHOOSE, RATE_RANDOM, 1.0f, 0.0f);
        ResumeMusic();
    }
    if (options != 0) {
        // Still paused: the pause menu returns when the options screen closes.
        bb_kivo_LockKeys();
        bb_kivo_PlaySFX(SFX_CHOOSE, RATE_RANDOM, 1.0f, 0.0f);
        bb_kivo_KIVO_OptCred = kOverlayOptions;
    }

    SlideColumn();
    return 0;
}
