// state_corpus_test.cpp -- every state file of the corpus loads without harm, gives the result that
// state_corpus.txt records for it, and what it gave survives a save and a load
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "unit/files.h"
#include "unit/fixture.h"
#include "fuzz/state_check.h"

namespace {

constexpr int kToday = 20261212;      // the headless backend's date
constexpr int kNowB = 133000000;      // and its time of day, 13:30:00
constexpr int kStoredA = 20250101;    // the identity of the corpus's base state
constexpr int kStoredB = 123456789;

// The value every score slot of the corpus's base state holds; slot 1, for example, gives 7919 %
// 100003 - 50000 = -42081.
int BaseScore(int i) { return (i * 7919) % 100003 - 50000; }

// File name -> its expectation tokens.
std::map<std::string, std::vector<std::string>> Manifest() {
    std::map<std::string, std::vector<std::string>> m;
    // A manifest that cannot be opened gives an empty map, so no file is checked against a
    // recorded result, and each one still goes through LoadSaveLoad.
    std::ifstream in(ZORB_STATE_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, token;
        if (!(words >> name)) continue;
        // A name listed on two lines gathers the tokens of both, and a blank line is skipped.
        auto& tokens = m[name];
        while (words >> token) tokens.push_back(token);
    }
    return m;
}

}  // namespace

class StateCorpusTest : public HeadlessTest {
protected:
    // Takes the tokens by value so that "fresh" can append the three expectations it stands for;
    // those are then checked like any written token.
    void Expect(std::vector<std::string> tokens) {
        // "fresh": what a missing or foreign state gives; no scores.
        if (std::count(tokens.begin(), tokens.end(), "fresh"))
            tokens.insert(tokens.end(), {"settings=defaults", "identity=new", "name=Enter_Name"});
        // Every slot is expected to be zero unless a token says otherwise. Tokens apply in order,
        // so "zero=" after "scores=all" clears that range, while a "zero=" placed before it would
        // be overwritten.
        std::vector<int> want(kScoreSize, 0);
        for (const std::string& t : tokens) {
            if (t == "fresh") {
                continue;
            } else if (t == "settings=kept") {
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 3);
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 4);
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 0);
                EXPECT_EQ(bb_kivo_KIVO_DebugMode, 1);
            } else if (t == "settings=defaults") {
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 7);
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 7);
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 1);
                EXPECT_EQ(bb_kivo_KIVO_Set[SET_FRAMERATE], 0);
            } else if (t == "identity=kept") {
                EXPECT_EQ(bb_kivo_KIVO_UserIDA, kStoredA);
                EXPECT_EQ(bb_kivo_KIVO_UserIDB, kStoredB);
            } else if (t == "identity=new" || t == "identity=grown") {
                // A new identity takes the backend's time as its floor and allows up to 999 more.
                // "identity=grown" also adds the stored value, so it expects 133000000 + 123456789
                // = 256456789 to 256457788.
                int from = kNowB + (t == "identity=grown" ? kStoredB : 0);
                EXPECT_EQ(bb_kivo_KIVO_UserIDA, kToday);
                EXPECT_GE(bb_kivo_KIVO_UserIDB, from);
                EXPECT_LE(bb_kivo_KIVO_UserIDB, from + 999);
            } else if (t.rfind("name=", 0) == 0) {
                std::string name = t.substr(5);
                std::replace(name.begin(), name.end(), '_', ' ');
                // The expected name is padded with spaces and cut to 13 characters, so
                // "Enter_Name" becomes "Enter Name" followed by three spaces.
                EXPECT_EQ(bb_kivo_MyName(), String((name + "             ").substr(0, 13)));
            } else if (t == "scores=all") {
                for (int i = 0; i < kScoreSize; ++i) want[i] = BaseScore(i);
            } else if (t.rfind("zero=", 0) == 0) {
                int lo = 0, hi = 0;
                ASSERT_EQ(std::sscanf(t.c_str(), "zero=%d-%d", &lo, &hi), 2) << t;
                for (int i = lo; i <= hi; ++i) want[i] = 0;
            } else if (t.rfind("score=", 0) == 0) {
                int i = 0, v = 0;
                ASSERT_EQ(std::sscanf(t.c_str(), "score=%d:%d", &i, &v), 2) << t;
                want[i] = v;
            } else {
                ADD_FAILURE() << "unknown expectation " << t;
            }
        }
        // Only the first three wrong slots are reported, which keeps a file that loses every score
        // from flooding the output.
        int wrong = 0;
        for (int i = 0; i < kScoreSize; ++i)
            if (bb_kivo_KIVO_Score[i] != want[i] && wrong++ < 3)
                ADD_FAILURE() << "score " << i << " is " << bb_kivo_KIVO_Score[i] << ", want " << want[i];
    }
};

TEST_F(StateCorpusTest, EveryFileGivesItsResult) {
    const auto manifest = Manifest();
    const auto files = FolderEntries(ZORB_STATE_CORPUS);
    ASSERT_GE(files.size(), 40u) << "corpus missing at " << ZORB_STATE_CORPUS;
    // Each manifest entry must name a file that exists, so a renamed or dropped file is noticed
    // instead of silently going unchecked.
    for (const auto& entry : manifest)
        EXPECT_TRUE(std::count(files.begin(), files.end(), entry.first)) << entry.first << " is not in the corpus";

    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = ReadBytes(std::string(ZORB_STATE_CORPUS) + "/" + name);
        auto it = manifest.find(name);
        // Only files with a recorded result get this clean first load; LoadSaveLoad below clears
        // the state again itself.
        if (it != manifest.end()) {
            statecheck::ClearState();
            ASSERT_TRUE(statecheck::WriteStateFile(bytes.data(), bytes.size()));
            bb_kivo_Load();
            Expect(it->second);
        }
        // Files found by the fuzzer and kept in the corpus have no recorded result; all must keep
        // what they gave through a save and a load.
        EXPECT_EQ(statecheck::LoadSaveLoad(bytes.data(), bytes.size()), "");
    }
}
