// play.cpp -- the play screen: board and target, cursors and taps, the time bar, the move icons,
// the judging of a finished puzzle with its undo or replay, and the keys that move, skip and restart
#include <algorithm>
#include <cmath>

#include "game/mygame.h"
#include "game/puzzle.h"
#include "shell/kivo.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

constexpr int kJudgeAt = 6;        // PUZ_AFTER_FIFTH at which the board is judged
constexpr int kSoundAt = 30;       // PUZ_AFTER_FIFTH of the solved or failed sound
constexpr int kUndoFirst = 65;     // PUZ_AFTER_FIFTH of the first undo step (move 5); one per 5
constexpr int kUndoLast = 85;      // ... and of the last (move 1)
constexpr int kReplayEvery = 5;    // sliding rule set: a burst of random slides every 5 updates
constexpr int kNextAt = 91;        // PUZ_AFTER_FIFTH of the next puzzle or the restart
constexpr int kRefill = 30;        // time added per update once solved
constexpr float kLandingSpeed = 0.4f;   // faster falls land with a sound

// Image and sound slots.
constexpr int IMG_TILES = 1, IMG_MOVES = 2, IMG_CURSOR = 3;
constexpr int SFX_STEP = 10, SFX_SOLVED = 20, SFX_FAILED = 21;

// Latches.
constexpr int KDIS_CURSOR = 5, KDIS_SKIP = 8, KDIS_FIRE = 10;
constexpr int MDIS_TAP = 1;

const String& TargetLabel() {
    static const String s("Target");
    return s;
}

const String& MovesLabel() {
    static const String s("Moves");
    return s;
}

int TileFrame(int v) {
    return static_cast<int>(8.0f * static_cast<int>(bb_kivo_plr[PUZ_TILE_ROW + v]) + bb_kivo_plr[PUZ_TILE_COL + v]);
}

// Frame of the move icon image for a move kind under a rule set.
int MoveIconFrame(float ruleSet, int kind) {
    if (ruleSet == RULE_SLIDE) return 7;
    int base = 0;
    if (ruleSet == 1.0f) base = 1;
    if (ruleSet == 2.0f || ruleSet == 4.0f) base = 3;
    if (ruleSet == 3.0f) base = 5;
    if (kind >= 2 && kind <= 4) base += kind - 1;
    return base;
}

void Play(int slot) { bb_kivo_PlaySFX(slot, RATE_RANDOM, 1.0f, 0.0f); }

float Key(int slot) { return bb_kivo_PlayKey(slot, PLAYER_ALL); }

// A slide offset moves toward 0 by its speed; offset and speed clear once it gets there.
void EaseSlide(float* r) {
    if (r[CELL_SLIDE_X] < 0) {
        r[CELL_SLIDE_X] += r[CELL_SPEED_X];
        if (r[CELL_SLIDE_X] >= 0) r[CELL_SLIDE_X] = r[CELL_SPEED_X] = 0;
    }
    if (r[CELL_SLIDE_Y] < 0) {
        r[CELL_SLIDE_Y] += r[CELL_SPEED_Y];
        if (r[CELL_SLIDE_Y] >= 0) {
            // Only a new puzzle's tiles fall this fast; the player's slides land silently.
            if (r[CELL_SPEED_Y] > kLandingSpeed) Play(SFX_STEP);
            r[CELL_SPEED_Y] = r[CELL_SLIDE_Y] = 0;
        }
    }
    if (r[CELL_SLIDE_X] > 0) {
        r[CELL_SLIDE_X] -= r[CELL_SPEED_X];
        if (r[CELL_SLIDE_X] <= 0) r[CELL_SLIDE_X] = r[CELL_SPEED_X] = 0;
    }
    if (r[CELL_SLIDE_Y] > 0) {
        r[CELL_SLIDE_Y] -= r[CELL_SPEED_Y];
        if (r[CELL_SLIDE_Y] <= 0) r[CELL_SLIDE_Y] = r[CELL_SPEED_Y] = 0;
    }
}

}  // namespace

