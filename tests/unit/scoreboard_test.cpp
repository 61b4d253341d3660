// scoreboard_test.cpp -- the title menu's score boards and the in-game score display
#include <string>
#include <vector>

#include "fixture.h"
#include "records.h"
#include "shell/kivo.h"

namespace {

// Slot the font is loaded into; Runs keeps only image records at this slot, so the icons, panels
// and chart stars drawn elsewhere never mix into the glyph text.
constexpr int kFontSlot = 99;

// A text as recorded: its glyphs (spaces are not drawn) and the style of its first glyph.
struct GlyphRun {
    // Glyph characters joined in record order, each decoded as its glyph code plus 32.
    std::string text;
    float x, y;           // first glyph
    float r, g, b, a;
    float scale;
};

// One image record as read back by Images: the frame comes from the third argument of the record,
// the position from the first two.
struct Img {
    int slot, frame;
    float x, y, r, g, b, rotation, scaleX;
};

}  // namespace

class ScoreboardTest : public HeadlessTest {
protected:
    // Each test starts with an empty record list and a clock that has run 270 ms since its first
    // reading, so every wobble in these tests has the same fixed offset.
    void SetUp() override {
        HeadlessTest::SetUp();
        bb_kivo_LoadFont(kFontSlot, "no-such-font");
        // Slot sizes are read by the drawing code; the font's 128 differs from the 16 of every
        // other slot so that centring against it can be checked.
        for (int s = 1; s < 100; ++s) bb_kivo_KIVO_ImgD[s] = 16;
        bb_kivo_KIVO_ImgD[kFontSlot] = 128;
        // An 800 by 600 screen puts the centre at 400, the point from which the score display
        // places its targets.
        bb_kivo_jscrw = 800;
        bb_kivo_jscrh = 600;
        SetMillisecs(0);
        bb_app_Millisecs();  // the clock counts from its first reading
        SetMillisecs(270);   // wobble: x + 3 sin(90) = +3, y - cos(60) = -0.5
        bb_kivo_Sprtup = 0;
    }

    // Glyph runs: consecutive font records on one line.
    std::vector<GlyphRun> Runs() const {
        // A run ends at any record that is not a font glyph or when the glyph's y changes, so two
        // texts on one line with nothing between them join into one run.
        std::vector<GlyphRun> out;
        bool open = false;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kFontSlot) {
                open = false;
                continue;
            }
            const float y = r[REC_ARG + 1];
            // Only the first glyph's position, colour and scale are stored; later glyphs add only
            // their character.
            if (!open || out.back().y != y) {
                out.push_back({"", r[REC_ARG], y, r[REC_RED], r[REC_GREEN], r[REC_BLUE], r[REC_ALPHA], r[REC_SCALE_X]});
                open = true;
            }
            out.back().text += static_cast<char>(static_cast<int>(r[REC_ARG + 2]) + 32);
        }
        return out;
    }

    std::vector<Img> Images(int slot) const {
        std::vector<Img> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != slot) continue;
            out.push_back({slot, static_cast<int>(r[REC_ARG + 2]), r[REC_ARG], r[REC_ARG + 1], r[REC_RED],
                           r[REC_GREEN], r[REC_BLUE], r[REC_ROTATION], r[REC_SCALE_X]});
        }
        return out;
    }

    // The score display with the shown score already at c.
    std::vector<GlyphRun> ShowAt(int c) {
        // Setting the shown score equal to the score stops the easing, so the displayed number is
        // exactly c and the targets are picked against c.
        bb_kivo_plr[PLR_SCORE] = static_cast<float>(c);
        bb_kivo_plr[PLR_SHOWN_SCORE] = static_cast<float>(c);
        bb_kivo_Sprtup = 0;
        // The records are cleared first so that runs[0] is this call's score and not a leftover.
        bb_kivo_ShowScores(0, 0, 0, 0, 0);
        return Runs();
    }
};

