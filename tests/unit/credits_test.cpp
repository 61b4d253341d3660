// credits_test.cpp -- the credits list and the credits screen: cycle, exit, layout
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/input.h"
#include "shell/kivo.h"

namespace {

// The image slot the font is loaded into: text is drawn as image records in this slot, one per
// glyph, with frame = character code - 32.
constexpr int kFontSlot = 99;
// Value of KIVO_OptCred while the credits screen is open; it is 0 once the screen closes.
constexpr int kCreditsOverlay = 2;

// One text line as recorded: the glyphs that share a y, in order (spaces draw nothing).
struct Line {
    std::string text;
    // The y its glyphs share; alpha is taken from the line's first glyph.
    float y;
    float alpha;
};

}  // namespace

class CreditsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Every test starts from Fresh; the close test calls it again so that each of its cases
        // starts clean.
        Fresh();
    }
    // A freshly started program with the screen's images and sound; tables start each case here.
    void Fresh() {
        plat::ResetForTests();
        bbInit();
        bb_app_Millisecs();   // the clock starts at 0 for SetMillisecs
        bb_kivo_KIVO_Scale = 1.0f;   // window pixels are virtual units
        bb_kivo_LoadFont(kFontSlot, "no-such-font");   // the slot counts as the font even when missing
        bb_kivo_LoadImg(81, "options", 68, 68, 49);
        bb_kivo_LoadImg(90, "icons", 128, 128, 16);
        bb_kivo_LoadImg(91, "circle", 256, 256, 4);
        bb_kivo_LoadSFX(SFX_CHOOSE, SFX_FILE_FROM_ID);
        // ChoosePlays dereferences this sound, so it has to have loaded.
        ASSERT_NE(bb_kivo_KIVO_SFX[SFX_CHOOSE], nullptr);
    }

    // The game's list: the standard entries and one empty entry after them.
    void GameList() {
        // 12 standard entries of five lines (60 lines), then the empty one, 13 entries in all.
        bb_kivo_DefaultCredits();
        bb_kivo_AddCredit("", "", "", "", "", -1);
    }
    // Entries whose lines read "<letter>0" .. "<letter>4".
    void Lettered(int entries) {
        for (int e = 0; e < entries; ++e) {
            std::string l(1, static_cast<char>('A' + e));
            bb_kivo_AddCredit(l + "0", l + "1", l + "2", l + "3", l + "4", -1);
        }
    }
    // Opens the screen as the title menu does: keys locked, selector 2.
    void Open() {
        bb_kivo_LockKeys();
        bb_kivo_KIVO_OptCred = kCreditsOverlay;
    }
    // One update with the world step, as the game runs the overlay.
    void Step() {
        // The draw count is reset so the records hold this update only; hits are cleared
        // afterwards, as between frames.
        bb_kivo_Sprtup = 0;
        bb_kivo_ResetDraw();
        bb_kivo_UpdateWorld();
        if (bb_kivo_KIVO_OptCred == kCreditsOverlay) bb_kivo_Credits(0);
        plat::ClearHits();
    }
    // The screen alone, with the control rows as the test set them.
    void Run(int mode = 0) {
        // No world step runs here, so the phase and the entry change only through Credits itself,
        // and the control rows keep what the test wrote.
        bb_kivo_Sprtup = 0;
        bb_kivo_Credits(mode);
    }

    // Keeps glyph records in the font slot at exactly the given scale. This separates the entry on
    // show (0.75 at full size), the list (0.25) and the fixed texts (0.5), and joins consecutive
    // glyphs with one y into a line.
    std::vector<Line> Lines(float scale) const {
        std::vector<Line> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kFontSlot || r[REC_SCALE_X] != scale) continue;
            const float y = r[REC_ARG + 1];
            if (out.empty() || out.back().y != y) out.push_back({"", y, r[REC_ALPHA]});
            out.back().text += static_cast<char>(r[REC_ARG + 2] + 32);
        }
        return out;
    }
    // All image records of one slot, in draw order.
    std::vector<const float*> Images(int slot) const {
        std::vector<const float*> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == slot) out.push_back(r);
        }
        return out;
    }
    // Counts play commands on the sound-effect channels, those below kSfxChannels, that use the
    // choose sample.
    int ChoosePlays() const {
        int n = 0;
        for (const auto& c : backend.audioLog) {
            n += c.op == plat::HeadlessBackend::kPlay && c.channel < kSfxChannels &&
                 c.sample == bb_kivo_KIVO_SFX[SFX_CHOOSE]->m_Sample;
        }
        return n;
    }
};

