// savestate_test.cpp -- the state text: layout, checksums, round trip, every fault, and the identity
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "files.h"
#include "fixture.h"
#include "platform/file.h"
#include "shell/kivo.h"

namespace {

constexpr int kGame = 541;
constexpr int kM = kGame + 1000;           // settings and identity modulus
constexpr int kB = 23 * kGame + 1237;      // score block modulus
constexpr int kToday = 20261212;           // the headless backend's date
constexpr int kNowB = 133000000;           // its time of day, 13:30:00, as the identity's second half

std::string ReadState() {
    return ReadText(plat::kStateFile);
}

void WriteState(const std::string& bytes) {
    WriteText(plat::kStateFile, bytes);
}

std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> f;
    size_t start = 0, at;
    while ((at = text.find('|', start)) != std::string::npos) {
        f.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    f.push_back(text.substr(start));
    return f;
}

// The first n fields, each closed by "|".
std::string JoinFields(const std::vector<std::string>& f, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < f.size(); ++i) out += f[i] + "|";
    return out;
}

// Recomputes every checksum of a field list, so that a test can plant a value that passes.
// Sums wrap in 32 bits; the remainder truncates.
void Mend(std::vector<std::string>* f) {
    auto v = [&](int i) { return std::stoll((*f)[i]); };
    auto sum = [](long long c, long long add, int m) {
        return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(c + add))) % m;
    };
    int c = 0;
    for (int i = 1; i <= 201; ++i) c = sum(c, v(i), kM);
    (*f)[202] = std::to_string(c);
    c = 0;
    for (int i = 203; i <= 220; ++i) c = sum(c, v(i), kM);
    (*f)[221] = std::to_string(c);
    int j = 222;
    for (int blk = 0; blk < 312; ++blk) {
        c = 0;
        for (int k = 0; k < 32; ++k, ++j) c = sum(c, blk * 32 + k + 1 + v(j) + kGame, kB);
        (*f)[j++] = std::to_string(c);
    }
}

int FieldOfScore(int i) { return 222 + i / 32 * 33 + i % 32; }

int TestScore(int i) { return (i * 7919) % 100003 - 50000; }

// What a load sets: the settings, the name, the identity and the scores.
std::vector<int> LoadedState() {
    std::vector<int> v(bb_kivo_KIVO_Set, bb_kivo_KIVO_Set + kSetSize);
    v.insert(v.end(), bb_kivo_KIVO_Username, bb_kivo_KIVO_Username + kUsernameSize);
    v.insert(v.end(), bb_kivo_KIVO_Score, bb_kivo_KIVO_Score + kScoreSize);
    v.push_back(bb_kivo_KIVO_UserIDA);
    v.push_back(bb_kivo_KIVO_UserIDB);
    return v;
}

// The id of a process that has ended and been reaped: no process has it until the system hands it
// out again, which takes a whole round of the pid range.
std::string DeadPid() {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    EXPECT_GT(pid, 0);
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    const int answer = kill(pid, 0), error = errno;
    EXPECT_TRUE(answer == -1 && error == ESRCH) << "process " << pid << " still answers";
    return std::to_string(pid);
}

// A name a save gives its new file beside the state: ".wexorastate.<pid>.<rest>.tmp".
std::string SaveTemp(const std::string& pid, const std::string& rest) {
    return std::string(plat::kStateFile) + "." + pid + "." + rest + ".tmp";
}

bool Present(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0;
}

}  // namespace

class SaveStateTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        bb_kivo_KIVO_GameNum = kGame;
    }

    // The program starts again: every global back to its start-up value, then the game's number.
    void Restart() {
        bbInit();
        bb_kivo_KIVO_GameNum = kGame;
    }

    void SetName(const char* name) {
        for (int k = 0; k < kUsernameSize; ++k) bb_kivo_KIVO_Username[k] = 0;
        for (int k = 0; name[k]; ++k) bb_kivo_KIVO_Username[k] = name[k] - 32;
    }

    // A state unlike the defaults in every part of the text.
    void FillState() {
        bb_kivo_SetDefaults();
        int* set = bb_kivo_KIVO_Set;
        set[SET_MUSIC_VOLUME] = 3;
        set[SET_SFX_VOLUME] = 4;
        set[SET_GAMES_PLAYED] = 12;
        set[SET_INVERT_LEFT_Y] = 0;
        set[SET_INVERT_RIGHT_Y] = 0;
        set[SET_OVERSCAN] = 2;
        set[SET_FRAMERATE] = 1;
        set[SET_SCREENSHOT] = 1;
        set[40] = -17;
        set[SET_LOADED] = 1;
        set[200] = 9;
        set[201] = 5;   // beyond the kept slots
        SetName("Zorbmaster");
        bb_kivo_KIVO_Username[13] = 1;
        bb_kivo_KIVO_Username[15] = 3;
        bb_kivo_KIVO_UserIDA = 20250101;
        bb_kivo_KIVO_UserIDB = 123456789;
        for (int i = 0; i < kScoreSize; ++i) bb_kivo_KIVO_Score[i] = TestScore(i);
    }

    // The filled state saved, as its fields.
    std::vector<std::string> SavedFields() {
        FillState();
        bb_kivo_Save();
        return SplitBars(ReadState());
    }

    void ExpectDefaultsRestored() {
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 7);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_SFX_VOLUME], 7);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 1);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_RIGHT_Y], 1);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_OVERSCAN], 0);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_FRAMERATE], 0);
    }

    void ExpectFreshIdentity() {
        EXPECT_EQ(bb_kivo_KIVO_UserIDA, kToday);
        EXPECT_GE(bb_kivo_KIVO_UserIDB, kNowB);
        EXPECT_LE(bb_kivo_KIVO_UserIDB, kNowB + 999);
    }

    void ExpectStoredIdentity() {
        EXPECT_EQ(bb_kivo_KIVO_UserIDA, 20250101);
        EXPECT_EQ(bb_kivo_KIVO_UserIDB, 123456789);
        EXPECT_EQ(bb_kivo_MyName(), String("Zorbmaster   "));
    }

    // Every score as filled, except the scores from..to, which must be `other`.
    void ExpectScores(int from = -1, int to = -1, int other = 0) {
        int wrong = 0;
        for (int i = 0; i < kScoreSize; ++i) {
            int want = (i >= from && i <= to) ? other : TestScore(i);
            if (bb_kivo_KIVO_Score[i] != want && wrong++ < 3) ADD_FAILURE() << "score " << i << " is " << bb_kivo_KIVO_Score[i] << ", want " << want;
        }
        EXPECT_EQ(wrong, 0);
    }

    void ExpectNoScores() { ExpectScores(0, kScoreSize - 1, 0); }
};

TEST_F(SaveStateTest, SavedTextLayoutAndChecksums) {
    bb_kivo_SetDefaults();
    SetName("Name");
    bb_kivo_KIVO_UserIDA = kToday;
    bb_kivo_KIVO_UserIDB = 133000123;
    bb_kivo_KIVO_Score[kScoreSize - 1] = 77;
    bb_kivo_Save();
    std::string text = ReadState();
    std::vector<std::string> f = SplitBars(text);

    ASSERT_EQ(f.size(), size_t(222 + 312 * 33 + 16 + 1));
    EXPECT_EQ(text.rfind("KIVO_v2.0|", 0), 0u);
    EXPECT_EQ(f.back(), "");
    EXPECT_EQ(f[7], "541");
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAME_NUMBER], kGame);
    // Worked by hand: 7 + 7 + 541 + 1 + 1; "Name" (257) + both halves mod 1541; 32 zero scores
    // (sum of i + 1 + 541) mod 13680, then the next block's.
    EXPECT_EQ(f[202], "557");
    EXPECT_EQ(f[203], "46");
    EXPECT_EQ(f[219], "20261212");
    EXPECT_EQ(f[221], "1437");
    EXPECT_EQ(f[222 + 32], "4160");
    EXPECT_EQ(f[222 + 65], "5184");
    EXPECT_EQ(f[f.size() - 2], "77");   // the last 16 scores carry no checksum
}

