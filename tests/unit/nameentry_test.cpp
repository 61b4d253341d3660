// nameentry_test.cpp -- the name-entry screen: character cycling and its key repeat, the cursor
// and editing keys, touch, finishing (saved, submitted), and what it draws
#include "shell/nameentry.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/input.h"
#include "shell/kivo.h"
#include "unit/driver.h"

namespace {

constexpr int kFontSlot = 99;
constexpr int kOverlayName = 3;

// Box i is centred on x 208 + 32 i on the 800 x 600 screen; the cursor's box stands 8 higher.
float SlotX(int i) {
    return 208.0f + 32.0f * i;
}
constexpr float kMidY = 300.0f;

int Code(char c) {
    return c - 32;
}

class NameEntryTest : public DriverTest {
protected:
    int& cursor = bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL];
    int* name = bb_kivo_KIVO_Username;

    void SetUp() override {
        DriverTest::SetUp();
        if (!LoadScreenSounds()) GTEST_SKIP() << "generated sounds missing";
        bb_kivo_LoadFont(kFontSlot, "no-such-font");  // records glyphs without a picture
        for (int s = 1; s < 100; ++s) bb_kivo_KIVO_ImgD[s] = 128;
        bb_kivo_KIVO_ImgW[90] = 128.0f;
        bb_kivo_SetDefaults();
        bb_kivo_KIVO_Scale = 1.0f;  // window pixels are virtual units
        pixelsPerUnit = 1.0f;
        bb_kivo_NewUser();          // an identity, so that a saved name reads back
        SetName("Name");
        bb_kivo_KIVO_OptCred = kOverlayName;
        Step();  // at rest: the repeat delay stands at 30
    }

    void SetName(const char* s) {
        for (int i = 0; i < kUsernameSize; ++i) name[i] = 0;
        for (int i = 0; s[i] != 0; ++i) name[i] = Code(s[i]);
    }
    std::string Name() const {
        std::string s;
        for (int i = 0; i < kNameLength; ++i) s += static_cast<char>(name[i] + 32);
        return s;
    }

    // One update as the game runs it while name entry is open.
    void OneUpdate() override {
        backend.now += kUpdateSeconds;
        ScreenUpdate([] {
            if (bb_kivo_KIVO_OptCred == kOverlayName) bb_kivo_EnterName(0);
        });
    }
};

}  // namespace

TEST(NameCycling, UpAndDownFollowTheCycleAndBringStrayCodesBack) {
    struct Case {
        int v, up, down;
    };
    const Case cases[] = {
        {0, Code('A'), Code('9')},  // a space
        {Code('A'), Code('B'), Code('@')},
        {Code('Z'), Code('['), Code('Y')},
        {Code('~'), Code('A'), Code('}')},  // "~" up wraps to "A"
        {Code('@'), Code('A'), 0},          // the at sign down gives a space
        {Code('?'), Code('@'), Code('>')},
        {Code('>'), 0, Code('=')},          // ">" up gives a space
        {Code('!'), Code('"'), Code('~')},  // "!" down wraps to "~"
        {Code(':'), Code(';'), Code('9')},
        {Code('0'), Code('1'), Code('/')},
        // Codes outside the cycle (a foreign state text) come back in one step, without overflow.
        {95, Code('A'), Code('~')},
        {128, Code('A'), Code('~')},
        {INT_MAX, Code('A'), Code('~')},
        {-1, Code('A'), Code('9')},
        {INT_MIN, Code('A'), Code('9')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameentry::CycleUp(c.v), c.up) << "up from " << c.v;
        EXPECT_EQ(nameentry::CycleDown(c.v), c.down) << "down from " << c.v;
    }
}

TEST_F(NameEntryTest, HeldDirectionRepeatsAfterThirtyThenFifteenThenEveryTwoUpdates) {
    EXPECT_EQ(bb_kivo_kdis[LATCH_NAME_DELAY], kNameRepeatRest);
    std::vector<int> changes;
    plat::OnKey(key::kUp, true);
    int last = name[0];
    for (int u = 0; u < 52; ++u) {
        Step();
        if (name[0] != last) changes.push_back(u);
        last = name[0];
    }
    EXPECT_EQ(changes, (std::vector<int>{0, 30, 45, 47, 49, 51}));
    EXPECT_EQ(TakeSounds().size(), changes.size());
    // Releasing resets the delay; down wins when both are held.
    plat::OnKey(key::kUp, false);
    Step();
    EXPECT_EQ(bb_kivo_kdis[LATCH_NAME_DELAY], kNameRepeatRest);
    name[0] = Code('K');
    plat::OnKey(key::kUp, true);
    plat::OnKey(key::kDown, true);
    Step();
    EXPECT_EQ(name[0], Code('J'));
    plat::OnKey(key::kUp, false);
    plat::OnKey(key::kDown, false);
    Step();
    EXPECT_EQ(cursor, 0);  // cycling moves no cursor
}

