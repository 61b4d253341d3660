// pending.cpp -- placeholders for shell operations not written yet; each is replaced by the real
// definition (a weak symbol yields to it at link time)
#include "shell/kivo.h"

// The weak attribute lets a strong definition of the same name, linked from elsewhere, take the
// place of each stub below. Without one, these bodies run as written.
#define PENDING __attribute__((weak))

// The draw-state setters only return 0. So the colour, alpha, size, rotation and skew that the
// screens set have no effect here.
PENDING int bb_kivo_SetCol(float, float, float, float) { return 0; }
PENDING int bb_kivo_Alpha(float) { return 0; }
PENDING int bb_kivo_SetSize(float, float) { return 0; }
PENDING int bb_kivo_SetRot(float) { return 0; }
PENDING int bb_kivo_SetSkew(float, float) { return 0; }
PENDING int bb_kivo_ResetDraw() { return 0; }
PENDING int bb_kivo_Ink(int, float) { return 0; }
PENDING int bb_kivo_InkRot(float, float, float, float) { return 0; }
PENDING int bb_kivo_BGRot(float, float, float) { return 0; }
PENDING int bb_kivo_SetCLSCol(int, int, int, float) { return 0; }
// The drawing calls draw nothing and return 0; the shown callers ignore these results.
PENDING int bb_kivo_DrawImg(int, float, float, int) { return 0; }
PENDING int bb_kivo_Rect(float, float, float, float, float, float) { return 0; }
PENDING int bb_kivo_Triangle(float, float, float, float, float, float) { return 0; }
PENDING int bb_kivo_Line(float, float, float, float) { return 0; }
PENDING int bb_kivo_Buffer() { return 0; }
PENDING int bb_kivo_RenderWorld(int) { return 0; }
PENDING int bb_kivo_FullscreenFlip() { return 0; }
PENDING int bb_kivo_Text(float, float, const String&, float, float, float, float) { return 0; }
// The string helpers return their input unchanged whatever the count. For example, Left("abc", 1)
// yields "abc".
PENDING String bb_kivo_Left(const String& s, int) { return s; }
PENDING String bb_kivo_Right(const String& s, int) { return s; }
PENDING String bb_kivo_rstr(const String& s, int, const String&) { return s; }
PENDING int bb_kivo_LoadImg(int, const String&, int, int, int) { return 0; }
PENDING int bb_kivo_LoadFont(int, const String&) { return 0; }
// Always reports no press. The pause menu's endGame, resume and options flags then stay 0 unless a
// key choice sets them.
PENDING int bb_kivo_Button(int, float, float, int) { return 0; }
PENDING int bb_kivo_Draw_Scoreboard(float, float, int, int) { return 0; }
PENDING int bb_kivo_ShowScores(int, int, int, int, int) { return 0; }
