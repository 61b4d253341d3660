// play_test.cpp -- the play screen, driven through the whole program's updates with scripted input
#include <cstdio>
#include <string>
#include <vector>

#include "../unit/driver.h"
#include "game/mygame.h"
#include "game/puzzle.h"
#include "platform/input.h"
#include "shell/kivo.h"

namespace {

constexpr int SFX_STEP = 10, SFX_SOLVED = 20, SFX_FAILED = 21;
constexpr int IMG_CURSOR = 3;
constexpr int kSpace = 32, kKeyC = 67, kKeyV = 86;

}  // namespace

class PlayTest : public DriverTest {
protected:
    c_MyGame game;
    std::vector<int> played;   // sound slots played by the last update

    void SetUp() override {
        DriverTest::SetUp();
        // A data folder of small sounds (their lengths tell them apart), so that every sound the
        // screen plays shows in the log.
        const std::string data = ScratchData();
        ASSERT_TRUE(Create(game));
        const std::string game = data + "/" + std::to_string(bb_kivo_KIVO_GameNum);
        MakeDirs({game, game + "/sfx", data + "/common"});
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 22}) {
            char name[32];
            std::snprintf(name, sizeof name, "/sfx/%03d.wav", n);
            WriteWav(game + name, 100 + n);
        }
        for (int n : {95, 96, 98, 99}) WriteWav(data + "/common/0" + std::to_string(n) + ".wav", 100 + n);
        for (int u = 0; u < 61; ++u) Step();
        ASSERT_EQ(bb_kivo_KIVO_Loader, 0);
        ASSERT_NE(bb_kivo_KIVO_SFX[SFX_STEP], nullptr);
    }

    // An update of the whole program, noting the sounds it plays.
    void OneUpdate() override {
        const size_t before = backend.audioLog.size();
        DriverTest::OneUpdate();
        played.clear();
        for (size_t i = before; i < backend.audioLog.size(); ++i) {
            const auto& call = backend.audioLog[i];
            if (call.op != plat::HeadlessBackend::kPlay) continue;
            for (int s = 0; s < 100; ++s) {
                if (bb_kivo_KIVO_SFX[s] && bb_kivo_KIVO_SFX[s]->m_Sample == call.sample) played.push_back(s);
            }
        }
    }
    int Played(int slot) const {
        int n = 0;
        for (int s : played) n += s == slot;
        return n;
    }
    bool PlayedTapSound() const {
        for (int s : played) {
            if (s >= 1 && s <= 9) return true;
        }
        return false;
    }

    float& P(int entry) { return bb_kivo_plr[entry]; }
    int Move() { return static_cast<int>(P(PUZ_MOVE_NUM)); }

    // Steps until every tile has dropped or slid into place (a tile is hit where it is drawn);
    // returns the landing sounds heard.
    int WaitForLanding() {
        int landings = 0;
        for (int i = 0; i < 60; ++i) {
            bool falling = false;
            for (int c = 0; c < GRID_CELLS; ++c) {
            falling = falling || bb_kivo_grid[GridBoard(c, CELL_SLIDE_X)] != 0 ||
                      bb_kivo_grid[GridBoard(c, CELL_SLIDE_Y)] != 0;
        }
            if (!falling) break;
            Step();
            landings += Played(SFX_STEP);
        }
        return landings;
    }

    // Tile centre in virtual units, as the play screen lays the board out.
    bool Portrait() const { return bb_kivo_KIVO_Orientation == 1; }
    float TileX(int col) const {
        return Portrait() ? bb_kivo_jscrw / 2 - 192 + 64 + 129.0f * col : bb_kivo_jscrw / 2 - 96 + 65.0f * col;
    }
    float TileY(int row) const { return Portrait() ? 144 + 129.0f * row : 112 + 65.0f * row; }

    void PointAt(float vx, float vy) { plat::OnMouseMove(vx * bb_kivo_KIVO_Scale, vy * bb_kivo_KIVO_Scale); }
    void PressPointer(float vx, float vy) {
        PointAt(vx, vy);
        plat::OnKey(key::kMouseLeft, true);
        Step();
        plat::OnKey(key::kMouseLeft, false);
        Step();
    }
    void Tap(int col, int row) { PressPointer(TileX(col) - 2, TileY(row) - 2); }
    void Press(int k) {
        plat::OnKey(k, true);
        Step();
        plat::OnKey(k, false);
        Step();
    }

    // The generator's cell of move m (rule sets 0 to 4): the moves there restore the target.
    int CellX(int m) { return static_cast<int>(P(PUZ_CELL_ORDER + m)) % 3; }
    int CellY(int m) { return static_cast<int>(P(PUZ_CELL_ORDER + m)) / 3; }

    void CursorTo(int col, int row) {
        // One press at least, so that the keyboard is the input method; three steps right wrap
        // around to the same column.
        const int right = (col - static_cast<int>(P(PUZ_CURSOR_X)) + 3) % 3;
        for (int i = 0; i < (right == 0 ? 3 : right); ++i) Press(key::kRight);
        const int down = (row - static_cast<int>(P(PUZ_CURSOR_Y)) + 3) % 3;
        for (int i = 0; i < down; ++i) Press(key::kDown);
        ASSERT_EQ(P(PUZ_CURSOR_X), col);
        ASSERT_EQ(P(PUZ_CURSOR_Y), row);
    }

    std::vector<float> Board() const {
        std::vector<float> b;
        for (int c = 0; c < GRID_CELLS; ++c) b.push_back(bb_kivo_grid[GridBoard(c)]);
        return b;
    }
    std::vector<float> Start() const {
        std::vector<float> b;
        for (int c = 0; c < GRID_CELLS; ++c) b.push_back(bb_kivo_grid[GridStart(c)]);
        return b;
    }
    std::vector<float> Target() const {
        std::vector<float> b;
        for (int c = 0; c < GRID_CELLS; ++c) b.push_back(bb_kivo_grid[GridTarget(c)]);
        return b;
    }

    // Records of the last update.
    int Records(const float** list) const {
        if (bb_kivo_Sprtup > 0) {
            *list = bb_kivo_KIVO_Draw;
            return bb_kivo_Sprtup;
        }
        *list = bb_kivo_KIVO_Buffer;
        return bb_kivo_Bufferup;
    }
    // Width of the time bar's fill, or -1 when none is drawn.
    float BarFill() const {
        const float* list = nullptr;
        const int n = Records(&list);
        const int X0 = bb_kivo_jscrw / 2 - (Portrait() ? 192 : 96);
        const float ym = Portrait() ? 712 : 320;
        for (int i = 0; i < n; ++i) {
            const float* r = list + REC_SIZE * i;
            if (r[REC_OPCODE] == OP_RECT && r[REC_ARG] == X0 && r[REC_ARG + 1] == ym - 8 && r[REC_GREEN] == 255 &&
                r[REC_RED] == 100) {
                return r[REC_ARG + 2];
            }
        }
        return -1;
    }
    std::vector<const float*> ImagesOf(int slot) const {
        const float* list = nullptr;
        const int n = Records(&list);
        std::vector<const float*> out;
        for (int i = 0; i < n; ++i) {
            const float* r = list + REC_SIZE * i;
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == slot) out.push_back(r);
        }
        return out;
    }

    // Steps until the puzzle is judged; returns the time left before the judging update.
    float StepUntilJudged() {
        float before = P(PUZ_TIME_LEFT);
        for (int i = 0; i < 10 && P(PUZ_OUTCOME) == OUTCOME_OPEN; ++i) {
            before = P(PUZ_TIME_LEFT);
            Step();
        }
        return before;
    }
    static int Bonus(int barWidth, float t, float a) { return static_cast<int>(barWidth * t / a * 0.5f); }
};

