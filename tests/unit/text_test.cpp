// text_test.cpp -- bitmap-font layout: measure, alignment, new lines, rotation, wave, icon escapes,
// the draw box, the monospaced font slot, and the small text helpers
#include <cmath>
#include <vector>

#include "fixture.h"
#include "shell/kivo.h"

namespace {

struct Glyph {
    float x, y;
    int frame;
};

String Units(std::u16string s) { return String(std::move(s)); }

}  // namespace

class TextTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        UseFont(99);
        bb_kivo_KeyPadMouse = 2;
        bb_kivo_ResetDraw();
        bb_app_Millisecs();   // starts the clock at 0
    }

    static void UseFont(int slot) {
        bb_kivo_KIVO_Font = slot;
        bb_kivo_KIVO_ImgD[slot] = 128;
    }

    // Draws the text from an empty list and gives the glyph records it made.
    static std::vector<Glyph> Draw(const String& s, float x, float y, float ax, float ay, int* ret = nullptr,
                                   float phase = 0, float amp = 0) {
        bb_kivo_Sprtup = 0;
        int r = bb_kivo_Text(x, y, s, ax, ay, phase, amp);
        if (ret) *ret = r;
        std::vector<Glyph> out;
        for (int k = 0; k < bb_kivo_Sprtup; ++k) {
            const float* rec = &bb_kivo_KIVO_Draw[k * REC_SIZE];
            EXPECT_EQ(rec[REC_OPCODE], OP_IMAGE);
            EXPECT_EQ(rec[REC_SLOT], bb_kivo_KIVO_Font);
            out.push_back({rec[REC_ARG], rec[REC_ARG + 1], static_cast<int>(rec[REC_ARG + 2])});
        }
        return out;
    }
};

TEST_F(TextTest, EmptyTextAdvancesByThePrefixedSpaceOnly) {
    int ret = 0;
    EXPECT_TRUE(Draw(String(""), 100, 100, 0, 1, &ret).empty());
    EXPECT_EQ(ret, 124);
}

TEST_F(TextTest, AlignmentAlongTheText) {
    struct Case {
        float ax;
        float hx, ix;
        int ret;
    } cases[] = {
        {0, 124, 146, 157},   // measure 46: the space and the H, not the i
        {1, 101, 123, 134},
        {2, 78, 100, 111},
        {0.5f, 112.5f, 134.5f, 145},
    };
    for (const Case& c : cases) {
        int ret = 0;
        std::vector<Glyph> g = Draw(String("Hi"), 100, 100, c.ax, 1, &ret);
        ASSERT_EQ(g.size(), 2u) << c.ax;
        EXPECT_FLOAT_EQ(g[0].x, c.hx) << c.ax;
        EXPECT_FLOAT_EQ(g[0].y, 100) << c.ax;
        EXPECT_EQ(g[0].frame, 'H' - 32);
        EXPECT_FLOAT_EQ(g[1].x, c.ix) << c.ax;
        EXPECT_EQ(g[1].frame, 'i' - 32);
        EXPECT_EQ(ret, c.ret) << c.ax;
    }
}

TEST_F(TextTest, AlignmentAcrossTheText) {
    struct Case {
        float ay, scaleY, y;
    } cases[] = {{1, 1, 100}, {0, 1, 122}, {2, 1, 78}, {0, 0.5f, 111}, {0.5f, 1, 111}};
    for (const Case& c : cases) {
        bb_kivo_SetSize(1, c.scaleY);
        std::vector<Glyph> g = Draw(String("H"), 100, 100, 0, c.ay);
        ASSERT_EQ(g.size(), 1u);
        EXPECT_FLOAT_EQ(g[0].y, c.y) << c.ay << " " << c.scaleY;
    }
}

TEST_F(TextTest, MeasureIsTruncatedAfterEachCharacter) {
    // At scale 0.5: the space gives 12, each measured full stop 4.5, truncated: 16, then 20.
    bb_kivo_SetSize(0.5f, SCALE_SAME);
    int ret = 0;
    std::vector<Glyph> g = Draw(String("..."), 100, 100, 2, 1, &ret);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_FLOAT_EQ(g[0].x, 80 + 12);
    EXPECT_FLOAT_EQ(g[1].x, 80 + 16.5f);
    EXPECT_FLOAT_EQ(g[2].x, 80 + 21);
    EXPECT_EQ(ret, 105);   // 105.5 truncated
}

