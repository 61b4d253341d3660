// input.h -- keys, mouse, touches and joypads as the state of the current update
#pragma once
#include <cstdint>

// Key numbers: letters and digits by upper-case character code, other keys by Windows
// virtual-key number; mouse button b = 1 + b; touch i = 384 + i; joypad u button b = 256 + 32u + b.
namespace key {
constexpr int kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 3;
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kEscape = 27;
constexpr int kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;
constexpr int kF1 = 112, kF2 = 113, kF4 = 115, kF11 = 122, kF12 = 123;
constexpr int kJoyBase = 256, kTouchBase = 384;
}  // namespace key

int bb_input_KeyDown(int key);
int bb_input_KeyHit(int key);
int bb_input_MouseDown(int button);
float bb_input_MouseX();
float bb_input_MouseY();
int bb_input_TouchDown(int touch);
float bb_input_TouchX(int touch);
float bb_input_TouchY(int touch);
int bb_input_JoyDown(int button, int pad);
float bb_input_JoyX(int stick, int pad);
float bb_input_JoyY(int stick, int pad);

namespace plat {
// Events reported by a backend.
void OnKey(int key, bool down);          // a key-down while held is a repeat: counts a hit
void OnMouseMove(float x, float y);
void ReleaseAllKeys();
// Polls joypads 0..3 in order, stopping at the first that cannot be read.
void PollJoypads();
// Zeroes the hit counts; called after every update.
void ClearHits();
void ResetInput();
}  // namespace plat
