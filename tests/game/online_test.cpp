// online_test.cpp -- the score exchange driven through the program's updates against a score
// server on 127.0.0.1: the submission's exact request, its escaping, the answer taken into the
// online board, when a submission may start, and answers that must change nothing
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../unit/driver.h"
#include "../unit/loopback_server.h"
#include "game/mygame.h"
#include "platform/http.h"
#include "shell/kivo.h"

namespace {

// The server's view of the query: escape codes back to their characters, in reverse order.
const char* const kCodes[][2] = {
    {"&", "*!A!*"}, {"\\", "*!B!*"}, {"'", "*!C!*"}, {"`", "*!D!*"}, {"\"", "*!E!*"},
    {"/", "*!F!*"}, {">", "*!G!*"},  {"#", "*!H!*"}, {"^", "*!I!*"}, {"{", "*!J!*"},
    {"}", "*!K!*"}, {"<", "*!L!*"},  {"|", "*!M!*"}, {"%", "*!P!*"}, {"?", "*!Q!*"},
    {"+", "*!R!*"}, {"$", "*!S!*"},  {",", "*!T!*"}, {" ", "*!U!*"},
};

std::string ReplaceAll(std::string s, const std::string& find, const std::string& with) {
    for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + with.size()))
        s.replace(at, find.size(), with);
    return s;
}

std::string Unescape(std::string s) {
    for (int i = 18; i >= 0; --i) s = ReplaceAll(s, kCodes[i][1], kCodes[i][0]);
    return s;
}

// Undoes the running-sum scrambling with the program's scramble table.
std::string Unscramble(const std::string& s) {
    std::string out;
    int a = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        a = (a + bb_kivo_KIVO_Scramble[i % 64]) % 92;
        int c = ((static_cast<unsigned char>(s[i]) - 32 - a) % 92 + 92) % 92;
        out += static_cast<char>(c + 32);
    }
    return out;
}

// The query value of "Score=" in a recorded request line.
std::string ScoreQuery(const std::string& request) {
    const std::string key = "&Score=";
    size_t from = request.find(key), to = request.find(" HTTP/1.0\r\n");
    if (from == std::string::npos || to == std::string::npos || to < from) return "";
    return request.substr(from + key.size(), to - from - key.size());
}

// A complete answer: name "N<g><e>" and score 1000g + 100e... for rank e of game type g, and
// something in every field the game does not read.
std::string FullAnswer() {
    std::string a = "OnlineScores";
    for (int g = 1; g <= 3; ++g) {
        a += "{head" + std::to_string(g);
        for (int e = 0; e < 5; ++e)
            a += "{N" + std::to_string(g) + std::to_string(e) + "{" + std::to_string(1000 * g + 100 * (4 - e)) +
                 "{u{v";
        a += "{tail";
    }
    return a;
}

std::string Http(const std::string& body, const char* status = "200 OK") {
    return std::string("HTTP/1.0 ") + status + "\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// Entries of a /proc/self folder; with `linkPrefix`, only the links whose target starts with it.
int CountEntries(const char* folder, const char* linkPrefix = nullptr) {
    int n = 0;
    DIR* d = opendir(folder);
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        if (linkPrefix) {
            char target[256];
            const std::string path = std::string(folder) + "/" + e->d_name;
            const ssize_t len = readlink(path.c_str(), target, sizeof target - 1);
            if (len <= 0 || std::string(target, static_cast<size_t>(len)).rfind(linkPrefix, 0) != 0) continue;
        }
        ++n;
    }
    closedir(d);
    return n;
}
int Threads() { return CountEntries("/proc/self/task"); }
int Sockets() { return CountEntries("/proc/self/fd", "socket:"); }

// The game, counting the completions it receives.
struct CountingGame : c_MyGame {
    int completions = 0;
    int p_OnHttpRequestComplete(c_HttpRequest* request) override {
        ++completions;
        return c_MyGame::p_OnHttpRequestComplete(request);
    }
};

}  // namespace

