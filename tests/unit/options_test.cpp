// options_test.cpp -- the options screen: scrolling, focus and value keys, the pointer gestures,
// the rows' texts, closing and saving
#include "shell/options.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/mygame.h"
#include "platform/input.h"
#include "shell/kivo.h"
#include "unit/driver.h"

namespace {

constexpr int kFontSlot = 99;
constexpr int kOverlayOptions = 1;
constexpr int kOverlayName = 3;

// Rows outside console mode.
constexpr int kRowBack = 0, kRowFullscreen = 1, kRowSfx = 2, kRowMusic = 3, kRowInvertLeft = 4, kRowScreenshot = 6,
              kRowFramerate = 7;

// The band's left edge and the value column on the 800-unit-wide screen.
constexpr float kBandLeft = 190.0f;
constexpr float kValueX = 472.0f;

class OptionsTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        if (!LoadScreenSounds()) GTEST_SKIP() << "generated sounds missing";
        bb_kivo_LoadFont(kFontSlot, "no-such-font");  // records glyphs without a picture
        for (int s = 1; s < 100; ++s) bb_kivo_KIVO_ImgD[s] = 128;
        bb_kivo_SetDefaults();
        bb_kivo_KIVO_Scale = 1.0f;  // window pixels are virtual units
        pixelsPerUnit = 1.0f;
        bb_kivo_KIVO_OptCred = kOverlayOptions;
        SetScroll(128);
        Step();  // the pointer is seen up once, as in a running program
        backend.audioLog.clear();
    }

    // Target and shown scroll at s: rows stand at s + 116 k and stay there.
    static void SetScroll(int s) {
        bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = s;
        bb_kivo_KIVO_MenuPos[MENU_OPT_SHOWN] = s;
    }
    static int RowY(int row) { return bb_kivo_KIVO_MenuPos[MENU_OPT_SHOWN] + kOptionRowPitch * row; }

    // One update as the game runs it while the options screen is open.
    void OneUpdate() override {
        backend.now += kUpdateSeconds;
        ScreenUpdate([] {
            if (bb_kivo_KIVO_OptCred == kOverlayOptions) bb_kivo_Options(0);
        });
    }

    // Glyphs drawn centred on one line (within 1 unit of y), left to right, as text; spaces are
    // not drawn.
    static std::string Line(float y, float x0 = -1000.0f, float x1 = 2000.0f) {
        std::vector<std::pair<float, char>> glyphs;
        for (int k = 0; k < bb_kivo_Sprtup; ++k) {
            const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * k];
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kFontSlot) continue;
            if (std::abs(r[REC_ARG + 1] - y) > 1.0f || r[REC_ARG] < x0 || r[REC_ARG] > x1) continue;
            glyphs.emplace_back(r[REC_ARG], static_cast<char>(static_cast<int>(r[REC_ARG + 2]) + 32));
        }
        std::sort(glyphs.begin(), glyphs.end());
        std::string s;
        for (auto& g : glyphs) s += g.second;
        return s;
    }
    // The x of the first glyph drawn on a line, or -1.
    static float FirstGlyphX(float y) {
        float best = -1.0f;
        for (int k = 0; k < bb_kivo_Sprtup; ++k) {
            const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * k];
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kFontSlot || std::abs(r[REC_ARG + 1] - y) > 1.0f) continue;
            if (best < 0.0f || r[REC_ARG] < best) best = r[REC_ARG];
        }
        return best;
    }
    static int Bands() {
        int n = 0;
        for (int k = 0; k < bb_kivo_Sprtup; ++k) {
            const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * k];
            if (r[REC_OPCODE] == OP_RECT && r[REC_ARG] == kBandLeft && r[REC_ARG + 2] == 420.0f) ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(OptionsTest, RowsShowTheirLabelsIconsAndValues) {
    const char* labels[] = {"Back",
                            "Fullscreen[F11]",
                            "SFX",
                            "Music",
                            "InvertY-LeftStick",
                            "InvertY-RightStick",
                            "ScreenshotMode[F2]",
                            "Framerate[F1]"};
    const int icons[] = {0, 3, 1, 2, 4, 5, 3, 47};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        SetScroll(k < 7 ? 0 : -220);  // the list is longer than the screen
        Step();
        EXPECT_EQ(Line(static_cast<float>(RowY(k) - 44), kBandLeft, kBandLeft + 420), labels[k]);
        int frame = -1;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * i];
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == kOptionsImage && r[REC_ARG] == kBandLeft + 33 &&
                r[REC_ARG + 1] == static_cast<float>(RowY(k)))
                frame = static_cast<int>(r[REC_ARG + 2]);
        }
        EXPECT_EQ(frame, icons[k]);
    }

    // Defaults: sticks inverted, screenshot mode and frame rate off; the volume scales show
    // their "#" on the base line among ten dots that rise to the right.
    SetScroll(-220);
    Step();
    EXPECT_EQ(Line(static_cast<float>(RowY(kRowInvertLeft) - 8)), "Inverted");
    EXPECT_EQ(Line(static_cast<float>(RowY(kRowScreenshot) - 8)), "Off");
    EXPECT_EQ(Line(static_cast<float>(RowY(kRowMusic) + 2)), ".#");  // tick 0 and the value 7
    EXPECT_EQ(Line(static_cast<float>(RowY(kRowMusic) + 2 - 2 * 10)), ".");
    EXPECT_EQ(Bands(), 6);  // rows 0 and 1 lie more than 96 units above the screen

    // The blanks inside the literals push "Off" left of the value column and "On" right of it.
    EXPECT_LT(FirstGlyphX(static_cast<float>(RowY(kRowScreenshot) - 8)), kValueX - 20);
    bb_kivo_KIVO_Set[SET_SCREENSHOT] = 1;
    bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y] = 0;
    SetScroll(-220);
    Step();
    EXPECT_EQ(Line(static_cast<float>(RowY(kRowScreenshot) - 8)), "On");
    EXPECT_GT(FirstGlyphX(static_cast<float>(RowY(kRowScreenshot) - 8)), kValueX);
    EXPECT_EQ(Line(static_cast<float>(RowY(kRowInvertLeft) - 8)), "Standard");

    // Bands in the palette colour of row mod 9 + 1: the focused "Back" bright red, "Music" dim green.
    SetScroll(128);
    Step();
    const struct {
        int row;
        float r, g, b, alpha;
    } bands[] = {{kRowBack, 255.0f, 31.875f, 31.875f, 0.75f}, {kRowMusic, 15.3f, 153.0f, 15.3f, 0.5f}};
    for (const auto& want : bands) {
        SCOPED_TRACE("band of row " + std::to_string(want.row));
        const float* band = nullptr;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * i];
            if (r[REC_OPCODE] == OP_RECT && r[REC_ARG] == kBandLeft && r[REC_ARG + 2] == 420.0f &&
                r[REC_ARG + 1] == static_cast<float>(RowY(want.row) - 34))
                band = r;
        }
        ASSERT_NE(band, nullptr);
        EXPECT_NEAR(band[REC_RED], want.r, 1e-3);
        EXPECT_NEAR(band[REC_GREEN], want.g, 1e-3);
        EXPECT_NEAR(band[REC_BLUE], want.b, 1e-3);
        EXPECT_FLOAT_EQ(band[REC_ALPHA], want.alpha);
    }
}