int c_MyGame::p_Game() {
    float* plr = bb_kivo_plr;

    // Background colour drifting slowly around a light grey: whole degrees, one every 22, 24 or
    // 26 ms, counted within the clock's place in one whole turn.
    const int ms1 = bb_app_Millisecs();
    const float s1 = static_cast<float>(std::sin((plat::MillisecsPhase(ms1, 22 * 360) / 22) * kDegrees));
    const int ms2 = bb_app_Millisecs();
    const float s2 = static_cast<float>(std::sin((plat::MillisecsPhase(ms2, 24 * 360) / 24 + 120) * kDegrees));
    const int ms3 = bb_app_Millisecs();
    const float s3 = static_cast<float>(std::sin((plat::MillisecsPhase(ms3, 26 * 360) / 26 + 240) * kDegrees));
    bb_kivo_SetCLSCol(static_cast<int>(200 + 20 * s1), static_cast<int>(200 + 20 * s2),
                      static_cast<int>(200 + 20 * s3), 1.0f);

    bb_kivo_DoStars(0.0f, 0.25f, 1.0f, 0.3f, 0.8f);

    // Layout: landscape puts the target beside the board, portrait below it at twice the size.
    const bool portrait = bb_kivo_KIVO_Orientation == 1;
    const int C = portrait ? 128 : 64;
    const float S = portrait ? 2.0f : 1.0f;
    const int H = C / 2;
    const int X0 = bb_kivo_jscrw / 2 - (portrait ? 192 : 96);
    bb_kivo_SetCol(255, 255, 255, 1.0f);

    bool solved = true;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int c = col + 3 * row;
            float* r = bb_kivo_grid + GRID_REC * c;

            // A flipping tile narrows to nothing and widens back over five updates.
            bb_kivo_SetSize(S, S);
            if (r[CELL_FLASH] > 0) {
                bb_kivo_SetSize((1.0f - r[CELL_FLASH]) * S, S);
                r[CELL_FLASH] = std::max(0.0f, r[CELL_FLASH] - 0.2f);
            }
            EaseSlide(r);

            const float x = X0 + H + (col + r[CELL_SLIDE_X]) * (C + 1) - (portrait ? 0 : 32);
            const float y = 80 + H + (row + r[CELL_SLIDE_Y]) * (C + 1);
            if (r[CELL_VALUE] < TILE_HOLE) bb_kivo_DrawImg(IMG_TILES, x, y, TileFrame(static_cast<int>(r[CELL_VALUE])));

            // Hover cursor, or the keyboard cursor while a move can be made with it.
            const float left = x - H, top = y - H;
            const bool hover = left < bb_kivo_mx && bb_kivo_mx < left + C - 4 && top < bb_kivo_my &&
                               bb_kivo_my < top + C - 4;
            const bool keyCursor = plr[PUZ_CURSOR_X] == col && plr[PUZ_CURSOR_Y] == row && bb_kivo_KeyPadMouse <= 1 &&
                                   plr[PUZ_MOVE_NUM] < 6 && bb_kivo_mdis[MDIS_TAP] == 0;
            if (hover || keyCursor) {
                bb_kivo_SetSize(C / 62.0f, C / 62.0f);
                // Frames 1 to 4, 72 ms each.
                bb_kivo_DrawImg(IMG_CURSOR, x, y, plat::MillisecsPhase(bb_app_Millisecs(), 4 * 72) / 72 + 1);

                const int m = static_cast<int>(plr[PUZ_MOVE_NUM]);
                if (bb_kivo_mdAll > 0 && bb_kivo_mdis[MDIS_TAP] == 0 && m < 6 && plr[PUZ_TIME_LEFT] > 0) {
                    if (p_Poke(col, row, static_cast<int>(plr[PUZ_KIND + m]), 1) == 1) {
                        bb_kivo_KeyPadMouse = 2;
                        bb_kivo_mdis[MDIS_TAP] = 1;
                        Play(bb_kivo_Rand(1, 9));
                        plr[PUZ_MOVE_X + m] = static_cast<float>(col);
                        plr[PUZ_MOVE_Y + m] = static_cast<float>(row);
                        plr[PUZ_MOVE_NUM] = static_cast<float>(m + 1);
                    }
                }
            }

            bb_kivo_SetSize(C / 128.0f, C / 128.0f);
            const float tx = X0 + C / 4 + H * col + (portrait ? 0 : 172);
            const float ty = 32 + 3.75f * C + H * row - (portrait ? 0 : 128);
            const float target = bb_kivo_grid[GRID_TARGET + GRID_REC * c];
            if (target < TILE_HOLE) bb_kivo_DrawImg(IMG_TILES, tx, ty, TileFrame(static_cast<int>(target)));
            if (r[CELL_VALUE] != target) solved = false;
        }
    }

    // Labels.
    bb_kivo_SetSize(0.5f, 0.5f);
    bb_kivo_SetCol(255, 255, 255, ALPHA_KEEP);
    const float targetX = portrait ? X0 : X0 + 172;
    const float targetY = portrait ? 456 : 104;
    const int YM = portrait ? 712 : 320;
    bb_kivo_Text(targetX, targetY, TargetLabel(), 0, 0, 0, 0);
    bb_kivo_Text(static_cast<float>(X0), static_cast<float>(YM), MovesLabel(), 0, 0, 0, 0);
    const int B = 3 * C;

    // Time bar, drawn from the time left before this update's count-down.
    const float A = plr[PUZ_ALLOWANCE];
    const int w = A > 0 ? static_cast<int>(plr[PUZ_TIME_LEFT] * B / A) : 0;
    bb_kivo_SetCol(0, 0, 0, ALPHA_KEEP);
    bb_kivo_Rect(X0 - 1, YM - 9, B + 2, 10, 0, 0);
    bb_kivo_SetCol(100, 255, 100, ALPHA_KEEP);
    plr[PUZ_TIME_LEFT] -= 1;
    if (plr[PUZ_TIME_LEFT] < 0 && bb_kivo_KIVO_EndofGame == 0) {
        bb_kivo_KIVO_EndofGame = 1;
        bb_kivo_KIVO_EndReason = 0;
        if (bb_kivo_KIVO_MusicPlaying != 0) bb_kivo_StopTune();
    }
    if (w > 0) bb_kivo_Rect(X0, YM - 8, std::min(w, B), 8, 0, 0);

    // Move icons; the moves already made are dimmed.
    bb_kivo_ResetDraw();
    const float iconScale = portrait ? C / 72.0f : C / 32.0f;
    bb_kivo_SetSize(iconScale, iconScale);
    const float iconY = 5.75f * C + 32;
    for (int n = 1; n <= PUZ_MOVES; ++n) {
        const float x = static_cast<float>(X0 + 64 * (portrait ? n : n - 1));
        bb_kivo_SetCol(0, 0, 0, 1.0f);
        bb_kivo_Rect(x - 0.2f * C, iconY - 0.2f * C, H - 4, H - 4, 0, 0);
        if (!portrait) bb_kivo_Rect(x - H, iconY - H, C, C, 0, 0);
        bb_kivo_SetCol(255, 255, 255, n < plr[PUZ_MOVE_NUM] ? 0.4f : 1.0f);
        bb_kivo_DrawImg(IMG_MOVES, x, iconY, MoveIconFrame(plr[PUZ_RULESET], static_cast<int>(plr[PUZ_KIND + n])));
    }

    // Judging, after all five moves.
    if (plr[PUZ_MOVE_NUM] > 5) {
        const int k = static_cast<int>(plr[PUZ_AFTER_FIFTH]) + 1;
        plr[PUZ_AFTER_FIFTH] = static_cast<float>(k);
        if (k >= kJudgeAt && plr[PUZ_OUTCOME] == 0) {
            if (solved) {
                const float bonus = A > 0 ? B * plr[PUZ_TIME_LEFT] / A * 0.5f : 0.0f;
                plr[PUZ_SCORE] += static_cast<float>(static_cast<int>(bonus));
                plr[PUZ_SOLVED] += 1;
                plr[PUZ_OUTCOME] = OUTCOME_SOLVED;
            } else {
                plr[PUZ_OUTCOME] = OUTCOME_FAILED;
            }
        }
        if (plr[PUZ_OUTCOME] == OUTCOME_SOLVED) plr[PUZ_TIME_LEFT] += kRefill;
        if (plr[PUZ_OUTCOME] == OUTCOME_FAILED) {
            const float ruleSet = plr[PUZ_RULESET];
            if (ruleSet == RULE_SLIDE) {
                // The sliding puzzle cannot be unwound: random slides play instead.
                if (k % kReplayEvery == 0) {
                    Play(SFX_STEP);
                    for (int i = 0; i < 5; ++i) {
                        const int r1 = bb_kivo_Rand(0, 2);
                        const int r2 = bb_kivo_Rand(0, 2);
                        p_Poke(r2, r1, 1, 1);
                    }
                }
            } else if (ruleSet >= 0.0f && ruleSet <= 4.0f) {
                // Undo the moves one by one, the last first, every five updates.
                if (k >= kUndoFirst && k <= kUndoLast && (k - kUndoFirst) % 5 == 0) {
                    const int j = PUZ_MOVES - (k - kUndoFirst) / 5;
                    p_Poke(static_cast<int>(plr[PUZ_MOVE_X + j]), static_cast<int>(plr[PUZ_MOVE_Y + j]),
                           static_cast<int>(plr[PUZ_KIND + j]), -1);
                    Play(SFX_STEP);
                }
            }
        }
        if (k == kSoundAt) {
            if (plr[PUZ_OUTCOME] == OUTCOME_FAILED) Play(SFX_FAILED);
            if (plr[PUZ_OUTCOME] == OUTCOME_SOLVED) Play(SFX_SOLVED);
        }
        if (k >= kNextAt) {
            if (plr[PUZ_OUTCOME] == OUTCOME_FAILED) p_RedoLev();
            if (plr[PUZ_OUTCOME] == OUTCOME_SOLVED && plr[PUZ_MOVE_NUM] == 6) p_MakeLev(m_LevList[m_LevNum]);
        }
    }

    if (bb_kivo_mdAll == 0) bb_kivo_mdis[MDIS_TAP] = 0;

    // Fire key: the move at the keyboard cursor.
    if (Key(CTRL_BUTTON1) == 0) {
        bb_kivo_kdis[KDIS_FIRE] = 0;
    } else {
        const int m = static_cast<int>(plr[PUZ_MOVE_NUM]);
        if (bb_kivo_kdis[KDIS_FIRE] == 0 && m < 6 && bb_kivo_KeyPadMouse <= 1 && plr[PUZ_TIME_LEFT] > 0) {
            if (p_Poke(static_cast<int>(plr[PUZ_CURSOR_X]), static_cast<int>(plr[PUZ_CURSOR_Y]),
                       static_cast<int>(plr[PUZ_KIND + m]), 1) == 1) {
                bb_kivo_kdis[KDIS_FIRE] = 1;
                Play(bb_kivo_Rand(1, 9));
                plr[PUZ_MOVE_X + m] = plr[PUZ_CURSOR_X];
                plr[PUZ_MOVE_Y + m] = plr[PUZ_CURSOR_Y];
                plr[PUZ_MOVE_NUM] = static_cast<float>(m + 1);
            }
        }
    }

    // Cursor keys: one step per press, in the priority up, down, left, right; the cursor wraps.
    const float up = Key(CTRL_UP), down = Key(CTRL_DOWN), left = Key(CTRL_LEFT), right = Key(CTRL_RIGHT);
    if (up != 0 || down != 0 || left != 0 || right != 0) {
        bb_kivo_KeyPadMouse = 1;
        if (bb_kivo_kdis[KDIS_CURSOR] == 0) {
            if (up != 0) {
                plr[PUZ_CURSOR_Y] -= 1;
            } else if (down != 0) {
                plr[PUZ_CURSOR_Y] += 1;
            } else if (left != 0) {
                plr[PUZ_CURSOR_X] -= 1;
            } else {
                plr[PUZ_CURSOR_X] += 1;
            }
            Play(SFX_STEP);
            bb_kivo_kdis[KDIS_CURSOR] = 1;
        }
    } else {
        bb_kivo_kdis[KDIS_CURSOR] = 0;
    }
    for (int i : {PUZ_CURSOR_X, PUZ_CURSOR_Y}) {
        if (plr[i] < 0) plr[i] = 2;
        if (plr[i] > 2) plr[i] = 0;
    }

    bb_kivo_ShowScores(0, 0, 0, 0, 0);

    // Skip: once per press of the key, every update while the bottom-left corner is held.
    if ((Key(CTRL_BUTTON4) != 0 && bb_kivo_kdis[KDIS_SKIP] == 0) ||
        (bb_kivo_MouseIn(0, static_cast<float>(bb_kivo_jscrh - 64), 64, 64) && bb_kivo_mdAll > 0)) {
        p_MakeLev(m_LevList[m_LevNum]);
        bb_kivo_kdis[KDIS_SKIP] = 1;
    }
    if (bb_kivo_mdAll == 0 && Key(CTRL_BUTTON4) == 0) bb_kivo_kdis[KDIS_SKIP] = 0;

    if (Key(CTRL_BUTTON3) != 0) p_RedoLev();
    return 0;
}