TEST_F(NameEntryTest, ArrowsByTouchActOnlyWithTheLatchOpen) {
    // The cursor's arrows: up centred on (x - 8, 292 - 60), down on (x - 8, 292 + 60).
    MouseDown(SlotX(0) - 8.0f, 232.0f);
    EXPECT_EQ(name[0], Code('O'));
    MouseUp();
    MouseDown(SlotX(0) - 8.0f, 352.0f);
    EXPECT_EQ(name[0], Code('N'));
    MouseUp();
    bb_kivo_kdis[LATCH_NAME] = 1;
    plat::OnKey('V', true);  // a held control keeps the latch shut
    MouseDown(SlotX(0) - 8.0f, 232.0f);
    EXPECT_EQ(name[0], Code('N'));
    MouseUp();
    plat::OnKey('V', false);
}

TEST_F(NameEntryTest, CursorAndEditingKeys) {
    struct Case {
        const char* what;
        int start;
        const char* before;
        int key;
        int after;
        const char* result;
    };
    const Case cases[] = {
        {"left wraps to the last slot", 0, "Name", key::kLeft, 12, "Name"},
        {"right wraps to the first slot", 12, "Name", key::kRight, 0, "Name"},
        {"right", 2, "Name", key::kRight, 3, "Name"},
        {"clear on the first slot stays", 0, "Name", 'X', 0, " ame"},
        {"clear steps back", 3, "Name", 'X', 2, "Nam"},
        {"next copies onto an empty slot", 3, "Name", key::kSpace, 4, "Namee"},
        {"next leaves a filled slot", 1, "Name", key::kSpace, 2, "Name"},
        {"next on the last slot stays", 12, "ABCDEFGHIJKLM", 'Z', 12, "ABCDEFGHIJKLM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetName(c.before);
        cursor = c.start;
        TakeSounds();
        Press(c.key);
        EXPECT_EQ(cursor, c.after);
        std::string expect = c.result;
        expect.resize(kNameLength, ' ');
        EXPECT_EQ(Name(), expect);
        EXPECT_EQ(TakeSounds(), std::vector<int>{SFX_FOCUS});
        EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayName);
    }
    // Repeated next presses fill the name with one character; a held key acts once.
    SetName("Z");
    cursor = 0;
    for (int i = 0; i < 4; ++i) Press('J');
    EXPECT_EQ(Name().substr(0, 6), "ZZZZZ ");
    plat::OnKey(key::kRight, true);
    Step(40);
    plat::OnKey(key::kRight, false);
    Step();
    EXPECT_EQ(cursor, 5);
}

TEST_F(NameEntryTest, TouchingABoxMovesTheCursorSilently) {
    MouseDown(SlotX(7), kMidY + 10.0f);
    EXPECT_EQ(cursor, 7);
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(bb_kivo_kdis[LATCH_NAME], 0);
    MouseUp();
    MouseDown(SlotX(7) + 15.0f, kMidY);  // in the gap between two boxes
    EXPECT_EQ(cursor, 7);
    MouseUp();
}

