// controls.cpp -- the five control rows rebuilt from keyboard and joypads, and the pointer tests
#include "shell/controls.h"

#include <cmath>

#include "platform/input.h"
#include "shell/globals.h"
#include "shell/world.h"

namespace {

// Each joypad pad p rebuilds row p + 1, so the five rows are the keyboard plus these four.
constexpr int kJoypads = 4;
// Used three ways with different edges: a left stick counts as centred only with both axes under
// it, replaces the ramp from exactly this value up, and sets a digital direction only strictly
// above it.
constexpr float kStickThreshold = 0.3f;  // dead zone, direction and override threshold
// From rest, a held direction gives 0.4, then 0.8, then 1.0 after clamping on the third update.
constexpr float kRampStep = 0.4f;        // analogue change per update while a direction is held
// Going from 1.0 back to 0 takes four updates: 0.75, 0.5, 0.25, 0.
constexpr float kDecayStep = 0.25f;      // analogue return per update once released

// Joypad buttons.
constexpr int JOY_BUTTON1 = 0;  // buttons 0..5 are control slots 10..15
constexpr int JOY_PAUSE_A = 6, JOY_PAUSE_B = 7, JOY_PAUSE_C = 14;
constexpr int JOY_LEFT = 8, JOY_UP = 9, JOY_RIGHT = 10, JOY_DOWN = 11;
constexpr int STICK_LEFT = 0, STICK_RIGHT = 1;

// Keyboard map: each list ends with 0.
constexpr int kKeysUp[] = {key::kUp, 'W', 104, 0};
constexpr int kKeysDown[] = {key::kDown, 'S', 98, 101, 0};
constexpr int kKeysLeft[] = {key::kLeft, 'A', 100, 0};
constexpr int kKeysRight[] = {key::kRight, 'D', 102, 0};
constexpr int kKeysButton1[] = {'Z', 'J', key::kSpace, key::kEnter, 0};
constexpr int kKeysButton2[] = {'X', 'K', key::kControl, 0};
constexpr int kKeysButton3[] = {'C', 'L', key::kShift, 0};
constexpr int kKeysButton4[] = {'V', 'I', 0};
constexpr int kKeysButton5[] = {'B', 'U', 0};
constexpr int kKeysButton6[] = {'N', 'O', 0};
constexpr int kKeysPause[] = {key::kEscape, 192, key::kDelete, key::kBackspace, 0};
constexpr const int* kKeysButtons[] = {kKeysButton1, kKeysButton2, kKeysButton3,
                                       kKeysButton4, kKeysButton5, kKeysButton6};

// Slots cleared at the start of every rebuild; slots 21 and 22 carry over.
constexpr int kClearedSlots[] = {CTRL_UP,      CTRL_LEFT,    CTRL_RIGHT,   CTRL_DOWN,    CTRL_BUTTON1,
                                 CTRL_BUTTON2, CTRL_BUTTON3, CTRL_BUTTON4, CTRL_BUTTON5, CTRL_BUTTON6,
                                 CTRL_PAUSE,   CTRL_RIGHT_X, CTRL_RIGHT_Y};
// Every slot up to 20 is ORed, including the unnamed ones between directions and buttons, not just
// the named controls.
constexpr int kLastDigitalSlot = 20;   // the merge ORs slots 0..20 and copies the rest
constexpr int kLastDisabledSlot = 32;  // a disabled joypad clears slots 0..32

// Stops at the first 0, so every key list must end with one.
bool AnyKey(const int* keys) {
    for (; *keys != 0; ++keys) {
        if (bb_input_KeyDown(*keys)) return true;
    }
    return false;
}

float On(bool held) {
    return held ? 1.0f : 0.0f;
}

// Moves v by step toward 0 without crossing it.
float Decay(float v) {
    if (v > 0.0f) return std::fmax(v - kDecayStep, 0.0f);
    if (v < 0.0f) return std::fmin(v + kDecayStep, 0.0f);
    return v;
}

float Clamp1(float v) {
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// Rebuilds one row; pad -1 is the keyboard, 0..3 a joypad.
void BuildRow(float* row, int pad) {
    // Slots 21 and 22 are not cleared because the ramp and decay below start from last update's
    // value.
    for (int slot : kClearedSlots) row[slot] = 0.0f;

    bool up, down, left, right;
    if (pad < 0) {
        up = AnyKey(kKeysUp);
        down = AnyKey(kKeysDown);
        left = AnyKey(kKeysLeft);
        right = AnyKey(kKeysRight);
        for (int b = 0; b < 6; ++b) {
            if (AnyKey(kKeysButtons[b])) row[CTRL_BUTTON1 + b] = 1.0f;
        }
        if (AnyKey(kKeysPause)) row[CTRL_PAUSE] = 1.0f;
    } else {
        up = bb_input_JoyDown(JOY_UP, pad) != 0;
        down = bb_input_JoyDown(JOY_DOWN, pad) != 0;
        left = bb_input_JoyDown(JOY_LEFT, pad) != 0;
        right = bb_input_JoyDown(JOY_RIGHT, pad) != 0;
        for (int b = 0; b < 6; ++b) {
            if (bb_input_JoyDown(JOY_BUTTON1 + b, pad)) row[CTRL_BUTTON1 + b] = 1.0f;
        }
        if (bb_input_JoyDown(JOY_PAUSE_A, pad) || bb_input_JoyDown(JOY_PAUSE_B, pad) ||
            bb_input_JoyDown(JOY_PAUSE_C, pad)) {
            row[CTRL_PAUSE] = 1.0f;
        }
    }

    // The keyboard row has no sticks, so its x and y stay 0 and only the ramp moves its analogue
    // slots.
    float x = 0.0f, y = 0.0f;
    if (pad >= 0) {
        float rx = bb_input_JoyX(STICK_RIGHT, pad);
        float ry = bb_input_JoyY(STICK_RIGHT, pad);
        if (bb_kivo_KIVO_Set[SET_INVERT_RIGHT_Y] == 1) ry = -ry;
        // Both axes are stored raw once either passes the threshold; otherwise they stay at the 0
        // written by the clear.
        if (std::fabs(rx) > kStickThreshold || std::fabs(ry) > kStickThreshold) {
            row[CTRL_RIGHT_X] = rx;
            row[CTRL_RIGHT_Y] = ry;
        }
        x = bb_input_JoyX(STICK_LEFT, pad);
        y = bb_input_JoyY(STICK_LEFT, pad);
        if (bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y] == 1) y = -y;
        // One deflected axis keeps the other's small value: (0.2, 0.5) stays (0.2, 0.5), while
        // (0.2, 0.1) becomes (0, 0).
        if (std::fabs(x) < kStickThreshold && std::fabs(y) < kStickThreshold) x = y = 0.0f;
    }

    float& ax = row[CTRL_ANALOGUE_X];
    float& ay = row[CTRL_ANALOGUE_Y];
    // An axis decays only with no stick input and neither of its buttons held; holding both
    // opposite buttons adds and subtracts 0.4 and leaves it unchanged.
    if (x == 0.0f && !left && !right) ax = Decay(ax);
    if (y == 0.0f && !up && !down) ay = Decay(ay);
    if (left) ax -= kRampStep;
    if (right) ax += kRampStep;
    if (up) ay -= kRampStep;
    if (down) ay += kRampStep;
    ax = Clamp1(ax);
    ay = Clamp1(ay);
    // A deflected stick replaces the ramp outright.
    if (std::fabs(x) >= kStickThreshold || std::fabs(y) >= kStickThreshold) {
        ax = x;
        ay = y;
    }

    row[CTRL_UP] = On(up || y < -kStickThreshold);
    row[CTRL_LEFT] = On(left || x < -kStickThreshold);
    row[CTRL_RIGHT] = On(right || x > kStickThreshold);
    row[CTRL_DOWN] = On(down || y > kStickThreshold);

    // Runs after everything else, so the carried analogue values 21 and 22 also drop to 0.
    if (pad >= 0 && bb_kivo_Joy_Disable[pad] == 1) {
        for (int s = 0; s <= kLastDisabledSlot; ++s) row[s] = 0.0f;
    }
}

// Row r starts at slot r * 100 of the shared block.
float* Row(int r) {
    return bb_kivo_KIVO_Control + r * kControlRowSize;
}

// 1 when touch slot t is held at a point inside the box, edges included.
bool HeldIn(int t, float left, float top, float w, float h) {
    const float* touch = bb_kivo_KIVO_Touch + t * TOUCH_STRIDE;
    if (touch[TOUCH_HELD] != 1.0f) return false;
    float tx = touch[TOUCH_X], ty = touch[TOUCH_Y];
    return tx >= left && tx <= left + w && ty >= top && ty <= top + h;
}

}  // namespace

