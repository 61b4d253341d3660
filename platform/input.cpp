// input.cpp -- key, mouse, touch and joypad state of the current update
#include "platform/input.h"

#include <cstring>

#include "platform/backend.h"

namespace {

constexpr int kKeys = 512;
constexpr int kPads = 4;
constexpr int kTouches = 32;

uint8_t g_down[kKeys];
// Down events since the last ClearHits, counting key repeats as well as presses.
uint16_t g_hits[kKeys];
float g_mouseX = 0.0f, g_mouseY = 0.0f;
float g_touchX[kTouches], g_touchY[kTouches];
// Four axes per pad: stick s has its x at 2s and its y at 2s + 1.
float g_axes[kPads][4];

bool ValidKey(int key) { return key >= 1 && key < kKeys; }

// Does no bounds check, so every caller passes a key it has already validated or built in range.
void SetKey(int key, bool down) {
    if (down) {
        g_down[key] = 1;
        // Saturates so that a long run of repeats cannot wrap the count back to 0.
        if (g_hits[key] < 0xFFFF) ++g_hits[key];
    } else {
        g_down[key] = 0;
    }
}

}  // namespace

namespace plat {

void OnKey(int key, bool down) {
    if (!ValidKey(key)) return;
    SetKey(key, down);
    // The left mouse button and touch 0 are held together.
    if (key == key::kMouseLeft) SetKey(key::kTouchBase, down);
    // The mirror calls SetKey rather than OnKey, so it cannot bounce back. Both keys get a hit
    // from one event.
    if (key == key::kTouchBase) SetKey(key::kMouseLeft, down);
}

void OnMouseMove(float x, float y) {
    g_mouseX = x;
    g_mouseY = y;
    // Touch 0 follows the mouse, just as its down state follows the left button.
    g_touchX[0] = x;
    g_touchY[0] = y;
}

// Only the held state is cleared. Hit counts stay until ClearHits, so presses already counted are
// still reported.
void ReleaseAllKeys() { std::memset(g_down, 0, sizeof g_down); }

void PollJoypads() {
    Backend& backend = GetBackend();
    for (int pad = 0; pad < kPads; ++pad) {
        uint8_t buttons[32] = {};
        float axes[4] = {};
        if (!backend.PollJoypad(pad, buttons, axes)) break;   // this pad and the later ones keep their last poll
        for (int b = 0; b < 32; ++b) {
            // For example, pad 1 button 3 is 256 + 32 + 3 = 291.
            int k = key::kJoyBase + 32 * pad + b;
            bool down = buttons[b] != 0;
            // Unlike OnKey, a button that stays down adds no further hits: holding it counts one.
            if (down && !g_down[k]) SetKey(k, true);
            else if (!down) g_down[k] = 0;
        }
        // The axes of a pad that was read replace its old ones, with zeros where the backend wrote
        // nothing.
        std::memcpy(g_axes[pad], axes, sizeof axes);
    }
}

void ClearHits() { std::memset(g_hits, 0, sizeof g_hits); }

void ResetInput() {
    std::memset(g_down, 0, sizeof g_down);
    std::memset(g_hits, 0, sizeof g_hits);
    std::memset(g_touchX, 0, sizeof g_touchX);
    std::memset(g_touchY, 0, sizeof g_touchY);
    std::memset(g_axes, 0, sizeof g_axes);
    g_mouseX = g_mouseY = 0.0f;
}

}  // namespace plat

int bb_input_KeyDown(int key) { return ValidKey(key) ? g_down[key] : 0; }
int bb_input_KeyHit(int key) { return ValidKey(key) ? g_hits[key] : 0; }
// Button 0 is key 1, the left button. Button 2 is key 3, the middle one.
int bb_input_MouseDown(int button) { return bb_input_KeyDown(key::kMouseLeft + button); }
float bb_input_MouseX() { return g_mouseX; }
float bb_input_MouseY() { return g_mouseY; }
int bb_input_TouchDown(int touch) { return touch >= 0 && touch < kTouches ? bb_input_KeyDown(key::kTouchBase + touch) : 0; }
float bb_input_TouchX(int touch) { return touch >= 0 && touch < kTouches ? g_touchX[touch] : 0.0f; }
float bb_input_TouchY(int touch) { return touch >= 0 && touch < kTouches ? g_touchY[touch] : 0.0f; }

int bb_input_JoyDown(int button, int pad) {
    if (button < 0 || button >= 32 || pad < 0 || pad >= kPads) return 0;
    return g_down[key::kJoyBase + 32 * pad + button];
}

float bb_input_JoyX(int stick, int pad) {
    if (stick < 0 || stick > 1 || pad < 0 || pad >= kPads) return 0.0f;
    // Stick 0 reads axis 0 and stick 1 reads axis 2.
    return g_axes[pad][stick * 2];
}

float bb_input_JoyY(int stick, int pad) {
    if (stick < 0 || stick > 1 || pad < 0 || pad >= kPads) return 0.0f;
    return g_axes[pad][stick * 2 + 1];
}