// Position -1 appends, position p inserts before entry p, and a position at or past the entry
// count appends. KIVO_Creds counts lines, so three entries of five make 15.
TEST_F(CreditsTest, AddCreditAppendsOrInsertsBeforeAnEntry) {
    struct Case {
        int pos;
        std::string order;   // first lines of the entries afterwards
    };
    const Case cases[] = {{-1, "ABN"}, {0, "NAB"}, {1, "ANB"}, {2, "ABN"}, {7, "ABN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        // Resets the list, so each case starts from just the two lettered entries.
        bbInit();
        Lettered(2);
        bb_kivo_AddCredit("N0", "N1", "N2", "N3", "N4", c.pos);
        ASSERT_EQ(bb_kivo_KIVO_Creds, 15);
        for (int e = 0; e < 3; ++e) {
            for (int l = 0; l < 5; ++l) {
                EXPECT_EQ(bb_kivo_KIVO_Cred[5 * e + l].ToUtf8(), std::string(1, c.order[e]) + std::to_string(l));
            }
        }
        EXPECT_TRUE(bb_kivo_KIVO_Cred[15].Empty());   // a position past the end leaves no gap
    }
}

TEST_F(CreditsTest, FullListTakesNoMoreEntries) {
    for (int e = 0; e < 204; ++e) bb_kivo_AddCredit("x", "", "", "", "", -1);
    ASSERT_EQ(bb_kivo_KIVO_Creds, 1020);
    bb_kivo_AddCredit("y", "y", "y", "y", "y", -1);
    bb_kivo_AddCredit("z", "z", "z", "z", "z", 0);
    EXPECT_EQ(bb_kivo_KIVO_Creds, 1020);
    EXPECT_EQ(bb_kivo_KIVO_Cred[0].ToUtf8(), "x");
    for (int i = 1020; i < kCredSize; ++i) EXPECT_TRUE(bb_kivo_KIVO_Cred[i].Empty());
}

TEST_F(CreditsTest, StandardEntriesEachHaveAHeading) {
    bb_kivo_DefaultCredits();
    ASSERT_EQ(bb_kivo_KIVO_Creds, 60);
    for (int e = 0; e < 12; ++e) EXPECT_FALSE(bb_kivo_KIVO_Cred[5 * e].Empty()) << e;
}

TEST_F(CreditsTest, CycleShowsEveryEntryButTheLast) {
    GameList();
    for (int held = 0; held < 2; ++held) {
        SCOPED_TRACE(held ? "direction held" : "nothing held");
        bb_kivo_KIVO_CredTickA = 0;
        bb_kivo_KIVO_CredTickB = 0;
        // Row 0's left slot, which Run leaves as set because DoControls does not run.
        bb_kivo_KIVO_Control[CTRL_LEFT] = static_cast<float>(held);
        std::set<int> shown;
        std::vector<int> changes;
        int last = 0;
        for (int u = 1; u <= 13 * 360; ++u) {
            Run();
            shown.insert(bb_kivo_KIVO_CredTickB);
            if (bb_kivo_KIVO_CredTickB != last) changes.push_back(u);
            last = bb_kivo_KIVO_CredTickB;
        }
        EXPECT_EQ(shown, (std::set<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}));
        ASSERT_GE(changes.size(), 3u);
        const int length = held ? 72 : 360;
        EXPECT_EQ(changes[0], held ? 55 : 271);   // from phase 0 to past 270
        EXPECT_EQ(changes[1] - changes[0], length);
        EXPECT_EQ(changes[2] - changes[1], length);
    }
}

// A closer held over from the menu does not close the screen. After it is let go, a new press
// closes the screen, plays the choose sound once and sets every key and mouse latch to 1.
TEST_F(CreditsTest, FreshPressClosesOnceEverythingWasLetGo) {
    const int closers[] = {'Z', 'X', 'C', key::kEscape, key::kMouseLeft};
    for (int k : closers) {
        SCOPED_TRACE(k);
        Fresh();
        GameList();
        backend.audioLog.clear();
        plat::OnMouseMove(400.0f, 300.0f);
        plat::OnKey(k, true);   // still held from the menu
        Open();
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(bb_kivo_KIVO_OptCred, kCreditsOverlay);
        plat::OnKey(k, false);
        Step();
        EXPECT_EQ(bb_kivo_kdis[38], 0);
        plat::OnKey(k, true);
        Step();
        EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
        EXPECT_EQ(ChoosePlays(), 1);
        for (int i = 0; i < kLatchSize; ++i) {
            EXPECT_EQ(bb_kivo_kdis[i], 1);
            EXPECT_EQ(bb_kivo_mdis[i], 1);
        }
        EXPECT_FALSE(Lines(0.5f).empty());   // the closing update still draws
        // Reopening goes on from where it stopped.
        EXPECT_EQ(bb_kivo_KIVO_CredTickA, 5);
        plat::OnKey(k, false);
    }
}

