// scramble_test.cpp -- the scramble table and the scrambling of payloads
#include <algorithm>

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

TEST_F(ScrambleTest, RunningSumAddsEachEntryBeforeTheCharacterAndCyclesEverySixtyFourPlaces) {
    // Worked by hand: table[0] = ('A' + 0 + 541) mod 92 = 54, table[1] = ('B' + 1 + 541) mod 92 = 56;
    // "a" (65): sum 54, (65 + 54) mod 92 + 32 = ';'; "b" (66): sum 110 mod 92 = 18, 84 + 32 = 't'.
    bb_kivo_SetGameNumber(541);
    bb_kivo_SetKeyword("AB");
    EXPECT_EQ(bb_kivo_Scramble("ab"), String(";t"));

    // Only entry 0 set: the sum steps at positions 0, 64 and 128, not with the keyword's length.
    std::fill(bb_kivo_KIVO_Scramble, bb_kivo_KIVO_Scramble + kScrambleSize, 0);
    bb_kivo_KIVO_Scramble[0] = 1;
    const String out = bb_kivo_Scramble(String(std::u16string(130, u' ')));
    ASSERT_EQ(out.Length(), 130);
    for (int i = 0; i < 130; ++i) EXPECT_EQ(out[i], 32 + 1 + i / 64) << i;
}