TEST_F(OptionsTest, TileFieldDriftsAndBackgroundFollowsTheStyle) {
    SetMillisecs(640);
    const int ms = bb_app_Millisecs();
    const float drift = static_cast<float>(std::fmod(ms * 0.015625, 64.0));  // a unit every 64 ms
    bb_kivo_Sprtup = 0;
    bb_kivo_Options(0);
    int tiles = 0;
    bool corner = false;
    for (int k = 0; k < bb_kivo_Sprtup; ++k) {
        const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * k];
        if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kOptionsImage || r[REC_ARG + 2] != kOptionsTileFrame) continue;
        ++tiles;
        EXPECT_FLOAT_EQ(r[REC_ALPHA], 0.2f);
        if (r[REC_ARG] == -64.0f + drift && r[REC_ARG + 1] == -drift) corner = true;
    }
    EXPECT_EQ(tiles, 16 * 15);
    EXPECT_TRUE(corner);
    // Style 0: the same angle on the wheel with amplitude 1, middle 0.4.
    const float expectRed = 255.0f * (std::cos(ms * 0.015625 * 3.14159265358979 / 180.0) * 0.5f + 0.4f - 0.5f);
    EXPECT_NEAR(bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED], expectRed, 0.01f);
    bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED] = -1.0f;
    bb_kivo_Options(2);  // another style leaves the clear colour alone
    EXPECT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED], -1.0f);
}