TEST_F(SaveStateTest, SaveThenLoadRestoresEverything) {
    FillState();
    std::vector<int> want(bb_kivo_KIVO_Set, bb_kivo_KIVO_Set + 201);
    want[SET_GAME_NUMBER] = kGame;
    want[SET_OVERSCAN] = 0;     // no overscan outside console mode
    want[SET_SCREENSHOT] = 0;   // screenshot mode never survives a restart
    bb_kivo_Save();
    Restart();
    bb_kivo_Load();

    EXPECT_EQ(std::vector<int>(bb_kivo_KIVO_Set, bb_kivo_KIVO_Set + 201), want);
    EXPECT_EQ(bb_kivo_KIVO_Set[201], 0);
    EXPECT_EQ(bb_kivo_KIVO_DebugMode, 1);
    EXPECT_EQ(bb_kivo_KIVO_ScreenshotMode, 0);
    ExpectStoredIdentity();
    EXPECT_EQ(bb_kivo_KIVO_Username[13], 1);
    EXPECT_EQ(bb_kivo_KIVO_Username[14], 0);
    EXPECT_EQ(bb_kivo_KIVO_Username[15], 3);
    ExpectScores();
    EXPECT_EQ(bb_kivo_MyUserID(), String("20250101123456789"));

    // In console mode the overscan survives.
    FillState();
    bb_kivo_Save();
    Restart();
    bb_kivo_isOuya = 1;
    bb_kivo_Load();
    EXPECT_EQ(bb_kivo_KIVO_Set[SET_OVERSCAN], 2);
}

TEST_F(SaveStateTest, NoStateOrAForeignTagGivesDefaultsAndANewIdentity) {
    struct Case {
        const char* name;
        bool file;
        std::string bytes;
    };
    const Case cases[] = {
        {"no file", false, ""},
        {"empty file", true, ""},
        {"older tag", true, "KIVO_v1.0|7|7|"},
        {"tag with a blank", true, "KIVO_v2.0 |7|7|"},
        {"lower case tag", true, "kivo_v2.0|7|7|"},
        {"tag alone, no bar", true, "KIVO_v2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::remove(plat::kStateFile);
        if (c.file) WriteState(c.bytes);
        bb_kivo_KIVO_Set[SET_GAMES_PLAYED] = 4;
        bb_kivo_KIVO_Score[20] = 55;
        bb_kivo_Load();
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 7);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 1);
        EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 4);   // other slots as they were
        EXPECT_EQ(bb_kivo_KIVO_Score[20], 55);              // scores untouched
        ExpectFreshIdentity();
        EXPECT_EQ(bb_kivo_MyName(), String("Enter Name   "));
        String id = bb_kivo_MyUserID();
        EXPECT_EQ(id.Length(), 17);
        EXPECT_EQ(id.Slice(0, 13), String("2026121213300"));
    }
}