class OnlineTest : public DriverTest {
protected:
    CountingGame game;

    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_TRUE(Create(game));
    }
    void TearDown() override {
        unsetenv("ZORB_SCORE_HOST");
        DriverTest::TearDown();
    }
    // Updates until the pending submission has completed (at most 5 s).
    void StepUntilAnswered() {
        for (int i = 0; i < 500 && bb_kivo_KIVO_CanSend == 0; ++i) {
            Step();
            if (bb_kivo_KIVO_CanSend == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(bb_kivo_KIVO_CanSend, 1);
    }
    // Submissions go to this server from now on.
    void Use(testnet::LoopbackServer& server, const std::string& answer) {
        server.reply = [answer](const std::string&) { return answer; };
        server.Start();
        setenv("ZORB_SCORE_HOST", server.Host().c_str(), 1);
    }
    static void WaitForConnections(testnet::LoopbackServer& server, int n) {
        for (int i = 0; i < 300 && static_cast<int>(server.Requests().size()) < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static void SetName(const char* name) {
        for (int k = 0; k < kUsernameSize; ++k) bb_kivo_KIVO_Username[k] = 0;
        for (int k = 0; name[k]; ++k) bb_kivo_KIVO_Username[k] = name[k] - 32;
    }
    // A board as an earlier answer left it.
    static void EarlierBoard() {
        bb_kivo_KIVO_OnlineBoard = 1;
        for (int g = 1; g <= 3; ++g)
            for (int e = 0; e < 5; ++e) {
                bb_kivo_KIVO_OnScore[SCORE_BLOCK * g + e] = 77 * g + e;
                bb_kivo_KIVO_OnName[SCORE_BLOCK * g + e] = String("Old");
            }
    }
    static void ExpectEarlierBoard() {
        for (int g = 1; g <= 3; ++g)
            for (int e = 0; e < 5; ++e) {
                EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK * g + e], 77 * g + e) << g << " " << e;
                EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK * g + e], String("Old")) << g << " " << e;
            }
    }
};

TEST_F(OnlineTest, AForcedSubmissionSendsTheBestScoresAndTakesTheOnlineBoard) {
    testnet::LoopbackServer server;
    server.hold = true;
    Use(server, Http(FullAnswer()));
    SetName("Player");
    const int best[3][2] = {{120, 4}, {0, 0}, {75, 3}};
    for (int g = 1; g <= 3; ++g) {
        bb_kivo_KIVO_Score[SCORE_BLOCK * g + SCORE_TOP] = best[g - 1][0];
        bb_kivo_KIVO_Score[SCORE_BLOCK * g + SCORE_COMPANION] = best[g - 1][1];
    }
    bb_kivo_KIVO_Score[SCORE_BLOCK * 4] = 999;   // a fourth block is not sent

    bb_kivo_KIVO_ForceSend = 1;
    Step();
    EXPECT_EQ(bb_kivo_KIVO_ForceSend, 0);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 0);   // until the answer is in
    WaitForConnections(server, 1);
    ASSERT_EQ(server.Requests().size(), 1u);

    const std::string payload = bb_kivo_MyUserID().ToUtf8() + "{Player       {0541{0001{0000{120{4{0{0{75{3{KIVO{";
    std::string escaped = bb_kivo_Scramble(String(payload)).ToUtf8();
    for (const auto& code : kCodes) escaped = ReplaceAll(escaped, code[0], code[1]);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(request, "GET /Scores.php?Game=0541&Score=" + escaped + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(Unscramble(Unescape(ScoreQuery(request))), payload);   // what the server reads back

    Step();
    EXPECT_EQ(bb_kivo_KIVO_OnlineBoard, 0);
    server.Release();
    StepUntilAnswered();
    EXPECT_EQ(bb_kivo_KIVO_OnlineBoard, 1);
    for (int g = 1; g <= 3; ++g)
        for (int e = 0; e < 5; ++e) {
            EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK * g + e], 1000 * g + 100 * (4 - e)) << g << " " << e;
            EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK * g + e].ToUtf8(), "N" + std::to_string(g) + std::to_string(e));
        }
    EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK * 4], 0);
    EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK * 4 + 1], String());
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(game.completions, 1);
}