TEST_F(PlayTest, PuzzlesSolvedByPointerThenByKeysScoreAndRefill) {
    StartGame(2);
    EXPECT_EQ(P(PUZ_TIME_LEFT), 3600);
    EXPECT_EQ(P(PUZ_ALLOWANCE), 2990);
    EXPECT_EQ(P(PUZ_RULESET), RULE_TOGGLE);
    EXPECT_EQ(WaitForLanding(), 9);   // every tile of a new puzzle lands with a sound

    // Pointer taps at the generator's cells.
    for (int m = 1; m <= 5; ++m) {
        Tap(CellX(m), CellY(m));
        ASSERT_EQ(Move(), m + 1) << m;
        EXPECT_EQ(P(PUZ_MOVE_X + m), CellX(m));
        EXPECT_EQ(P(PUZ_MOVE_Y + m), CellY(m));
        EXPECT_EQ(bb_kivo_KeyPadMouse, 2);
    }
    EXPECT_EQ(Board(), Target());
    // The first puzzle starts with more time than the allowance: a full bar, and a bonus above
    // the usual maximum of half the bar width.
    EXPECT_EQ(BarFill(), 192);
    const float t = StepUntilJudged() - 1;
    EXPECT_EQ(P(PUZ_OUTCOME), OUTCOME_SOLVED);
    EXPECT_EQ(P(PUZ_AFTER_FIFTH), 6);
    const int first = Bonus(192, t, 2990);
    EXPECT_GT(first, 96);
    EXPECT_EQ(P(PUZ_SCORE), first);
    EXPECT_EQ(P(PUZ_SOLVED), 1);
    EXPECT_EQ(P(PUZ_TIME_LEFT), t + 30);
    Step();
    EXPECT_EQ(P(PUZ_TIME_LEFT), t + 59);   // +30, -1 per update while it waits
    while (P(PUZ_AFTER_FIFTH) < 30) Step();
    EXPECT_EQ(Played(SFX_SOLVED), 1);
    while (P(PUZ_AFTER_FIFTH) < 90) Step();
    EXPECT_EQ(game.m_LevNum, 1);
    Step();   // 91: the next puzzle, with the allowance as its time
    EXPECT_EQ(game.m_LevNum, 2);
    EXPECT_EQ(Move(), 1);
    EXPECT_EQ(P(PUZ_OUTCOME), OUTCOME_OPEN);
    EXPECT_EQ(P(PUZ_TIME_LEFT), 2990);
    EXPECT_EQ(P(PUZ_ALLOWANCE), 2980);
    EXPECT_EQ(P(PUZ_SCORE), first);
    WaitForLanding();

    // Keyboard cursor and fire key.
    for (int m = 1; m <= 5; ++m) {
        CursorTo(CellX(m), CellY(m));
        EXPECT_EQ(bb_kivo_KeyPadMouse, 1);
        Press(kSpace);
        ASSERT_EQ(Move(), m + 1) << m;
        EXPECT_TRUE(played.empty());   // the release update plays nothing
    }
    EXPECT_EQ(Board(), Target());
    const float t2 = StepUntilJudged() - 1;
    EXPECT_EQ(P(PUZ_OUTCOME), OUTCOME_SOLVED);
    EXPECT_EQ(P(PUZ_SCORE), first + Bonus(192, t2, 2980));
    EXPECT_EQ(P(PUZ_SOLVED), 2);
    EXPECT_EQ(P(PUZ_TIME_LEFT), t2 + 30);
}

