// menus.cpp -- the title menu: background triangles, dropping logo, corner icon, the main list,
// the game-type list with its score boards peeking in, and the text rows they are made of
#include <cmath>

#include "game/mygame.h"
#include "shell/kivo.h"
#include "shell/scoreboard.h"

namespace {

// Image and sound slots of the title menu.
constexpr int kImgLogo = 69;
constexpr int kImgIcons = 90;
constexpr int kIconCorner = 10;  // frame of kImgIcons in the top-right corner
constexpr int kIconBack = 11;    // frame of kImgIcons: back from the game-type list
constexpr int kSfxMove = 98;     // selection moved
constexpr int kSfxConfirm = 99;  // row activated, or back

constexpr int kLatchMenu = 0;          // bb_kivo_kdis: the menu cursor's release latch
constexpr int kLatchTitlePointer = 9;  // bb_kivo_kdis: cleared while no pointer is down

constexpr int kPageMain = 1;
constexpr int kPageTypes = 2;
constexpr int kSlideStep = 32;   // slide position change per update between the pages
constexpr int kSlideInStep = 4;  // logo drop-in timer step per update
constexpr int kSlideInEnd = 140;

constexpr int kOverlayOptions = 1;
constexpr int kOverlayCredits = 2;
constexpr int kOverlayName = 3;
constexpr int kOptionsOpenScroll = 128;  // options screen's scroll position when opened here
constexpr int kModeStartGame = 11;

float SinDeg(float degrees) {
    return static_cast<float>(std::sin(degrees * 3.14159265358979323846 / 180.0));
}

// The clock as an angle, a degree every msPerDegree ms.
float ClockDegrees(double msPerDegree) {
    return static_cast<float>(plat::MillisecsDegrees(bb_app_Millisecs(), msPerDegree));
}

// The menus read every control row at once.
bool Held(int slot) {
    return bb_kivo_PlayKey(slot, PLAYER_ALL) != 0.0f;
}

// An accepted menu action: every release latch set, then its sound.
void Accept(int sound) {
    bb_kivo_LockKeys();
    bb_kivo_PlaySFX(sound, RATE_RANDOM, 1.0f, 0.0f);
}

// The selected-row text "> label", made once per distinct label so that drawing a menu
// builds no text per update.
const String& SelectedLabel(const String& label) {
    constexpr int kCached = 8;
    static String source[kCached];
    static String shown[kCached];
    static bool used[kCached] = {};
    static int next = 0;
    for (int i = 0; i < kCached; ++i)
        if (used[i] && source[i] == label) return shown[i];
    int slot = next;
    next = (next + 1) % kCached;
    source[slot] = label;
    shown[slot] = String("> ") + label;
    used[slot] = true;
    return shown[slot];
}

// "Name - " and the player's name, rebuilt only when the name changes.
const String& NameRowLabel() {
    constexpr int kShownCodes = 13;
    static int codes[kShownCodes];
    static bool made = false;
    static String label;
    bool same = made;
    for (int i = 0; i < kShownCodes && same; ++i) same = codes[i] == bb_kivo_KIVO_Username[i];
    if (!same) {
        for (int i = 0; i < kShownCodes; ++i) codes[i] = bb_kivo_KIVO_Username[i];
        label = String("Name - ") + bb_kivo_MyName();
        made = true;
    }
    return label;
}

enum class MainRow { kStart, kName, kOptions, kCredits, kQuit };

// One update of a main list; p_Menu_A_Plus and p_Menu_A differ only in their rows and sizes.
int RunMainList(c_MyGame& game, bool withName, float scale, int rowHeight) {
    static const String kStart("Start Game"), kOptions("Options"), kCredits("Credits"), kQuit("Quit");
    constexpr int kMaxRows = 5;

    bb_kivo_ResetDraw();
    bb_kivo_SetSize(scale, scale);
    int h = bb_kivo_KIVO_Orientation == 1 ? 64 : rowHeight;
    int rowsAboveBottom = (withName ? 4 : 3) + (bb_kivo_HasQuit != 0 ? 1 : 0);
    int y0 = bb_kivo_jscrh - h * rowsAboveBottom;

    MainRow kinds[kMaxRows];
    int n = 0;
    kinds[n++] = MainRow::kStart;
    if (withName) kinds[n++] = MainRow::kName;
    kinds[n++] = MainRow::kOptions;
    kinds[n++] = MainRow::kCredits;
    if (bb_kivo_HasQuit == 1) kinds[n++] = MainRow::kQuit;
    const int last = n - 1;

    int& sel = bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW];
    int pressed[kMaxRows];
    for (int i = 0; i < n; ++i) {
        const String* label = &kStart;
        switch (kinds[i]) {
            case MainRow::kStart:
                label = &kStart;
                break;
            case MainRow::kName:
                label = &NameRowLabel();
                break;
            case MainRow::kOptions:
                label = &kOptions;
                break;
            case MainRow::kCredits:
                label = &kCredits;
                break;
            case MainRow::kQuit:
                label = &kQuit;
                break;
        }
        pressed[i] = game.p_TBut(bb_kivo_jscrw * 0.25f, static_cast<float>(y0 + h * i), *label, sel == i ? 1 : 0, h);
    }