TEST_F(OnlineTest, FourDigitFieldsAndTheGameIdInTheQuery) {
    testnet::LoopbackServer server;
    Use(server, Http(""));
    SetName("Ann");
    bb_kivo_KIVO_GameNum = 12345;
    bb_kivo_KIVO_GameVersion = 7;
    game.p_SendScores(0);
    StepUntilAnswered();
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_EQ(request.rfind("GET /Scores.php?Game=2345&Score=", 0), 0u) << request;
    const std::string payload = Unscramble(Unescape(ScoreQuery(request)));
    EXPECT_EQ(payload.substr(17), "{Ann          {2345{0007{0000{0{0{0{0{0{0{KIVO{");
}

TEST_F(OnlineTest, EscapingReplacesEachOfTheNineteenCharacters) {
    testnet::LoopbackServer server;
    Use(server, Http(""));
    const String base = String("http://" + server.Host() + "/Scores.php?Game=0541&Score=");
    struct Case {
        const char* data;
        int mode;
        const char* sent;
    };
    const Case cases[] = {
        {"a b", 1, "a*!U!*b"},
        {"x{y", 1, "x*!J!*y"},
        {"&\\'`\"/>#^{}<|%?+$, ", 1,
         "*!A!**!B!**!C!**!D!**!E!**!F!**!G!**!H!**!I!**!J!**!K!**!L!**!M!**!P!**!Q!**!R!**!S!**!T!**!U!*"},
        {"*!A!*az09()-.:;=@[]_", 1, "*!A!*az09()-.:;=@[]_"},   // nothing else changes
        {"x{y", 0, "x{y"},                                      // only mode 1 escapes
    };
    for (const Case& c : cases) {
        bb_kivo_KIVO_CanSend = 0;
        game.p_GetURL(base, String(c.data), c.mode);
        StepUntilAnswered();
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].data);
        EXPECT_EQ(requests[i], std::string("GET /Scores.php?Game=0541&Score=") + cases[i].sent +
                                   " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    }
}

TEST_F(OnlineTest, ASubmissionStartsOnlyWithANameAndNoneUnanswered) {
    testnet::LoopbackServer server;
    server.hold = true;
    Use(server, Http(FullAnswer()));

    // No name entered yet, or name entry off: nothing goes out and the flag stays up.
    game.p_SendScores(0);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 1);
    SetName("Zed");
    bb_kivo_KIVO_AllowName = 0;
    game.p_SendScores(0);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 1);
    bb_kivo_KIVO_AllowName = 1;

    // Two calls in one update send one request.
    game.p_SendScores(0);
    game.p_SendScores(0);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 0);
    Step();
    // Regaining focus lets a second one out while the first is unanswered; it replaces m_Request.
    c_HttpRequest* first = game.m_Request;
    game.p_OnResume();
    game.p_SendScores(0);
    EXPECT_NE(game.m_Request, first);
    WaitForConnections(server, 2);
    EXPECT_EQ(server.Connections(), 2);

    // Both complete, each once; the older answer is taken like any other.
    EXPECT_EQ(game.completions, 0);
    server.Release();
    for (int i = 0; i < 500 && game.completions < 2; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(game.completions, 2);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 1);
    EXPECT_EQ(bb_kivo_KIVO_OnlineBoard, 1);
    EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK * 3 + 4], String("N34"));
    EXPECT_EQ(server.Connections(), 2);
}

