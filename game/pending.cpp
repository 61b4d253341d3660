// pending.cpp -- placeholders for game operations not written yet; each is replaced by the real
// definition (a weak symbol yields to it at link time)
#include "game/mygame.h"

#define PENDING __attribute__((weak))

PENDING int c_MyGame::p_Get(int, int) { return 0; }
PENDING int c_MyGame::p_Put(int, int, float, int) { return 0; }
PENDING int c_MyGame::p_Poke(int, int, int, int) { return 0; }
PENDING int c_MyGame::p_RedoLev() { return 0; }
PENDING int c_MyGame::p_MakeLev(int) { return 0; }
PENDING int c_MyGame::p_GotoGame() { return 0; }
PENDING int c_MyGame::p_Game() { return 0; }
PENDING int c_MyGame::p_LoadScreen() { return 0; }
PENDING int c_MyGame::p_MainMenu() { return 0; }
PENDING int c_MyGame::p_Menu_A_Plus() { return 0; }
PENDING int c_MyGame::p_Menu_A() { return 0; }
PENDING int c_MyGame::p_Menu_Basic(const std::vector<String>&) { return -1; }
PENDING int c_MyGame::p_TBut(float, float, const String&, int, int) { return 0; }
