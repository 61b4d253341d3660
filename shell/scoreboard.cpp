// scoreboard.cpp -- the title menu's local and online score boards and the in-game score display
#include "shell/scoreboard.h"

#include <cmath>

#include "platform/app.h"
#include "shell/draw.h"
#include "shell/globals.h"
#include "shell/text.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;
constexpr int kRows = 5;


// The decimal text of a number behind twelve spaces, cut to its last 8 characters: drawn centred,
// the digits stand right-aligned in an 8-character field (more than 8 digits show the last 8).
constexpr int kPaddedWidth = 8;

void PaddedNumber(float x, float y, int value) {
    char16_t digits[16];
    const int n = kivo::IntUnits(digits, value);
    char16_t out[kPaddedWidth];
    for (int i = 0; i < kPaddedWidth; ++i) {
        const int from = n - kPaddedWidth + i;
        out[i] = from >= 0 ? digits[from] : u' ';
    }
    kivo::TextUnits(x, y, out, kPaddedWidth, 1, 1, 0, 0);
}

void PlainNumber(float x, float y, int value) {
    char16_t digits[16];
    const int n = kivo::IntUnits(digits, value);
    kivo::TextUnits(x, y, digits, n, 1, 1, 0, 0);
}

const String& Label(int which) {
    static const String labels[] = {"Top 5", "Online"};
    return labels[which];
}

const String& RankLabel(int rank) {
    static const String labels[] = {"1st", "2nd", "3rd", "4th", "5th"};
    return labels[rank - 1];
}

// One step of the displayed score toward the score; snaps once the gap is below one point.
int EaseShownScore(int base) {
    float d = bb_kivo_plr[base + PLR_SHOWN_SCORE];
    const float s = bb_kivo_plr[base + PLR_SCORE];
    d = d - (d - s) / 6.0f;
    if (std::fabs(d - s) < 1.0f) d = s;
    bb_kivo_plr[base + PLR_SHOWN_SCORE] = d;
    return kivo::WholeInt(d);
}

// An entry is passed when it is empty or below the shown score; an equal entry is still ahead.
bool Passed(int entry, int c) { return entry == 0 || entry < c; }

// The next entry of a top five to beat: the lowest one not yet passed, 1 when all are passed.
int TargetRank(const int* block, int c) {
    for (int r = kRows; r >= 2; --r) {
        if (!Passed(block[r - 1], c)) return r;
    }
    return 1;
}

}  // namespace

int bb_kivo_Draw_Scoreboard(float x, float y, int noOnline, int noLocal) {
    const int ty = static_cast<int>(y - 96.0f);
    const int row = bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW];
    const bool valid = row >= 0 && row < bb_kivo_KIVO_MenuPos[MENU_TYPE_ROWS] &&
                       SCORE_BLOCK * (row + 1) + SCORE_BLOCK <= kScoreSize;
    const int g = row + 1;
    const int block = SCORE_BLOCK * g;
    // A degree every 3 ms across, every 4.5 ms down.
    const int ms = bb_app_Millisecs();
    const double across = plat::MillisecsDegrees(ms, 3.0);
    const double down = plat::MillisecsDegrees(ms, 4.5);
    const float wobbleX = static_cast<float>(3.0 * std::sin(across * kDegrees));
    const float wobbleY = static_cast<float>(-std::cos(down * kDegrees));

    if (noLocal == 0) {
        bb_kivo_ResetDraw();
        bb_kivo_DrawImg(IMG_BOARD_PANEL, x, y, 0);
        bb_kivo_SetSize(0.5f, 0.5f);
        bb_kivo_Text(x - 64, static_cast<float>(ty), Label(0), 1, 1, 0, 0);
        if (valid) {
            for (int k = 0; k < kRows; ++k) {
                const bool wobble = g == bb_kivo_KIVO_LastPlay && k == bb_kivo_KIVO_LastRank;
                const float rx = x - 56 + (wobble ? wobbleX : 0.0f);
                const float ry = static_cast<float>(ty + 40 + 28 * k) + (wobble ? wobbleY : 0.0f);
                PaddedNumber(rx, ry, bb_kivo_KIVO_Score[block + SCORE_TOP + k]);
            }
            // Chart of the last five scores against the best; its baseline is the screen's bottom.
            const int best = bb_kivo_KIVO_Score[block + SCORE_TOP];
            const float top = best == 0 ? 1.0f : static_cast<float>(best);
            bb_kivo_SetSize(0.4f, 0.4f);
            for (int k = 0; k < kRows; ++k) {
                bb_kivo_Ink(k + 1, 1.0f);
                bb_kivo_SetRot(15.0f * k);
                const float last = static_cast<float>(bb_kivo_KIVO_Score[block + SCORE_LAST + k]);
                bb_kivo_DrawImg(IMG_CHART_STAR, x - 100 + 22 * k, bb_kivo_jscrh - 78 - 40.0f * last / top, 0);
            }
        }
    }

    if (bb_kivo_KIVO_OnlineBoard == 1 && noOnline == 0) {
        const float ox = bb_kivo_jscrw - x;
        bb_kivo_ResetDraw();
        bb_kivo_SetSize(-1.0f, 1.0f);
        bb_kivo_DrawImg(IMG_BOARD_PANEL, ox, y, 0);
        bb_kivo_SetSize(0.45f, 0.45f);
        bb_kivo_Text(ox + 64, static_cast<float>(ty), Label(1), 1, 1, 0, 0);
        if (valid) {
            for (int k = 0; k < kRows; ++k) {
                const int score = bb_kivo_KIVO_OnScore[block + k];
                const bool wobble = score == bb_kivo_KIVO_Score[block + SCORE_TOP];
                const float dx = wobble ? wobbleX : 0.0f;
                const float dy = wobble ? wobbleY : 0.0f;
                const float r = static_cast<float>(ty + 30 + 38 * k);
                bb_kivo_Text(ox + 6 + dx, r + dy, bb_kivo_KIVO_OnName[block + k], 0, 1, 0, 0);
                PaddedNumber(ox + 56 + dx, r + 16 + dy, score);
            }
        }
    }
    return 0;
}

