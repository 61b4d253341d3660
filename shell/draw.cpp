// draw.cpp -- draw style setters and palettes, the recorders of the update's display list, and
// the end-of-update commit. Nothing here draws: records are replayed by the render pass.
#include "shell/draw.h"

#include <cmath>
#include <cstring>

#include "shell/effects.h"
#include "shell/globals.h"
#include "shell/images.h"
#include "shell/screen.h"
#include "shell/text.h"
#include "shell/world.h"

namespace {

constexpr int kPaletteSize = 10;
// Palette of bb_kivo_Ink, components before the brightness factor; 0 stands for every
// number outside 1..9 (grey).
constexpr float kPalette[kPaletteSize][3] = {
    {0.3f, 0.3f, 0.3f},   // grey
    {1.0f, 0.1f, 0.1f},   // 1 red
    {1.0f, 0.5f, 0.1f},   // 2 orange
    {1.0f, 1.0f, 0.1f},   // 3 yellow
    {0.1f, 1.0f, 0.1f},   // 4 green
    {0.1f, 1.0f, 1.0f},   // 5 cyan
    {0.1f, 0.1f, 1.0f},   // 6 blue
    {0.5f, 0.1f, 1.0f},   // 7 purple
    {1.0f, 0.1f, 0.5f},   // 8 pink
    {1.0f, 1.0f, 1.0f},   // 9 white
};

// Clamps v into lo..hi; NaN gives lo.
inline float Clamp(float v, float lo, float hi) {
    if (!(v > lo)) return lo;
    return v > hi ? hi : v;
}

// Colour wheel: channel k peaks 120 degrees after channel k - 1.
float Wheel(float angle, float amplitude, float middle, int k) {
    double rad = (static_cast<double>(angle) + 120.0 * k) * (M_PI / 180.0);
    float v = static_cast<float>(255.0 * (std::cos(rad) * amplitude / 2.0 + middle - 0.5));
    return Clamp(v, 0.0f, 255.0f);
}

// Starts the next record of this update with a snapshot of the style; null when the update's
// list is full (the record is dropped).
inline float* NewRecord(int opcode) {
    if (bb_kivo_Sprtup > kMaxRecordIndex) return nullptr;
    float* rec = &bb_kivo_KIVO_Draw[bb_kivo_Sprtup * REC_SIZE];
    std::memcpy(rec, bb_kivo_KIVO_DrawStyle, sizeof(float) * (STYLE_SKEW_Y + 1));
    rec[REC_OPCODE] = static_cast<float>(opcode);
    ++bb_kivo_Sprtup;
    return rec;
}


int AppendAscii(char16_t* buf, int n, const char* s) {
    while (*s) buf[n++] = static_cast<char16_t>(*s++);
    return n;
}

}  // namespace

static_assert(kDrawListSize >= (kMaxRecordIndex + 1) * REC_SIZE, "the draw lists hold a full update");
static_assert(REC_SKEW_Y == STYLE_SKEW_Y && REC_ALPHA == STYLE_ALPHA, "records start with a style snapshot");

int bb_kivo_SetCol(float r, float g, float b, float alpha) {
    float* st = bb_kivo_KIVO_DrawStyle;
    st[STYLE_RED] = Clamp(r, 0.0f, 255.0f);
    st[STYLE_GREEN] = Clamp(g, 0.0f, 255.0f);
    st[STYLE_BLUE] = Clamp(b, 0.0f, 255.0f);
    if (alpha != ALPHA_KEEP) st[STYLE_ALPHA] = Clamp(alpha, 0.0f, 1.0f);
    return 0;
}

int bb_kivo_Alpha(float a) {
    bb_kivo_KIVO_DrawStyle[STYLE_ALPHA] = Clamp(a, 0.0f, 1.0f);
    return 0;
}

int bb_kivo_SetSize(float x, float y) {
    bb_kivo_KIVO_DrawStyle[STYLE_SCALE_X] = x;
    bb_kivo_KIVO_DrawStyle[STYLE_SCALE_Y] = y == SCALE_SAME ? x : y;
    return 0;
}

int bb_kivo_SetRot(float degrees) {
    bb_kivo_KIVO_DrawStyle[STYLE_ROTATION] = degrees;
    return 0;
}

int bb_kivo_SetSkew(float x, float y) {
    bb_kivo_KIVO_DrawStyle[STYLE_SKEW_X] = x;
    bb_kivo_KIVO_DrawStyle[STYLE_SKEW_Y] = y;
    NewRecord(OP_SKEW);
    return 0;
}

int bb_kivo_ResetDraw() {
    float* st = bb_kivo_KIVO_DrawStyle;
    // A skew record marks where the skew ends, so that the records after it replay unskewed.
    if (bb_kivo_Sprtup > 0 && (st[STYLE_SKEW_X] != 0.0f || st[STYLE_SKEW_Y] != 0.0f)) {
        st[STYLE_SKEW_X] = 0.0f;
        st[STYLE_SKEW_Y] = 0.0f;
        NewRecord(OP_SKEW);
    }
    st[STYLE_ALPHA] = 1.0f;
    st[STYLE_RED] = st[STYLE_GREEN] = st[STYLE_BLUE] = 255.0f;
    st[STYLE_SCALE_X] = st[STYLE_SCALE_Y] = 1.0f;
    st[STYLE_ROTATION] = 0.0f;
    st[STYLE_SKEW_X] = st[STYLE_SKEW_Y] = 0.0f;
    return 0;
}

