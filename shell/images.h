// images.h -- numbered image slots, the font sheet and image buttons
#pragma once
#include "platform/text.h"

constexpr int kFirstDrawableSlot = 1;    // slots 1..99 can be drawn
constexpr int kLastDrawableSlot = 99;
constexpr int kFirstCommonSlot = 70;     // slots from 70 up load from "common/", below from the game folder
constexpr int kFontCellSize = 64;        // font sheet: 128 frames of 64 x 64 pixels
constexpr int kFontFrames = 128;

// Loads data file <game number>/<name>.png (slots up to 69) or common/<name>.png into the slot,
// cut into frames of w x h with centred handles. Frame size and count are recorded even when the
// file fails to load; the slot is then left empty.
int bb_kivo_LoadImg(int slot, const String& name, int w, int h, int frames);
// Loads a font sheet into the slot and makes it the text font, whether or not the file loads.
int bb_kivo_LoadFont(int slot, const String& name);
// Draws the frame at (x, y) and returns 1 while the pointer is down inside a box of the frame's
// width (times the style scale) centred there, else 0. Slots outside 1..99 draw nothing and give 0.
int bb_kivo_Button(int slot, float x, float y, int frame);
