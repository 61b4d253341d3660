// mygame.h -- the game object: lifecycle, menus, the puzzle, the play screen and the score exchange
#pragma once
#include <vector>

#include "platform/app.h"
#include "platform/http.h"
#include "platform/text.h"

// Program entry: creates and registers the one game object.
int bbMain();

class c_MyGame : public c_App, public virtual c_IOnHttpRequestComplete {
public:
    static constexpr int kLevListSize = 500000;

    c_HttpRequest* m_Request = nullptr;   // the score request started last
    Array<int> m_LevList;                 // rule set of each puzzle of the game, in order
    int m_LevNum = 0;                     // puzzles generated in this game; next ladder index

    c_MyGame();
    c_MyGame* m_new();

    // Lifecycle.
    int p_OnCreate() override;
    int p_OnUpdate() override;
    int p_OnRender() override;
    int p_OnResume() override;
    int p_OnHttpRequestComplete(c_HttpRequest* request) override;

    // Board and move rules.
    int p_Get(int x, int y);
    int p_Put(int x, int y, float v, int s);
    int p_Poke(int x, int y, int kind, int who);
    int p_RedoLev();

    // Puzzle generator, ladder and the start of a game.
    int p_MakeLev(int lev);
    int p_GotoGame();

    // Play, loading, menus and ranking.
    int p_Game();
    int p_LoadScreen();
    int p_MainMenu();
    int p_Menu_A_Plus();
    int p_Menu_A();
    int p_Menu_Basic(const std::vector<String>& items);
    int p_TBut(float x, float y, const String& label, int style, int h);
    int p_GotoMenu();

    // Score exchange.
    int p_SendScores(int mode);
    int p_GetURL(const String& base, const String& data, int mode);
    int p_ManageOnline(const String& text);
};