int bb_kivo_Ink(int colour, float brightness) {
    const float* c = kPalette[colour >= 1 && colour < kPaletteSize ? colour : 0];
    float f = brightness * 255.0f;
    bb_kivo_KIVO_DrawStyle[STYLE_RED] = Clamp(c[0] * f, 0.0f, 255.0f);
    bb_kivo_KIVO_DrawStyle[STYLE_GREEN] = Clamp(c[1] * f, 0.0f, 255.0f);
    bb_kivo_KIVO_DrawStyle[STYLE_BLUE] = Clamp(c[2] * f, 0.0f, 255.0f);
    return 0;
}

int bb_kivo_InkRot(float angle, float amplitude, float middle, float) {
    for (int k = 0; k < 3; ++k) bb_kivo_KIVO_DrawStyle[STYLE_RED + k] = Wheel(angle, amplitude, middle, k);
    return 0;
}

int bb_kivo_BGRot(float angle, float amplitude, float middle) {
    for (int k = 0; k < 3; ++k) bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED + k] = Wheel(angle, amplitude, middle, k);
    bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_ALPHA] = 1.0f;
    return 0;
}

int bb_kivo_SetCLSCol(int r, int g, int b, float alpha) {
    float* st = bb_kivo_KIVO_DrawStyle;
    st[STYLE_TARGET_RED] = Clamp(static_cast<float>(r), 0.0f, 255.0f);
    st[STYLE_TARGET_GREEN] = Clamp(static_cast<float>(g), 0.0f, 255.0f);
    st[STYLE_TARGET_BLUE] = Clamp(static_cast<float>(b), 0.0f, 255.0f);
    st[STYLE_CLEAR_ALPHA] = Clamp(alpha, 0.0f, 1.0f);
    return 0;
}

int bb_kivo_DrawImg(int slot, float x, float y, int frame) {
    if (slot < kFirstDrawableSlot || slot > kLastDrawableSlot) return 0;
    float* rec = NewRecord(OP_IMAGE);
    if (!rec) return 0;
    // The render pass raises every count below 1 to 1 before any update runs; the guard keeps
    // a record made before the first render from dividing by zero.
    int count = bb_kivo_KIVO_ImgD[slot];
    if (count < 1) count = 1;
    rec[REC_SLOT] = static_cast<float>(slot);
    rec[REC_ARG + 0] = x;
    rec[REC_ARG + 1] = y;
    rec[REC_ARG + 2] = static_cast<float>(frame % count);
    return 0;
}

int bb_kivo_Rect(float x, float y, float w, float h, float hx, float hy) {
    float* rec = NewRecord(OP_RECT);
    if (!rec) return 0;
    rec[REC_ARG + 0] = x - hx * 0.5f * w;
    rec[REC_ARG + 1] = y - hy * 0.5f * h;
    rec[REC_ARG + 2] = w;
    rec[REC_ARG + 3] = h;
    return 0;
}

int bb_kivo_Triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    float* rec = NewRecord(OP_TRIANGLE);
    if (!rec) return 0;
    rec[REC_ARG + 0] = x1;
    rec[REC_ARG + 1] = y1;
    rec[REC_ARG + 2] = x2;
    rec[REC_ARG + 3] = y2;
    rec[REC_ARG + 4] = x3;
    rec[REC_ARG + 5] = y3;
    return 0;
}

int bb_kivo_Line(float x1, float y1, float x2, float y2) {
    float* rec = NewRecord(OP_LINE);
    if (!rec) return 0;
    rec[REC_ARG + 0] = x1;
    rec[REC_ARG + 1] = y1;
    rec[REC_ARG + 2] = x2;
    rec[REC_ARG + 3] = y2;
    return 0;
}

int bb_kivo_Buffer() {
    bb_kivo_DoParticles();

    if (bb_kivo_KIVO_DebugMode == 1) {
        bb_kivo_ResetDraw();
        bb_kivo_SetSize(0.5f, 0.5f);
        // Built in a local buffer: the overlay runs every update and must not allocate.
        char16_t text[96];
        int n = AppendAscii(text, 0, "Update ");
        n += kivo::IntUnits(text + n, static_cast<int>(bb_kivo_KIVO_Data[DATA_UPDATES_PER_SECOND]));
        n = AppendAscii(text, n, " - Render ");
        n += kivo::IntUnits(text + n, static_cast<int>(bb_kivo_KIVO_Data[DATA_RENDERS_PER_SECOND]));
        n = AppendAscii(text, n, " (");
        n += kivo::IntUnits(text + n, static_cast<int>(bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED]));
        n = AppendAscii(text, n, " sprites)");
        kivo::TextUnits(16.0f, static_cast<float>(bb_kivo_jscrh - 32), text, n, 0.0f, 0.0f, 0.0f, 0.0f);
    }

    // A short list (a screen between states, or an update that drew nothing) keeps the old picture.
    if (bb_kivo_Sprtup >= kCommitMinimum) {
        std::memcpy(bb_kivo_KIVO_Buffer, bb_kivo_KIVO_Draw, sizeof(float) * REC_SIZE * bb_kivo_Sprtup);
        bb_kivo_Bufferup = bb_kivo_Sprtup;
        bb_kivo_Sprtup = 0;
    }
    return 0;
}