TEST_F(ScoreboardTest, ShownScoreEasesTowardTheScore) {
    bb_kivo_plr[PLR_SCORE] = 600;
    // The shown score starts at 0 and each call closes one sixth of the gap while the text
    // truncates: 600/6 = 100, then 100 + 500/6 = 183.3, then 183.3 + 416.7/6 = 252.8, shown as
    // 252.
    const int expected[] = {100, 183, 252, 310, 358, 399};
    for (int want : expected) {
        bb_kivo_Sprtup = 0;
        bb_kivo_ShowScores(0, 0, 0, 0, 0);
        std::vector<GlyphRun> runs = Runs();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].text, std::to_string(want));
        EXPECT_FLOAT_EQ(runs[0].y, 16);
        EXPECT_FLOAT_EQ(runs[0].scale, 0.75f);
        EXPECT_FLOAT_EQ(runs[0].g, 255);
        EXPECT_FLOAT_EQ(runs[0].a, 0.75f);
    }
    // Sixty more calls shrink the remaining gap of about 201 points by (5/6)^60, far below one
    // point.
    for (int i = 0; i < 60; ++i) bb_kivo_ShowScores(0, 0, 0, 0, 0);
    EXPECT_EQ(bb_kivo_plr[PLR_SHOWN_SCORE], 600.0f);   // exact once the gap fell below one point
}

TEST_F(ScoreboardTest, NextScoresToBeat) {
    // Five local and five online scores per game type, best first; the online fifth is empty so it
    // counts as 0.
    const int local[] = {500, 400, 300, 200, 100};
    const int online[] = {900, 800, 700, 600, 0};
    const char* names[] = {"Ann", "Bob", "Cy", "Dee", ""};
    const struct {
        bool withLocal, withOnline;
        int c;
        const char* localText;
        const char* rank;
        bool localBeaten;   // shown in blue instead of yellow
        const char* onlineText;
        const char* name;
        bool onlineBeaten;
    } cases[] = {
        {false, false, 0, "0", "1st", true, nullptr, nullptr, false},
        {false, false, 250, "0", "1st", true, nullptr, nullptr, false},
        {true, false, 100, "100", "5th", false, nullptr, nullptr, false},   // equal is not passed
        {true, false, 101, "200", "4th", false, nullptr, nullptr, false},
        {true, false, 250, "300", "3rd", false, nullptr, nullptr, false},
        {true, false, 500, "500", "1st", false, nullptr, nullptr, false},
        {true, false, 501, "500", "1st", true, nullptr, nullptr, false},
        {true, true, 100, "100", "5th", false, "600", "Dee", false},        // the empty fifth is passed
        {true, true, 650, "500", "1st", true, "700", "Cy", false},
        {true, true, 950, "500", "1st", true, "900", "Ann", true},
    };
    // Each case fills game type 2's block from scratch, so no case inherits scores from the one
    // before.
    for (const auto& tc : cases) {
        const int g = 2;
        bb_kivo_KIVO_GameType = g;
        for (int k = 0; k < 5; ++k) {
            bb_kivo_KIVO_Score[SCORE_BLOCK * g + k] = tc.withLocal ? local[k] : 0;
            bb_kivo_KIVO_OnScore[SCORE_BLOCK * g + k] = tc.withOnline ? online[k] : 0;
            bb_kivo_KIVO_OnName[SCORE_BLOCK * g + k] = tc.withOnline ? names[k] : "";
        }
        std::vector<GlyphRun> runs = ShowAt(tc.c);
        // Runs are the score itself, then the online target and its name when there is an online
        // board, then the local target and its rank.
        const size_t expectRuns = tc.onlineText ? 5 : 3;
        ASSERT_EQ(runs.size(), expectRuns) << tc.c;
        size_t i = 1;
        if (tc.onlineText) {
            EXPECT_EQ(runs[i].text, tc.onlineText) << tc.c;
            // The online target sits left of the screen centre and the local target right of it.
            EXPECT_LT(runs[i].x, 400 - 128.0f + 20);
            EXPECT_FLOAT_EQ(runs[i].y, 24);
            EXPECT_FLOAT_EQ(runs[i].scale, 0.35f);
            // A beaten target turns blue: red drops to 100, and blue rises to 255 online or green
            // falls to 180 locally.
            EXPECT_FLOAT_EQ(runs[i].r, tc.onlineBeaten ? 100 : 255) << tc.c;
            EXPECT_FLOAT_EQ(runs[i].b, tc.onlineBeaten ? 255 : 100) << tc.c;
            EXPECT_EQ(runs[i + 1].text, tc.name) << tc.c;
            EXPECT_FLOAT_EQ(runs[i + 1].y, 8);
            EXPECT_FLOAT_EQ(runs[i + 1].g, 180);
            i += 2;
        }
        EXPECT_EQ(runs[i].text, tc.localText) << tc.c;
        EXPECT_GT(runs[i].x, 400 + 128.0f - 40);
        EXPECT_FLOAT_EQ(runs[i].y, 24);
        EXPECT_FLOAT_EQ(runs[i].r, tc.localBeaten ? 100 : 255) << tc.c;
        EXPECT_FLOAT_EQ(runs[i].g, tc.localBeaten ? 180 : 255) << tc.c;
        EXPECT_EQ(runs[i + 1].text, tc.rank) << tc.c;
        EXPECT_FLOAT_EQ(runs[i + 1].y, 8);
        EXPECT_FLOAT_EQ(runs[i + 1].a, 0.75f);
    }
}

