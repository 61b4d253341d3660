// records.h -- reading what the shell recorded into the update's display list
#pragma once
#include "shell/kivo.h"

// Where the first drawn glyph of s lands when laid out centred on (x, y) at the given scale; the
// update's list is emptied again afterwards.
inline float ReferenceX(float x, float y, const char* s, float scale) {
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(scale, scale);
    bb_kivo_Text(x, y, s, 1, 1, 0, 0);
    const float first = bb_kivo_Sprtup > 0 ? bb_kivo_KIVO_Draw[REC_ARG] : -1.0f;
    bb_kivo_Sprtup = 0;
    return first;
}