// The keyboard row is built first, then joypads 0..3 into rows 1..4; the mix below needs both row
// 0 and row 1 finished.
int bb_kivo_DoControls() {
    BuildRow(Row(0), -1);
    for (int pad = 0; pad < kJoypads; ++pad) BuildRow(Row(pad + 1), pad);

    // The keyboard also drives the first joypad's row, so screens reading player -1 see both.
    // This runs after the disable step: a disabled joypad 0 still carries the keyboard.
    if (bb_kivo_KIVO_MixControls == 1) {
        const float* keys = Row(0);
        float* pad = Row(1);
        // The OR gives 1 when either row holds 1; for slots above 20 a nonzero keyboard value
        // overwrites the joypad's, so a keyboard analogue of -0.4 replaces a pad's 0.9, and row 1
        // then carries that value into its next ramp.
        for (int s = 0; s < kControlRowSize; ++s) {
            if (s <= kLastDigitalSlot) {
                pad[s] = keys[s] + pad[s] != 0.0f ? 1.0f : 0.0f;
            } else if (keys[s] != 0.0f) {
                pad[s] = keys[s];
            }
        }
    }
    return 0;
}

float bb_kivo_PlayKey(int slot, int player) {
    // The alias is mapped before the range check, so 99 reads slot 20.
    if (slot == CTRL_PAUSE_ALIAS) slot = CTRL_PAUSE;
    if (slot < 0 || slot >= kControlRowSize) return 0.0f;
    if (player == PLAYER_KEYBOARD) return Row(0)[slot];
    // With mixing on, keyboard input is in both row 0 and row 1, so a keyboard-only button 1 sums
    // to 2.0 here.
    if (player == PLAYER_ALL) {
        float sum = 0.0f;
        for (int r = 0; r < kControlRows; ++r) sum += Row(r)[slot];
        return sum;
    }
    if (player == PLAYER_FIRST) return Row(bb_kivo_KIVO_MixControls == 1 ? 1 : 0)[slot];
    if (player >= 0 && player < kJoypads) return Row(player + 1)[slot];
    return 0.0f;
}