// Direction keys, pressed and let go one at a time, leave the screen open.
TEST_F(CreditsTest, DirectionsDoNotClose) {
    GameList();
    Open();
    Step();
    for (int k : {int(key::kLeft), int(key::kUp), int('D'), int('S')}) {
        plat::OnKey(k, true);
        Step();
        plat::OnKey(k, false);
        Step();
    }
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kCreditsOverlay);
}

TEST_F(CreditsTest, EntryOnShowPulsesWithThePhase) {
    struct Case {
        int tickBefore;   // the phase advances by one first
        float scale;
    };
    const Case cases[] = {{-91, 0.0f}, {-36, 0.75f * (6.0f - 10.0f * std::sin(35.0f * M_PI / 180.0f))},
                          {-31, 0.75f}, {0, 0.75f}, {180, 0.75f}};
    Lettered(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickBefore);
        bb_kivo_KIVO_CredTickA = c.tickBefore;
        bb_kivo_KIVO_CredTickB = 5;
        Run();
        const float k = c.scale / 0.75f;
        std::vector<Line> lines;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            // Compared with a tolerance because the expected scale comes from a sine.
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kFontSlot || std::fabs(r[REC_SCALE_X] - c.scale) > 1e-5f)
                continue;
            const float y = r[REC_ARG + 1];
            if (lines.empty() || lines.back().y != y) lines.push_back({"", y, r[REC_ALPHA]});
            lines.back().text += static_cast<char>(r[REC_ARG + 2] + 32);
        }
        if (c.scale == 0.0f) continue;   // shrunk to nothing (its glyphs sit on one point)
        ASSERT_EQ(lines.size(), 5u);
        for (int l = 0; l < 5; ++l) {
            EXPECT_EQ(lines[l].text, "B" + std::to_string(l));
            EXPECT_NEAR(lines[l].y, 300.0f + 32.0f * k * (l - 2), 1e-3);
        }
    }
}

// With four entries and B on show, the list draws 17 first lines at scale 0.25, starting with B
// and wrapping through C, D and A. Their y runs from 408 (600 - 192) in steps of 12, and their
// alpha from 0.8 down to 0 in steps of 0.05.
TEST_F(CreditsTest, ListShowsTheComingFirstLinesFadingAndWrapping) {
    Lettered(4);
    bb_kivo_KIVO_CredTickB = 5;
    Run();
    const std::vector<Line> list = Lines(0.25f);
    ASSERT_EQ(list.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(list[i].text, std::string(1, static_cast<char>('A' + (1 + i) % 4)) + "0");
        EXPECT_FLOAT_EQ(list[i].y, 600.0f - 192.0f + 12.0f * i);
        EXPECT_NEAR(list[i].alpha, (16 - i) * 0.05f, 1e-6);
    }
}

// With no entries the screen still runs: it draws no list lines, keeps the entry at 0 and closes
// on a new press of space.
TEST_F(CreditsTest, AnEmptyListStillRunsAndCloses) {
    Open();
    Step();
    EXPECT_EQ(bb_kivo_KIVO_CredTickB, 0);
    EXPECT_TRUE(Lines(0.25f).empty());
    plat::OnKey(key::kSpace, true);
    Step();
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
}

// Even in a 640 × 480 window, the second icon is placed from the 800 × 600 screen, 96 in from the
// right and 80 up from the bottom; RealW and RealH appear only in the 640:480 text.
TEST_F(CreditsTest, CornerLinesAndFixedLines) {
    GameList();
    bb_kivo_KIVO_Set[SET_GAMES_PLAYED] = 7;
    bb_kivo_RealW = 640;
    bb_kivo_RealH = 480;
    Run();
    std::vector<std::string> texts;
    // Each line is labelled with its y truncated to int.
    for (const Line& l : Lines(0.5f)) texts.push_back(l.text + "@" + std::to_string(static_cast<int>(l.y)));
    // Three maker lines centred on y 24, 52 and 80, the toolchain lines, then the corner lines
    // 11 units below their tops (spaces draw nothing).
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[5], "Plays:7@15");
    EXPECT_EQ(texts[6], "640:480@37");
    const char* const places[] = {"@24", "@52", "@80", "@472", "@568"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[i].substr(texts[i].find('@')), places[i]) << texts[i];
    // The maker's icon top left, the toolchain's bottom right.
    const auto icons = Images(90);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_FLOAT_EQ(icons[0][REC_ARG + 2], 10.0f);
    EXPECT_FLOAT_EQ(icons[1][REC_ARG], 800.0f - 96.0f);
    EXPECT_FLOAT_EQ(icons[1][REC_ARG + 1], 600.0f - 80.0f);
}