int bb_kivo_ShowScores(int lifeFlag, int p2, int p3, int p4, int p5) {
    bb_kivo_ResetDraw();
    if (bb_kivo_KIVO_ScreenshotMode != 0) return 0;
    const int n = 1 + (p2 > 0) + (p3 > 0) + (p4 > 0) + (p5 > 0);
    const int w = bb_kivo_jscrw / n;
    for (int k = 0; k < n; ++k) {
        const int base = PLR_STRIDE * k;
        const float cx = static_cast<float>(w / 2 + k * w);
        bb_kivo_SetSize(0.15f, 0.15f);
        bb_kivo_SetCol(255, 255, 255, 0.75f);
        if (lifeFlag == 1) {
            const int lives = kivo::WholeInt(bb_kivo_plr[base + PLR_LIVES]);
            if (lives > 0) bb_kivo_DrawImg(IMG_ICONS, cx - 16, 36, ICON_LIFE);
            if (lives > 1) bb_kivo_DrawImg(IMG_ICONS, cx, 36, ICON_LIFE);
            if (lives > 2) bb_kivo_DrawImg(IMG_ICONS, cx + 16, 36, ICON_LIFE);
        }
        bb_kivo_SetCol(100, 255, 100, 0.75f);
        const float size = n > 2 ? 0.5f : 0.75f;
        bb_kivo_SetSize(size, size);
        const int c = EaseShownScore(base);
        PlainNumber(cx, 16, c);
        if (n != 1) continue;

        // The next online and local scores to beat, for the game type being played.
        const int g = bb_kivo_KIVO_GameType;
        if (g < 0 || SCORE_BLOCK * g + SCORE_BLOCK > kScoreSize) continue;
        const int block = SCORE_BLOCK * g;
        bb_kivo_SetSize(0.35f, 0.35f);
        const int* online = bb_kivo_KIVO_OnScore + block;
        if (online[0] > 0) {
            bb_kivo_SetCol(255, 255, 100, ALPHA_KEEP);
            const int r = TargetRank(online, c);
            if (r == 1 && c > online[0]) bb_kivo_SetCol(100, 180, 255, ALPHA_KEEP);
            PlainNumber(cx - 128, 24, online[r - 1]);
            bb_kivo_SetCol(255, 180, 100, 0.75f);
            bb_kivo_Text(cx - 128, 8, bb_kivo_KIVO_OnName[block + r - 1], 1, 1, 0, 0);
        }
        const int* local = bb_kivo_KIVO_Score + block + SCORE_TOP;
        bb_kivo_SetCol(255, 255, 100, ALPHA_KEEP);
        const int r = TargetRank(local, c);
        if (r == 1 && (c > local[0] || local[0] == 0)) bb_kivo_SetCol(100, 180, 255, ALPHA_KEEP);
        PlainNumber(cx + 128, 24, local[r - 1]);
        bb_kivo_SetCol(255, 180, 100, 0.75f);
        bb_kivo_Text(cx + 128, 8, RankLabel(r), 1, 1, 0, 0);
    }
    return 0;
}
