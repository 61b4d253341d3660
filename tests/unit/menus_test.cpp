// menus_test.cpp -- the title menu's lists, selection rules and release latches, its triangles,
// logo and icons, driven through the whole program on the headless backend
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "game/mygame.h"
#include "platform/input.h"
#include "shell/draw.h"
#include "shell/kivo.h"

namespace {

constexpr int kSfxMove = 98;
constexpr int kSfxConfirm = 99;
constexpr int kNoScreenMode = 99;       // a game mode that runs no screen: input only

struct Record {
    int opcode, slot, frame;
    float x, y, alpha, scaleX;
    float args[6];
};

}  // namespace

class MenuTest : public DriverTest {
protected:
    c_MyGame game;

    void SetUp() override {
        DriverTest::SetUp();
        if (!HaveAsset("common/bandwidth.png")) GTEST_SKIP() << "generated assets missing";
        ASSERT_TRUE(Create(game));
        FinishLoading();
    }

    // The sound slot (98 or 99) played last since the log was cleared, or 0.
    int LastMenuSound() const {
        for (auto it = backend.audioLog.rbegin(); it != backend.audioLog.rend(); ++it) {
            if (it->op != plat::HeadlessBackend::kPlay) continue;
            for (int slot : {kSfxMove, kSfxConfirm})
                if (bb_kivo_KIVO_SFX[slot] && bb_kivo_KIVO_SFX[slot]->m_Sample == it->sample) return slot;
            return 0;
        }
        return 0;
    }
    // The records committed by the last update.
    static std::vector<Record> Committed() {
        std::vector<Record> out;
        for (int k = 0; k < bb_kivo_Bufferup; ++k) {
            const float* r = &bb_kivo_KIVO_Buffer[REC_SIZE * k];
            Record rec{static_cast<int>(r[REC_OPCODE]),
                       static_cast<int>(r[REC_SLOT]),
                       static_cast<int>(r[REC_ARG + 2]),
                       r[REC_ARG],
                       r[REC_ARG + 1],
                       r[REC_ALPHA],
                       r[REC_SCALE_X],
                       {}};
            for (int i = 0; i < 6; ++i) rec.args[i] = r[REC_ARG + i];
            out.push_back(rec);
        }
        return out;
    }
    static std::vector<Record> Images(int slot) {
        std::vector<Record> out;
        for (const Record& r : Committed())
            if (r.opcode == OP_IMAGE && r.slot == slot) out.push_back(r);
        return out;
    }
    // Rows of text on screen: the distinct y of the font's glyphs.
    static std::vector<float> TextRows() {
        std::set<float> ys;
        for (const Record& r : Images(bb_kivo_KIVO_Font)) ys.insert(r.y);
        return std::vector<float>(ys.begin(), ys.end());
    }
    void OpenGameTypes() {
        Press(key::kEnter);
        ASSERT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 2);
    }
};

TEST_F(MenuTest, MainListKeysStopAtTheEndsAndActOncePerPress) {
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 0);
    Press(key::kUp);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 0);

    backend.audioLog.clear();
    plat::OnKey(key::kDown, true);  // held for many updates: one step
    Step(10);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 1);
    EXPECT_EQ(LastMenuSound(), kSfxMove);
    plat::OnKey(key::kDown, false);
    Step();
    for (int i = 0; i < 5; ++i) Press(key::kDown);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW], 4);  // "Quit", the last row
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 1);
}

TEST_F(MenuTest, GameTypeListWrapsAround) {
    OpenGameTypes();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 1);  // "Normal" preselected
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROWS], 3);
    Press(key::kDown);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);
    Press(key::kDown);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 0);  // down on "Hard" gives "Easy"
    Press(key::kUp);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);  // up on "Easy" gives "Hard"
    bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW] = 7;            // a stale selection is repaired
    Step();
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 0);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
}

TEST_F(MenuTest, ChoosingAGameTypeByKeysSetsTheKeyboardControlMethod) {
    OpenGameTypes();
    Press(key::kDown);
    plat::OnKey(key::kEnter, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_GameType, 3);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 11);
    EXPECT_EQ(bb_kivo_KeyPadMouse, 0);
}

TEST_F(MenuTest, APointerPressSelectsAndOnlyASecondPressActivates) {
    OpenGameTypes();
    const float hardX = 800 * 0.25f + 20.0f, hardY = 600 - 48 + 0.0f;
    backend.audioLog.clear();
    MouseDown(hardX, hardY);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TYPE_ROW], 2);
    EXPECT_EQ(LastMenuSound(), kSfxMove);
    Step(5);  // still held: nothing more
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
    MouseUp();
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
    MouseDown(hardX, hardY);
    EXPECT_EQ(LastMenuSound(), kSfxConfirm);
    EXPECT_EQ(bb_kivo_KIVO_GameType, 3);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 11);
    EXPECT_EQ(bb_kivo_KeyPadMouse, 2);
}

