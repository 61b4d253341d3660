// options.cpp -- the options screen: volume scales, on/off rows, full screen and the way back,
// in a list that scrolls by keys, by dragging and by following the focused row
#include "shell/options.h"

#include <algorithm>

#include "platform/app.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/savestate.h"
#include "shell/screen.h"
#include "shell/sound.h"
#include "shell/text.h"

namespace {

constexpr int kOverlayNone = 0;

// Row values: on/off rows hold 0..1, scale rows 0..10.
constexpr int kScaleTicks = 10;
constexpr int kStyleOnOff = 0;     // "Off" / "On"
constexpr int kStyleStandard = 2;  // "Standard" / "Inverted"

// Row geometry in virtual units.
constexpr int kBandHalfWidth = 210;
constexpr int kBandWidth = 420;
constexpr int kBandHalfHeight = 34;
constexpr int kBandHeight = 68;
constexpr int kFollowEdge = 63;  // a focused row this close to an edge pulls the list
constexpr int kFollowStep = 16;
constexpr int kOffScreen = 96;  // rows further off screen are neither drawn nor run
constexpr int kEndPull = 8;     // pull per update while the list's end is above the middle
constexpr int kDragLimit = 8;   // drag velocity is clamped to -8..8
constexpr int kDragFast = 3;    // a faster drag stops the list from following the focus

enum RowAction { kActNone, kActBack, kActFullscreen, kActScreenshot, kActFramerate, kActOverscan };

struct RowSpec {
    const char* label;
    int slot, icon, min, max, style;
    RowAction action;
    bool consoleOnly;
};

// The rows in order; the overscan row is offered only in console mode.
constexpr RowSpec kRows[] = {
    {"Back", SET_PLACEHOLDER, 0, 0, 0, kStyleOnOff, kActBack, false},
    {"Overscan", SET_OVERSCAN, 3, 0, 10, kStyleOnOff, kActOverscan, true},
    {"Fullscreen [F11]", SET_PLACEHOLDER, 3, 0, 0, kStyleOnOff, kActFullscreen, false},
    {"SFX", SET_SFX_VOLUME, 1, 0, 10, kStyleOnOff, kActNone, false},
    {"Music", SET_MUSIC_VOLUME, 2, 0, 10, kStyleOnOff, kActNone, false},
    {"Invert Y - Left Stick", SET_INVERT_LEFT_Y, 4, 0, 1, kStyleStandard, kActNone, false},
    {"Invert Y - Right Stick", SET_INVERT_RIGHT_Y, 5, 0, 1, kStyleStandard, kActNone, false},
    {"Screenshot Mode [F2]", SET_SCREENSHOT, 3, 0, 1, kStyleOnOff, kActScreenshot, false},
    {"Framerate [F1]", SET_FRAMERATE, 47, 0, 1, kStyleOnOff, kActFramerate, false},
};
constexpr int kRowSpecs = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// Labels as Strings, made once.
const String& RowLabel(int i) {
    static const String labels[kRowSpecs] = {
        kRows[0].label, kRows[1].label, kRows[2].label, kRows[3].label, kRows[4].label,
        kRows[5].label, kRows[6].label, kRows[7].label, kRows[8].label,
    };
    return labels[i];
}

bool Held(int slot) {
    return bb_kivo_PlayKey(slot, PLAYER_ALL) != 0.0f;
}

void Sound(int id) {
    bb_kivo_PlaySFX(id, RATE_RANDOM, 1.0f, 0.0f);
}

void White(float alpha) {
    bb_kivo_SetCol(255.0f, 255.0f, 255.0f, alpha);
}

// Centred one-line text without building a String: the value texts and the scale's ticks.
void CentredUnits(float x, float y, const char16_t* s, int n) {
    kivo::TextUnits(x, y, s, n, 1.0f, 1.0f, 0.0f, 0.0f);
}

// Console mode: corner brackets that show where the picture's edges are while the overscan row
// has the focus.
void CornerBrackets() {
    const float w = static_cast<float>(bb_kivo_jscrw), h = static_cast<float>(bb_kivo_jscrh);
    const float boxes[8][4] = {
        {0, 0, 64, 24},      {0, 0, 24, 64},      {w - 64, h - 24, 64, 24}, {w - 24, h - 64, 24, 64},
        {w - 64, 0, 64, 24}, {w - 24, 0, 24, 64}, {0, h - 24, 64, 24},      {0, h - 64, 24, 64},
    };
    White(1.0f);
    for (const auto& b : boxes) bb_kivo_Rect(b[0], b[1], b[2], b[3], 0.0f, 0.0f);
}

// Closes the screen and keeps the settings.
void Close() {
    bb_kivo_KIVO_OptCred = kOverlayNone;
    bb_kivo_LockKeys();
    Sound(SFX_CHOOSE);
    bb_kivo_Save();
}

}  // namespace