TEST_F(SaveStateTest, EachFaultGivesItsResult) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> change;
        bool mend;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"settings checksum broken", [](auto& f) { f[1 + SET_GAMES_PLAYED] = "13"; }, false,
         [&] {
             ExpectDefaultsRestored();
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 13);   // read and kept
             EXPECT_EQ(bb_kivo_KIVO_Set[40], -17);
             ExpectStoredIdentity();
             ExpectScores();
         }},
        {"settings checksum field itself wrong", [](auto& f) { f[202] = "0"; }, false,
         [&] {
             ExpectDefaultsRestored();
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 12);
             ExpectStoredIdentity();
         }},
        {"identity checksum broken", [](auto& f) { f[220] = "123456788"; }, false,
         [&] {
             ExpectFreshIdentity();   // both halves made afresh
             EXPECT_EQ(bb_kivo_MyName(), String("Namemaster   "));
             EXPECT_EQ(bb_kivo_KIVO_Username[15], 3);
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 3);
             ExpectScores();
         }},
        {"stored date half is 0", [](auto& f) { f[219] = "0"; }, true,
         [&] {
             EXPECT_EQ(bb_kivo_KIVO_UserIDA, kToday);
             EXPECT_GE(bb_kivo_KIVO_UserIDB, 123456789 + kNowB);   // the stored half grows
             EXPECT_LE(bb_kivo_KIVO_UserIDB, 123456789 + kNowB + 999);
             EXPECT_EQ(bb_kivo_MyName(), String("Namemaster   "));
             ExpectScores();
         }},
        {"a block checksum broken", [](auto& f) { f[FieldOfScore(40)] = "1"; }, false,
         [&] {
             ExpectScores(32, 63, 0);
             ExpectStoredIdentity();
         }},
        {"a block's checksum field wrong", [](auto& f) { f[222 + 33 * 311 + 32] = "-1"; }, false,
         [&] { ExpectScores(311 * 32, 311 * 32 + 31, 0); }},
        {"one of the last 16 changed", [](auto& f) { f[FieldOfScore(9990)] = "31"; }, false,
         [&] { ExpectScores(9990, 9990, 31); }},
        {"another game's number", [](auto& f) { f[1 + SET_GAME_NUMBER] = "540"; }, true,
         [&] {
             ExpectDefaultsRestored();
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_GAMES_PLAYED], 12);   // read before the number was seen
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_SCREENSHOT], 1);      // step that clears it never ran
             ExpectFreshIdentity();
             EXPECT_EQ(bb_kivo_MyName(), String("Enter Name   "));
             ExpectNoScores();
         }},
        {"a score that is not a number", [](auto& f) { f[FieldOfScore(3)] = "x" + f[FieldOfScore(3)]; }, false,
         [&] { ExpectScores(0, 31, 0); }},
        {"a setting that is not a number", [](auto& f) { f[1 + 40] = "minus 17"; }, false,
         [&] {
             ExpectDefaultsRestored();
             EXPECT_EQ(bb_kivo_KIVO_Set[40], 0);
         }},
        {"a number with trailing text passes", [](auto& f) { f[FieldOfScore(5)] += "abc"; }, false,
         [&] { ExpectScores(); }},
        {"planted values that pass their checks", [](auto& f) {
             f[1 + 40] = "2147483647";
             f[FieldOfScore(100)] = "-2147483648";
         }, true,
         [&] {
             EXPECT_EQ(bb_kivo_KIVO_Set[40], 2147483647);
             ExpectScores(100, 100, -2147483647 - 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<std::string> f = SavedFields();
        c.change(f);
        if (c.mend) Mend(&f);
        WriteState(JoinFields(f, f.size() - 1));
        Restart();
        bb_kivo_Load();
        c.expect();
    }
}

TEST_F(SaveStateTest, TextCutShortUsesEveryCompleteField) {
    struct Case {
        const char* name;
        size_t fields;          // complete fields kept
        std::string partial;    // the start of the next field, cut mid-way
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"after the tag", 1, "", [&] {
             ExpectDefaultsRestored();
             ExpectFreshIdentity();
             ExpectNoScores();
         }},
        {"inside the settings, past the game number", 1 + 12, "", [&] {
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 3);   // no checksum to fail
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y], 0);
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_INVERT_RIGHT_Y], 1);  // field missing: default kept
             EXPECT_EQ(bb_kivo_KIVO_DebugMode, 0);
             ExpectFreshIdentity();
             EXPECT_EQ(bb_kivo_MyName(), String("Enter Name   "));
             ExpectNoScores();
         }},
        {"in the middle of the date half", 219, "2025", [&] {
             EXPECT_EQ(bb_kivo_KIVO_UserIDA, kToday);   // the half-written number is not taken
             EXPECT_EQ(bb_kivo_MyName(), String("Zorbmaster   "));
             EXPECT_EQ(bb_kivo_KIVO_Set[SET_MUSIC_VOLUME], 3);
             ExpectNoScores();
         }},
        {"before the identity checksum", 221, "", [&] {
             ExpectStoredIdentity();
             ExpectNoScores();
         }},
        {"before the first block checksum", 222 + 32, "", [&] { ExpectScores(32, kScoreSize - 1, 0); }},
        {"inside the second block", 222 + 33 + 9, "", [&] { ExpectScores(41, kScoreSize - 1, 0); }},
        {"in the middle of a score", 222 + 33 + 9, "-4", [&] { ExpectScores(41, kScoreSize - 1, 0); }},
        {"before the last 16 scores", 222 + 312 * 33, "", [&] { ExpectScores(9984, kScoreSize - 1, 0); }},
        {"before the last score", 222 + 312 * 33 + 15, "", [&] { ExpectScores(9999, 9999, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::vector<std::string> f = SavedFields();
        WriteState(JoinFields(f, c.fields) + c.partial);
        Restart();
        bb_kivo_Load();
        c.expect();
    }
}

TEST_F(SaveStateTest, AFailedSaveLeavesTheOldStateWhole) {
    FillState();
    bb_kivo_Save();
    std::string before = ReadState();
    bb_kivo_KIVO_Score[0] = 1;
    {
        FileSizeLimit full(before.size() / 2);   // the disk fills up half-way through the new text
        bb_kivo_Save();
    }
    EXPECT_EQ(ReadState(), before);
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{plat::kStateFile});
}