TEST_F(OptionsTest, ScrollEasesFollowsTheFocusAndIsPulledBackAtTheEnd) {
    // Opened from the title menu: target 128, shown 0. An eighth of the gap per update, truncated.
    SetScroll(0);
    bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = 128;
    bb_kivo_kdis[LATCH_OPT_FOLLOW] = 1;  // the focused first row near the top would pull too
    const int expect[] = {16, 30, 42, 52, 61, 69, 76, 82};
    for (int s : expect) {
        Step();
        EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SHOWN], s);
    }
    Step(60);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SHOWN], 121);  // settles 7 short of the target
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], 128);

    // A target above 128 is brought back to it.
    SetScroll(128);
    bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = 500;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], 128);

    // The focused last row, far below the screen, pulls 16 per update though it is not drawn...
    SetScroll(128);  // row 7 at 940
    bb_kivo_kdis[LATCH_OPT_FOLLOW] = 0;
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowFramerate;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], 112);
    EXPECT_EQ(Bands(), 5);  // rows 5 to 7 lie more than 96 units below the screen
    // ... and takes no keys there.
    Press(key::kRight);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_FRAMERATE], 0);
    // The follow-focus lock stops the pull.
    SetScroll(128);
    bb_kivo_kdis[LATCH_OPT_FOLLOW] = 1;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], 128);

    // With the place below the last row above the middle, the list is pulled down 8 per update.
    SetScroll(-700);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], -692);
}

TEST_F(OptionsTest, FocusKeysMoveOncePerPressWithoutWrapping) {
    Press(key::kUp);  // first row: nothing
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], 0);
    EXPECT_TRUE(TakeSounds().empty());

    plat::OnKey(key::kDown, true);
    Step(10);  // held: one move
    plat::OnKey(key::kDown, false);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], 1);
    EXPECT_EQ(TakeSounds(), std::vector<int>{SFX_FOCUS});

    // Up and down together on the first row move down.
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = 0;
    plat::OnKey(key::kUp, true);
    plat::OnKey(key::kDown, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], 1);
    plat::OnKey(key::kUp, false);
    plat::OnKey(key::kDown, false);
    Step();

    // Down on the last row does nothing; a key move clears the follow-focus lock.
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowFramerate;
    bb_kivo_kdis[LATCH_OPT_FOLLOW] = 1;
    TakeSounds();
    Press(key::kDown);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowFramerate);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_FOLLOW], 1);
    Press(key::kUp);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowFramerate - 1);
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_FOLLOW], 0);
}

TEST_F(OptionsTest, ValueKeysAndButtonOneByRow) {
    SetScroll(-220);  // rows 2..7 at 12..592; the focused rows below stay clear of the edges
    struct Case {
        int row, slot, before;
        int key;
        int after;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {kRowSfx, SET_SFX_VOLUME, 7, key::kLeft, 6, {SFX_FOCUS}},
        {kRowSfx, SET_SFX_VOLUME, 10, key::kRight, 10, {SFX_FOCUS}},  // clamped, still a sound
        {kRowSfx, SET_SFX_VOLUME, 7, key::kSpace, 0, {SFX_CHOOSE}},   // button 1 mutes...
        {kRowSfx, SET_SFX_VOLUME, 0, key::kSpace, 10, {SFX_CHOOSE}},  // ... and fills from 0
        {kRowMusic, SET_MUSIC_VOLUME, 3, 'X', 0, {SFX_CHOOSE}},       // button 2 as button 1
        {kRowInvertLeft, SET_INVERT_LEFT_Y, 1, key::kLeft, 0, {SFX_FOCUS}},
        {kRowInvertLeft, SET_INVERT_LEFT_Y, 0, key::kSpace, 1, {SFX_CHOOSE}},
        {kRowFullscreen, SET_PLACEHOLDER, 0, key::kLeft, 0, {SFX_FOCUS}},
        {kRowFullscreen, SET_PLACEHOLDER, 0, key::kRight, 0, {SFX_FOCUS}},
        {kRowBack, SET_PLACEHOLDER, 0, key::kRight, 0, {SFX_FOCUS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " key " + std::to_string(c.key));
        SetScroll(c.row >= kRowInvertLeft ? -220 : 128);
        bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = c.row;
        bb_kivo_KIVO_Set[c.slot] = c.before;
        bb_kivo_KIVO_Fullscreen = 0;
        TakeSounds();
        Press(c.key);
        EXPECT_EQ(bb_kivo_KIVO_Set[c.slot], c.after);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayOptions);
        EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 0);
    }
    // A held key changes the value once.
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowSfx;
    SetScroll(128);
    bb_kivo_KIVO_Set[SET_SFX_VOLUME] = 5;
    plat::OnKey(key::kRight, true);
    Step(20);
    plat::OnKey(key::kRight, false);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 6);
}