TEST_F(ScoreboardTest, ScreenshotModeHidesTheDisplayAndHoldsTheShownScore) {
    bb_kivo_plr[PLR_SCORE] = 600;
    // While screenshot mode is on nothing is recorded and the shown score does not move; the first
    // call after it ends makes the first one-sixth step, 600/6 = 100.
    bb_kivo_KIVO_ScreenshotMode = 1;
    bb_kivo_ShowScores(0, 0, 0, 0, 0);
    EXPECT_EQ(bb_kivo_Sprtup, 0);
    EXPECT_EQ(bb_kivo_plr[PLR_SHOWN_SCORE], 0.0f);
    bb_kivo_KIVO_ScreenshotMode = 0;
    bb_kivo_ShowScores(0, 0, 0, 0, 0);
    EXPECT_EQ(bb_kivo_plr[PLR_SHOWN_SCORE], 100.0f);
}

// Two players: each score is centred near a quarter or three quarters of the 800-wide screen.
TEST_F(ScoreboardTest, SeveralPanelsWithLives) {
    bb_kivo_plr[PLR_SCORE] = 12;
    bb_kivo_plr[PLR_SHOWN_SCORE] = 12;
    bb_kivo_plr[PLR_LIVES] = 2;
    bb_kivo_plr[PLR_STRIDE + PLR_SCORE] = 34;
    bb_kivo_plr[PLR_STRIDE + PLR_SHOWN_SCORE] = 34;
    bb_kivo_plr[PLR_STRIDE + PLR_LIVES] = 5;
    bb_kivo_ShowScores(1, 1, 0, 0, 0);
    std::vector<GlyphRun> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);   // two scores and no targets
    EXPECT_EQ(runs[0].text, "12");
    EXPECT_EQ(runs[1].text, "34");
    EXPECT_NEAR(runs[0].x, 200, 20);
    EXPECT_NEAR(runs[1].x, 600, 20);
    std::vector<Img> lives = Images(IMG_ICONS);
    // Lives are 16 apart around each panel's centre: two for player 1 at 184 and 200, and player
    // 2's five cut to three at 584, 600 and 616.
    ASSERT_EQ(lives.size(), 5u);   // two for player 1, three (at most) for player 2
    EXPECT_FLOAT_EQ(lives[0].x, 200 - 16);
    EXPECT_FLOAT_EQ(lives[1].x, 200);
    EXPECT_FLOAT_EQ(lives[4].x, 600 + 16);
    EXPECT_EQ(lives[0].frame, ICON_LIFE);
}

