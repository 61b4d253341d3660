// savestate.cpp -- the state text (settings, name, identity, scores) and the player's identity
#include "shell/savestate.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/app.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/random.h"

namespace {

const char* const kTag = "KIVO_v2.0";
constexpr int kNameShown = 13;               // name codes 0..12 make the name text
constexpr int kLastScores = kScoreSize - STATE_BLOCKS * STATE_BLOCK_SCORES;   // 16, without a checksum
static_assert(kLastScores == 16, "the score table ends in 16 scores without a checksum");
static_assert(STATE_SETTINGS_KEPT + 1 == STATE_FIELD_SETTINGS_SUM, "settings fields end at the checksum");

// Code of a name character minus 32: "Name".
constexpr int kDefaultName[4] = {'N' - 32, 'a' - 32, 'm' - 32, 'e' - 32};

// Sums wrap in 32 bits, as the stored checksums were made that way.
int Wrap(long long v) { return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v))); }

// Remainder of a truncating division; a modulus of 0 or -1 (a game number no game uses) must not trap.
int Mod(int a, int m) {
    if (m == 0) return a;
    if (m == -1) return 0;
    return a % m;
}

int SettingsModulus() { return Wrap(static_cast<long long>(bb_kivo_KIVO_GameNum) + 1000); }
int BlockModulus() { return Wrap(23LL * bb_kivo_KIVO_GameNum + 1237); }

int AddSum(int c, int value, int m) { return Mod(Wrap(static_cast<long long>(c) + value), m); }

int AddScoreSum(int c, int i, int score, int b) {
    return Mod(Wrap(static_cast<long long>(i) + 1 + score + bb_kivo_KIVO_GameNum + c), b);
}

// The number formed by the last two characters of "0" and the value's decimal text.
int TwoDigits(int v) { return (String("0") + String(v)).Slice(-2).ToInt(); }

void AppendField(std::string* out, int value) {
    char buf[16];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
    *end++ = '|';
    out->append(buf, end);
}

// The fields of a state text: only a piece closed by "|" is a field, so a text cut short never
// yields a half-written number or an empty piece in place of the value that was lost. Pieces
// beyond the last field of the layout are not looked at.
class Fields {
public:
    explicit Fields(const String& text) : text_(text) {
        bounds_.reserve(STATE_FIELD_COUNT);
        const std::u16string& u = text.Units();
        size_t start = 0, end;
        while (bounds_.size() < STATE_FIELD_COUNT && (end = u.find(u'|', start)) != std::u16string::npos) {
            bounds_.push_back({static_cast<int>(start), static_cast<int>(end)});
            start = end + 1;
        }
    }
    bool Has(int i) const { return i < static_cast<int>(bounds_.size()); }
    String Text(int i) const { return text_.Slice(bounds_[i].first, bounds_[i].second); }
    int Value(int i) const { return text_.ToInt(bounds_[i].first, bounds_[i].second); }

private:
    const String& text_;
    std::vector<std::pair<int, int>> bounds_;
};

}  // namespace

int bb_kivo_Save() {
    bb_kivo_KIVO_Set[SET_GAME_NUMBER] = bb_kivo_KIVO_GameNum;
    const int m = SettingsModulus();
    const int b = BlockModulus();

    std::string out;
    out.reserve(static_cast<size_t>(STATE_FIELD_COUNT) * 6);
    out += kTag;
    out += '|';

    int c = 0;
    for (int s = 0; s < STATE_SETTINGS_KEPT; ++s) {
        AppendField(&out, bb_kivo_KIVO_Set[s]);
        c = AddSum(c, bb_kivo_KIVO_Set[s], m);
    }
    AppendField(&out, c);

    c = 0;
    for (int k = 0; k < kUsernameSize; ++k) {
        AppendField(&out, bb_kivo_KIVO_Username[k]);
        c = AddSum(c, bb_kivo_KIVO_Username[k], m);
    }
    AppendField(&out, bb_kivo_KIVO_UserIDA);
    c = AddSum(c, bb_kivo_KIVO_UserIDA, m);
    AppendField(&out, bb_kivo_KIVO_UserIDB);
    c = AddSum(c, bb_kivo_KIVO_UserIDB, m);
    AppendField(&out, c);

    c = 0;
    for (int i = 0; i < kScoreSize; ++i) {
        AppendField(&out, bb_kivo_KIVO_Score[i]);
        c = AddScoreSum(c, i, bb_kivo_KIVO_Score[i], b);
        if (i % STATE_BLOCK_SCORES == STATE_BLOCK_SCORES - 1) {
            AppendField(&out, c);
            c = 0;
        }
    }

    bb_app_SaveState(String(std::u16string(out.begin(), out.end())));   // plain ASCII: widened as is
    return 0;
}