TEST_F(MenuTest, HeldKeysActOnlyAfterARelease) {
    // Fire held since before the menu appeared (as on the return from a game, which locks the
    // keys): nothing happens until it is let go.
    bb_kivo_LockKeys();
    plat::OnKey(key::kEnter, true);
    Step(20);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 1);
    plat::OnKey(key::kEnter, false);
    Step();
    // Fire held on through the activation does not also choose a game type.
    plat::OnKey(key::kEnter, true);
    Step(20);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 2);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
    plat::OnKey(key::kEnter, false);
    Step();
    Press(key::kEnter);
    EXPECT_EQ(bb_kivo_KIVO_GameType, 2);
    EXPECT_EQ(bb_kivo_KIVO_GameMode, 10);  // started in the update after the choice
}

TEST_F(MenuTest, BackFromTheGameTypeList) {
    struct Case {
        const char* how;
        int key;  // 0: the back icon
    };
    for (const Case& c :
         {Case{"button 2", 'X'}, Case{"button 3", 'C'}, Case{"pause key", key::kEscape}, Case{"back icon", 0}}) {
        SCOPED_TRACE(c.how);
        OpenGameTypes();
        backend.audioLog.clear();
        if (c.key) {
            Press(c.key);
        } else {
            MouseDown(64.0f + 50.0f, 64.0f - 50.0f);  // inside the 128 x 128 box around (64, 64)
            MouseUp();
        }
        EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_PAGE], 1);
        EXPECT_EQ(LastMenuSound(), kSfxConfirm);
        EXPECT_EQ(bb_kivo_KIVO_GameMode, 0);
    }
}

TEST_F(MenuTest, MainListRowsOpenTheirScreensAndQuitEnds) {
    struct Case {
        int row, overlay, argument;
    };
    // Only the list runs (no screen in this game mode), so the overlays don't move their cells.
    bb_kivo_KIVO_GameMode = kNoScreenMode;
    for (const Case& c : {Case{1, 3, 0}, Case{2, 1, 128}, Case{3, 2, -5}}) {
        SCOPED_TRACE(c.row);
        bb_kivo_KIVO_OptCred = 0;
        bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL] = -5;
        bb_kivo_KIVO_MenuPos[MENU_MAIN_ROW] = c.row;
        bb_kivo_kdis[0] = 0;
        plat::OnKey(key::kEnter, true);
        Step();
        game.p_Menu_A_Plus();
        EXPECT_EQ(bb_kivo_KIVO_OptCred, c.overlay);
        EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL], c.argument);
        bb_kivo_KIVO_OptCred = 0;
        game.p_Menu_A_Plus();  // fire still held: latched
        EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
        plat::OnKey(key::kEnter, false);
        Step();
    }
    bb_kivo_KIVO_OptCred = 0;
    bb_kivo_KIVO_GameMode = 0;
    for (int i = 0; i < 4; ++i) Press(key::kDown);
    plat::OnKey(key::kEnter, true);
    try {
        Step();
        FAIL() << "Quit did not end the program";
    } catch (const plat::ExitRequest& e) {
        EXPECT_EQ(e.code, 0);
    }
}

TEST_F(MenuTest, MainListLayoutFollowsNameEntryAndQuit) {
    struct Case {
        int allowName, hasQuit;
        float firstY, rowHeight, scale;
        int rows;
    };
    for (const Case& c : {Case{1, 1, 400, 40, 0.75f, 5}, Case{1, 0, 440, 40, 0.75f, 4}, Case{0, 1, 408, 48, 1.0f, 4},
                          Case{0, 0, 456, 48, 1.0f, 3}}) {
        SCOPED_TRACE(testing::Message() << c.allowName << c.hasQuit);
        Step(20);  // the score boards have slid far off screen
        bb_kivo_KIVO_AllowName = c.allowName;
        bb_kivo_HasQuit = c.hasQuit;
        Step();
        std::vector<float> rows = TextRows();
        ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << testing::PrintToString(rows);
        for (int i = 0; i < c.rows; ++i) EXPECT_FLOAT_EQ(rows[static_cast<size_t>(i)], c.firstY + c.rowHeight * i);
        std::vector<Record> glyphs = Images(bb_kivo_KIVO_Font);
        EXPECT_FLOAT_EQ(glyphs.front().scaleX, c.scale);
        // The selected first row starts with "> ".
        auto first = std::min_element(glyphs.begin(), glyphs.end(), [](const Record& a, const Record& b) {
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        });
        EXPECT_EQ(first->frame, '>' - 32);
        EXPECT_FLOAT_EQ(first->x, 200.0f + 24.0f * c.scale);
    }
}