// A save killed between making its new file and the rename leaves that file beside the state. At
// start-up those of processes that no longer run go, a symlink as itself; nothing else does: no file
// of a running process, no other name, no symlink's target, nothing in a subfolder. The state loads
// as it does without them.
TEST_F(SaveStateTest, StartUpRemovesWhatKilledSavesLeftAndNothingElse) {
    FillState();
    bb_kivo_Save();
    const std::string saved = ReadState();
    Restart();
    bb_kivo_Load();
    const std::vector<int> clean = LoadedState();

    const std::string state = plat::kStateFile;
    const std::string dead = DeadPid();
    const std::string deadPlus32Bits = std::to_string(std::stoll(dead) + (1LL << 32));
    const std::vector<std::string> stale = {SaveTemp(dead, "0.3b9aca0"), SaveTemp(dead, "17.0"),
                                            SaveTemp(dead, "4294967295.ffffffff")};
    const std::string staleLink = SaveTemp(dead, "1.ab");
    struct Kept {
        const char* why;
        std::string name;
    };
    const Kept kept[] = {
        {"this process's own", SaveTemp(std::to_string(getpid()), "0.ab")},
        {"a running process's", SaveTemp("1", "0.ab")},
        {"no fields", state + ".tmp"},
        {"one field", state + "." + dead + ".tmp"},
        {"two fields", SaveTemp(dead, "1")},
        {"four fields", SaveTemp(dead, "1.ab.cd")},
        {"an empty field", SaveTemp(dead, "1.")},
        {"upper-case hex", SaveTemp(dead, "1.AB")},
        {"hex with 0x", SaveTemp(dead, "1.0xab")},
        {"a letter after the pid", SaveTemp(dead + "x", "1.ab")},
        {"a word for the pid", SaveTemp("abc", "1.ab")},
        {"a plus sign", SaveTemp("+" + dead, "1.ab")},
        {"a negative pid", SaveTemp("-" + dead, "1.ab")},
        {"a blank before the pid", SaveTemp(" " + dead, "1.ab")},
        {"a leading zero no save writes", SaveTemp("0" + dead, "1.ab")},
        {"a pid past the pid type", SaveTemp(deadPlus32Bits, "1.ab")},
        {"a negative counter", SaveTemp(dead, "-1.ab")},
        {"a counter past 32 bits", SaveTemp(dead, "4294967296.ab")},
        {"an extra suffix", SaveTemp(dead, "1.ab") + ".bak"},
        {"an upper-case suffix", state + "." + dead + ".1.ab.TMP"},
        {"a leading prefix", "x" + SaveTemp(dead, "1.ab")},
        {"another file's name", ".wexorastat." + dead + ".1.ab.tmp"},
    };
    const std::string folderOfThatName = SaveTemp(dead, "2.ab");
    const std::string inSubfolder = "sub/" + SaveTemp(dead, "3.ab");

    for (const std::string& name : stale) WriteText(name, "KIVO_v2.0|half");
    WriteText("precious", "keep me");
    ASSERT_EQ(symlink("precious", staleLink.c_str()), 0);
    for (const Kept& k : kept) WriteText(k.name, k.why);
    MakeDirs({folderOfThatName, "sub"});
    WriteText(inSubfolder, "inside");

    Restart();
    bb_kivo_Load();

    for (const std::string& name : stale) EXPECT_FALSE(Present(name)) << name;
    EXPECT_FALSE(Present(staleLink));
    EXPECT_EQ(ReadText("precious"), "keep me");
    for (const Kept& k : kept) EXPECT_EQ(ReadText(k.name), k.why) << k.name;
    EXPECT_TRUE(Present(folderOfThatName));
    EXPECT_EQ(ReadText(inSubfolder), "inside");
    std::vector<std::string> want = {state, "precious", folderOfThatName, "sub"};
    for (const Kept& k : kept) want.push_back(k.name);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FolderEntries("."), want);

    EXPECT_EQ(ReadState(), saved);
    EXPECT_EQ(LoadedState(), clean);
}

