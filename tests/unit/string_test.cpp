// string_test.cpp -- String slicing, splitting, joining, replacing, numbers and UTF-8
#include <gtest/gtest.h>

#include <vector>

#include "platform/text.h"

// Negative bounds count back from the length and are then clamped to 0..6. For example {-3, -1}
// becomes {3, 5}, which gives "de". {-7, -6} becomes {-1, 0}, then {0, 0}, which is empty. A start
// at or past the end, as in {4, 2}, also yields "".
TEST(StringTest, SliceCountsNegativeIndicesFromTheEndAndClamps) {
    const String s("abcdef");
    struct Case {
        int from, to;
        const char* want;
    };
    const Case cases[] = {
        {0, 3, "abc"}, {2, 100, "cdef"}, {-2, 6, "ef"}, {-100, 2, "ab"}, {4, 2, ""},
        {3, 3, ""},    {1, -1, "bcde"},  {-3, -1, "de"}, {6, 9, ""},      {-7, -6, ""},
    };
    // Streaming both bounds into the failure message shows which table row failed.
    for (const Case& c : cases) EXPECT_EQ(s.Slice(c.from, c.to), String(c.want)) << c.from << "," << c.to;
    // With one argument, the slice runs to the end; a start beyond the length gives an empty
    // string.
    EXPECT_EQ(s.Slice(-2), String("ef"));
    EXPECT_EQ(s.Slice(10), String(""));
}

// Each separator splits, so k separators give k + 1 pieces, even where pieces are empty. An empty
// separator leaves the text whole, as one piece.
TEST(StringTest, SplitKeepsEmptyPieces) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<const char*> want;
    };
    const Case cases[] = {
        {"a|b|c", "|", {"a", "b", "c"}},
        {"|a||b|", "|", {"", "a", "", "b", ""}},
        {"", "|", {""}},
        {"abc", "|", {"abc"}},
        {"a--b--", "--", {"a", "b", ""}},
        {"a|b", "", {"a|b"}},
    };
    for (const Case& c : cases) {
        std::vector<String> got = String(c.text).Split(String(c.sep));
        // This is ASSERT, not EXPECT, so a size mismatch stops the case before the loop indexes
        // past the end of want.
        ASSERT_EQ(got.size(), c.want.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], String(c.want[i])) << c.text << " piece " << i;
    }
}

TEST(StringTest, JoinAndReplace) {
    std::vector<String> pieces = {String("a"), String(""), String("c")};
    // The receiver is the separator. It goes between every pair of pieces, even around an empty
    // piece, so "a", "", "c" gives "a||c".
    EXPECT_EQ(String("|").Join(pieces), String("a||c"));
    EXPECT_EQ(String("").Join(pieces), String("ac"));
    EXPECT_EQ(String("").Join({}), String(""));
    // Matches are taken left to right without overlap. The first "aa" is replaced and the lone "a"
    // left over is kept, giving "ba".
    EXPECT_EQ(String("aaa").Replace("aa", "b"), String("ba"));
    EXPECT_EQ(String("a b c").Replace(" ", "%20"), String("a%20b%20c"));
    // An empty pattern matches nothing, so the text is returned unchanged.
    EXPECT_EQ(String("abc").Replace("", "x"), String("abc"));
}

// Leading whitespace is skipped, then one sign, then digits up to the first non-digit. "- 5" gives
// 0 because a space follows the sign, and "12.9" stops at the '.'.
TEST(StringTest, ToIntReadsLikeAtoi) {
    struct Case {
        const char* text;
        int want;
    };
    const Case cases[] = {
        {"42", 42},        {"  -17x", -17}, {"+8", 8},          {"\t\n 5", 5},
        {"abc", 0},        {"", 0},         {"- 5", 0},         {"12.9", 12},
        {"2147483647", 2147483647},         {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(String(c.text).ToInt(), c.want) << c.text;
    // Only the first 63 characters count.
    std::string longDigits(62, '0');
    EXPECT_EQ(String(longDigits + "7").ToInt(), 7);
    // 62 zeros plus "07" is 64 characters, so the 7 falls past the 63-character limit and the
    // result is 0.
    EXPECT_EQ(String(longDigits + "07").ToInt(), 0);
    // Each character is taken by the low 8 bits of its code: U+0137 reads as '7'.
    EXPECT_EQ(String(std::u16string(u"\u0131\u0137")).ToInt(), 17);

    // Of a part of the text: the same as of that slice, for every kind of bound.
    const String text("|-17|x| 42|" + longDigits + "99|");
    // The text is 11 + 62 + 3 = 76 characters. The zeros run from index 11 to 72, and the two 9s
    // sit at 73 and 74.
    const int n = text.Length();
    const int bounds[][2] = {{0, 4}, {1, 4}, {1, 3}, {5, 6}, {6, 11}, {-3, -1}, {-70, n}, {11, n}, {12, n - 1},
                             {3, 1}, {n, n + 5}, {n + 2, n + 9}, {-100, 3}};
    // {11, n} keeps 62 zeros and one 9 within the limit, giving 9. {12, n - 1} keeps 61 zeros and
    // "99", giving 99. The reversed and out-of-range bounds must match what Slice gives.
    for (const auto& b : bounds)
        EXPECT_EQ(text.ToInt(b[0], b[1]), text.Slice(b[0], b[1]).ToInt()) << b[0] << ".." << b[1];
}

TEST(StringTest, NumbersToText) {
    EXPECT_EQ(String(0), String("0"));
    EXPECT_EQ(String(-305), String("-305"));
    EXPECT_EQ(String(-2147483647 - 1), String("-2147483648"));
    EXPECT_EQ(String(0.5f), String("0.5"));
    // The float is printed as its widened value, not in the shortest form for a float. 0.5 is
    // exact, but 0.1f shows its binary error.
    EXPECT_EQ(String(0.1f), String("0.10000000149011612"));
}

TEST(StringTest, Utf8RoundTripAndRepair) {
    // The text is 5 ASCII units, then é (2 bytes) and € (3 bytes) as one UTF-16 unit each, then
    // the die (4 bytes) as a surrogate pair of 2 units.
    const char* text = "Zorb \xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2";   // é € and a die, four code points
    String s(text);
    EXPECT_EQ(s.Length(), 5 + 1 + 1 + 2);
    EXPECT_EQ(s.ToUtf8(), std::string(text));
    // Malformed bytes become U+FFFD one byte at a time; decoding goes on.
    String bad = String::FromUtf8("a\xC3(\xFF" "b\xE2\x82", 7);
    // Seven bytes are decoded. C3 is followed by '(' rather than a continuation byte, and FF can
    // never start a sequence. E2 82 is cut off by the length, so each of its two bytes becomes its
    // own U+FFFD.
    EXPECT_EQ(bad.Units(), std::u16string(u"a\uFFFD(\uFFFDb\uFFFD\uFFFD"));
}