TEST_F(ScoreboardTest, NumbersBeyondTheIntRangeShowSaturated) {
    // A score float past the int range shows the nearest int, and a huge life count three lives.
    const struct {
        float value;
        const char* shown;
    } cases[] = {
        {2147483648.0f, "2147483647"},
        {3.0e9f, "2147483647"},
        {-3.0e9f, "-2147483648"},
    };
    for (const auto& c : cases) {
        bb_kivo_plr[PLR_SCORE] = bb_kivo_plr[PLR_SHOWN_SCORE] = c.value;
        bb_kivo_plr[PLR_LIVES] = c.value;
        bb_kivo_Sprtup = 0;
        bb_kivo_ShowScores(1, 0, 0, 0, 0);
        std::vector<GlyphRun> runs = Runs();
        ASSERT_FALSE(runs.empty()) << c.value;
        EXPECT_EQ(runs[0].text, c.shown) << c.value;
        // The same huge float also stands for the life count: a positive one shows the three-icon
        // limit, a negative one none.
        EXPECT_EQ(Images(IMG_ICONS).size(), c.value > 0 ? 3u : 0u) << c.value;
    }
}

class TitleBoardTest : public ScoreboardTest {
protected:
    void SetUp() override {
        ScoreboardTest::SetUp();
        // Three game-type rows with the middle one highlighted; its block keeps the top five
        // scores first and the last five games' scores after them.
        bb_kivo_KIVO_MenuPos[MENU_TYPE_ROWS] = 3;
        bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW] = 1;   // Normal: block 40
        const int scores[] = {900, 700, 500, 300, 100, 450, 900, 0, 225, 90};
        for (int k = 0; k < 10; ++k) bb_kivo_KIVO_Score[40 + k] = scores[k];
    }
    static constexpr float kX = 800, kY = 410;   // ty = 314
};

TEST_F(TitleBoardTest, LocalBoardRowsChartAndTheLastGamesWobble) {
    // The last game placed third, so row 2 is the one expected to wobble: up 0.5 and right 3.
    bb_kivo_KIVO_LastPlay = 2;
    bb_kivo_KIVO_LastRank = 2;
    bb_kivo_Draw_Scoreboard(kX, kY, 0, 0);

    std::vector<Img> panel = Images(IMG_BOARD_PANEL);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_FLOAT_EQ(panel[0].x, kX);
    EXPECT_FLOAT_EQ(panel[0].scaleX, 1);
    std::vector<GlyphRun> runs = Runs();
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "Top5");
    EXPECT_FLOAT_EQ(runs[0].y, 314);
    const char* rows[] = {"900", "700", "500", "300", "100"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(runs[1 + k].text, rows[k]);
        EXPECT_FLOAT_EQ(runs[1 + k].y, 314 + 40 + 28 * k - (k == 2 ? 0.5f : 0.0f)) << k;
    }
    // 700 and 500 have the same width, so their x differs only by the wobble's 3.
    EXPECT_NEAR(runs[3].x - runs[2].x, 3.0f, 0.01f);   // the wobble's sideways part

    std::vector<Img> chart = Images(IMG_CHART_STAR);
    ASSERT_EQ(chart.size(), 5u);
    // Each star's height is its game's score as a share of the best score, 900, over 40 pixels:
    // 450 rises 20, 0 stays on the baseline.
    const float last[] = {450, 900, 0, 225, 90};
    const float red[] = {255, 255, 255, 25.5f, 25.5f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(chart[k].x, kX - 100 + 22 * k);
        EXPECT_FLOAT_EQ(chart[k].y, 600 - 78 - 40 * last[k] / 900) << k;
        EXPECT_FLOAT_EQ(chart[k].rotation, 15.0f * k);
        EXPECT_FLOAT_EQ(chart[k].r, red[k]);
        EXPECT_EQ(chart[k].frame, 0);
    }

    // Digits right-aligned in a field of 8 characters, centred on x - 56.
    EXPECT_FLOAT_EQ(runs[1].x, ReferenceX(kX - 56, 314 + 40, "     900", 0.5f));

    // Another game type highlighted: that board's rows stand still.
    bb_kivo_Sprtup = 0;
    // Row 0 points at a block holding no scores, so its board shows zeros and no last-game wobble.
    bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW] = 0;
    bb_kivo_Draw_Scoreboard(kX, kY, 0, 0);
    runs = Runs();
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_FLOAT_EQ(runs[3].y, 314 + 40 + 56);
    EXPECT_EQ(runs[3].text, "0");
    // An empty best score charts against 1 instead of dividing by zero.
    for (const Img& star : Images(IMG_CHART_STAR)) EXPECT_FLOAT_EQ(star.y, 600 - 78);
}

