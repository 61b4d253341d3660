// credits.cpp -- the credits list and the credits overlay: entries pulsing through the centre over
// a drifting tiled background and four pulsing rings, the coming entries listed at the left
#include "shell/credits.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/text.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

constexpr int kLines = 5;                         // texts per entry
constexpr int kMaxTexts = 1020;                   // 204 entries; the last 4 texts of the array stay unused
constexpr int kTickEnd = 270;                     // the phase runs from -90 to 270 degrees
constexpr int kLatchExit = 38;                    // kdis: the closing press
constexpr int kListLines = 17;

constexpr int kImgIcons = 90;
constexpr int ICON_TOOLCHAIN = 9;
constexpr int ICON_MAKER = 10;
constexpr int kImgCircle = 91;
constexpr int kImgOptions = 81;
constexpr int OPTIONS_TILE = 48;                  // the background tile of the options sheet
constexpr float kTile = 64.0f;

inline bool Held(int slot) { return bb_kivo_PlayKey(slot, PLAYER_ALL) != 0.0f; }
inline float Clamp01(double v) { return static_cast<float>(std::max(0.0, std::min(1.0, v))); }

// Fixed lines about the game's maker (top left, over the shell's emblem) and its toolchain
// (bottom right, around its icon).
const String& MakerLine(int i) {
    static const String lines[] = {"Made by", "the Zorb 4k team", "on the KIVO shell"};
    return lines[i];
}
const String& ToolchainCaption() {
    static const String s("Built with GLFW");
    return s;
}
const String& ToolchainAddress() {
    static const String s("www.glfw.org");
    return s;
}

// The clock as an angle, a degree every msPerDegree ms.
double Turn(double msPerDegree) {
    return plat::MillisecsDegrees(bb_app_Millisecs(), msPerDegree);
}

void Background(int mode) {
    // A degree of the colour wheel every 64 ms.
    const double t = Turn(64.0);
    if (mode == 0) bb_kivo_BGRot(static_cast<float>(t), 1.0f, 0.4f);
    if (mode == 1) bb_kivo_BGRot(static_cast<float>(t), 0.3f, 1.5f);

    // One unit every 64 ms, right and up, over one tile.
    const float o = static_cast<float>(plat::MillisecsPhase(bb_app_Millisecs(), 64 * 64) * 0.015625);
    bb_kivo_SetCol(255.0f, 255.0f, 255.0f, 0.2f);
    for (int i = -1; i <= 13; ++i) {
        for (int j = 0; j <= 14; ++j) bb_kivo_DrawImg(kImgOptions, kTile * i + o, kTile * j - o, OPTIONS_TILE);
    }
    bb_kivo_ResetDraw();
}

// Any of buttons 1 to 3, pause or the pointer closes the screen, once everything that was held
// when it opened has been let go.
void Exit() {
    const bool pressed = Held(CTRL_BUTTON1) || Held(CTRL_BUTTON2) || Held(CTRL_BUTTON3) || Held(CTRL_PAUSE) ||
                         bb_kivo_mdAll != 0;
    if (!pressed) {
        bb_kivo_kdis[kLatchExit] = 0;
        return;
    }
    if (bb_kivo_kdis[kLatchExit] != 0) return;
    bb_kivo_LockKeys();
    bb_kivo_KIVO_OptCred = 0;
    bb_kivo_PlaySFX(SFX_CHOOSE, RATE_RANDOM, 1.0f, 0.0f);
}

