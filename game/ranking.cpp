// ranking.cpp -- the end of a game: ranking its score, counting it, submitting and saving
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/audio.h"
#include "shell/kivo.h"

namespace {

constexpr int kTopFive = 5;
constexpr int kSubmitEvery = 5;   // submit on the 1st, 6th, 11th ... finished game

}  // namespace

// Runs once, in the update after the end sequence asked for the menu: back to the title menu,
// the score into the game type's top five and last five, the game counted, a submission on the
// rhythm, the state text saved.
int c_MyGame::p_GotoMenu() {
    bb_kivo_KIVO_GameMode = 0;
    if (bb_kivo_KIVO_MusicPlaying != 0) {
        bb_audio_StopMusic();
        bb_kivo_KIVO_MusicPlaying = 0;
    }
    bb_kivo_LockKeys();

    const int g = bb_kivo_KIVO_GameType;
    bb_kivo_KIVO_LastPlay = g;
    const float s = bb_kivo_plr[PUZ_SCORE];
    int r = -1;
    // Only a game type that owns a block is ranked; block 0 belongs to no type.
    if (g >= 1 && g < kScoreSize / SCORE_BLOCK) {
        int* block = bb_kivo_KIVO_Score + SCORE_BLOCK * g;
        int* top = block + SCORE_TOP;
        int* companion = block + SCORE_COMPANION;
        int* last = block + SCORE_LAST;
        // A score equal to an entry does not pass it.
        for (int k = 0; k < kTopFive; ++k) {
            if (s > static_cast<float>(top[k])) {
                r = k;
                break;
            }
        }
        if (r >= 0) {
            for (int k = kTopFive - 1; k > r; --k) {
                top[k] = top[k - 1];
                companion[k] = companion[k - 1];
            }
            top[r] = kivo::WholeInt(s);
            companion[r] = kivo::WholeInt(bb_kivo_plr[PUZ_SOLVED]);
        }
        for (int k = kTopFive - 1; k > 0; --k) last[k] = last[k - 1];
        last[0] = kivo::WholeInt(s);
    }
    bb_kivo_KIVO_LastRank = r;

    int& played = bb_kivo_KIVO_Set[SET_GAMES_PLAYED];
    played = static_cast<int>(static_cast<unsigned int>(played) + 1u);
    if (played % kSubmitEvery == 1 || r == 0) p_SendScores(0);
    bb_kivo_Save();
    return 0;
}