namespace options {

void DrawTileField() {
    // One unit every 64 ms, over one tile of 64 units.
    const float off = static_cast<float>(plat::MillisecsPhase(bb_app_Millisecs(), 64 * 64) * 0.015625);
    White(0.2f);
    for (int j = -1; j <= 14; ++j)
        for (int i = 0; i <= 14; ++i)
            bb_kivo_DrawImg(kOptionsImage, 64.0f * j + off, 64.0f * i - off, kOptionsTileFrame);
    bb_kivo_ResetDraw();
}

}  // namespace options

int bb_kivo_Options(int style) {
    int* pos = bb_kivo_KIVO_MenuPos;
    int* kdis = bb_kivo_kdis;
    // The background colour turns a degree of the colour wheel every 64 ms.
    const float angle = static_cast<float>(plat::MillisecsDegrees(bb_app_Millisecs(), 64.0));
    if (style == 0) bb_kivo_BGRot(angle, 1.0f, 0.4f);
    if (style == 1) bb_kivo_BGRot(angle, 0.3f, 1.5f);

    options::DrawTileField();

    // The shown scroll eases an eighth of the way to the target; rows are placed where it stood.
    const int shown = pos[MENU_OPT_SHOWN];
    pos[MENU_OPT_SHOWN] = static_cast<int>(shown - (shown - pos[MENU_OPT_SCROLL]) * 0.125);
    pos[MENU_OPT_SCROLL] = std::min(pos[MENU_OPT_SCROLL], kOptionsScrollTop) + pos[MENU_OPT_DRAG];
    int drag = std::max(-kDragLimit, std::min(kDragLimit, pos[MENU_OPT_DRAG]));
    if (drag > 0) drag -= 1;
    if (drag < 0) drag += 1;
    pos[MENU_OPT_DRAG] = drag;

    int k = 0;
    for (int i = 0; i < kRowSpecs; ++i) {
        const RowSpec& r = kRows[i];
        if (r.consoleOnly && bb_kivo_isOuya != 1) continue;
        const int activated =
            bb_kivo_Option(shown + kOptionRowPitch * k, r.slot, k, r.icon, RowLabel(i), r.min, r.max, r.style);
        switch (r.action) {
            case kActBack:
                if (activated == 1) {
                    pos[MENU_OPT_FOCUS] = 0;
                    Close();
                }
                break;
            case kActOverscan:
                if (pos[MENU_OPT_FOCUS] == k) CornerBrackets();
                break;
            case kActFullscreen:
                if (activated == 1) bb_kivo_FullscreenFlip();
                break;
            case kActScreenshot:
                bb_kivo_KIVO_ScreenshotMode = bb_kivo_KIVO_Set[SET_SCREENSHOT];
                break;
            case kActFramerate:
                bb_kivo_KIVO_DebugMode = bb_kivo_KIVO_Set[SET_FRAMERATE];
                break;
            case kActNone:
                break;
        }
        ++k;
    }
    const int last = k - 1;

    // Pull the list back down while the place below its last row is above the middle.
    if (shown + kOptionRowPitch * (last + 1) < bb_kivo_jscrh / 2) pos[MENU_OPT_SCROLL] += kEndPull;

    // A press that no row took drags the list by twice the pointer's step. In the press's first
    // update there is no step yet: the world keeps the previous press's last step while the
    // pointer is up, and a still tap must not fling the list with it.
    if (bb_kivo_mdAll > 0 &&
        (kdis[LATCH_OPT_POINTER] == OPT_POINTER_FREE || kdis[LATCH_OPT_POINTER] == OPT_POINTER_DRAG)) {
        const bool dragging = kdis[LATCH_OPT_POINTER] == OPT_POINTER_DRAG;
        kdis[LATCH_OPT_POINTER] = OPT_POINTER_DRAG;
        if (dragging) pos[MENU_OPT_DRAG] += 2 * bb_kivo_msy;
        if (pos[MENU_OPT_DRAG] < -kDragFast || pos[MENU_OPT_DRAG] > kDragFast) kdis[LATCH_OPT_FOLLOW] = 1;
    }

    if (!Held(CTRL_BUTTON1) && !Held(CTRL_BUTTON2)) kdis[LATCH_OPT_ACTIVATE] = 0;
    if (!Held(CTRL_LEFT) && !Held(CTRL_RIGHT)) kdis[LATCH_OPT_VALUE] = 0;
    if (!Held(CTRL_UP) && !Held(CTRL_DOWN)) kdis[LATCH_OPT_FOCUS] = 0;
    if (bb_kivo_mdAll <= 0) {
        kdis[LATCH_OPT_TOGGLE] = 0;
        kdis[LATCH_OPT_POINTER] = OPT_POINTER_FREE;
    }

    // Focus keys; up and down together on the first row move down. No wrap-around.
    if (kdis[LATCH_OPT_FOCUS] == 0) {
        bool moved = false;
        if (Held(CTRL_UP) && pos[MENU_OPT_FOCUS] > 0) {
            pos[MENU_OPT_FOCUS] -= 1;
            moved = true;
        } else if (Held(CTRL_DOWN) && pos[MENU_OPT_FOCUS] < last) {
            pos[MENU_OPT_FOCUS] += 1;
            moved = true;
        }
        if (moved) {
            kdis[LATCH_OPT_FOCUS] = 1;
            Sound(SFX_FOCUS);
            kdis[LATCH_OPT_FOLLOW] = 0;
        }
    }

    // Back keys close the screen and keep the focused row.
    if (Held(CTRL_BUTTON3) || Held(CTRL_PAUSE)) {
        if (kdis[LATCH_OPT_BACK] == 0) {
            Close();
            kdis[LATCH_OPT_FOLLOW] = 0;
        }
    } else {
        kdis[LATCH_OPT_BACK] = 0;
    }
    return 0;
}