TEST_F(OptionsTest, ActivatedRowsFlipFullScreenAndCopyTheirFlags) {
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowFullscreen;
    Press(key::kSpace);
    EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 1);
    EXPECT_EQ(backend.width, backend.desktopWidth);
    Press(key::kSpace);
    EXPECT_EQ(bb_kivo_KIVO_Fullscreen, 0);
    EXPECT_EQ(backend.width, 640);
    EXPECT_EQ(backend.height, 480);

    SetScroll(-220);
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowFramerate;
    Press(key::kRight);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_FRAMERATE], 1);
    EXPECT_EQ(bb_kivo_KIVO_DebugMode, 1);
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowScreenshot;
    Press(key::kSpace);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SCREENSHOT], 1);
    EXPECT_EQ(bb_kivo_KIVO_ScreenshotMode, 1);
    EXPECT_FALSE(Saved());  // settings are saved on leaving
}

TEST_F(OptionsTest, BackRowAndBackKeysCloseAndSave) {
    // Button 1 on "Back": the row's activation and the close both sound.
    Press(key::kSpace);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{SFX_CHOOSE, SFX_CHOOSE}));
    EXPECT_TRUE(Saved());

    // The pause key closes from any row and keeps the focus; settings changed here are kept.
    std::remove((WorkDir() + "/.wexorastate").c_str());
    bb_kivo_KIVO_OptCred = kOverlayOptions;
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = kRowSfx;
    Press(key::kLeft);
    TakeSounds();
    Press(key::kEscape);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowSfx);
    EXPECT_EQ(TakeSounds(), std::vector<int>{SFX_CHOOSE});
    ASSERT_TRUE(Saved());
    bb_kivo_KIVO_Set[SET_SFX_VOLUME] = 0;
    bb_kivo_Load();
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 6);

    // Button 3 closes too; a back key held since opening does nothing until released.
    bb_kivo_KIVO_OptCred = kOverlayOptions;
    bb_kivo_LockKeys();
    plat::OnKey('C', true);
    Step(5);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayOptions);
    plat::OnKey('C', false);
    Step();
    Press('C');
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
}

TEST_F(OptionsTest, PointerFocusesTogglesSweepsAndGoesBack) {
    // A press on another row focuses it and uses up the press, but the scale under it still
    // takes the value: tick 4's box is centred on 394.
    const float sfxY = static_cast<float>(RowY(kRowSfx));
    MouseDown(400.0f, sfxY);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowSfx);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 4);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{SFX_FOCUS, SFX_FOCUS}));
    // Sweeping along the scale sets every tick that changes the value; no drag meanwhile.
    plat::OnMouseMove(438.0f, sfxY);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 6);
    plat::OnMouseMove(438.0f, sfxY + 5.0f);
    Step();
    EXPECT_EQ(TakeSounds(), std::vector<int>{SFX_FOCUS});
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_DRAG], 0);
    MouseUp();

    // An on/off row: the first press only focuses; later presses on its value flip it once each.
    SetScroll(-220);
    const float invY = static_cast<float>(RowY(kRowInvertLeft));
    MouseDown(kValueX, invY);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowInvertLeft);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 1);
    MouseUp();
    MouseDown(kValueX, invY);
    Step(10);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 0);
    MouseUp();
    MouseDown(kValueX + 100.0f, invY);  // inside the 220-unit box
    MouseUp();
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 1);
    TakeSounds();

    // "Back": a press focuses it, the next press closes with one sound.
    SetScroll(128);
    MouseDown(300.0f, static_cast<float>(RowY(kRowBack)));
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowBack);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayOptions);
    MouseUp();
    TakeSounds();
    MouseDown(100.0f, static_cast<float>(RowY(kRowBack)));  // outside the band, inside the wide band
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
    EXPECT_EQ(TakeSounds(), std::vector<int>{SFX_CHOOSE});
    EXPECT_TRUE(Saved());
}

TEST_F(OptionsTest, PressOutsideTheRowsDragsTheList) {
    MouseDown(100.0f, 300.0f);  // left of every band
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_POINTER], OPT_POINTER_DRAG);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_DRAG], 0);
    plat::OnMouseMove(100.0f, 290.0f);  // 10 up: velocity -20
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_DRAG], -20);
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_FOLLOW], 1);  // faster than 3: the focus no longer pulls
    MouseUp();
    // The next update adds it to the target, then clamps the velocity to -8 and eases it to 0.
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], 128 - 20);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_DRAG], -7);
    Step(7);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_DRAG], 0);
    // A new still press does not reuse the last press's step (the world keeps it while the
    // pointer is up); on a row it frees the follow-focus lock.
    MouseDown(100.0f, 300.0f);
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_POINTER], OPT_POINTER_DRAG);
    Step(3);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_DRAG], 0);
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_FOLLOW], 1);
    MouseUp();
    MouseDown(300.0f, static_cast<float>(RowY(kRowFullscreen)));
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS], kRowFullscreen);
    EXPECT_EQ(bb_kivo_kdis[LATCH_OPT_FOLLOW], 0);
}