TEST_F(NameEntryTest, EachFinishControlClosesSavesAndSubmits) {
    struct Case {
        const char* what;
        int key;
    };
    const Case cases[] = {
        {"button 4", 'V'},
        {"the pause key", key::kEscape},
        {"Backspace, which reads as the pause key", key::kBackspace},
        {"Enter, which does not advance", key::kEnter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((WorkDir() + "/.wexorastate").c_str());
        bb_kivo_KIVO_OptCred = kOverlayName;
        bb_kivo_KIVO_ForceSend = 0;
        SetName("Zorb");
        cursor = 2;
        Step();
        TakeSounds();
        plat::OnKey(c.key, true);
        Step();
        EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
        EXPECT_EQ(bb_kivo_KIVO_ForceSend, 1);
        EXPECT_EQ(cursor, 2);
        EXPECT_EQ(TakeSounds(), std::vector<int>{SFX_CHOOSE});
        EXPECT_EQ(bb_kivo_kdis[LATCH_NAME], 1);
        EXPECT_EQ(bb_kivo_mdis[0], 1);
        plat::OnKey(c.key, false);
        Step();
        ASSERT_TRUE(Saved());
        SetName("");
        bb_kivo_Load();
        EXPECT_EQ(bb_kivo_MyName().ToUtf8(), "Zorb         ");
    }
    // The "Finish" button at the top left.
    bb_kivo_KIVO_OptCred = kOverlayName;
    MouseDown(48.0f + 40.0f, 38.0f + 40.0f);  // inside the 96-unit box
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
}

TEST_F(NameEntryTest, FinishingWaitsUntilEveryControlIsReleased) {
    plat::OnKey(key::kRight, true);
    plat::OnKey('V', true);
    Step(5);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayName);
    plat::OnKey(key::kRight, false);
    Step(5);  // button 4 still held: the latch stays shut
    EXPECT_EQ(bb_kivo_KIVO_OptCred, kOverlayName);
    plat::OnKey('V', false);
    Step();
    Press('V');
    EXPECT_EQ(bb_kivo_KIVO_OptCred, 0);
}

TEST_F(NameEntryTest, DrawsTitleBoxesCharactersArrowsAndFinish) {
    name[5] = 200;  // outside the font: shown as a space
    cursor = 2;
    SetMillisecs(500);
    Step();
    std::string title;
    std::vector<std::pair<float, int>> chars;
    int boxes = 0, cursorBoxes = 0, arrows = 0, finishIcon = 0;
    for (int k = 0; k < bb_kivo_Sprtup; ++k) {
        const float* r = &bb_kivo_KIVO_Draw[REC_SIZE * k];
        const int op = static_cast<int>(r[REC_OPCODE]);
        if (op == OP_RECT && r[REC_ARG + 2] == 30.0f) {
            ++boxes;
            if (r[REC_GREEN] == 200.0f) {
                ++cursorBoxes;
                EXPECT_EQ(r[REC_ARG], SlotX(2) - 16.0f);
                EXPECT_EQ(r[REC_ARG + 1], kMidY - 24.0f);
            }
        }
        if (op != OP_IMAGE) continue;
        const int slot = static_cast<int>(r[REC_SLOT]), frame = static_cast<int>(r[REC_ARG + 2]);
        if (slot == 90 && frame == 11) ++finishIcon;
        if (slot != kFontSlot) continue;
        if (r[REC_ARG + 1] == kMidY - 128.0f) title += static_cast<char>(frame + 32);
        if (r[REC_ROTATION] == 90.0f) ++arrows;
        if (r[REC_ROTATION] == 0.0f && (r[REC_ARG + 1] == kMidY - 8.0f || r[REC_ARG + 1] == kMidY - 16.0f))
            chars.emplace_back(r[REC_ARG], frame);
    }
    EXPECT_EQ(title, "EnterYourName");
    EXPECT_EQ(boxes, 13);
    EXPECT_EQ(cursorBoxes, 1);
    EXPECT_EQ(arrows, 2);
    EXPECT_EQ(finishIcon, 1);
    std::sort(chars.begin(), chars.end());
    ASSERT_EQ(chars.size(), 13u);  // every slot draws a frame, spaces included
    EXPECT_EQ(chars[0].first, SlotX(0) + 8.0f);
    EXPECT_EQ(chars[1].second, Code('a'));
    EXPECT_EQ(chars[5].second, 0);
    EXPECT_EQ(bb_kivo_KeyPadMouse, 1);  // the first second of every two shows joypad icons
    SetMillisecs(1500);
    Step();
    EXPECT_EQ(bb_kivo_KeyPadMouse, 0);
}

TEST_F(NameEntryTest, CursorLeftByTheOptionsScreenStartsAtTheFirstSlot) {
    // The cell doubles as the options screen's scroll; editing must stay inside the name.
    cursor = 128;
    for (int i = kNameLength; i < kUsernameSize; ++i) name[i] = 7;
    Press(key::kUp);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(name[0], Code('O'));
    for (int i = kNameLength; i < kUsernameSize; ++i) EXPECT_EQ(name[i], 7);
    cursor = -3;
    Press(key::kSpace);
    EXPECT_EQ(cursor, 1);
}