float bb_kivo_ControlX(int player, int stick) {
    // The pointer wins for players 0, -1, -2 and -3; without it, -2 and -3 fall through to the
    // range check and give 0.0.
    if (bb_kivo_mdAll >= 1 && player <= 0) return bb_kivo_mPadx;
    if (player < PLAYER_FIRST || player >= kJoypads || stick < 0 || stick > 1) return 0.0f;
    int row = player + 1;
    if (player == PLAYER_FIRST && bb_kivo_KIVO_MixControls == 1) row = 1;
    // Stick 1 reads slot 31, the right stick x; for the keyboard row, which never writes slot 31,
    // that is always 0.
    return Row(row)[CTRL_ANALOGUE_X + 10 * stick];
}

int bb_kivo_GuessControlMethod() {
    const float* keys = Row(0);
    bool keyboard = false;
    // Only buttons 1 to 4 of the keyboard row count; with none held the guess is joypad, even when
    // nothing is pressed.
    for (int s = CTRL_BUTTON1; s <= CTRL_BUTTON4; ++s) keyboard = keyboard || keys[s] != 0.0f;
    bb_kivo_KeyPadMouse = keyboard ? 0 : 1;
    // A pointer press overrides either guess.
    if (bb_kivo_mdAll > 0) bb_kivo_KeyPadMouse = 2;
    return 0;
}

int bb_kivo_MouseIn(float x, float y, float w, float h) {
    for (int t = 0; t < kTouchSlots; ++t) {
        // Returns at the first held slot inside the box.
        if (HeldIn(t, x, y, w, h)) return 1;
    }
    return 0;
}

int bb_kivo_MouseIn_Centered(float x, float y, float w, float h) {
    // The box's corner moves back by half its size: (100, 100, 20, 10) tests x 90..110 and y
    // 95..105.
    return bb_kivo_MouseIn(x - w * 0.5f, y - h * 0.5f, w, h);
}

int bb_kivo_MouseIn_Radius(float x, float y, float r) {
    for (int t = 0; t < kTouchSlots; ++t) {
        const float* touch = bb_kivo_KIVO_Touch + t * TOUCH_STRIDE;
        // The distance test includes r itself, so a touch exactly r away counts.
        if (touch[TOUCH_HELD] == 1.0f && bb_kivo_Dist(x, y, touch[TOUCH_X], touch[TOUCH_Y]) <= r) return 1;
    }
    return 0;
}

float bb_kivo_Dist(float x1, float y1, float x2, float y2) {
    float dx = x1 - x2, dy = y1 - y2;
    // (0, 0) to (3, 4) gives sqrt(9 + 16) = 5.
    return std::sqrt(dx * dx + dy * dy);
}
