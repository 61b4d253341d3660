// scoreboard.h -- the title menu's local and online score boards and the in-game score display
#pragma once

// Image slots the boards draw.
constexpr int IMG_BOARD_PANEL = 82;      // one 256 x 256 frame, drawn about its centre
constexpr int IMG_CHART_STAR = 74;       // frame 0 marks each of the last five scores
constexpr int IMG_ICONS = 90;            // frame 8 is the life icon
constexpr int ICON_LIFE = 8;

// The local board ("Top 5" and a chart of the last five scores) centred on (x, y) unless noLocal
// is non-zero, and, once the score server has answered and noOnline is 0, the mirrored online
// board centred on (bb_kivo_jscrw - x, y), for game type bb_kivo_KIVO_MenuPos[2] + 1. Rows and
// chart are drawn only while that selection lies inside the difficulty list. The last game's
// local place and an online row equal to the local best wobble.
int bb_kivo_Draw_Scoreboard(float x, float y, int noOnline, int noLocal);

// The score display at the top of the screen: one panel per player (1 + the number of p2..p5
// above 0), each easing its displayed score (player record entry 53) toward the score (entry 50)
// and drawing it; lifeFlag 1 adds up to three life icons. A single panel also shows the next
// online and local scores to beat. Draws nothing and eases nothing in screenshot mode.
int bb_kivo_ShowScores(int lifeFlag, int p2, int p3, int p4, int p5);
