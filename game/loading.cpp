// loading.cpp -- the staged loading screen: one image or font and one sound at most per update,
// over a backdrop with the shell's logo falling into place and a "Loading" caption
#include <cmath>

#include "game/mygame.h"
#include "shell/kivo.h"

namespace {

constexpr int kLastStage = 60;          // the call that finds stage 61 ends loading
constexpr int kJingleStage = 5;
constexpr int SFX_START_JINGLE = 96;
constexpr int IMG_LOGO_PIECES = 95;     // the logo cut into 32 x 32 pieces of 32 x 32 pixels
constexpr int kLogoSide = 32;

enum AssetKind { kNone, kImage, kFont };

// One stage's work: an image or the font, then a sound (slot 0: none).
struct Stage {
    int stage;
    AssetKind kind;
    int slot;
    const char* name;
    int w, h, frames;
    int sound;
};

// Stages that load nothing are absent.
constexpr Stage kStages[] = {
    {1, kFont, 99, "bandwidth", 64, 64, 128, 96},
    {2, kImage, 95, "KIVOLogo", 32, 32, 1024, 96},
    {30, kImage, 96, "KIVOLogo", 1024, 1024, 1, 98},
    {31, kImage, 70, "part-shapefull", 32, 32, 16, 99},
    {32, kImage, 71, "parts_shape", 32, 32, 16, 95},
    {33, kImage, 72, "parts_smoke", 32, 32, 16, 0},
    {34, kImage, 73, "parts_cluster", 32, 32, 16, 0},
    {35, kImage, 74, "parts_stars", 32, 32, 16, 0},
    {36, kImage, 67, "BadgesA", 64, 64, 64, 0},
    {37, kImage, 90, "icons", 128, 128, 16, 0},
    {38, kImage, 91, "circle", 256, 256, 4, 0},
    {39, kImage, 69, "logo", 1024, 512, 1, 0},
    {40, kImage, 68, "menu", 1024, 1024, 4, 0},
    {41, kImage, 81, "options", 68, 68, 49, 0},
    {42, kImage, 82, "scoreboard", 256, 256, 1, 0},
    {43, kImage, 1, "tiles", 64, 64, 64, 0},
    {44, kImage, 2, "gfx", 36, 36, 49, 0},
    {45, kNone, 0, nullptr, 0, 0, 0, 1},
    {46, kNone, 0, nullptr, 0, 0, 0, 2},
    {47, kNone, 0, nullptr, 0, 0, 0, 3},
    {48, kNone, 0, nullptr, 0, 0, 0, 4},
    {49, kNone, 0, nullptr, 0, 0, 0, 5},
    {50, kNone, 0, nullptr, 0, 0, 0, 6},
    {51, kNone, 0, nullptr, 0, 0, 0, 7},
    {52, kNone, 0, nullptr, 0, 0, 0, 8},
    {53, kNone, 0, nullptr, 0, 0, 0, 9},
    {54, kNone, 0, nullptr, 0, 0, 0, 20},
    {55, kNone, 0, nullptr, 0, 0, 0, 21},
    {56, kNone, 0, nullptr, 0, 0, 0, 22},
    {57, kNone, 0, nullptr, 0, 0, 0, 10},
    {58, kImage, 3, "tile2", 64, 64, 64, 0},
};

void RunStage(int s) {
    for (const Stage& st : kStages) {
        if (st.stage != s) continue;
        if (st.kind == kFont) bb_kivo_LoadFont(st.slot, String(st.name));
        if (st.kind == kImage) bb_kivo_LoadImg(st.slot, String(st.name), st.w, st.h, st.frames);
        if (st.sound > 0) bb_kivo_LoadSFX(st.sound, -1);
    }
    if (s == 1) bb_kivo_KIVO_Set[SET_LOADED] = 1;
    if (s == kJingleStage) bb_kivo_PlaySFX(SFX_START_JINGLE, RATE_RANDOM, 1.0f, 0.0f);
}

// n dots, "Loading", n dots, for n = 1..4.
const String& Caption(int n) {
    static const String captions[] = {".Loading.", "..Loading..", "...Loading...", "....Loading...."};
    return captions[n - 1];
}

// The logo's pieces hang above their places and fall in, lower rows and left columns first.
void DrawLogoMosaic(int stage) {
    bb_kivo_SetSize(0.5f, 0.5f);
    const float xb = static_cast<float>(bb_kivo_jscrw / 2) - 239.85f;
    const float yb = static_cast<float>(bb_kivo_jscrh / 2) - 239.85f;
    const float l = static_cast<float>(stage);
    for (int a = 0; a < kLogoSide; ++a) {
        for (int b = 0; b < kLogoSide; ++b) {
            const float t = 30.0f - (static_cast<float>(b) - 0.3f * static_cast<float>(a)) * 0.25f - l;
            const float d = t >= 0.0f ? 5.0f * t * t : 0.0f;
            bb_kivo_DrawImg(IMG_LOGO_PIECES, static_cast<float>(a) * 15.99f + xb,
                            static_cast<float>(b) * 15.99f + yb - d, a + kLogoSide * b);
        }
    }
    bb_kivo_ResetDraw();
}

}  // namespace

int c_MyGame::p_LoadScreen() {
    const int s = bb_kivo_KIVO_Loader;
    if (s > kLastStage) {
        bb_kivo_KIVO_Loader = 0;
    } else {
        RunStage(s);
        bb_kivo_KIVO_Loader = s + 1;
        bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN] = -64;
    }

    bb_kivo_ResetDraw();
    bb_kivo_SetCol(180, 160, 120, ALPHA_KEEP);
    bb_kivo_Rect(-128, -128, static_cast<float>(bb_kivo_jscrw + 256), static_cast<float>(bb_kivo_jscrh + 256), 0,
                 0);
    bb_kivo_ResetDraw();

    if (bb_kivo_KIVO_Loader > 2) DrawLogoMosaic(bb_kivo_KIVO_Loader);

    if (bb_kivo_KIVO_Font != 0) {
        const int n = bb_kivo_KIVO_Loader % 4 + 1;
        bb_kivo_Text(static_cast<float>(bb_kivo_jscrw / 2), static_cast<float>(bb_kivo_jscrh - 64), Caption(n), 1, 1,
                     0, 0);
    }
    return 0;
}