TEST_F(PlayTest, TapAndFireSoundsCursorStepsAndWrap) {
    StartGame(1);
    WaitForLanding();
    plat::OnKey(key::kUp, true);
    Step();
    EXPECT_EQ(Played(SFX_STEP), 1);
    EXPECT_EQ(P(PUZ_CURSOR_Y), 0);
    Step();   // held: no second step
    EXPECT_EQ(P(PUZ_CURSOR_Y), 0);
    plat::OnKey(key::kUp, false);
    Step();
    Press(key::kUp);
    EXPECT_EQ(P(PUZ_CURSOR_Y), 2);   // wrapped from the top row to the bottom
    // Up wins over the others held with it.
    plat::OnKey(key::kLeft, true);
    plat::OnKey(key::kUp, true);
    Step();
    EXPECT_EQ(P(PUZ_CURSOR_Y), 1);
    EXPECT_EQ(P(PUZ_CURSOR_X), 1);
    plat::OnKey(key::kLeft, false);
    plat::OnKey(key::kUp, false);
    Step();

    plat::OnKey(kSpace, true);
    Step();
    EXPECT_TRUE(PlayedTapSound());
    EXPECT_EQ(Move(), 2);
    EXPECT_EQ(P(PUZ_MOVE_X + 1), 1);
    EXPECT_EQ(P(PUZ_MOVE_Y + 1), 1);
    Step();   // held fire acts once
    EXPECT_EQ(Move(), 2);
    plat::OnKey(kSpace, false);
    Step();

    Tap(0, 0);
    EXPECT_EQ(Move(), 3);
    EXPECT_EQ(bb_kivo_KeyPadMouse, 2);
    Press(kSpace);   // the fire key waits for a cursor key after a tap
    EXPECT_EQ(Move(), 3);
}