// Modes 0 and 1 set the three target colour channels from a cosine of ms / 64 degrees (0.015625 =
// 1/64), 120 degrees apart per channel. The cosine is scaled by amplitude / 2, shifted by middle -
// 0.5, multiplied by 255 and clamped to 0..255. Mode 2 leaves the 7 written before it. At 100 ms
// in mode 0, red is 255 × (cos 1.5625° / 2 - 0.1) ≈ 102, and green clamps to 0.
TEST_F(CreditsTest, BackgroundTilesAndColourCycle) {
    GameList();
    SetMillisecs(100);
    struct Case {
        int mode;
        float amplitude, middle;
    };
    const Case cases[] = {{0, 1.0f, 0.4f}, {1, 0.3f, 1.5f}, {2, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (int k = 0; k < 3; ++k) bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED + k] = 7.0f;
        Run(c.mode);
        const float angle = bb_app_Millisecs() * 0.015625f;
        for (int k = 0; k < 3; ++k) {
            const double want =
                c.mode == 2 ? 7.0
                            : std::max(0.0, std::min(255.0, 255.0 * (std::cos((angle + 120.0 * k) * M_PI / 180.0) *
                                                                         c.amplitude / 2 + c.middle - 0.5)));
            EXPECT_NEAR(bb_kivo_KIVO_DrawStyle[STYLE_TARGET_RED + k], want, 1e-2);
        }
    }
    // Tiles from the last run, mode 2, which still draws them: a 15 × 15 grid 64 units apart, from
    // x -64 and y 0. At 100 ms it has drifted 100 / 64 = 1.5625 units right and up; each tile uses
    // frame 48 at alpha 0.2. Tile 224 is the last column and the last row.
    const auto tiles = Images(81);
    ASSERT_EQ(tiles.size(), 15u * 15u);
    const float o = 1.5625f;   // 100 ms: drifted 1.5625 units right and up
    EXPECT_FLOAT_EQ(tiles[0][REC_ARG], -64.0f + o);
    EXPECT_FLOAT_EQ(tiles[0][REC_ARG + 1], -o);
    EXPECT_FLOAT_EQ(tiles[0][REC_ARG + 2], 48.0f);
    EXPECT_FLOAT_EQ(tiles[0][REC_ALPHA], 0.2f);
    EXPECT_FLOAT_EQ(tiles[224][REC_ARG], 13 * 64.0f + o);
    EXPECT_FLOAT_EQ(tiles[224][REC_ARG + 1], 14 * 64.0f - o);
}

// Four rings at the centre (400, 300), drawn largest first at 1.9, 1.7, 1.5 and 1.3 with frames 3,
// 1, 0 and 2. The white ring has alpha 0.1 and does not turn. The others have alpha 0.4 and turn t
// / 22, t / 11.5 and -t / 15 degrees, which at 2475 ms is 112.5, about 215.2 and -165.
TEST_F(CreditsTest, RingsPulseAndTurn) {
    GameList();
    SetMillisecs(2475);   // t / 27.5 = 90 degrees: the orange ring faces front
    bb_kivo_KIVO_CredTickA = 89;   // 90 after the step: every ring at full size
    Run();
    const auto rings = Images(91);
    ASSERT_EQ(rings.size(), 4u);
    struct Want {
        int frame;
        float r, g, b, alpha, sx, sy, rot;
    };
    const Want want[] = {
        {3, 255, 255, 255, 0.1f, 1.9f, 1.9f, 0.0f},
        {1, 255, 255, 0, 0.4f, 1.7f, 1.7f, 2475.0f / 22.0f},
        {0, 255, 128, 0, 0.4f, 1.5f, 1.5f, 2475.0f / 11.5f},
        {2, 0, 128, 255, 0.4f, 1.3f, 1.3f, -2475.0f / 15.0f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float* r = rings[i];
        EXPECT_FLOAT_EQ(r[REC_ARG + 2], want[i].frame);
        EXPECT_FLOAT_EQ(r[REC_ARG], 400.0f);
        EXPECT_FLOAT_EQ(r[REC_ARG + 1], 300.0f);
        EXPECT_FLOAT_EQ(r[REC_RED], want[i].r);
        EXPECT_FLOAT_EQ(r[REC_GREEN], want[i].g);
        EXPECT_FLOAT_EQ(r[REC_BLUE], want[i].b);
        EXPECT_FLOAT_EQ(r[REC_ALPHA], want[i].alpha);
        EXPECT_NEAR(r[REC_SCALE_X], want[i].sx, 1e-5);
        EXPECT_NEAR(r[REC_SCALE_Y], want[i].sy, 1e-5);
        EXPECT_NEAR(r[REC_ROTATION], want[i].rot, 1e-3);
    }
}
