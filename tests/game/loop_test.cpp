// loop_test.cpp -- the whole game, headless: the title menu, a game type chosen by keys or by
// pointer, one puzzle solved, the time running out, the end sequence, the ranking, the state file,
// and a fresh start of the program that reads it back and shows the score
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/driver.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/input.h"
#include "shell/draw.h"
#include "shell/kivo.h"

namespace {

constexpr int kHard = 3;
constexpr int kHardScores = SCORE_BLOCK * kHard;

// Field of score i in the state text: 222 fields before the scores, and a checksum after every 32.
int ScoreField(int i) {
    return 222 + i + i / 32;
}
constexpr int kGamesPlayedField = 1 + SET_GAMES_PLAYED;

std::vector<std::string> StateFields(const std::string& path) {
    std::vector<std::string> fields;
    std::stringstream ss(ReadText(path));
    for (std::string field; std::getline(ss, field, '|');) fields.push_back(field);
    return fields;
}

}  // namespace

class LoopTest : public DriverTest, public ::testing::WithParamInterface<bool> {
protected:
    std::vector<std::unique_ptr<c_MyGame>> games;  // every program started, kept to the end

    void SetUp() override {
        DriverTest::SetUp();
        if (!HaveAsset("common/bandwidth.png")) GTEST_SKIP() << "generated assets missing";
        StartProgram();
    }

    // As the program entry does: a new game object, the window, then loading to its end.
    void StartProgram() {
        games.push_back(std::make_unique<c_MyGame>());
        ASSERT_TRUE(Create(*games.back()));
        FinishLoading();
    }
    // The program ends and starts again in the same working directory.
    void RestartProgram() {
        plat::ResetForTests();
        plat::SetDataDir(ZORB_DATA_DIR);
        bbInit();
        StartProgram();
    }

    // The cell (column + 3 * row) of the player's move m that undoes the generator's scramble.
    static int SolutionCell(int m) {
        if (static_cast<int>(bb_kivo_plr[PUZ_RULESET]) != RULE_SLIDE)
            return static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + m]);
        // Sliding: each scramble step moved a tile into the hole; the player moves the tiles back,
        // the last one from where the hole of the target lies.
        if (m < PUZ_MOVES) return static_cast<int>(bb_kivo_plr[PUZ_CELL_ORDER + m + 1]);
        for (int c = 0; c < GRID_CELLS; ++c)
            if (bb_kivo_grid[GridTarget(c)] == TILE_HOLE) return c;
        return -1;
    }

    // Solves the current puzzle with five moves: taps on the tiles, or the cursor keys and fire.
    void SolvePuzzle(bool byPointer) {
        Step(60);  // the tiles have dropped into place
        for (int m = 1; m <= PUZ_MOVES; ++m) {
            int c = SolutionCell(m);
            ASSERT_GE(c, 0);
            int col = c % 3, row = c / 3;
            if (byPointer) {
                Tap(400 - 96 + 65.0f * col, 112 + 65.0f * row);
            } else {
                while (static_cast<int>(bb_kivo_plr[PUZ_CURSOR_X]) < col) Press(key::kRight);
                while (static_cast<int>(bb_kivo_plr[PUZ_CURSOR_X]) > col) Press(key::kLeft);
                while (static_cast<int>(bb_kivo_plr[PUZ_CURSOR_Y]) < row) Press(key::kDown);
                while (static_cast<int>(bb_kivo_plr[PUZ_CURSOR_Y]) > row) Press(key::kUp);
                Press(key::kEnter);
            }
            ASSERT_EQ(static_cast<int>(bb_kivo_plr[PUZ_MOVE_NUM]), m + 1) << "move " << m << " not taken";
            Step(10);  // let rotated tiles slide home before the next tap
        }
    }

    // The text drawn on one row of the committed picture, glyphs left to right within [x0, x1].
    static std::string RowText(float y, float x0, float x1) {
        std::vector<std::pair<float, char>> glyphs;
        for (int k = 0; k < bb_kivo_Bufferup; ++k) {
            const float* r = &bb_kivo_KIVO_Buffer[REC_SIZE * k];
            if (static_cast<int>(r[REC_OPCODE]) != OP_IMAGE || static_cast<int>(r[REC_SLOT]) != bb_kivo_KIVO_Font)
                continue;
            float x = r[REC_ARG], gy = r[REC_ARG + 1];
            if (std::abs(gy - y) < 2.0f && x >= x0 && x <= x1)
                glyphs.emplace_back(x, static_cast<char>(static_cast<int>(r[REC_ARG + 2]) + 32));
        }
        std::sort(glyphs.begin(), glyphs.end());
        std::string s;
        for (auto& g : glyphs) s += g.second;
        return s;
    }
};

