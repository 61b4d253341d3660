// online.cpp -- the score exchange: the best scores submitted to the score server, and its answer
// taken into the online board
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/mygame.h"
#include "platform/http.h"
#include "shell/kivo.h"

namespace {

const char* const kNoName = "Enter Name   ";     // what MyName gives before a name was entered
const char* const kField = "{";                  // ends every payload field; separates answer fields
const char* const kPayloadEnd = "KIVO";
const char* const kScorePath = "/Scores.php?Game=";
const char* const kScoreKey = "&Score=";
const char* const kAnswerTag = "OnlineScores";   // the first field of every good answer
constexpr int kAnswerTagLength = 12;

// The answer holds one block of fields per game type; rank e of a block has its name at
// 2 + 4e and its score at 3 + 4e. The other fields are the server's own.
constexpr int kAnswerFieldsPerType = 22;
constexpr int kAnswerRowStride = 4;
constexpr int kAnswerName = 2;
constexpr int kAnswerScore = 3;
constexpr int kBoardRows = 5;   // the online top five

// An online name is cut to this many characters: a name from the server is drawn every update and
// must not cost more than a name can hold. Its characters are kept as received: the text engine
// draws nothing for control codes. Names made by name entry stay inside this.
constexpr int kNameLength = 24;

// Game types whose score block lies wholly inside the score tables: any larger count set in
// bb_kivo_KIVO_Levels is cut to this.
constexpr int kMaxTypes = kScoreSize / SCORE_BLOCK - 1;

// Characters the server's query cannot carry, and what stands for each; applied in this order to
// the whole text. No code contains any of the characters, so none is replaced twice.
const char* const kEscapes[][2] = {
    {"&", "*!A!*"}, {"\\", "*!B!*"}, {"'", "*!C!*"}, {"`", "*!D!*"}, {"\"", "*!E!*"},
    {"/", "*!F!*"}, {">", "*!G!*"},  {"#", "*!H!*"}, {"^", "*!I!*"}, {"{", "*!J!*"},
    {"}", "*!K!*"}, {"<", "*!L!*"},  {"|", "*!M!*"}, {"%", "*!P!*"}, {"?", "*!Q!*"},
    {"+", "*!R!*"}, {"$", "*!S!*"},  {",", "*!T!*"}, {" ", "*!U!*"},
};

// The last four characters of "0000" and the decimal text: 541 -> "0541", 12345 -> "2345".
String N4(int v) { return (String("0000") + String(v)).Slice(-4); }

int GameTypes() { return std::clamp(bb_kivo_KIVO_Levels, 0, kMaxTypes); }

// The first `count` pieces of the text split at "{" (fewer when it has fewer): the answer may be
// large and only its first fields are read.
std::vector<String> LeadingFields(const String& text, int count) {
    std::vector<String> out;
    const String sep(kField);
    int start = 0;
    while (static_cast<int>(out.size()) < count) {
        int at = text.Find(sep, start);
        if (at < 0) {
            out.push_back(text.Slice(start));
            break;
        }
        out.push_back(text.Slice(start, at));
        start = at + sep.Length();
    }
    return out;
}

// A name of the answer as the boards show it.
String OnlineName(const String& field) { return field.Slice(0, kNameLength); }

}  // namespace

// Submits identity, name and the best score of each game type, when a name was entered, no
// earlier submission waits for its answer and the framework has room for another request (while
// the most it runs at once wait on a server that never answers, nothing is sent, as for a
// submission still unanswered). All callers pass mode 0.
int c_MyGame::p_SendScores(int mode) {
    if (bb_kivo_KIVO_AllowName == 0 || bb_kivo_KIVO_CanSend != 1) return 0;
    if (bb_kivo_MyName() == String(kNoName)) return 0;
    if (!plat::HttpRequestMayStart()) return 0;
    bb_kivo_KIVO_CanSend = 0;

    c_StringStack payload;
    auto field = [&payload](const String& s) {
        payload.p_Push4(s);
        payload.p_Push4(String(kField));
    };
    field(bb_kivo_MyUserID());
    field(bb_kivo_MyName());
    field(N4(bb_kivo_KIVO_GameNum));
    field(N4(bb_kivo_KIVO_GameVersion));
    field(N4(mode));
    if (mode == 0) {
        for (int g = 1, types = GameTypes(); g <= types; ++g) {
            field(String(bb_kivo_KIVO_Score[SCORE_BLOCK * g + SCORE_TOP]));
            field(String(bb_kivo_KIVO_Score[SCORE_BLOCK * g + SCORE_COMPANION]));
        }
    }
    field(String(kPayloadEnd));
    String data = bb_kivo_Scramble(payload.p_Join(String()));

    String base = String("http://") + plat::ScoreHost() + kScorePath + N4(bb_kivo_KIVO_GameNum) + kScoreKey;
    p_GetURL(base, data, 1);
    return 0;
}

// Starts a GET of base + data (data escaped in mode 1) with the game as listener; the request runs
// in the background and replaces m_Request. An older request still running completes as usual.
int c_MyGame::p_GetURL(const String& base, const String& data, int mode) {
    String sent = data;
    if (mode == 1)
        for (const auto& e : kEscapes) sent = sent.Replace(String(e[0]), String(e[1]));
    c_HttpRequest* older = m_Request;
    m_Request = (new c_HttpRequest())->m_new2(String("GET"), base + sent, this);
    plat::DropHttpRequest(older);
    m_Request->p_Send();
    return 0;
}

// A request finished, answered or not: submissions may start again, and a text that begins with
// the answer's tag is taken as the online board.
int c_MyGame::p_OnHttpRequestComplete(c_HttpRequest* request) {
    bb_kivo_KIVO_CanSend = 1;
    String text = request ? request->p_ResponseText() : String();
    if (text.Slice(0, kAnswerTagLength) == String(kAnswerTag)) p_ManageOnline(text);
    return 0;
}

// Takes the names and scores of the online top five of each game type from the answer, each name
// cut to 24 characters. An answer whose
// first field is not exactly the tag switches the online board off and changes no entry. An answer
// cut short fills what it holds; an entry whose field is missing is cleared (score 0, no name), so
// the board never mixes a new answer with an old one.
int c_MyGame::p_ManageOnline(const String& text) {
    bb_kivo_KIVO_CanSend = 1;
    bb_kivo_KIVO_OnlineBoard = 1;
    const int types = GameTypes();
    const std::vector<String> f = LeadingFields(text, 1 + kAnswerFieldsPerType * types);
    if (f[0] != String(kAnswerTag)) {
        bb_kivo_KIVO_OnlineBoard = 0;
        return 0;
    }
    const int n = static_cast<int>(f.size());
    for (int g = 1; g <= types; ++g) {
        const int b = kAnswerFieldsPerType * (g - 1);
        for (int e = 0; e < kBoardRows; ++e) {
            const int name = b + kAnswerName + kAnswerRowStride * e;
            const int score = b + kAnswerScore + kAnswerRowStride * e;
            bb_kivo_KIVO_OnScore[SCORE_BLOCK * g + e] = score < n ? f[score].ToInt() : 0;
            bb_kivo_KIVO_OnName[SCORE_BLOCK * g + e] = name < n ? OnlineName(f[name]) : String();
        }
    }
    return 0;
}