TEST_F(OnlineTest, AFailedConnectionFreesTheNextSubmissionAndKeepsTheBoard) {
    setenv("ZORB_SCORE_HOST", ("127.0.0.1:" + std::to_string(testnet::ClosedPort())).c_str(), 1);
    SetName("Player");
    EarlierBoard();
    game.p_SendScores(0);
    EXPECT_EQ(bb_kivo_KIVO_CanSend, 0);
    StepUntilAnswered();
    EXPECT_EQ(bb_kivo_KIVO_OnlineBoard, 1);
    ExpectEarlierBoard();
}

TEST_F(OnlineTest, AnswersThatAreNoBoardChangeNothing) {
    struct Case {
        const char* name;
        std::string answer;
        int board;   // bb_kivo_KIVO_OnlineBoard afterwards
    };
    const std::string tooLarge = Http("OnlineScores{" + std::string(c_HttpRequest::kMaxResponseBytes, 'x'));
    const Case cases[] = {
        {"error page", Http("<html><body>Internal error</body></html>", "500 Internal Server Error"), 1},
        {"empty body", Http(""), 1},
        {"no status line", FullAnswer(), 1},
        {"fields only", Http(std::string(5000, '{')), 1},
        {"tag in a longer first field", Http("OnlineScoresX{x{Bob{100"), 0},
        {"tag and more before the first separator", Http("OnlineScores " + FullAnswer().substr(12)), 0},
        {"larger than a response may be", tooLarge, 1},
        {"closed without a word", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testnet::LoopbackServer server;
        Use(server, c.answer);
        SetName("Player");
        EarlierBoard();
        game.p_SendScores(0);
        StepUntilAnswered();
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_EQ(bb_kivo_KIVO_OnlineBoard, c.board);
        ExpectEarlierBoard();
    }
}

TEST_F(OnlineTest, AnErrorStatusWithABoardIsTakenAndAShortAnswerClearsWhatItLacks) {
    testnet::LoopbackServer server;
    Use(server, Http("OnlineScores{x{Bob{85 pts{u", "503 Service Unavailable"));
    SetName("Player");
    EarlierBoard();
    bb_kivo_KIVO_OnlineBoard = 0;
    game.p_SendScores(0);
    StepUntilAnswered();
    EXPECT_EQ(bb_kivo_KIVO_OnlineBoard, 1);
    EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK], String("Bob"));
    EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK], 85);
    for (int g = 1; g <= 3; ++g)
        for (int e = g == 1 ? 1 : 0; e < 5; ++e) {
            EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK * g + e], 0) << g << " " << e;
            EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK * g + e], String()) << g << " " << e;
        }
}

TEST_F(OnlineTest, ScoreFieldsGiveTheirLeadingNumber) {
    struct Case {
        const char* field;
        int score;
    };
    const Case cases[] = {{"85 abc", 85}, {"", 0}, {"abc", 0}, {" 42", 42}, {"-3", -3}, {"4294967297", 1}};
    for (const Case& c : cases) {
        std::string answer = "OnlineScores{x{Name{" + std::string(c.field);
        for (int i = 4; i <= 66; ++i) answer += "{" + std::to_string(i);
        game.p_ManageOnline(String(answer));
        EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK], c.score) << c.field;
        EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK], String("Name"));
        // Later entries come from their own fields: Normal's first name is field 24, its score 25.
        EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK * 2], String("24"));
        EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK * 2], 25);
        EXPECT_EQ(bb_kivo_KIVO_OnScore[SCORE_BLOCK * 3 + 4], 63);
    }
}