// A process the loading user may not signal still runs: its file stays while a dead one's goes.
// Root may signal any process, so the load runs as an unprivileged user there.
TEST_F(SaveStateTest, StartUpKeepsTheLeftoverOfAnotherUsersProcess) {
    const std::string others = SaveTemp("1", "5.ab"), stale = SaveTemp(DeadPid(), "5.ab");
    WriteText(others, "x");
    WriteText(stale, "x");
    ASSERT_EQ(chmod(WorkDir().c_str(), 0777), 0);   // the unprivileged load may unlink here
    std::string result = InChild([] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return std::string("skipped: cannot leave root");
        if (kill(1, 0) == 0 || errno != EPERM) return std::string("skipped: process 1 may be signalled");
        bb_kivo_Load();
        return std::string();
    });
    if (result.rfind("skipped", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
    EXPECT_TRUE(Present(others));
    EXPECT_FALSE(Present(stale));
}

// The tester's figure: thousands of leftovers of killed saves, all gone after one start-up. Prints
// the counts and how long the load took, beside a load without them.
TEST_F(SaveStateTest, StartUpClearsTwentyThousandLeftovers) {
    constexpr int kKilledSaves = 20000, kKilledProcesses = 50;
    auto loadMs = [] {
        auto started = std::chrono::steady_clock::now();
        bb_kivo_Load();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };
    FillState();
    bb_kivo_Save();
    Restart();
    const double plainMs = loadMs();

    std::vector<std::string> pids;
    for (int p = 0; p < kKilledProcesses; ++p) pids.push_back(DeadPid());
    for (int i = 0; i < kKilledSaves; ++i) {
        char ns[16];
        std::snprintf(ns, sizeof ns, "%x", static_cast<unsigned>(i) * 48271u % 1000000000u);
        const std::string& pid = pids[static_cast<size_t>(i % kKilledProcesses)];
        WriteText(SaveTemp(pid, std::to_string(i / kKilledProcesses) + "." + ns), "KIVO_v2.0|");
    }
    const size_t before = FolderEntries(".").size();
    ASSERT_EQ(before, size_t(kKilledSaves + 1));

    Restart();
    const double ms = loadMs();

    const size_t after = FolderEntries(".").size();
    EXPECT_EQ(after, 1u);
    EXPECT_TRUE(FileExists(plat::kStateFile));
    ExpectStoredIdentity();
    std::printf("leftovers of %d killed saves: %zu entries before start-up, %zu after; "
                "load %.1f ms (%.2f ms without them)\n",
                kKilledSaves, before, after, ms, plainMs);
}

// A state file of any kind or size: start-up neither hangs nor takes more memory than a real state
// needs. Each load runs in a child process with a watchdog and a bound on its memory.
TEST_F(SaveStateTest, StateFilesOfEveryKindLoadPromptlyInBoundedMemory) {
    // The longest text a save can write: every value at its longest, "-2147483648", and every
    // checksum at its longest remainder.
    const size_t longestValue = std::to_string(INT32_MIN).size() + 1;
    const size_t values = STATE_SETTINGS_KEPT + kUsernameSize + 2 + kScoreSize;
    const size_t longest = std::strlen("KIVO_v2.0|") + values * longestValue +
                           2 * (std::to_string(1 - kM).size() + 1) + STATE_BLOCKS * (std::to_string(1 - kB).size() + 1);
    EXPECT_LE(longest * 16, plat::kStateFileCap);   // far below the cap

    // A whole save of every value at its longest, made as long as the longest text by blanks after
    // the last field (a piece that no "|" closes is not read).
    std::fill(bb_kivo_KIVO_Set, bb_kivo_KIVO_Set + kSetSize, INT32_MIN);
    std::fill(bb_kivo_KIVO_Username, bb_kivo_KIVO_Username + kUsernameSize, INT32_MIN);
    std::fill(bb_kivo_KIVO_Score, bb_kivo_KIVO_Score + kScoreSize, INT32_MIN);
    bb_kivo_KIVO_UserIDA = bb_kivo_KIVO_UserIDB = INT32_MIN;
    bb_kivo_Save();
    std::string longestSave = ReadState();
    ASSERT_LE(longestSave.size(), longest);
    longestSave.resize(longest, ' ');

    Restart();
    FillState();
    bb_kivo_Save();
    const std::string filled = ReadState();
    auto padded = [&](size_t size) {
        std::string s = filled;
        s.resize(size, ' ');
        return s;
    };

    auto fresh = [] {
        if (bb_kivo_MyName() != String("Enter Name   ")) return "the stored name was read";
        if (bb_kivo_KIVO_UserIDA != kToday) return "no new identity";
        if (bb_kivo_KIVO_Set[SET_MUSIC_VOLUME] != 7) return "the settings are not the defaults";
        return "";
    };
    auto filledState = [] {
        if (bb_kivo_KIVO_UserIDA != 20250101 || bb_kivo_KIVO_UserIDB != 123456789) return "the stored identity was not read";
        if (bb_kivo_KIVO_Score[kScoreSize - 1] != TestScore(kScoreSize - 1)) return "the scores were not read";
        return "";
    };
    auto longestState = [] {
        if (bb_kivo_KIVO_UserIDA != INT32_MIN || bb_kivo_KIVO_UserIDB != INT32_MIN) return "the stored identity was not read";
        for (int i = 0; i < kScoreSize; ++i)
            if (bb_kivo_KIVO_Score[i] != INT32_MIN) return "the scores were not read";
        return "";
    };
    const std::string state = plat::kStateFile;
    struct Kind {
        const char* name;
        std::function<void()> make;
        std::function<const char*()> check;
        bool unreadable;
    };
    const Kind kinds[] = {
        {"missing", [] {}, fresh, false},
        {"a folder", [&] { ASSERT_EQ(mkdir(state.c_str(), 0755), 0); }, fresh, false},
        {"a pipe with no writer", [&] { ASSERT_EQ(mkfifo(state.c_str(), 0644), 0); }, fresh, false},
        {"a symlink to /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", state.c_str()), 0); }, fresh, false},
        {"a save one byte over the cap", [&] { WriteState(padded(plat::kStateFileCap + 1)); }, fresh, false},
        {"a save exactly at the cap", [&] { WriteState(padded(plat::kStateFileCap)); }, filledState, false},
        {"the longest save", [&] { WriteState(longestSave); }, longestState, false},
        {"a save nobody may read", [&] {
             WriteState(filled);
             ASSERT_EQ(chmod(state.c_str(), 0), 0);
             ASSERT_EQ(chmod(WorkDir().c_str(), 0711), 0);   // an unprivileged child may pass through
         }, fresh, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Restart();
        std::remove(plat::kStateFile);
        k.make();
        std::string result = InChild([&] {
            // Root reads any file: the load then runs as an unprivileged user.
            if (k.unreadable && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return std::string("skipped: cannot leave root to make a file unreadable");
            bb_kivo_Load();
            return std::string(k.check());
        });
        if (result.rfind("skipped", 0) == 0) {
            std::printf("%s: %s\n", k.name, result.c_str());
            continue;
        }
        EXPECT_EQ(result, "");
    }
}

