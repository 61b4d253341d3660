// images.cpp -- numbered image slots loaded from the data folder, the font sheet and image buttons
#include "shell/images.h"

#include "platform/graphics.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/globals.h"

namespace {

constexpr int kCentredHandles = 1;   // loader flags: each frame's handle at its centre

// Slots below 70 hold the game's own images (its folder is named by the game number), slots from
// 70 up the images shared by the series.
String SlotPath(int slot, const String& name) {
    String folder = slot < kFirstCommonSlot ? String(bb_kivo_KIVO_GameNum) + "/" : String("common/");
    return folder + name + ".png";
}

// Any slot of the arrays can be loaded (only 1..99 are ever drawn); others would index past them.
inline bool Loadable(int slot) { return slot >= 0 && slot < kImgSlots; }

}  // namespace

int bb_kivo_LoadImg(int slot, const String& name, int w, int h, int frames) {
    if (!Loadable(slot)) return 0;
    // The frame data stands whether or not the file loads: layout code reads the frame size.
    bb_kivo_KIVO_ImgD[slot] = frames;
    bb_kivo_KIVO_ImgW[slot] = static_cast<float>(w);
    bb_kivo_KIVO_ImgH[slot] = static_cast<float>(h);
    bb_kivo_KIVO_Img[slot] = bb_graphics_LoadImage2(SlotPath(slot, name), w, h, frames, kCentredHandles);
    return 0;
}

int bb_kivo_LoadFont(int slot, const String& name) {
    if (!Loadable(slot)) return 0;
    bb_kivo_KIVO_Img[slot] =
        bb_graphics_LoadImage2(SlotPath(slot, name), kFontCellSize, kFontCellSize, kFontFrames, kCentredHandles);
    // The slot is the font even when its file failed: text still makes its records.
    bb_kivo_KIVO_ImgD[slot] = kFontFrames;
    bb_kivo_KIVO_Font = slot;
    return 0;
}

int bb_kivo_Button(int slot, float x, float y, int frame) {
    if (slot < kFirstDrawableSlot || slot > kLastDrawableSlot) return 0;
    bb_kivo_DrawImg(slot, x, y, frame);
    // Both sides of the hit box come from the frame width (the buttons are square).
    float side = bb_kivo_KIVO_ImgW[slot];
    return bb_kivo_MouseIn_Centered(x, y, side * bb_kivo_KIVO_DrawStyle[STYLE_SCALE_X],
                                    side * bb_kivo_KIVO_DrawStyle[STYLE_SCALE_Y]);
}