    // A press on another row only selects it; the latch makes activation need a second press.
    for (int i = 0; i < n; ++i) {
        if (pressed[i] != 1 || sel == i) continue;
        if (bb_kivo_kdis[kLatchMenu] == 0) {
            sel = i;
            Accept(kSfxMove);
        }
        pressed[i] = 0;
    }
    if (bb_kivo_kdis[kLatchMenu] == 0 && Held(CTRL_UP) && sel > 0) {
        sel -= 1;
        Accept(kSfxMove);
    }
    if (bb_kivo_kdis[kLatchMenu] == 0 && Held(CTRL_DOWN) && sel < last) {
        sel += 1;
        Accept(kSfxMove);
    }
    if (Held(CTRL_BUTTON1) && sel >= 0 && sel <= last) pressed[sel] = 1;

    if (bb_kivo_mdAll == 0 && !Held(CTRL_UP) && !Held(CTRL_DOWN) && !Held(CTRL_BUTTON1) && !Held(CTRL_BUTTON2))
        bb_kivo_kdis[kLatchMenu] = 0;

    for (int i = 0; i < n; ++i) {
        if (pressed[i] != 1 || bb_kivo_kdis[kLatchMenu] != 0) continue;
        Accept(kSfxConfirm);
        switch (kinds[i]) {
            case MainRow::kStart:
                bb_kivo_KIVO_MenuPos[MENU_PAGE] = kPageTypes;
                break;
            case MainRow::kName:
                bb_kivo_KIVO_OptCred = kOverlayName;
                bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = 0;  // the name cursor starts at the left
                break;
            case MainRow::kOptions:
                bb_kivo_KIVO_OptCred = kOverlayOptions;
                bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = kOptionsOpenScroll;
                break;
            case MainRow::kCredits:
                bb_kivo_KIVO_OptCred = kOverlayCredits;
                break;
            case MainRow::kQuit:
                bbError("");  // ends the program at once, nothing saved
        }
    }
    return 0;
}

}  // namespace

// One text row: "label" (style 0) or "> label" (style 1), starting at x, centred on y. Returns 1
// while a pointer is down in the row's box: h - 8 high, from x to the end of the drawn text.
int c_MyGame::p_TBut(float x, float y, const String& label, int style, int h) {
    int e = 0;
    if (style == 0) e = bb_kivo_Text(x, y, label, 0.0f, 1.0f, 0.0f, 0.0f);
    if (style == 1) e = bb_kivo_Text(x, y, SelectedLabel(label), 0.0f, 1.0f, 0.0f, 0.0f);
    return bb_kivo_MouseIn(x, y - static_cast<float>((h - 8) / 2), static_cast<float>(e) - x,
                           static_cast<float>(h - 8));
}

// The main list with the name row: "Start Game", "Name - ...", "Options", "Credits", "Quit".
int c_MyGame::p_Menu_A_Plus() {
    return RunMainList(*this, true, 0.75f, 40);
}

// The main list of a game without name entry: "Start Game", "Options", "Credits", "Quit".
int c_MyGame::p_Menu_A() {
    return RunMainList(*this, false, 1.0f, 48);
}

// One update of the game-type list: the rows, the back icon and the keys. Returns the 1-based
// row activated in this update, or -1. Up and down wrap around.
int c_MyGame::p_Menu_Basic(const std::vector<String>& items) {
    const int n = static_cast<int>(items.size());
    int result = -1;
    bb_kivo_KIVO_Levels = n;
    bb_kivo_KIVO_MenuPos[MENU_TRIANGLES] += kSlideStep;
    bb_kivo_ResetDraw();
    bb_kivo_KIVO_MenuPos[MENU_TYPE_ROWS] = n;
    int h = bb_kivo_KIVO_Orientation == 1 ? 64 : 48;
    int y0 = bb_kivo_jscrh - h * n;

    int& sel = bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW];
    for (int i = 0; i < n; ++i) {
        int pressed = p_TBut(bb_kivo_jscrw * 0.25f, static_cast<float>(y0 + h * i), items[static_cast<size_t>(i)],
                             sel == i ? 1 : 0, h);
        if (sel == i) {
            if ((Held(CTRL_BUTTON1) || pressed == 1) && bb_kivo_kdis[kLatchMenu] == 0) {
                result = i + 1;
                Accept(kSfxConfirm);
            }
        } else if (pressed == 1 && bb_kivo_kdis[kLatchMenu] == 0) {
            sel = i;
            Accept(kSfxMove);
        }
    }
    if (Held(CTRL_UP) && bb_kivo_kdis[kLatchMenu] == 0) {
        sel -= 1;
        Accept(kSfxMove);
    }
    if (Held(CTRL_DOWN) && bb_kivo_kdis[kLatchMenu] == 0) {
        sel += 1;
        Accept(kSfxMove);
    }
    // Also repairs a stale selection left from a longer list.
    if (sel < 0) sel = n - 1;
    if (sel >= n) sel = 0;

    bb_kivo_ResetDraw();
    bb_kivo_Alpha(0.75f);
    bb_kivo_DrawImg(kImgIcons, 64.0f, 64.0f, kIconBack);
    float iconW = bb_kivo_KIVO_ImgW[kImgIcons];
    bool backPressed = bb_kivo_MouseIn_Centered(64.0f, 64.0f, iconW * bb_kivo_KIVO_DrawStyle[STYLE_SCALE_X],
                                                iconW * bb_kivo_KIVO_DrawStyle[STYLE_SCALE_Y]) != 0;
    if (bb_kivo_kdis[kLatchMenu] == 0 &&
        (backPressed || Held(CTRL_BUTTON2) || Held(CTRL_BUTTON3) || Held(CTRL_PAUSE))) {
        bb_kivo_KIVO_MenuPos[MENU_PAGE] = kPageMain;
        Accept(kSfxConfirm);
    }

    if (bb_kivo_mdAll == 0 && !Held(CTRL_UP) && !Held(CTRL_DOWN) && !Held(CTRL_BUTTON1) && !Held(CTRL_BUTTON2) &&
        !Held(CTRL_BUTTON3) && !Held(CTRL_PAUSE))
        bb_kivo_kdis[kLatchMenu] = 0;
    return result;
}