int bb_kivo_Option(int y, int slot, int row, int icon, const String& label, int min, int max, int style) {
    static const char16_t kOff[] = u"Off   ";
    static const char16_t kOn[] = u"    On";
    static const char16_t kStandard[] = u"   Standard";
    static const char16_t kInverted[] = u"Inverted   ";
    static const char16_t kTick = u'.';
    static const char16_t kMark = u'#';

    int* pos = bb_kivo_KIVO_MenuPos;
    int* kdis = bb_kivo_kdis;
    const int w = bb_kivo_jscrw, h = bb_kivo_jscrh;
    const int x0 = w / 2 - kBandHalfWidth;
    const int valueX = w / 2 + 72;
    const float fy = static_cast<float>(y);
    // A slot outside the settings edits a scratch value instead of memory beyond the array.
    int scratch = 0;
    int& v = slot >= 0 && slot < kSetSize ? bb_kivo_KIVO_Set[slot] : scratch;
    auto focused = [&] { return pos[MENU_OPT_FOCUS] == row; };

    // The focused row pulls the list toward itself, even from off screen.
    if (focused() && kdis[LATCH_OPT_FOLLOW] == 0) {
        if (y <= kFollowEdge) pos[MENU_OPT_SCROLL] += kFollowStep;
        if (y >= h - kFollowEdge) pos[MENU_OPT_SCROLL] -= kFollowStep;
    }
    if (y < -kOffScreen || y > h + kOffScreen) return 0;

    // Band, in the row's palette colour, brighter with the focus.
    const int colour = row % 9 + 1;
    if (focused()) {
        bb_kivo_Ink(colour, 1.25f);
        bb_kivo_Alpha(0.75f);
    } else {
        bb_kivo_Ink(colour, 0.6f);
        bb_kivo_Alpha(0.5f);
    }
    const float bandX = static_cast<float>(x0), bandY = static_cast<float>(y - kBandHalfHeight);
    bb_kivo_Rect(bandX, bandY, kBandWidth, kBandHeight, 0.0f, 0.0f);

    // A press on the band focuses the row and uses up the press.
    if (bb_kivo_MouseIn(bandX, bandY, kBandWidth, kBandHeight) == 1 && kdis[LATCH_OPT_POINTER] == OPT_POINTER_FREE) {
        kdis[LATCH_OPT_FOLLOW] = 0;
        if (!focused()) {
            pos[MENU_OPT_FOCUS] = row;
            kdis[LATCH_OPT_POINTER] = OPT_POINTER_USED;
            kdis[LATCH_OPT_TOGGLE] = 1;
            Sound(SFX_FOCUS);
        }
    }

    bb_kivo_SetCol(0.0f, 0.0f, 0.0f, 0.5f);
    bb_kivo_Rect(static_cast<float>(x0 + 1), static_cast<float>(y - 33), 66.0f, 66.0f, 0.0f, 0.0f);
    White(1.0f);
    bb_kivo_DrawImg(kOptionsImage, static_cast<float>(x0 + 33), fy, icon);

    bb_kivo_SetSize(0.5f, 0.5f);
    bb_kivo_Text(static_cast<float>(x0 + 4), static_cast<float>(y - 44), label, 0.0f, 1.0f, 0.0f, 0.0f);
    bb_kivo_SetSize(1.0f, 1.0f);

    if (min == 0 && max == 1) {
        White(1.0f);
        const float vx = static_cast<float>(valueX), vy = static_cast<float>(y - 8);
        if (style == kStyleOnOff && v == 0) CentredUnits(vx, vy, kOff, 6);
        if (style == kStyleOnOff && v == 1) CentredUnits(vx, vy, kOn, 6);
        if (style == kStyleStandard && v == 0) CentredUnits(vx, vy, kStandard, 11);
        if (style == kStyleStandard && v == 1) CentredUnits(vx, vy, kInverted, 11);
        // A press on the focused row's value flips it once per press.
        if (focused() && bb_kivo_MouseIn_Centered(static_cast<float>(valueX), fy, 220.0f, 62.0f) == 1 &&
            kdis[LATCH_OPT_TOGGLE] == 0 &&
            (kdis[LATCH_OPT_POINTER] == OPT_POINTER_FREE || kdis[LATCH_OPT_POINTER] == OPT_POINTER_SCALE)) {
            kdis[LATCH_OPT_TOGGLE] = 1;
            kdis[LATCH_OPT_POINTER] = OPT_POINTER_USED;
            v = 1 - v;
            Sound(SFX_FOCUS);
        }
    }

    if (min == 0 && max == kScaleTicks) {
        // Dots rising two units per step, the current value a "#" on the base line. Sweeping the
        // pointer along the focused scale sets each tick it passes: no latch.
        White(1.0f);
        for (int t = 0; t <= kScaleTicks; ++t) {
            const int xt = w / 2 - 88 + 22 * t;
            if (v == t)
                CentredUnits(static_cast<float>(xt), static_cast<float>(y + 2), &kMark, 1);
            else
                CentredUnits(static_cast<float>(xt), static_cast<float>(y + 2 - 2 * t), &kTick, 1);
            if (focused() && bb_kivo_MouseIn_Centered(static_cast<float>(xt - 6), fy, 22.0f, 46.0f) == 1) {
                kdis[LATCH_OPT_POINTER] = OPT_POINTER_SCALE;
                if (v != t) {
                    v = t;
                    Sound(SFX_FOCUS);
                }
            }
        }
    }

    if (focused()) {
        if (Held(CTRL_LEFT) && kdis[LATCH_OPT_VALUE] == 0) {
            kdis[LATCH_OPT_VALUE] = 1;
            v -= 1;
            Sound(SFX_FOCUS);
        } else if (Held(CTRL_RIGHT) && kdis[LATCH_OPT_VALUE] == 0) {
            kdis[LATCH_OPT_VALUE] = 1;
            v += 1;
            Sound(SFX_FOCUS);
        }
        if (v < min) v = min;
        if (v > max) v = max;
        // Button 1 or 2 mutes or fills a scale, flips an on/off row, and activates the row.
        if (kdis[LATCH_OPT_ACTIVATE] == 0 && (Held(CTRL_BUTTON1) || Held(CTRL_BUTTON2))) {
            v = v == min ? max : min;
            Sound(SFX_CHOOSE);
            bb_kivo_LockKeys();
            return 1;
        }
    }

    // Only the first row is activated by the pointer, and only once it has the focus.
    if (bb_kivo_MouseIn(64.0f, static_cast<float>(y - kBandHalfHeight), static_cast<float>(w - 128), kBandHeight) ==
            1 &&
        kdis[LATCH_OPT_POINTER] == OPT_POINTER_FREE)
        return row == 0 && focused() ? 1 : 0;
    return 0;
}
