// endseq.h -- the end-of-game banner that plays over whatever screen runs when a game ends
#pragma once

// Steps of the end sequence (values of bb_kivo_KIVO_EndofGame after a step's increment).
constexpr int ENDSEQ_MUSIC_STOP = 60;    // the tune stops
constexpr int ENDSEQ_JINGLE = 70;        // sound slot 96 plays
constexpr int ENDSEQ_TO_MENU = 90;       // game mode 1: the game ranks the score and returns
constexpr int ENDSEQ_LAST = 160;         // the step after this one clears counter and reason
constexpr int SFX_JINGLE = 96;

// One step of the end sequence: advances bb_kivo_KIVO_EndofGame, draws the two sliding triangles
// and the caption of bb_kivo_KIVO_EndReason, and fires the step's event. Run once per update by
// the game while the counter is above 0, loading is over and no overlay screen is open.
int bb_kivo_GameOver();
