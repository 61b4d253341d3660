// screen.cpp -- the virtual screen fitted to the window, and the render pass that replays the
// committed draw records through the framework's drawing operations
#include "shell/screen.h"

#include <algorithm>
#include <limits>

#include "platform/app.h"
#include "platform/graphics.h"
#include "shell/draw.h"
#include "shell/globals.h"
#include "shell/images.h"

namespace {

// Replays records 0..count-1 of the committed list. Colour and alpha are handed to the framework
// only when they change (consecutive records mostly share them); the matrix changes only at skew
// records.
void Replay(const float* list, int count, float scale) {
    const float unset = std::numeric_limits<float>::quiet_NaN();   // differs from every value
    float alpha = unset, red = unset, green = unset, blue = unset;
    for (int k = 0; k < count; ++k) {
        const float* rec = list + k * REC_SIZE;
        if (rec[REC_ALPHA] != alpha) {
            alpha = rec[REC_ALPHA];
            bb_graphics_SetAlpha(alpha);
        }
        if (rec[REC_RED] != red || rec[REC_GREEN] != green || rec[REC_BLUE] != blue) {
            red = rec[REC_RED];
            green = rec[REC_GREEN];
            blue = rec[REC_BLUE];
            bb_graphics_SetColor(red, green, blue);
        }
        // Slot, frame and opcode are whole numbers stored as floats.
        switch (static_cast<int>(rec[REC_OPCODE])) {
            case OP_IMAGE: {
                int slot = static_cast<int>(rec[REC_SLOT]);
                if (slot < 0 || slot >= kImgSlots) break;
                c_Image* image = bb_kivo_KIVO_Img[slot];
                if (!image) break;   // a slot whose file failed to load shows nothing
                bb_graphics_DrawImage2(image, rec[REC_ARG], rec[REC_ARG + 1], rec[REC_ROTATION], rec[REC_SCALE_X],
                                       rec[REC_SCALE_Y], static_cast<int>(rec[REC_ARG + 2]));
                break;
            }
            case OP_RECT:
                bb_graphics_DrawRect(rec[REC_ARG], rec[REC_ARG + 1], rec[REC_ARG + 2], rec[REC_ARG + 3]);
                break;
            case OP_TRIANGLE: {
                float xy[6] = {rec[REC_ARG],     rec[REC_ARG + 1], rec[REC_ARG + 2],
                               rec[REC_ARG + 3], rec[REC_ARG + 4], rec[REC_ARG + 5]};
                bb_graphics_DrawPoly(xy, 6);
                break;
            }
            case OP_LINE:
                bb_graphics_DrawLine(rec[REC_ARG], rec[REC_ARG + 1], rec[REC_ARG + 2], rec[REC_ARG + 3]);
                break;
            case OP_SKEW:
                // A virtual point (x, y) lands on (scale x + skew x * y, skew y * x + scale y).
                bb_graphics_SetMatrix(scale, rec[REC_SKEW_Y], rec[REC_SKEW_X], scale, 0.0f, 0.0f);
                break;
            default:
                break;
        }
    }
}

}  // namespace