TEST_F(PlayTest, PointerPressWithTheKeyboardCursorShownMovesThere) {
    StartGame(1);
    WaitForLanding();
    Press(key::kRight);   // cursor at (2, 1), keys in use
    ASSERT_EQ(bb_kivo_KeyPadMouse, 1);
    std::vector<const float*> cursors = ImagesOf(IMG_CURSOR);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0][REC_ARG], TileX(2));
    EXPECT_EQ(cursors[0][REC_ARG + 1], TileY(1));

    PressPointer(650, 350);   // away from the board
    EXPECT_EQ(Move(), 2);
    EXPECT_EQ(P(PUZ_MOVE_X + 1), 2);
    EXPECT_EQ(P(PUZ_MOVE_Y + 1), 1);
    EXPECT_EQ(bb_kivo_KeyPadMouse, 2);
    EXPECT_TRUE(ImagesOf(IMG_CURSOR).empty());   // pointer method, pointer off the board: no cursor

    // The hover cursor follows the pointer over a tile, also once no move can be made.
    PointAt(TileX(0) - 2, TileY(2) - 2);
    Step();
    cursors = ImagesOf(IMG_CURSOR);
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors[0][REC_ARG], TileX(0));
    EXPECT_EQ(cursors[0][REC_ARG + 1], TileY(2));
}

TEST_F(PlayTest, FailedPuzzleIsUndoneThenRestarted) {
    StartGame(1);
    ASSERT_EQ(P(PUZ_RULESET), RULE_TOGGLE);
    WaitForLanding();
    const std::vector<float> start = Board();
    std::vector<std::vector<float>> after = {start};
    for (int m = 1; m <= 5; ++m) {
        Tap(0, 0);
        after.push_back(Board());
    }
    ASSERT_NE(Board(), Target());
    StepUntilJudged();
    EXPECT_EQ(P(PUZ_OUTCOME), OUTCOME_FAILED);
    EXPECT_EQ(P(PUZ_SCORE), 0);
    int undone = 0;
    while (P(PUZ_AFTER_FIFTH) < 90) {
        const float t = P(PUZ_TIME_LEFT);
        Step();
        const int k = static_cast<int>(P(PUZ_AFTER_FIFTH));
        EXPECT_EQ(P(PUZ_TIME_LEFT), t - 1);   // the bar keeps running
        EXPECT_EQ(Played(SFX_FAILED), k == 30 ? 1 : 0) << k;
        const bool undo = k >= 65 && k <= 85 && k % 5 == 0;
        EXPECT_EQ(Played(SFX_STEP), undo ? 1 : 0) << k;
        undone += undo;
        EXPECT_EQ(Board(), after[5 - undone]) << k;
    }
    EXPECT_EQ(undone, 5);
    const float t = P(PUZ_TIME_LEFT);
    Step();   // 91: the same puzzle again, the time running on
    EXPECT_EQ(Move(), 1);
    EXPECT_EQ(P(PUZ_AFTER_FIFTH), 0);
    EXPECT_EQ(P(PUZ_OUTCOME), OUTCOME_OPEN);
    EXPECT_EQ(Board(), Start());
    EXPECT_EQ(game.m_LevNum, 1);
    EXPECT_EQ(P(PUZ_TIME_LEFT), t - 1);
}

