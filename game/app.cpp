// app.cpp -- the game object's creation, per-update dispatch, render and resume
#include "game/mygame.h"

#include "platform/asyncevent.h"
#include "shell/kivo.h"

namespace {
// Scrambling key phrase of this game's score submissions.
const char* const kKeyPhrase = "Rwytb ODkz VdYC vtXD Arrq wni EAykx XkYR Twice And SaNG 4 TunES.";
constexpr int kGameNumber = 541;
}  // namespace

// The game object is created on the first call only and kept in a function-local static; each
// later call runs m_new again on that same object.
int bbMain() {
    static c_MyGame* game = nullptr;
    if (!game) game = new c_MyGame();
    game->m_new();
    return 0;
}

c_MyGame::c_MyGame() : m_LevList(kLevListSize) {}

c_MyGame* c_MyGame::m_new() {
    c_App::m_new();
    return this;
}

int c_MyGame::p_OnCreate() {
    bb_kivo_SetGameNumber(kGameNumber);
    bb_kivo_SetKeyword(String(kKeyPhrase));
    bb_kivo_AllowName(1);
    bb_kivo_KIVO_Levels = 3;
    bb_kivo_SetOUYA(0);
    bb_kivo_AllowMouseAnalogue(1);
    bb_kivo_MixControls(1);
    bb_kivo_ShowQuitButton(1);
    bb_app_SetUpdateRate(60);
    bb_kivo_SetCLSCol(0, 0, 0, 1.0f);
    bb_kivo_ResetDraw();
    // A loader of 1 sends every update to the loading screen, stage by stage, until it sets the
    // loader back to 0.
    bb_kivo_KIVO_Loader = 1;
    bb_kivo_KIVO_GameMode = 0;
    bb_kivo_Load();
    bb_kivo_LockKeys();
    bb_kivo_KIVO_OptCred = 0;
    bb_kivo_KIVO_MenuPos[MENU_PAGE] = 1;
    bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW] = 1;
    // The triangles' position follows the screen width, 32 short of it.
    bb_kivo_KIVO_MenuPos[MENU_TRIANGLES] = bb_kivo_jscrw - 32;
    bb_kivo_FlushGame(1, 1, 1);
    bb_kivo_DefaultCredits();
    bb_kivo_AddCredit("", "", "", "", "", -1);
    for (int& d : bb_kivo_Joy_Disable) d = 0;
    p_SendScores(0);
    bb_kivo_KIVO_ForceSend = 0;
    return 0;
}

// Clearing the record count and draw state before the world update gives each update a fresh
// start; the loader test comes before the zero test, so the update in which the loading screen
// sets the loader to 0 already runs the menu dispatch.
int c_MyGame::p_OnUpdate() {
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    bb_kivo_UpdateWorld();
    if (bb_kivo_KIVO_Loader > 0) p_LoadScreen();
    if (bb_kivo_KIVO_Loader == 0) {
        // In any mode other than the main menu the slide-in position is held at -64.
        if (bb_kivo_KIVO_GameMode != 0) bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN] = -64;
        if (bb_kivo_KIVO_OptCred == 0) {
            switch (bb_kivo_KIVO_GameMode) {
                case 0: p_MainMenu(); break;
                case 1: p_GotoMenu(); break;
                case 10:
                    // A pause cannot hold back the end sequence.
                    if (bb_kivo_KIVO_EndofGame > 0) {
                        bb_kivo_KIVO_Paused = 0;
                        p_Game();
                    } else if (bb_kivo_KIVO_Paused == 0) {
                        p_Game();
                    }
                    bb_kivo_InGame();
                    break;
                case 11: p_GotoGame(); break;
                default: break;
            }
            // Game over is checked after the dispatch, whatever the game mode.
            if (bb_kivo_KIVO_EndofGame > 0) bb_kivo_GameOver();
        }
        // The selector is read afresh before each test: a screen opened above runs at once.
        if (bb_kivo_KIVO_OptCred == 1) bb_kivo_Options(0);
        if (bb_kivo_KIVO_OptCred == 2) bb_kivo_Credits(0);
        if (bb_kivo_KIVO_OptCred == 3) bb_kivo_EnterName(0);
    }
    bb_kivo_Buffer();
    // A send requested anywhere during the update goes out once, after Buffer, with sending
    // enabled first; clearing the flag stops a repeat.
    if (bb_kivo_KIVO_ForceSend == 1) {
        bb_kivo_KIVO_CanSend = 1;
        p_SendScores(0);
        bb_kivo_KIVO_ForceSend = 0;
    }
    // Async events are polled only while none is current.
    if (bb_asyncevent__current == nullptr) bb_asyncevent_UpdateAsyncEvents();
    return 0;
}

int c_MyGame::p_OnRender() {
    bb_kivo_RenderWorld(0);
    return 0;
}

int c_MyGame::p_OnResume() {
    bb_kivo_KIVO_CanSend = 1;
    return 0;
}