void FixedLines(float w, float h) {
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.5f, 0.5f);
    for (int i = 0; i < 3; ++i) bb_kivo_Text(96.0f, 24.0f + 28.0f * i, MakerLine(i), 1.0f, 1.0f, 0.0f, 0.0f);
    bb_kivo_SetSize(1.0f, 1.0f);
    bb_kivo_DrawImg(kImgIcons, 96.0f, 128.0f, ICON_MAKER);
    bb_kivo_SetSize(0.5f, 0.5f);
    bb_kivo_Text(w - 96.0f, h - 128.0f, ToolchainCaption(), 1.0f, 1.0f, 0.0f, 0.0f);
    bb_kivo_SetSize(1.0f, 1.0f);
    bb_kivo_DrawImg(kImgIcons, w - 96.0f, h - 80.0f, ICON_TOOLCHAIN);
    bb_kivo_SetSize(0.5f, 0.5f);
    bb_kivo_Text(w - 96.0f, h - 32.0f, ToolchainAddress(), 1.0f, 1.0f, 0.0f, 0.0f);
}

// Four rings pulse with the entry's phase; the orange one also spins on its vertical axis.
void Rings(float cx, float cy, double a) {
    const double s = 10.0 * std::sin(a * kDegrees);
    auto k = [s](double c) { return Clamp01(s + c); };
    bb_kivo_SetCol(255.0f, 255.0f, 255.0f, 0.1f);
    bb_kivo_SetSize(1.9f * k(9.0), 1.9f * k(9.0));
    bb_kivo_SetRot(0.0f);
    bb_kivo_DrawImg(kImgCircle, cx, cy, 3);

    bb_kivo_SetCol(255.0f, 255.0f, 0.0f, 0.4f);
    bb_kivo_SetSize(1.7f * k(8.5), 1.7f * k(8.5));
    bb_kivo_SetRot(static_cast<float>(Turn(22.0)));
    bb_kivo_DrawImg(kImgCircle, cx, cy, 1);

    bb_kivo_SetCol(255.0f, 128.0f, 0.0f, 0.4f);
    const float spin = static_cast<float>(std::sin(Turn(27.5) * kDegrees));
    bb_kivo_SetSize(1.5f * k(8.0) * spin, 1.5f * k(8.0));
    bb_kivo_SetRot(static_cast<float>(Turn(11.5)));
    bb_kivo_DrawImg(kImgCircle, cx, cy, 0);

    bb_kivo_SetCol(0.0f, 128.0f, 255.0f, 0.4f);
    bb_kivo_SetSize(1.3f * k(7.5), 1.3f * k(7.5));
    bb_kivo_SetRot(static_cast<float>(-Turn(15.0)));
    bb_kivo_DrawImg(kImgCircle, cx, cy, 2);
}

// The entry on show grows in from nothing, stays, and shrinks away as its phase nears 270.
void Entry(float cx, float cy, double a) {
    const float k = Clamp01(10.0 * std::sin(a * kDegrees) + 6.0);
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.75f * k, 0.75f * k);
    const int b = bb_kivo_KIVO_CredTickB;
    for (int i = 0; i < kLines; ++i) {
        bb_kivo_Text(cx, cy + 32.0f * k * (i - 2), bb_kivo_KIVO_Cred[b + i], 1.0f, 1.0f, 0.0f, 0.0f);
    }
}

// The first lines of the entry on show and the 16 after it, fading downward, wrapping round the list.
void List(float h) {
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.25f, 0.25f);
    const int count = bb_kivo_KIVO_Creds;
    if (count <= 0) return;   // nothing to list (and no count to wrap by)
    const int b = bb_kivo_KIVO_CredTickB;
    for (int i = 0; i < kListLines; ++i) {
        bb_kivo_Alpha(Clamp01((16 - i) * 0.05));
        bb_kivo_Text(8.0f, h - 192.0f + 12.0f * i, bb_kivo_KIVO_Cred[(b + kLines * i) % count], 0.0f, 1.0f, 0.0f,
                     0.0f);
    }
}