TEST_F(PlayTest, FailedSlidingPuzzleReplaysRandomSlides) {
    StartGame(2);
    game.p_MakeLev(RULE_SLIDE);
    WaitForLanding();
    int hole = -1;
    for (int c = 0; c < GRID_CELLS; ++c) {
        if (bb_kivo_grid[GridBoard(c)] == TILE_HOLE) hole = c;
    }
    ASSERT_GE(hole, 0);
    const int hx = hole % 3, hy = hole / 3;
    const int ax = hx > 0 ? hx - 1 : hx + 1, ay = hy;   // a tile beside the hole
    // Back and forth: tile into the hole, then back into the cell it left.
    for (int m = 1; m <= 5; ++m) {
        if (m % 2 == 1) {
            Tap(ax, ay);
        } else {
            Tap(hx, hy);
        }
        WaitForLanding();
        ASSERT_EQ(Move(), m + 1) << m;
    }
    ASSERT_NE(Board(), Target());
    StepUntilJudged();
    ASSERT_EQ(P(PUZ_OUTCOME), OUTCOME_FAILED);
    int bursts = 0, changed = 0;
    std::vector<float> board = Board();
    while (P(PUZ_AFTER_FIFTH) < 90) {
        Step();
        const int k = static_cast<int>(P(PUZ_AFTER_FIFTH));
        const bool burst = k % 5 == 0;
        EXPECT_EQ(Played(SFX_STEP), burst ? 1 : 0) << k;
        bursts += burst;
        if (!burst) {
            EXPECT_EQ(Board(), board) << k;
        }
        changed += Board() != board;
        board = Board();
        int holes = 0;
        for (float v : board) holes += v == TILE_HOLE;
        EXPECT_EQ(holes, 1);
    }
    EXPECT_EQ(bursts, 17);
    EXPECT_GT(changed, 0);
    Step();
    EXPECT_EQ(Board(), Start());
    EXPECT_EQ(Move(), 1);
}

TEST_F(PlayTest, SkipAndRestart) {
    StartGame(2);
    WaitForLanding();
    // Restart puts the start board back while the key is held, on every update.
    const std::vector<float> start = Start();
    Press(key::kRight);
    Press(kSpace);
    Press(kSpace);
    ASSERT_EQ(Move(), 3);
    plat::OnKey(kKeyC, true);
    Step();
    EXPECT_EQ(Board(), start);
    EXPECT_EQ(Move(), 1);
    Press(kSpace);
    EXPECT_EQ(Move(), 1);   // a move made while it is held is taken back at once
    plat::OnKey(kKeyC, false);
    Step();
    EXPECT_EQ(game.m_LevNum, 1);

    // The skip key skips once per press, without points.
    plat::OnKey(kKeyV, true);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(game.m_LevNum, 2);
    EXPECT_EQ(P(PUZ_ALLOWANCE), 2980);
    EXPECT_EQ(P(PUZ_TIME_LEFT), 2990 - 2);
    EXPECT_EQ(P(PUZ_SCORE), 0);
    plat::OnKey(kKeyV, false);
    Step();
    Press(kKeyV);
    EXPECT_EQ(game.m_LevNum, 3);

    // Held in the bottom-left corner, the pointer skips on every update.
    PointAt(10, static_cast<float>(bb_kivo_jscrh - 10));
    plat::OnKey(key::kMouseLeft, true);
    for (int i = 0; i < 3; ++i) Step();
    plat::OnKey(key::kMouseLeft, false);
    Step();
    EXPECT_EQ(game.m_LevNum, 6);
    EXPECT_EQ(P(PUZ_ALLOWANCE), 2940);
}

TEST_F(PlayTest, RunningOutOfTimeEndsTheGame) {
    StartGame(3);
    ASSERT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
    int updates = 0;
    while (bb_kivo_KIVO_EndofGame == 0 && updates < 4000) {
        Step();
        ++updates;
    }
    EXPECT_EQ(updates, 3601);   // 3600 updates of time, then below zero
    EXPECT_EQ(P(PUZ_TIME_LEFT), -1);
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 2);   // the banner's first step ran in the same update
    EXPECT_EQ(bb_kivo_KIVO_EndReason, 0);
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_STOPPED);
    EXPECT_EQ(BarFill(), -1);
    while (bb_kivo_KIVO_EndofGame < 89) {
        Step();
        EXPECT_EQ(bb_kivo_KIVO_GameMode, 10);
    }
    Step();
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 90);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 1);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);   // ranked and back at the menu, the banner still running
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 91);
}

