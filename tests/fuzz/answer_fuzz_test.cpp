// answer_fuzz_test.cpp -- generated score server answers, well-formed, cut, mangled and random,
// and every answer of the stored corpus, taken into the online board: never a read beyond the
// answer or the tables, and always the board the answer says
#include <cstdint>
#include <string>
#include <vector>

#include "unit/files.h"
#include "unit/fixture.h"
#include "fuzz/answer_check.h"

namespace {

// The test's own generator, so that the game's one generator is left alone.
class Gen {
public:
    explicit Gen(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t s_;
};

std::string WellFormed(Gen& r) {
    std::string a = "OnlineScores";
    for (int g = 1; g <= 3; ++g) {
        a += "{" + std::to_string(r.Next() % 1000);
        for (int e = 0; e < 5; ++e)
            a += "{Name" + std::to_string(r.Below(100)) + "{" + std::to_string(r.Next() % 100000) + "{x{y";
        a += "{z";
    }
    return a;
}

// Pieces that matter to the reader: separators, numbers, signs, blanks, the tag, bytes that are no
// UTF-8, and very long runs.
std::string Piece(Gen& r) {
    switch (r.Below(12)) {
        case 0: case 1: case 2: return "{";
        case 3: return std::to_string(static_cast<int32_t>(r.Next()));
        case 4: return "99999999999999999999";
        case 5: return " -+";
        case 6: return "OnlineScores";
        case 7: return std::string(1, static_cast<char>(0x80 + r.Below(128)));
        case 8: return std::string(1, '\0');
        case 9: return std::string(static_cast<size_t>(r.Below(3000)), r.Below(2) ? '{' : '7');
        case 10: return "\xF0\x9F\x8E\xB2";
        default: return std::string(1, static_cast<char>('a' + r.Below(26)));
    }
}

std::string Mangled(Gen& r, std::string a) {
    for (int k = r.Below(6); k >= 0; --k) {
        size_t at = a.empty() ? 0 : static_cast<size_t>(r.Below(static_cast<int>(a.size()) + 1));
        switch (r.Below(4)) {
            case 0: a.resize(at); break;                                    // cut short
            case 1: a.insert(at, Piece(r)); break;                          // something added
            case 2: if (at < a.size()) a.erase(at, 1 + r.Below(20)); break; // something lost
            default: if (at < a.size()) a[at] = static_cast<char>(r.Next()); break;
        }
    }
    return a;
}

}  // namespace

class AnswerFuzzTest : public HeadlessTest {
protected:
    c_MyGame game;

    void Expect(const std::string& bytes, int levels, const char* kind, int round) {
        String text = String::FromUtf8(bytes.data(), bytes.size());
        std::string why = answercheck::Check(game, text, levels);
        EXPECT_EQ(why, "") << kind << " answer " << round << " with " << levels << " game types";
    }
};

TEST_F(AnswerFuzzTest, GeneratedAnswersGiveTheBoardTheySay) {
    Gen r(20261212);
    const int levels[] = {3, 3, 3, 0, 1, 600};   // 600 game types do not fit the tables
    for (int round = 0; round < 1500; ++round) {
        const int types = levels[round % 6];
        Expect(WellFormed(r), types, "well-formed", round);
        Expect(Mangled(r, WellFormed(r)), types, "mangled", round);
        std::string random = r.Below(2) ? "OnlineScores" : "";
        for (int k = r.Below(40); k > 0; --k) random += Piece(r);
        Expect(random, types, "random", round);
        if (HasFailure()) break;
    }
}

TEST_F(AnswerFuzzTest, EdgesOfTheFormat) {
    const std::string cases[] = {
        "", "OnlineScores", "OnlineScores{", "{OnlineScores", "onlinescores{a{b{1",
        "OnlineScores{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{{",
        "OnlineScores" + std::string(1 << 20, '{'), "OnlineScores{x{" + std::string(1 << 20, 'n') + "{5",
    };
    int round = 0;
    for (const std::string& c : cases) Expect(c, 3, "edge", round++);
}

// The hand-made answers and what fuzzing found and kept, with three game types and with one.
TEST_F(AnswerFuzzTest, EveryStoredAnswerGivesTheBoardItSays) {
    const std::vector<std::string> names = FolderEntries(ZORB_ANSWER_CORPUS);
    ASSERT_GE(names.size(), 9u) << "corpus missing at " << ZORB_ANSWER_CORPUS;
    int round = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadText(std::string(ZORB_ANSWER_CORPUS) + "/" + name);
        Expect(bytes, 3, "stored", round);
        Expect(bytes, 1, "stored", round++);
    }
}