TEST_F(OnlineTest, AServerThatNeverAnswersHoldsAtMostFourRequests) {
    SetName("Player");
    const int threads = Threads(), sockets = Sockets();
    {
        testnet::SilentServer silent;
        const int listening = Sockets();   // the server's own
        setenv("ZORB_SCORE_HOST", silent.Host().c_str(), 1);
        for (int i = 0; i < 20; ++i) {
            bb_kivo_KIVO_ForceSend = 1;
            Step();
        }
        // The four that run have connected; the rest were never sent.
        for (int i = 0; i < 500 && Sockets() - listening < plat::kMaxRunningHttpRequests; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(Sockets() - listening, plat::kMaxRunningHttpRequests);
        EXPECT_LE(Threads() - threads, 2 * plat::kMaxRunningHttpRequests);   // a receiver and a sender each
        EXPECT_EQ(bb_kivo_KIVO_CanSend, 1);   // the refused ones changed nothing
        EXPECT_EQ(game.completions, 0);
    }
    // The server gone, the four complete and their threads and sockets with them.
    for (int i = 0; i < 500 && game.completions < plat::kMaxRunningHttpRequests; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(game.completions, plat::kMaxRunningHttpRequests);
    for (int i = 0; i < 500 && (Threads() > threads || Sockets() > sockets); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LE(Threads(), threads);   // not equal: in a run of many tests an earlier one's may end now
    EXPECT_LE(Sockets(), sockets);

    // Submissions go out again.
    testnet::LoopbackServer server;
    Use(server, Http(FullAnswer()));
    bb_kivo_KIVO_ForceSend = 1;
    Step();
    StepUntilAnswered();
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK + 1], String("N11"));
}

TEST_F(OnlineTest, AServerNameIsShownCutToTwentyFourCharactersAsReceived) {
    if (!HaveAsset("common/bandwidth.png")) GTEST_SKIP() << "no generated font";
    FinishLoading();
    // Easy's first name: line breaks, a tab, DEL and a letter beyond ASCII, then far too long.
    const std::string name = "Ab\r\ncd\t\x7F\xC3\xA9" + std::string(40, 'z');
    const std::string shown = "Ab\r\ncd\t\x7F\xC3\xA9" + std::string(15, 'z');
    std::string answer = "OnlineScores{h{" + name + "{500";
    for (int i = 4; i <= 66; ++i) answer += "{";
    testnet::LoopbackServer server;
    Use(server, Http(answer));
    SetName("Player");
    bb_kivo_KIVO_ForceSend = 1;
    Step();
    StepUntilAnswered();
    EXPECT_EQ(bb_kivo_KIVO_OnName[SCORE_BLOCK].ToUtf8(), shown);

    // The score display of an Easy game names the online score to beat.
    StartGame(1);
    Step(2);
    const int cx = bb_kivo_jscrw / 2;
    auto nameGlyphs = [cx](const float* list, int n) {
        std::vector<std::vector<float>> out;   // frame, x, y of each glyph left of the middle
        for (int i = 0; i < n; ++i) {
            const float* r = list + REC_SIZE * i;
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != bb_kivo_KIVO_Font || r[REC_ARG] >= cx ||
                r[REC_RED] != 255 || r[REC_GREEN] != 180 || r[REC_BLUE] != 100)
                continue;
            out.push_back({r[REC_ARG + 2], r[REC_ARG], r[REC_ARG + 1]});
        }
        return out;
    };
    const auto drawn = bb_kivo_Sprtup > 0 ? nameGlyphs(bb_kivo_KIVO_Draw, bb_kivo_Sprtup)
                                          : nameGlyphs(bb_kivo_KIVO_Buffer, bb_kivo_Bufferup);
    // The same text drawn on its own at the display's place and style.
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.35f, 0.35f);
    bb_kivo_SetCol(255, 180, 100, 0.75f);
    bb_kivo_Text(static_cast<float>(cx - 128), 8, String(shown), 1, 1, 0, 0);
    const auto expected = nameGlyphs(bb_kivo_KIVO_Draw, bb_kivo_Sprtup);
    // The four letters, DEL and fifteen z: control codes and the accented letter draw no glyph.
    ASSERT_EQ(expected.size(), 20u);
    EXPECT_EQ(drawn, expected);
}