TEST_F(PlayTest, PortraitLayoutDoublesTheBonus) {
    backend.width = 480;
    backend.height = 640;
    Step();
    Step();
    ASSERT_TRUE(Portrait());
    StartGame(2);
    WaitForLanding();
    for (int m = 1; m <= 5; ++m) {
        Tap(CellX(m), CellY(m));
        ASSERT_EQ(Move(), m + 1) << m;
    }
    EXPECT_EQ(BarFill(), 384);
    const float t = StepUntilJudged() - 1;
    ASSERT_EQ(P(PUZ_OUTCOME), OUTCOME_SOLVED);
    EXPECT_EQ(P(PUZ_SCORE), Bonus(384, t, 2990));
    EXPECT_GT(P(PUZ_SCORE), 192);
}

// The play screen's picture in one update, read from its draw records: where the board, the
// target, the time bar and the move icons go in each orientation, and which icon each move shows.
class PlayLayoutTest : public HeadlessTest {
protected:
    c_MyGame game;

    void SetUp() override {
        HeadlessTest::SetUp();
        bb_kivo_KIVO_ImgD[1] = 64;   // frame counts of the tile and move-icon sheets, so that
        bb_kivo_KIVO_ImgD[2] = 49;   // the records keep the frames the screen asks for
        for (int v = 0; v < 8; ++v) {
            bb_kivo_plr[PUZ_TILE_ROW + v] = static_cast<float>(7 - v);
            bb_kivo_plr[PUZ_TILE_COL + v] = static_cast<float>(v % 3);
        }
        for (int c = 0; c < GRID_CELLS; ++c) {
            bb_kivo_grid[GridBoard(c)] = static_cast<float>(c % 8);
            bb_kivo_grid[GridTarget(c)] = static_cast<float>((c + 1) % 8);
        }
        bb_kivo_plr[PUZ_MOVE_NUM] = 3;
        bb_kivo_plr[PUZ_TIME_LEFT] = 1500;
        bb_kivo_plr[PUZ_ALLOWANCE] = 3000;
        bb_kivo_KeyPadMouse = 2;   // no keyboard cursor
    }

    // Runs one play-screen step on an empty display list and returns its records.
    std::vector<const float*> Run() {
        bb_kivo_Sprtup = 0;
        bb_kivo_ResetDraw();
        game.p_Game();
        std::vector<const float*> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) out.push_back(bb_kivo_KIVO_Draw + REC_SIZE * i);
        return out;
    }
    static std::vector<const float*> Images(const std::vector<const float*>& recs, int slot, float scale) {
        std::vector<const float*> out;
        for (const float* r : recs)
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == slot && r[REC_SCALE_X] == scale) out.push_back(r);
        return out;
    }
    static int TileFrame(int v) { return 8 * (7 - v) + v % 3; }
};