TEST_F(TextTest, NewLineStartsBelowAtTheLineStart) {
    struct Case {
        float scale, ax;
        float bx, by;
    } cases[] = {
        {1, 0, 138, 138},   // X1 + 38, 38 below
        {2, 0, 176, 176},
        {1, 1, 60, 138},   // a new line measures like two characters: 24 + 6 x 22 = 156, half 78
    };
    for (const Case& c : cases) {
        bb_kivo_SetSize(c.scale, SCALE_SAME);
        int ret = 0;
        std::vector<Glyph> g = Draw(String("A\\nB\\nC"), 100, 100, c.ax, 1, &ret);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_FLOAT_EQ(g[1].x, c.bx) << c.scale;
        EXPECT_FLOAT_EQ(g[1].y, c.by) << c.scale;
        EXPECT_FLOAT_EQ(g[2].x, c.bx) << c.scale;   // every line starts at the same x
        EXPECT_FLOAT_EQ(g[2].y, 100 + 2 * (c.by - 100)) << c.scale;
        EXPECT_EQ(g[1].frame, 'B' - 32);
    }
    // A backslash without an n is an ordinary character.
    std::vector<Glyph> g = Draw(String("\\x"), 100, 100, 0, 1);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].frame, '\\' - 32);
    EXPECT_FLOAT_EQ(g[1].x, 146);
}

TEST_F(TextTest, IconFramesFollowTheInputMethodAndJoypadIconsBlink) {
    struct Case {
        char letter;
        int method, ms, frame;
    } cases[] = {
        {'J', 2, 0, 96},   {'J', 0, 0, 112},   {'J', 1, 100, 109}, {'J', 1, 199, 109},
        {'J', 1, 200, 96}, {'J', 1, 699, 109}, {'J', 1, 700, 96},  {'J', 0, 100, 112},
        {'U', 1, 0, 110},  {'O', 2, 0, 101},   {'W', 1, 50, 104},  {'D', 0, 50, 124},
        {'Q', 1, 0, 102},  {'F', 0, 0, 120},   {'X', 2, 0, 88},    {'X', 0, 0, 104},
        {'X', 1, 0, 88},
    };
    for (const Case& c : cases) {
        bb_kivo_KeyPadMouse = c.method;
        SetMillisecs(c.ms);
        std::u16string s = {kIconEscape, static_cast<char16_t>(c.letter), u'H'};
        int ret = 0;
        std::vector<Glyph> g = Draw(Units(s), 100, 100, 0, 1, &ret);
        ASSERT_EQ(g.size(), 2u) << c.letter;
        EXPECT_EQ(g[0].frame, c.frame) << c.letter << " method " << c.method << " at " << c.ms;
        EXPECT_FLOAT_EQ(g[0].x, 124);
        EXPECT_FLOAT_EQ(g[1].x, 180);   // an icon advances 56
        EXPECT_EQ(ret, 202);
    }
    // An icon measures 30: centred, the pen starts (24 + 30) / 2 to the left.
    std::u16string s = {kIconEscape, u'J', u'H'};
    std::vector<Glyph> g = Draw(Units(s), 100, 100, 1, 1);
    EXPECT_FLOAT_EQ(g[0].x, 100 - 27 + 24);
}

TEST_F(TextTest, EscapeAtTheEndShowsNothing) {
    std::u16string s = {u'H', kIconEscape};
    int ret = 0;
    std::vector<Glyph> g = Draw(Units(s), 100, 100, 0, 1, &ret);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(ret, 146);
}

TEST_F(TextTest, CodesOutsideTheTable) {
    // 127 draws frame 95 without advancing, 150 draws frame 118 and advances 28, a control code
    // draws nothing but advances 28, and code 0 is skipped altogether.
    std::u16string s = {127, u'A', 150, 10, 0, u'B'};
    int ret = 0;
    std::vector<Glyph> g = Draw(Units(s), 100, 100, 0, 1, &ret);
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].frame, 95);
    EXPECT_FLOAT_EQ(g[0].x, 124);
    EXPECT_FLOAT_EQ(g[1].x, 124);
    EXPECT_EQ(g[2].frame, 118);
    EXPECT_FLOAT_EQ(g[2].x, 146);
    EXPECT_EQ(g[3].frame, 'B' - 32);
    EXPECT_FLOAT_EQ(g[3].x, 146 + 28 + 28);
    EXPECT_EQ(ret, 146 + 56 + 22);
}

TEST_F(TextTest, GlyphsOutsideTheBoxAreSkippedButAdvance) {
    int ret = 0;
    EXPECT_TRUE(Draw(String("Hi"), -1000, 100, 0, 1, &ret).empty());
    EXPECT_EQ(ret, -1000 + 57);
    // The box is strict: -128 < x < jscrw + 128, -128 < y < jscrh + 128.
    std::vector<Glyph> g = Draw(String("Hi"), -128 - 24 - 22, 100, 0, 1);   // the i at -128: outside
    EXPECT_TRUE(g.empty());
    g = Draw(String("Hi"), -128 - 24 - 22 + 1, 100, 0, 1);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].frame, 'i' - 32);
    g = Draw(String("Hi"), 800 + 128 - 24 - 22, 100, 0, 1);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].frame, 'H' - 32);
    EXPECT_TRUE(Draw(String("Hi"), 100, 600 + 128, 0, 1).empty());
    // A pen thrown off the int range, or to NaN, draws nothing and gives a bounded x.
    EXPECT_TRUE(Draw(String("Hi"), 1e30f, 100, 0, 1, &ret).empty());
    EXPECT_EQ(ret, 2147483647);
    EXPECT_TRUE(Draw(String("Hi"), NAN, 100, 0, 1, &ret).empty());
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(Draw(String("Hi"), 100, 600 + 127, 0, 1).size(), 2u);
}