TEST_P(LoopTest, TitleMenuToAGameAndBackThenAFreshStartShowsTheScore) {
    const bool byPointer = GetParam();

    // Title menu: "Start Game", then "Hard".
    ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 1);
    if (byPointer) {
        Tap(220, 400);  // "Start Game", already selected: one press opens the game types
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 2);
        Tap(220, 552);  // "Hard": the first press selects it
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);
        ASSERT_EQ(bb_kivo_KIVO_GameMode, 0);
        Tap(220, 552);  // the second press chooses it
    } else {
        Press(key::kEnter);
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 2);
        Press(key::kDown);
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);
        Press(key::kEnter);
    }
    ASSERT_EQ(bb_kivo_KIVO_GameMode, 10);
    ASSERT_EQ(bb_kivo_KIVO_GameType, kHard);
    EXPECT_EQ(bb_kivo_KeyPadMouse, byPointer ? 2 : 0);
    EXPECT_GT(bb_kivo_plr[PUZ_TIME_LEFT], 3500.0f);  // a first puzzle has 3600 updates

    // Play: solve the first puzzle, then let the time run out.
    SolvePuzzle(byPointer);
    Step(10);
    ASSERT_EQ(static_cast<int>(bb_kivo_plr[PUZ_OUTCOME]), OUTCOME_SOLVED);
    const int score = static_cast<int>(bb_kivo_plr[PUZ_SCORE]);
    ASSERT_GT(score, 0);

    bool endSequence = false, ranking = false;
    for (int i = 0; i < 8000 && !(ranking && bb_kivo_KIVO_GameMode == 0); ++i) {
        Step();
        endSequence = endSequence || bb_kivo_KIVO_EndofGame > 0;
        ranking = ranking || bb_kivo_KIVO_GameMode == 1;
    }
    ASSERT_TRUE(endSequence);
    ASSERT_TRUE(ranking);
    ASSERT_EQ(bb_kivo_KIVO_GameMode, 0);

    // Back on the title menu: the game-type list with "Hard" highlighted, the game ranked.
    Step(60);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 2);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);
    EXPECT_EQ(RowText(552, 0, 400), ">Hard");
    EXPECT_EQ(RowText(456, 0, 400), "Easy");
    EXPECT_EQ(bb_kivo_KIVO_Score[kHardScores + SCORE_TOP], score);
    EXPECT_EQ(bb_kivo_KIVO_Score[kHardScores + SCORE_LAST], score);
    EXPECT_EQ(bb_kivo_KIVO_LastRank, 0);

    // The state file holds the game.
    std::vector<std::string> fields = StateFields(WorkDir() + "/.wexorastate");
    ASSERT_GT(fields.size(), static_cast<size_t>(ScoreField(kHardScores + SCORE_LAST)));
    EXPECT_EQ(fields[0], "KIVO_v2.0");
    EXPECT_EQ(fields[static_cast<size_t>(kGamesPlayedField)], "1");
    EXPECT_EQ(fields[static_cast<size_t>(ScoreField(kHardScores + SCORE_TOP))], std::to_string(score));
    EXPECT_EQ(fields[static_cast<size_t>(ScoreField(kHardScores + SCORE_LAST))], std::to_string(score));

    // A fresh start of the program reads it; the Hard board shows the score as its best.
    RestartProgram();
    EXPECT_EQ(bb_kivo_KIVO_Score[kHardScores + SCORE_TOP], score);
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 1);
    Press(key::kEnter);
    Press(key::kDown);  // from "Normal", preselected at start-up, to "Hard"
    Step(40);           // the boards slide in
    ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);
    // The local board's first row: centred on the right edge, rows from 96 units above its centre.
    const float firstRowY = (600 - 190) - 96 + 40;
    EXPECT_EQ(RowText(firstRowY, 600, 928), std::to_string(score));
}

INSTANTIATE_TEST_SUITE_P(ByKeysAndByPointer, LoopTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Pointer" : "Keys"; });