TEST_F(PlayLayoutTest, BoardTargetBarAndIconsInBothOrientations) {
    struct Layout {
        int orientation, width;
        float boardScale, targetScale, iconScale;
        float boardX0, boardStep, boardY0;      // board tile centres
        float targetX0, targetStep, targetY0;   // target tile centres
        float iconX0, iconY;                    // move icon n at iconX0 + 64 (n - 1)
        float barY, barWidth;
    };
    const Layout layouts[] = {
        {0, 800, 1.0f, 0.5f, 2.0f, 304, 65, 112, 492, 32, 144, 304, 400, 312, 192},
        {1, 600, 2.0f, 1.0f, 128.0f / 72.0f, 172, 129, 144, 140, 64, 512, 172, 768, 704, 384},
    };
    for (const Layout& k : layouts) {
        SCOPED_TRACE(k.orientation);
        bb_kivo_KIVO_Orientation = k.orientation;
        bb_kivo_jscrw = k.width;
        bb_kivo_plr[PUZ_RULESET] = RULE_ROW_COLUMN;
        bb_kivo_plr[PUZ_TIME_LEFT] = 1500;
        const std::vector<const float*> recs = Run();

        const std::vector<const float*> board = Images(recs, 1, k.boardScale);
        const std::vector<const float*> target = Images(recs, 1, k.targetScale);
        ASSERT_EQ(board.size(), 9u);
        ASSERT_EQ(target.size(), 9u);
        for (int c = 0; c < 9; ++c) {
            EXPECT_FLOAT_EQ(board[c][REC_ARG], k.boardX0 + k.boardStep * (c % 3)) << c;
            EXPECT_FLOAT_EQ(board[c][REC_ARG + 1], k.boardY0 + k.boardStep * (c / 3)) << c;
            EXPECT_EQ(board[c][REC_ARG + 2], TileFrame(c % 8)) << c;
            EXPECT_FLOAT_EQ(target[c][REC_ARG], k.targetX0 + k.targetStep * (c % 3)) << c;
            EXPECT_FLOAT_EQ(target[c][REC_ARG + 1], k.targetY0 + k.targetStep * (c / 3)) << c;
            EXPECT_EQ(target[c][REC_ARG + 2], TileFrame((c + 1) % 8)) << c;
        }

        // Time bar: a black frame, and the fill at half the width for half the allowance left.
        const float x0 = k.boardX0 - (k.orientation == 1 ? 64 : 0);
        int bars = 0;
        for (const float* r : recs) {
            if (r[REC_OPCODE] != OP_RECT || r[REC_ARG + 1] < k.barY - 2 || r[REC_ARG + 1] > k.barY) continue;
            ++bars;
            if (r[REC_GREEN] == 0) {
                EXPECT_EQ(r[REC_ARG], x0 - 1);
                EXPECT_EQ(r[REC_ARG + 1], k.barY - 1);
                EXPECT_EQ(r[REC_ARG + 2], k.barWidth + 2);
                EXPECT_EQ(r[REC_ARG + 3], 10);
            } else {
                EXPECT_EQ(r[REC_RED], 100);
                EXPECT_EQ(r[REC_ARG], x0);
                EXPECT_EQ(r[REC_ARG + 1], k.barY);
                EXPECT_EQ(r[REC_ARG + 2], k.barWidth / 2);
                EXPECT_EQ(r[REC_ARG + 3], 8);
            }
        }
        EXPECT_EQ(bars, 2);

        // Move icons: the two moves made are dimmed.
        const std::vector<const float*> icons = Images(recs, 2, k.iconScale);
        ASSERT_EQ(icons.size(), 5u);
        for (int n = 1; n <= 5; ++n) {
            const float x = k.iconX0 + 64 * (n - 1);
            EXPECT_FLOAT_EQ(icons[n - 1][REC_ARG], x) << n;
            EXPECT_FLOAT_EQ(icons[n - 1][REC_ARG + 1], k.iconY) << n;
            EXPECT_FLOAT_EQ(icons[n - 1][REC_ALPHA], n < 3 ? 0.4f : 1.0f) << n;
        }
    }
}

TEST_F(PlayLayoutTest, MoveIconShowsTheRuleSetAndKind) {
    struct Case {
        int rule, kind, frame;
    };
    const Case cases[] = {
        {0, 1, 0}, {1, 1, 1}, {1, 2, 2}, {2, 1, 3}, {2, 2, 4}, {3, 1, 5}, {3, 2, 6},
        {4, 1, 3}, {4, 2, 4}, {4, 3, 5}, {4, 4, 6}, {5, 1, 7}, {5, 2, 7},
    };
    for (const Case& k : cases) {
        bb_kivo_plr[PUZ_RULESET] = static_cast<float>(k.rule);
        for (int m = 1; m <= 5; ++m) bb_kivo_plr[PUZ_KIND + m] = static_cast<float>(k.kind);
        const std::vector<const float*> icons = Images(Run(), 2, 2.0f);
        ASSERT_EQ(icons.size(), 5u);
        for (const float* r : icons) EXPECT_EQ(r[REC_ARG + 2], k.frame) << "rule " << k.rule << " kind " << k.kind;
    }
}