TEST_F(TextTest, RotationTurnsTheLayoutAndTravelsInTheRecords) {
    bb_kivo_SetRot(90.7f);   // layout by whole degrees; records keep the style's rotation
    int ret = 0;
    std::vector<Glyph> g = Draw(String("Hi"), 100, 100, 0, 1, &ret);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[0].x, 100);
    EXPECT_FLOAT_EQ(g[0].y, 83);   // runs upward by (advance - 7) per glyph
    EXPECT_FLOAT_EQ(g[1].y, 68);
    EXPECT_EQ(ret, 100);
    EXPECT_EQ(bb_kivo_KIVO_Draw[REC_ROTATION], 90.7f);

    // Centred, the measured width is spread along the turned direction.
    g = Draw(String("Hi"), 100, 100, 1, 1);
    EXPECT_FLOAT_EQ(g[0].x, 100);
    EXPECT_FLOAT_EQ(g[0].y, 100 + 23 - 17);

    bb_kivo_SetRot(-180);
    g = Draw(String("Hi"), 100, 100, 0, 1);
    EXPECT_FLOAT_EQ(g[0].x, 76);
    EXPECT_FLOAT_EQ(g[0].y, 100);
}

TEST_F(TextTest, WaveRaisesAndLowersEachGlyph) {
    std::vector<Glyph> g = Draw(String("Hi"), 100, 100, 0, 1, nullptr, 30, 10);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NEAR(g[0].y, 100 + 10 * std::sin((124 * 0.5 + 30) * M_PI / 180), 1e-4);
    EXPECT_NEAR(g[1].y, 100 + 10 * std::sin((146 * 0.5 + 30) * M_PI / 180), 1e-4);
    g = Draw(String("Hi"), 100, 100, 0, 1, nullptr, 30, -10);   // only a positive amplitude waves
    EXPECT_FLOAT_EQ(g[0].y, 100);
}

TEST_F(TextTest, SlotSixtyFiveIsMonospaced) {
    UseFont(65);
    int ret = 0;
    std::vector<Glyph> g = Draw(String("Hi"), 100, 100, 0, 1, &ret);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[0].x, 160);
    EXPECT_FLOAT_EQ(g[1].x, 220);
    EXPECT_EQ(ret, 280);
    g = Draw(String("Hi"), 100, 100, 1, 1);   // measured 64 per character: 128
    EXPECT_FLOAT_EQ(g[0].x, 36 + 60);
    g = Draw(String("A\\nB"), 100, 100, 0, 1);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[1].x, 176);
    EXPECT_FLOAT_EQ(g[1].y, 176);
    std::u16string s = {kIconEscape, u'J', u'H'};
    g = Draw(Units(s), 100, 100, 0, 1);
    EXPECT_FLOAT_EQ(g[1].x, 160 + 56);   // icons keep their advance
}

TEST_F(TextTest, NoFontDrawsNothing) {
    bb_kivo_KIVO_Font = 0;
    int ret = -1;
    EXPECT_TRUE(Draw(String("Hi"), 100, 100, 0, 1, &ret).empty());
    EXPECT_EQ(ret, 0);
}

TEST_F(TextTest, GlyphsPastTheRecordLimitAreDropped) {
    bb_kivo_Sprtup = 4999;
    EXPECT_EQ(bb_kivo_Text(100, 100, String("Hello"), 0, 1, 0, 0), 124 + 22 + 22 + 9 + 9 + 22);
    EXPECT_EQ(bb_kivo_Sprtup, 5001);
}

TEST_F(TextTest, LeftRightAndRightJustify) {
    struct Case {
        const char* s;
        int n;
        const char* left;
        const char* right;
        const char* rstr;
    } cases[] = {
        {"Hello", 2, "He", "lo", "lo"},
        {"Hello", 0, "", "Hello", "........................Hello"},   // the whole padded text
        {"Hello", 5, "Hello", "Hello", "Hello"},
        {"Hello", 9, "Hello", "Hello", "....Hello"},
        {"Hello", -2, "Hel", "llo", "......................Hello"},
        {"", 3, "", "", "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bb_kivo_Left(String(c.s), c.n), String(c.left)) << c.s << " " << c.n;
        EXPECT_EQ(bb_kivo_Right(String(c.s), c.n), String(c.right)) << c.s << " " << c.n;
        EXPECT_EQ(bb_kivo_rstr(String(c.s), c.n, String(".")), String(c.rstr)) << c.s << " " << c.n;
    }
    EXPECT_EQ(bb_kivo_rstr(String("7"), 40, String("0")).Length(), 25);   // 24 pads at most
}
