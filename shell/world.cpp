// world.cpp -- the shell's first step of every update: counters, function keys, clear-colour
// easing, the pointer and touch snapshot, the virtual mouse pad, controls and volumes
#include "shell/world.h"

#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/globals.h"
#include "shell/screen.h"
#include "shell/sound.h"

namespace {

constexpr int kPlaying = 10;  // game mode of the play screen
constexpr int kPauseFocusDefault = 1;
constexpr float kClearEasing = 0.0625f;  // a sixteenth of the way per update
constexpr float kPadReach = 0.015625f;   // full deflection 64 units from the centre
constexpr int kPadPull = 8;              // units the centre follows a pointer beyond full reach

// Truncates toward zero. Positions are bounded far beyond any screen so that a runaway value (a
// tiny scale) can neither overflow the conversion nor the pad's differences.
constexpr float kPositionLimit = 16777216.0f;
int Trunc(float v) {
    if (!(v == v)) return 0;
    if (v > kPositionLimit) v = kPositionLimit;
    if (v < -kPositionLimit) v = -kPositionLimit;
    return static_cast<int>(v);
}

// Window pixels to virtual units; before the first render the scale is still 0, and pixels are
// then taken as they are rather than divided by zero.
float ToVirtual(float pixels) {
    float scale = bb_kivo_KIVO_Scale;
    return scale > 0.0f ? pixels / scale : pixels;
}

// One pad axis: deflection from the centre, the centre pulled along beyond full reach.
void PadAxis(int pointer, int* centre, float* deflection) {
    float d = static_cast<float>(pointer - *centre) * kPadReach;
    if (d < -1.0f) {
        d = -1.0f;
        *centre -= kPadPull;
    }
    if (d > 1.0f) {
        d = 1.0f;
        *centre += kPadPull;
    }
    *deflection = d;
}

void Snapshot() {
    float* touch = bb_kivo_KIVO_Touch;
    touch[TOUCH_POINTER] = bb_input_KeyDown(key::kMouseLeft) ? 1.0f : 0.0f;
    touch[TOUCH_POINTER_X] = ToVirtual(bb_input_MouseX());
    touch[TOUCH_POINTER_Y] = ToVirtual(bb_input_MouseY());

    bool first = true;
    bool console = bb_kivo_isOuya == 1;
    for (int t = 0; t < kTouchSlots; ++t) {
        float* slot = touch + t * TOUCH_STRIDE;
        slot[TOUCH_HELD] = 0.0f;
        if (!bb_input_TouchDown(t)) continue;
        // A console has no real pointer: a held touch is parked off screen and never counts as held.
        float x = console ? -100.0f : ToVirtual(bb_input_TouchX(t));
        float y = console ? -100.0f : ToVirtual(bb_input_TouchY(t));
        if (!console) slot[TOUCH_HELD] = 1.0f;
        slot[TOUCH_X] = x;
        slot[TOUCH_Y] = y;
        if (first) {
            // The lowest held touch replaces the mouse in the pointer entry.
            touch[TOUCH_POINTER] = 1.0f;
            touch[TOUCH_POINTER_X] = x;
            touch[TOUCH_POINTER_Y] = y;
            first = false;
        }
    }

    bb_kivo_mdAll = Trunc(touch[TOUCH_POINTER]);
    bb_kivo_mx = Trunc(touch[TOUCH_POINTER_X]);
    bb_kivo_my = Trunc(touch[TOUCH_POINTER_Y]);
}

void Pointer() {
    if (bb_kivo_mdAll == 0) {
        bb_kivo_mwx = bb_kivo_mwy = kPointerUp;
        bb_kivo_mPadcx = kPointerUp;
        bb_kivo_mdis[0] = 0;
        return;
    }
    if (bb_kivo_mdAll < 1) return;
    if (bb_kivo_mPadcx == kPointerUp) {
        bb_kivo_mPadcx = bb_kivo_mx;
        bb_kivo_mPadcy = bb_kivo_my;
    }
    if (bb_kivo_mPadcx > kPointerUp && bb_kivo_KIVO_AllowMouseControl == 1) {
        PadAxis(bb_kivo_mx, &bb_kivo_mPadcx, &bb_kivo_mPadx);
        PadAxis(bb_kivo_my, &bb_kivo_mPadcy, &bb_kivo_mPady);
    }
    if (bb_kivo_mwx > kPointerUp) {
        bb_kivo_msx = bb_kivo_mx - bb_kivo_mwx;
        bb_kivo_msy = bb_kivo_my - bb_kivo_mwy;
    }
    bb_kivo_mwx = bb_kivo_mx;
    bb_kivo_mwy = bb_kivo_my;
}

}  // namespace

int bb_kivo_UpdateWorld() {
    float* data = bb_kivo_KIVO_Data;
    data[DATA_UPDATES_TOTAL] += 1.0f;
    data[DATA_UPDATES_SINCE_TALLY] += 1.0f;
    if (kivo::SecondPassed(&kivo::g_updateTallyMark, &data[DATA_TALLY_TIME])) {
        data[DATA_UPDATES_PER_SECOND] = data[DATA_UPDATES_SINCE_TALLY];
        data[DATA_UPDATES_SINCE_TALLY] = 0.0f;
    }

    if (bb_kivo_KIVO_GameMode != kPlaying) {
        bb_kivo_KIVO_Paused = 0;
        bb_kivo_KIVO_MenuPos[MENU_PAUSE_FOCUS] = kPauseFocusDefault;
    }

    // Function keys act once per update however many key-down events arrived.
    if (bb_input_KeyHit(key::kF1)) {
        bb_kivo_KIVO_DebugMode = 1 - bb_kivo_KIVO_DebugMode;
        bb_kivo_KIVO_Set[SET_FRAMERATE] = bb_kivo_KIVO_DebugMode;
    }
    if (bb_input_KeyHit(key::kF2)) {
        bb_kivo_KIVO_ScreenshotMode = 1 - bb_kivo_KIVO_ScreenshotMode;
        bb_kivo_KIVO_Set[SET_SCREENSHOT] = bb_kivo_KIVO_ScreenshotMode;
    }
    if (bb_input_KeyHit(key::kF11)) bb_kivo_FullscreenFlip();
    if (bb_input_KeyHit(key::kF4)) bbError(String());  // quiet exit, nothing saved

    float* style = bb_kivo_KIVO_DrawStyle;
    for (int k = 0; k < 3; ++k) {
        style[STYLE_CLEAR_RED + k] -= (style[STYLE_CLEAR_RED + k] - style[STYLE_TARGET_RED + k]) * kClearEasing;
    }

    Snapshot();
    Pointer();
    bb_kivo_DoControls();

    float volume = sound::ClampMusicSetting();
    sound::ClampSoundSetting();
    bb_audio_SetMusicVolume(volume);
    return 0;
}