// "Plays : " and the games played; the window's size in pixels.
void Corner(float w) {
    static const char16_t kPlays[] = u"Plays : ";
    constexpr int kPlaysLength = 8;
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.5f, 0.5f);
    char16_t text[48];
    std::copy(kPlays, kPlays + kPlaysLength, text);
    int n = kPlaysLength + kivo::IntUnits(text + kPlaysLength, bb_kivo_KIVO_Set[SET_GAMES_PLAYED]);
    kivo::TextUnits(w - 4.0f, 4.0f, text, n, 2.0f, 0.0f, 0.0f, 0.0f);
    n = kivo::IntUnits(text, bb_kivo_RealW);
    text[n++] = u':';
    n += kivo::IntUnits(text + n, bb_kivo_RealH);
    kivo::TextUnits(w - 4.0f, 26.0f, text, n, 2.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

int bb_kivo_AddCredit(const String& a, const String& b, const String& c, const String& d, const String& e, int pos) {
    const int n = bb_kivo_KIVO_Creds;
    // A full list takes no more entries (the texts would run past the array).
    if (n + kLines > kMaxTexts) return 0;
    // A position past the last entry appends, so that no gap of empty texts opens in the list.
    int at = n;
    if (pos >= 0 && kLines * pos < n) {
        at = kLines * pos;
        for (int i = n - 1; i >= at; --i) bb_kivo_KIVO_Cred[i + kLines] = bb_kivo_KIVO_Cred[i];
    }
    const String* lines[kLines] = {&a, &b, &c, &d, &e};
    for (int i = 0; i < kLines; ++i) bb_kivo_KIVO_Cred[at + i] = *lines[i];
    bb_kivo_KIVO_Creds = n + kLines;
    return 0;
}

int bb_kivo_DefaultCredits() {
    static const char* const entries[][kLines] = {
        {"Zorb 4k", "", "Five moves.", "One target.", "Beat the clock."},
        {"Game Design", "", "The Zorb 4k team", "", ""},
        {"Programming", "", "Game and shell", "in C++17", ""},
        {"Graphics", "", "Tiles, icons and font", "drawn by code", "at build time"},
        {"Sound and Music", "", "Effects and tune", "synthesised", "at build time"},
        {"Window and Input", "", "GLFW 3", "www.glfw.org", ""},
        {"Drawing", "", "OpenGL", "Mesa", ""},
        {"Audio", "", "OpenAL Soft", "libvorbis", ""},
        {"Images and Music", "", "stb_image", "stb_vorbis", "by Sean Barrett"},
        {"Testing", "", "GoogleTest", "Xvfb", "xdotool"},
        {"Thanks", "", "To everyone who", "played and tested", ""},
        {"Thank You", "", "for playing!", "", ""},
    };
    for (const auto& e : entries) bb_kivo_AddCredit(e[0], e[1], e[2], e[3], e[4], -1);
    return 0;
}

int bb_kivo_Credits(int mode) {
    // Phase and entry: a held direction runs the cycle five times faster.
    const bool fast = Held(CTRL_UP) || Held(CTRL_LEFT) || Held(CTRL_RIGHT) || Held(CTRL_DOWN);
    bb_kivo_KIVO_CredTickA += fast ? 5 : 1;
    if (bb_kivo_KIVO_CredTickA > kTickEnd) {
        bb_kivo_KIVO_CredTickA -= 360;
        bb_kivo_KIVO_CredTickB += kLines;
    }
    // The last entry is never shown: the game's list ends with an empty one.
    if (bb_kivo_KIVO_CredTickB >= bb_kivo_KIVO_Creds - kLines) bb_kivo_KIVO_CredTickB = 0;

    Background(mode);
    Exit();   // the rest of this update's drawing still happens after a close

    const float w = static_cast<float>(bb_kivo_jscrw), h = static_cast<float>(bb_kivo_jscrh);
    const float cx = static_cast<float>(bb_kivo_jscrw / 2), cy = static_cast<float>(bb_kivo_jscrh / 2);
    const double a = bb_kivo_KIVO_CredTickA;
    FixedLines(w, h);
    Rings(cx, cy, a);
    Entry(cx, cy, a);
    List(h);
    Corner(w);
    return 0;
}
