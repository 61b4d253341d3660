// options.h -- the options screen: a scrolling list of setting rows over a drifting tile field
#pragma once
#include "platform/text.h"

// Image slot 81: 68 x 68 row icons, and the tile of the drifting background.
constexpr int kOptionsImage = 81;
constexpr int kOptionsTileFrame = 48;

// Release latches of bb_kivo_kdis owned by the options screen.
constexpr int LATCH_OPT_ACTIVATE = 30;  // slots 10, 11; set by bb_kivo_LockKeys
constexpr int LATCH_OPT_VALUE = 31;     // slots 3, 5; set by a value change by key
constexpr int LATCH_OPT_FOCUS = 32;     // slots 0, 8; set by a focus move by key
constexpr int LATCH_OPT_TOGGLE = 33;    // pointer toggle of an on/off row; cleared with no pointer down
constexpr int LATCH_OPT_POINTER = 34;   // what the held pointer does: one of OPT_POINTER_...
constexpr int LATCH_OPT_BACK = 38;      // slots 12, 20; set by bb_kivo_LockKeys
constexpr int LATCH_OPT_FOLLOW = 47;    // 1: the list does not scroll to the focused row

// Values of bb_kivo_kdis[LATCH_OPT_POINTER]; cleared to free while no pointer is down.
constexpr int OPT_POINTER_FREE = 0;
constexpr int OPT_POINTER_USED = 1;    // a row took the press (focus change or toggle)
constexpr int OPT_POINTER_DRAG = -1;   // the press drags the list
constexpr int OPT_POINTER_SCALE = -2;  // the press sweeps a row's tick scale

constexpr int kOptionRowPitch = 116;    // row k is centred at the shown scroll + 116 k
constexpr int kOptionsScrollTop = 128;  // the target scroll never exceeds this (plus the drag)

// Runs the whole options screen for one update while the overlay selector is 1. style 0 and 1
// pick the background colour cycle; any other value leaves the clear colour alone. Leaving it
// ("Back", button 3 or the pause key) closes the overlay and saves the state text.
int bb_kivo_Options(int style);

// Draws and runs one option row at y for one update: a band, icon frame `icon` of image 81,
// the label and the value of settings slot `slot`, which it edits within min..max (0..1: an
// on/off text, style 0 "Off"/"On", style 2 "Standard"/"Inverted"; 0..10: a scale of 11 ticks).
// `row` is its place in the list, compared with the focused row. Returns 1 when activated (button
// 1 or 2 on the focused row, or a press on the focused first row), else 0.
int bb_kivo_Option(int y, int slot, int row, int icon, const String& label, int min, int max, int style);

namespace options {
// The background of the options and name-entry screens: tile frame 48 of image 81 in white at
// alpha 0.2, 16 x 15 tiles drifting right and up by one unit every 64 ms. Resets the draw style.
void DrawTileField();
}  // namespace options