TEST_F(TitleBoardTest, OnlineBoardIsMirroredAndItsLocalBestWobbles) {
    bb_kivo_KIVO_OnlineBoard = 1;
    const int online[] = {1200, 900, 800, 0, 0};
    const char* names[] = {"Zed", "Me", "Ann", "", ""};
    for (int k = 0; k < 5; ++k) {
        bb_kivo_KIVO_OnScore[40 + k] = online[k];
        bb_kivo_KIVO_OnName[40 + k] = names[k];
    }
    // The last argument of 1 draws only the online board, which is mirrored to the screen's left
    // edge.
    bb_kivo_Draw_Scoreboard(kX, kY, 0, 1);   // online board only
    std::vector<Img> panel = Images(IMG_BOARD_PANEL);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_FLOAT_EQ(panel[0].x, 0);
    EXPECT_FLOAT_EQ(panel[0].scaleX, -1);
    EXPECT_TRUE(Images(IMG_CHART_STAR).empty());

    std::vector<GlyphRun> runs = Runs();
    // A row with an empty name draws no glyphs for the name, leaving only its score's run.
    ASSERT_EQ(runs.size(), 1u + 3 * 2 + 2);   // caption, three named rows, two rows of a bare 0
    EXPECT_EQ(runs[0].text, "Online");
    EXPECT_FLOAT_EQ(runs[0].scale, 0.45f);
    EXPECT_EQ(runs[1].text, "Zed");
    EXPECT_FLOAT_EQ(runs[1].y, 314 + 30);
    EXPECT_NEAR(runs[1].x, 6 + 24 * 0.45f, 0.01f);   // starts at x, after the leading space
    EXPECT_EQ(runs[2].text, "1200");
    EXPECT_FLOAT_EQ(runs[2].y, 314 + 30 + 16);
    EXPECT_FLOAT_EQ(runs[2].x, ReferenceX(56, 314 + 30 + 16, "    1200", 0.45f));
    // Rows are 38 apart; the name sits on the row and its score 16 below.
    EXPECT_EQ(runs[3].text, "Me");   // 900 equals the local best: name and score wobble
    EXPECT_FLOAT_EQ(runs[3].y, 314 + 30 + 38 - 0.5f);
    EXPECT_NEAR(runs[3].x, 9 + 24 * 0.45f, 0.01f);
    EXPECT_FLOAT_EQ(runs[4].y, 314 + 30 + 38 + 16 - 0.5f);
    EXPECT_EQ(runs[5].text, "Ann");
    EXPECT_FLOAT_EQ(runs[5].y, 314 + 30 + 76);

    // No answer from the server yet: no online board at all.
    bb_kivo_Sprtup = 0;
    // Without an online board, the online-only call records nothing, not even the panel.
    bb_kivo_KIVO_OnlineBoard = 0;
    bb_kivo_Draw_Scoreboard(kX, kY, 0, 1);
    EXPECT_EQ(bb_kivo_Sprtup, 0);
}

TEST_F(TitleBoardTest, SelectionOutsideTheListDrawsPanelsAndCaptionsOnly) {
    bb_kivo_KIVO_OnlineBoard = 1;
    // Rows -1 and 3 fall outside the three listed types, so no block is chosen: both panels and
    // captions appear, but no rows and no stars.
    for (int row : {-1, 3}) {
        bb_kivo_Sprtup = 0;
        bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW] = row;
        bb_kivo_Draw_Scoreboard(kX, kY, 0, 0);
        EXPECT_EQ(Images(IMG_BOARD_PANEL).size(), 2u) << row;
        EXPECT_TRUE(Images(IMG_CHART_STAR).empty()) << row;
        std::vector<GlyphRun> runs = Runs();
        ASSERT_EQ(runs.size(), 2u) << row;
        EXPECT_EQ(runs[0].text, "Top5");
        EXPECT_EQ(runs[1].text, "Online");
    }
}