// The title menu, once per update while no game runs and no overlay screen is open.
int c_MyGame::p_MainMenu() {
    static const std::vector<String> kGameTypes = {String("Easy"), String("Normal"), String("Hard")};

    // Background colour drifting around a light grey; the world update eases toward it.
    int r = static_cast<int>(200.0f + 20.0f * SinDeg(ClockDegrees(22)));
    int g = static_cast<int>(200.0f + 20.0f * SinDeg(ClockDegrees(24) + 120.0f));
    int b = static_cast<int>(200.0f + 20.0f * SinDeg(ClockDegrees(26) + 240.0f));
    bb_kivo_SetCLSCol(r, g, b, 1.0f);

    if (bb_kivo_mdAll == 0) bb_kivo_kdis[kLatchTitlePointer] = 0;

    int before = bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN];
    bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN] = before + kSlideInStep < kSlideInEnd ? before + kSlideInStep : kSlideInEnd;
    int drop = kSlideInEnd - before > 0 ? kSlideInEnd - before : 0;

    if (bb_kivo_KIVO_MenuPos[MENU_PAGE] == kPageTypes) {
        int chosen = p_Menu_Basic(kGameTypes);
        if (chosen >= 0) {
            bb_kivo_KIVO_GameType = chosen;
            bb_kivo_KIVO_GameMode = kModeStartGame;
            bb_kivo_GuessControlMethod();
        }
    }

    // Two triangles that meet along the diagonal on the main page and slide apart for the list.
    float w = static_cast<float>(bb_kivo_jscrw), h = static_cast<float>(bb_kivo_jscrh);
    float m = -2.0f * static_cast<float>(bb_kivo_KIVO_MenuPos[MENU_TRIANGLES]);
    bb_kivo_ResetDraw();
    bb_kivo_SetRot(45.0f);
    bb_kivo_SetCol(100.0f, 100.0f, 0.0f, 0.75f);
    bb_kivo_Triangle(m - 124.0f, -128.0f, w + m + 132.0f, h + 128.0f, m - 124.0f, h + 128.0f);
    bb_kivo_SetCol(100.0f, 50.0f, 0.0f, 0.75f);
    bb_kivo_Triangle(-128.0f - m, -128.0f, w + 132.0f - m, -128.0f, w + 132.0f - m, h + 128.0f);

    bb_kivo_ResetDraw();
    if (bb_kivo_KIVO_MenuPos[MENU_PAGE] == kPageMain) {
        if (bb_kivo_KIVO_AllowName == 1) p_Menu_A_Plus();
        if (bb_kivo_KIVO_AllowName == 0) p_Menu_A();
        bb_kivo_KIVO_MenuPos[MENU_TRIANGLES] -= kSlideStep;
    }
    int& slide = bb_kivo_KIVO_MenuPos[MENU_TRIANGLES];
    if (slide < 0) slide = 0;
    if (slide > bb_kivo_jscrw) slide = bb_kivo_jscrw;

    // The logo falls 32 units per update until it rests.
    bb_kivo_ResetDraw();
    if (bb_kivo_KIVO_Orientation == 1) {
        bb_kivo_SetSize(0.35f, 0.35f);
        bb_kivo_DrawImg(kImgLogo, static_cast<float>(bb_kivo_jscrw / 2), static_cast<float>((20 - drop) * 8), 0);
    } else {
        bb_kivo_SetSize(0.4f, 0.4f);
        bb_kivo_DrawImg(kImgLogo, static_cast<float>(bb_kivo_jscrw / 2), static_cast<float>((16 - drop) * 8), 0);
    }

    bb_kivo_SetSize(1.0f, 1.0f);
    bb_kivo_DrawImg(kImgIcons, w - 64.0f, 48.0f, kIconCorner);

    // Centred on the right edge (and mirrored on the left) on the game-type page.
    bb_kivo_Draw_Scoreboard(m + 64.0f + 3.0f * w, h - 190.0f, 0, 0);
    return 0;
}