int bb_kivo_Load() {
    const String text = bb_app_LoadState();
    const Fields f(text);
    const int m = SettingsModulus();
    const int b = BlockModulus();

    bb_kivo_SetDefaults();
    bb_kivo_KIVO_UserIDA = 0;
    bb_kivo_NewUser();

    if (!f.Has(STATE_FIELD_TAG) || f.Text(STATE_FIELD_TAG) != String(kTag)) return 0;

    // Settings: a failed checksum only restores the defaulted slots; the rest keep what was read.
    int c = 0;
    for (int i = STATE_FIELD_SETTINGS; i < STATE_FIELD_SETTINGS + STATE_SETTINGS_KEPT && f.Has(i); ++i) {
        int slot = i - STATE_FIELD_SETTINGS;
        bb_kivo_KIVO_Set[slot] = f.Value(i);
        c = AddSum(c, bb_kivo_KIVO_Set[slot], m);
    }
    if (f.Has(STATE_FIELD_SETTINGS_SUM) && f.Value(STATE_FIELD_SETTINGS_SUM) != c) bb_kivo_SetDefaults();
    if (bb_kivo_KIVO_Set[SET_GAME_NUMBER] != bb_kivo_KIVO_GameNum) {
        bb_kivo_SetDefaults();   // another game's state: keep the fresh identity, read nothing more
        return 0;
    }

    // Name and identity.
    c = 0;
    for (int i = STATE_FIELD_NAME; i < STATE_FIELD_NAME + kUsernameSize && f.Has(i); ++i) {
        bb_kivo_KIVO_Username[i - STATE_FIELD_NAME] = f.Value(i);
        c = AddSum(c, bb_kivo_KIVO_Username[i - STATE_FIELD_NAME], m);
    }
    if (f.Has(STATE_FIELD_USERIDA)) {
        bb_kivo_KIVO_UserIDA = f.Value(STATE_FIELD_USERIDA);
        c = AddSum(c, bb_kivo_KIVO_UserIDA, m);
    }
    if (f.Has(STATE_FIELD_USERIDB)) {
        bb_kivo_KIVO_UserIDB = f.Value(STATE_FIELD_USERIDB);
        c = AddSum(c, bb_kivo_KIVO_UserIDB, m);
    }
    if (f.Has(STATE_FIELD_IDENTITY_SUM) && f.Value(STATE_FIELD_IDENTITY_SUM) != c) {
        bb_kivo_KIVO_UserIDA = 0;
        bb_kivo_KIVO_UserIDB = 0;
        bb_kivo_NewUser();
    } else if (bb_kivo_KIVO_UserIDA == 0) {
        bb_kivo_NewUser();
    }

    // Outside console mode there is no overscan; screenshot mode never survives a restart.
    if (bb_kivo_isOuya == 0 && bb_kivo_KIVO_Set[SET_OVERSCAN] > 0) bb_kivo_KIVO_Set[SET_OVERSCAN] = 0;
    bb_kivo_KIVO_DebugMode = bb_kivo_KIVO_Set[SET_FRAMERATE];
    bb_kivo_KIVO_Set[SET_SCREENSHOT] = 0;
    bb_kivo_KIVO_ScreenshotMode = 0;

    // Scores: a block whose checksum fails is cleared; the last 16 scores have no checksum.
    int j = STATE_FIELD_SCORES;
    c = 0;
    for (int i = 0; i < kScoreSize; ++i) {
        if (f.Has(j)) bb_kivo_KIVO_Score[i] = f.Value(j);
        c = AddScoreSum(c, i, bb_kivo_KIVO_Score[i], b);
        ++j;
        if (i % STATE_BLOCK_SCORES == STATE_BLOCK_SCORES - 1) {
            if (f.Has(j) && f.Value(j) != c) {
                for (int k = i - (STATE_BLOCK_SCORES - 1); k <= i; ++k) bb_kivo_KIVO_Score[k] = 0;
            }
            ++j;
            c = 0;
        }
    }
    return 0;
}

int bb_kivo_NewUser() {
    for (int k = 0; k < 4; ++k) bb_kivo_KIVO_Username[k] = kDefaultName[k];
    bb_kivo_SeedRnd(SEED_FROM_CLOCK);

    int date[7] = {};
    bb_app_GetDate(date);
    const int month = TwoDigits(date[1]);
    const int day = TwoDigits(date[2]);
    const int hour = TwoDigits(date[3]);
    const int minute = TwoDigits(date[4]);
    const int second = TwoDigits(date[5]);

    bb_kivo_KIVO_UserIDA = Wrap(static_cast<long long>(date[0]) * 10000 + month * 100 + day);
    // The time half adds to what it held: a stored half kept after a bad date half grows, it is not replaced.
    long long idb = bb_kivo_KIVO_UserIDB;
    idb += static_cast<long long>(hour) * 10000000;
    idb += static_cast<long long>(minute) * 100000;
    idb += static_cast<long long>(second) * 1000;
    idb += bb_kivo_Rand(0.0f, 999.0f);
    bb_kivo_KIVO_UserIDB = Wrap(idb);
    return 0;
}

String bb_kivo_MyName() {
    std::u16string name;
    for (int k = 0; k < kNameShown; ++k)
        name += static_cast<char16_t>(static_cast<unsigned int>(bb_kivo_KIVO_Username[k]) + 32u);
    String text(std::move(name));
    if (text == String("Name         ")) text = String("Enter Name");
    return (text + "             ").Slice(0, kNameShown);
}

String bb_kivo_MyUserID() {
    const String zeros("00000000000000000");
    return (zeros + String(bb_kivo_KIVO_UserIDA)).Slice(-8) + (zeros + String(bb_kivo_KIVO_UserIDB)).Slice(-9);
}