TEST_F(SaveStateTest, NewUserMakesTheIdentityFromDateTimeAndOneDraw) {
    int date[7] = {2027, 3, 4, 5, 6, 7, 0};
    std::copy(date, date + 7, backend.date);
    SetMillisecs(4321);
    bb_kivo_KIVO_Username[4] = 9;
    bb_kivo_KIVO_UserIDB = 1000;
    bb_kivo_NewUser();
    uint32_t after = bb_random_Seed;

    bb_kivo_SeedRnd(SEED_FROM_CLOCK);
    int draw = bb_kivo_Rand(0.0f, 999.0f);
    EXPECT_EQ(bb_random_Seed, after);   // exactly one draw after reseeding
    EXPECT_EQ(bb_kivo_KIVO_UserIDA, 20270304);
    EXPECT_EQ(bb_kivo_KIVO_UserIDB, 1000 + 50000000 + 600000 + 7000 + draw);
    EXPECT_EQ(bb_kivo_KIVO_Username[0], 'N' - 32);
    EXPECT_EQ(bb_kivo_KIVO_Username[3], 'e' - 32);
    EXPECT_EQ(bb_kivo_KIVO_Username[4], 9);

    // Only the last two digits of each part of the date count.
    int odd[7] = {2027, 123, 4, 5, 6, 7, 0};
    std::copy(odd, odd + 7, backend.date);
    bb_kivo_NewUser();
    EXPECT_EQ(bb_kivo_KIVO_UserIDA, 20272304);
}

TEST_F(SaveStateTest, NameAndIdentityTexts) {
    SetName("Name");
    EXPECT_EQ(bb_kivo_MyName(), String("Enter Name   "));
    SetName("Name Two");
    EXPECT_EQ(bb_kivo_MyName(), String("Name Two     "));
    SetName("ABCDEFGHIJKLMNO");   // codes 13..15 are kept but not shown
    EXPECT_EQ(bb_kivo_MyName(), String("ABCDEFGHIJKLM"));
    SetName("");
    EXPECT_EQ(bb_kivo_MyName(), String("             "));

    bb_kivo_KIVO_UserIDA = 20261212;
    bb_kivo_KIVO_UserIDB = 5;
    EXPECT_EQ(bb_kivo_MyUserID(), String("20261212000000005"));
    bb_kivo_KIVO_UserIDA = 7;
    bb_kivo_KIVO_UserIDB = 1234567890;
    EXPECT_EQ(bb_kivo_MyUserID(), String("00000007234567890"));
    bb_kivo_KIVO_UserIDB = -42;
    EXPECT_EQ(bb_kivo_MyUserID().Length(), 17);
}