TEST_F(MenuTest, TextButtonIsPressedInsideItsRowOnly) {
    bb_kivo_KIVO_GameMode = kNoScreenMode;
    struct Case {
        float px, py;
        int style, expected;
    };
    // "Hello" at (100, 300), row height 48: the box is 40 high, from x 100 to the text's end.
    for (const Case& c : {Case{101, 300, 0, 1}, Case{101, 281, 0, 1}, Case{101, 279, 0, 0}, Case{101, 319, 1, 1},
                          Case{101, 321, 1, 0}, Case{99, 300, 0, 0}, Case{101, 300, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " style " << c.style);
        MouseDown(c.px, c.py);
        bb_kivo_Sprtup = 0;
        EXPECT_EQ(game.p_TBut(100.0f, 300.0f, String("Hello"), c.style, 48), c.expected);
        EXPECT_EQ(bb_kivo_Sprtup, c.style == 0 ? 5 : c.style == 1 ? 6 : 0);  // glyphs, blanks not drawn
        MouseUp();
    }
    // The box ends where the text ends.
    int end = bb_kivo_Text(100.0f, 300.0f, String("Hello"), 0.0f, 1.0f, 0.0f, 0.0f);
    MouseDown(static_cast<float>(end) + 2.0f, 300.0f);
    EXPECT_EQ(game.p_TBut(100.0f, 300.0f, String("Hello"), 0, 48), 0);
    MouseUp();
    // Without a font the rows have no width and cannot be pressed.
    bb_kivo_KIVO_Font = 0;
    MouseDown(101.0f, 300.0f);
    EXPECT_EQ(game.p_TBut(100.0f, 300.0f, String("Hello"), 0, 48), 0);
}

TEST_F(MenuTest, TrianglesCloseLogoDropsAndIconsStand) {
    // Loading has just ended: its last update ran the first menu update with the triangles
    // apart; they close 64 units per update.
    auto triangles = [] {
        std::vector<Record> out;
        for (const Record& r : Committed())
            if (r.opcode == OP_TRIANGLE) out.push_back(r);
        return out;
    };
    std::vector<Record> t = triangles();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_FLOAT_EQ(t[0].args[0], -2.0f * 768 - 124);
    EXPECT_FLOAT_EQ(t[1].args[0], -128.0f + 2.0f * 768);
    EXPECT_FLOAT_EQ(t[0].alpha, 0.75f);
    std::vector<Record> logo = Images(69);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_FLOAT_EQ(logo[0].y, (16 - 204) * 8.0f);
    Step();
    t = triangles();
    EXPECT_FLOAT_EQ(t[0].args[0], -2.0f * 736 - 124);
    EXPECT_FLOAT_EQ(Images(69)[0].y, (16 - 200) * 8.0f);
    Step(60);
    t = triangles();
    EXPECT_FLOAT_EQ(t[0].args[0], -124.0f);  // closed: meeting along the diagonal
    EXPECT_FLOAT_EQ(t[0].args[2], 800.0f + 132.0f);
    EXPECT_FLOAT_EQ(t[1].args[0], -128.0f);
    logo = Images(69);
    EXPECT_FLOAT_EQ(logo[0].x, 400.0f);
    EXPECT_FLOAT_EQ(logo[0].y, 128.0f);  // resting
    EXPECT_FLOAT_EQ(logo[0].scaleX, 0.4f);
    std::vector<Record> icons = Images(90);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].frame, 10);
    EXPECT_FLOAT_EQ(icons[0].x, 800.0f - 64);
    EXPECT_FLOAT_EQ(icons[0].y, 48.0f);

    // The game-type page: the triangles slide apart, the back icon shows, and the score board
    // panels come to rest centred on the two screen edges.
    OpenGameTypes();
    Step(40);
    EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_TRIANGLES], 800);
    t = triangles();
    EXPECT_FLOAT_EQ(t[0].args[0], -2.0f * 832 - 124);
    icons = Images(90);
    auto back = std::find_if(icons.begin(), icons.end(), [](const Record& r) { return r.frame == 11; });
    ASSERT_NE(back, icons.end());
    EXPECT_FLOAT_EQ(back->x, 64.0f);
    EXPECT_FLOAT_EQ(back->y, 64.0f);
    EXPECT_FLOAT_EQ(back->alpha, 0.75f);
    std::vector<Record> boards = Images(82);
    ASSERT_FALSE(boards.empty());
    EXPECT_FLOAT_EQ(boards[0].x, 800.0f);
    EXPECT_FLOAT_EQ(boards[0].y, 600.0f - 190);
}
