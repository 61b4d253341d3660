// scramble_test.cpp -- the scramble table and the scrambling of payloads
#include "fixture.h"
#include "shell/kivo.h"

class ScrambleTest : public HeadlessTest {};

TEST_F(ScrambleTest, ZeroTableMapsPrintablesToThemselvesAndTheRestToBlanks) {
    EXPECT_EQ(bb_kivo_Scramble(""), String(""));
    EXPECT_EQ(bb_kivo_Scramble("abc"), String("abc"));
    // Line feed, code 200 and "|" (124) fall outside 32..123 and count as blanks.
    EXPECT_EQ(bb_kivo_Scramble(String(std::u16string(u"a\n\u00C8|{"))), String("a   {"));
}

TEST_F(ScrambleTest, TableComesFromKeywordAndGameNumber) {
    bb_kivo_SetGameNumber(-541);
    EXPECT_EQ(bb_kivo_KIVO_GameNum, 541);
    // "Lantern" repeats over the 64 entries.
    EXPECT_EQ(bb_kivo_KIVO_Scramble[0], ('L' + 0 + 541) % 92);
    EXPECT_EQ(bb_kivo_KIVO_Scramble[8], ('a' + 8 + 541) % 92);
    int before[kScrambleSize];
    std::copy(bb_kivo_KIVO_Scramble, bb_kivo_KIVO_Scramble + kScrambleSize, before);
    bb_kivo_SetKeyword("");
    EXPECT_TRUE(std::equal(before, before + kScrambleSize, bb_kivo_KIVO_Scramble));
    bb_kivo_SetKeyword("AB");
    EXPECT_EQ(bb_kivo_KIVO_Scramble[63], ('B' + 63 + 541) % 92);
}

TEST_F(ScrambleTest, OutputStaysPrintableAndChangesOnlyWhereTheInputDoes) {
    bb_kivo_SetGameNumber(541);
    bb_kivo_SetKeyword("Rwytb ODkz VdYC vtXD Arrq wni EAykx XkYR Twice And SaNG 4 TunES.");
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char16_t>((i * 37) % 400);
    String a(text);
    String sa = bb_kivo_Scramble(a);
    ASSERT_EQ(sa.Length(), a.Length());
    for (int i = 0; i < sa.Length(); ++i) {
        EXPECT_GE(sa[i], 32);
        EXPECT_LE(sa[i], 123);
    }
    // A line feed and code 200 scramble exactly as a blank does; a change stays local.
    std::u16string b = text, blank = text;
    b[70] = 10;
    blank[70] = u' ';
    EXPECT_EQ(bb_kivo_Scramble(String(b)), bb_kivo_Scramble(String(blank)));
    b[70] = 200;
    EXPECT_EQ(bb_kivo_Scramble(String(b)), bb_kivo_Scramble(String(blank)));
    blank[70] = u'x';
    String sb = bb_kivo_Scramble(String(blank)), sc = bb_kivo_Scramble(String(b));
    for (int i = 0; i < sa.Length(); ++i) EXPECT_EQ(sb[i] == sc[i], i != 70) << i;
}