TEST_F(OptionsTest, ConsoleModeOffersOverscanWithCornerBrackets) {
    bb_kivo_isOuya = 1;
    SetScroll(0);
    Step();
    EXPECT_EQ(Line(static_cast<float>(RowY(1) - 44), kBandLeft, kBandLeft + 420), "Overscan");
    SetScroll(-300);
    Step();
    EXPECT_EQ(Line(static_cast<float>(RowY(8) - 44), kBandLeft, kBandLeft + 420), "Framerate[F1]");
    bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] = 1;
    SetScroll(0);
    Step();
    int brackets = 0;
    for (int k = 0; k < bb_kivo_Sprtup; ++k) {
        const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * k];
        if (r[REC_OPCODE] == OP_RECT && (r[REC_ARG + 2] == 24.0f || r[REC_ARG + 3] == 24.0f)) ++brackets;
    }
    EXPECT_EQ(brackets, 8);
    Press(key::kRight);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_OVERSCAN], 1);
}

// The whole program: the title menu opens each overlay, and leaving it returns to the menu.
class TitleOverlayTest : public DriverTest {
protected:
    c_MyGame game;

    void SetUp() override {
        DriverTest::SetUp();
        if (!HaveAsset("common/options.png")) GTEST_SKIP() << "generated assets missing";
        setenv("ZORB_SCORE_HOST", "127.0.0.1:1", 1);  // the forced submission finds no server
        ASSERT_TRUE(Create(game));
        FinishLoading();
        Step(10);
    }
    void TearDown() override {
        unsetenv("ZORB_SCORE_HOST");
        DriverTest::TearDown();
    }
    static bool CommittedTiles() {
        for (int k = 0; k < bb_kivo_Bufferup; ++k) {
            const float* r = &bb_kivo_KIVO_Buffer[REC_SIZE * k];
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == kOptionsImage && r[REC_ARG + 2] == kOptionsTileFrame)
                return true;
        }
        return false;
    }
};

TEST_F(TitleOverlayTest, OptionsOpensFromTheTitleMenuAndBackReturnsToIt) {
    Press(key::kDown);
    Press(key::kDown);
    ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 2);  // "Options"
    plat::OnKey(key::kEnter, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayOptions);
    EXPECT_TRUE(CommittedTiles());  // the screen ran in the update that opened it
    Step(5);                        // Enter still held: the "Back" row is not activated by it
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayOptions);
    plat::OnKey(key::kEnter, false);
    Step(30);

    // Down to "SFX", one step quieter, then out with the pause key.
    Press(key::kDown);
    Press(key::kDown);
    Press(key::kLeft);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 6);
    EXPECT_FALSE(Saved());
    Press(key::kEscape);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
    EXPECT_TRUE(Saved());
    Step();
    EXPECT_FALSE(CommittedTiles());
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 2);
    Press(key::kDown);  // the title menu takes keys again
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 3);

    // Again, and out through "Back" with button 1: the focus returns to the first row.
    Press(key::kUp);
    Press(key::kEnter);
    ASSERT_EQ(bb_kivo_KIVO_OptCred, kOverlayOptions);
    while (bb_kivo_KIVO_MenuPos[MENU_OPT_FOCUS] > 0) Press(key::kUp);
    Press(key::kSpace);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
    Press(key::kDown);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 3);
}

TEST_F(TitleOverlayTest, NameEntryOpensFromTheTitleMenuAndFinishReturnsToIt) {
    Press(key::kDown);
    ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 1);  // "Name - Enter Name"
    bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = 500;        // left over from the options screen
    plat::OnKey(key::kEnter, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayName);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], 0);
    EXPECT_TRUE(CommittedTiles());
    Step(5);  // Enter held since the menu: it does not finish yet
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayName);
    plat::OnKey(key::kEnter, false);
    Step();

    Press(key::kUp);  // "N" becomes "O"
    Press(key::kEnter);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
    EXPECT_EQ(bb_kivo_KIVO_ForceSend, 0);  // the game submitted at the end of that update
    EXPECT_TRUE(Saved());
    EXPECT_EQ(bb_kivo_MyName().ToUtf8(), "Oame         ");
    Step();
    EXPECT_FALSE(CommittedTiles());
    Press(key::kDown);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 2);
}