int bb_kivo_RenderWorld(int width) {
    // The previous render's virtual size (800 x 600 before the first one).
    bb_kivo_KIVO_Orientation = bb_kivo_jscrh > bb_kivo_jscrw ? 1 : 0;

    // Image records divide by the frame count; an empty slot counts one frame.
    for (int slot = 0; slot <= kLastDrawableSlot; ++slot)
        if (bb_kivo_KIVO_ImgD[slot] < 1) bb_kivo_KIVO_ImgD[slot] = 1;

    // Records 4999 and 5000 of a full list are not replayed.
    if (bb_kivo_Bufferup > kMaxReplayed) bb_kivo_Bufferup = kMaxReplayed;

    float* data = bb_kivo_KIVO_Data;
    data[DATA_RENDERS_TOTAL] += 1.0f;
    data[DATA_RENDERS_THIS_SECOND] += 1.0f;
    if (kivo::SecondPassed(&kivo::g_renderTallyMark, &data[DATA_RENDER_SECOND_START])) {
        data[DATA_RENDERS_PER_SECOND] = data[DATA_RENDERS_THIS_SECOND];
        data[DATA_RENDERS_THIS_SECOND] = 0.0f;
    }

    int w = bb_app_DeviceWidth(), h = bb_app_DeviceHeight();
    bb_kivo_RealW = w;
    bb_kivo_RealH = h;

    float scale = static_cast<float>(std::max(w, h)) / static_cast<float>(bb_kivo_KIVO_TargetSize);
    if (w < h / 2) scale = static_cast<float>(h) / static_cast<float>(bb_kivo_KIVO_TargetSize + kNarrowExtra);
    if (h < w / 2) scale = static_cast<float>(w) / static_cast<float>(bb_kivo_KIVO_TargetSize + kNarrowExtra);
    if (width > 0) scale = static_cast<float>(w) / static_cast<float>(width);
    if (bb_kivo_KIVO_OptCred == 1) scale = static_cast<float>(std::max(w, h)) / static_cast<float>(kOptionsTargetSize);
    bb_kivo_KIVO_Scale = scale;

    // A window of zero size (minimised) keeps the last virtual size. The quotient is nudged up by
    // a thousandth of a unit so that a float scale a hair above the exact ratio still gives whole
    // sizes (640 x 480 at 0.8 is 800 x 600, 1920 x 1080 at 2.4 is 800 x 450).
    if (scale > 0.0f) {
        bb_kivo_jscrw = static_cast<int>(static_cast<double>(w) / scale + 1e-3);
        bb_kivo_jscrh = static_cast<int>(static_cast<double>(h) / scale + 1e-3);
    }

    // Clear: the only thing that fills the window before the records.
    const float* style = bb_kivo_KIVO_DrawStyle;
    if (bb_kivo_KIVO_Paused == 1) {
        bb_graphics_SetColor(0.0f, 0.0f, 0.0f);
        bb_graphics_SetAlpha(1.0f);
    } else {
        bb_graphics_SetColor(style[STYLE_CLEAR_RED], style[STYLE_CLEAR_GREEN], style[STYLE_CLEAR_BLUE]);
        bb_graphics_SetAlpha(style[STYLE_CLEAR_ALPHA]);
    }
    bb_graphics_SetMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    bb_graphics_DrawRect(-128.0f, -128.0f, static_cast<float>(w + 256), static_cast<float>(h + 256));

    // Base matrix: virtual units to pixels, shrunk and shifted by the overscan steps.
    int o = bb_kivo_KIVO_Set[SET_OVERSCAN];
    float s = scale * (1.0f - 2.0f * static_cast<float>(o) / 101.0f);
    bb_graphics_SetMatrix(s, 0.0f, 0.0f, s, 0.0f, 0.0f);
    if (o != 0 && w > 0)
        bb_graphics_Transform(1.0f, 0.0f, 0.0f, 1.0f, 10.0f * o, 10.0f * o * static_cast<float>(h) / static_cast<float>(w));
    bb_graphics_SetBlend(0);

    if (scale > 0.0f) Replay(bb_kivo_KIVO_Buffer, bb_kivo_Bufferup, scale);

    bb_kivo_ResetDraw();
    data[DATA_RECORDS_REPLAYED] = static_cast<float>(bb_kivo_Bufferup);

    bb_kivo_KIVO_ScrollX = (bb_kivo_scrx - bb_kivo_aimx) / bb_kivo_KIVO_ScrollSpeedX;
    bb_kivo_scrx -= bb_kivo_KIVO_ScrollX;
    bb_kivo_KIVO_ScrollY = (bb_kivo_scry - bb_kivo_aimy) / bb_kivo_KIVO_ScrollSpeedY;
    bb_kivo_scry -= bb_kivo_KIVO_ScrollY;
    return 0;
}

int bb_kivo_FullscreenFlip() {
    bb_kivo_KIVO_Fullscreen = 1 - bb_kivo_KIVO_Fullscreen;
    if (bb_kivo_KIVO_Fullscreen == 1) {
        c_DisplayMode desktop = bb_app_DesktopMode();
        bb_app_SetDeviceWindow(desktop.m_Width, desktop.m_Height, 1);
    } else {
        bb_app_SetDeviceWindow(640, 480, 6);
    }
    bb_app_ValidateDeviceWindow(false);
    return 0;
}
