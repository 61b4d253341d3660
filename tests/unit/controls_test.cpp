// controls_test.cpp -- control rows from keyboard and joypads, control reads and pointer tests
#include "shell/controls.h"

#include <cmath>

#include "platform/input.h"
#include "shell/world.h"
#include "unit/fixture.h"

namespace {

class ControlsTest : public HeadlessTest {
protected:
    // Control row r takes kControlRowSize floats from r * kControlRowSize; row 0 takes the
    // keyboard and joypad p lands in row p + 1, as pad 0 in row 1 and pad 2 in row 3 below.
    float Slot(int row, int slot) const { return bb_kivo_KIVO_Control[row * kControlRowSize + slot]; }
    void SetSlot(int row, int slot, float v) { bb_kivo_KIVO_Control[row * kControlRowSize + slot] = v; }

    // Connects joypad 0 with the given left and right sticks and polls it.
    // Pads are polled in order up to the first one missing, so the ones before are connected too.
    void Stick(float lx, float ly, float rx = 0.0f, float ry = 0.0f, int pad = 0) {
        for (int p = 0; p <= pad; ++p) backend.joypads[p].connected = true;
        auto& j = backend.joypads[pad];
        j.axes[0] = lx;
        j.axes[1] = ly;
        j.axes[2] = rx;
        j.axes[3] = ry;
        plat::PollJoypads();
    }
    void Button(int button, bool down, int pad = 0) {
        for (int p = 0; p <= pad; ++p) backend.joypads[p].connected = true;
        backend.joypads[pad].buttons[button] = down ? 1 : 0;
        plat::PollJoypads();
    }
    // Marks touch slot t held at (x, y); slots lie TOUCH_STRIDE floats apart in KIVO_Touch.
    void Touch(int t, float x, float y) {
        float* s = bb_kivo_KIVO_Touch + t * TOUCH_STRIDE;
        s[TOUCH_HELD] = 1.0f;
        s[TOUCH_X] = x;
        s[TOUCH_Y] = y;
    }
};

// Each mapped key, pressed alone after ResetInput, sets its own slot to 1 and the other ten
// digital slots to 0 in row 0; several keys share one slot.
TEST_F(ControlsTest, KeyboardMapSetsEachSlot) {
    struct Case {
        int key;
        int slot;
    };
    const Case cases[] = {
        {key::kUp, CTRL_UP},
        {'W', CTRL_UP},
        {104, CTRL_UP},
        {key::kLeft, CTRL_LEFT},
        {'A', CTRL_LEFT},
        {100, CTRL_LEFT},
        {key::kRight, CTRL_RIGHT},
        {'D', CTRL_RIGHT},
        {102, CTRL_RIGHT},
        {key::kDown, CTRL_DOWN},
        {'S', CTRL_DOWN},
        {98, CTRL_DOWN},
        {101, CTRL_DOWN},
        {'Z', CTRL_BUTTON1},
        {'J', CTRL_BUTTON1},
        {key::kSpace, CTRL_BUTTON1},
        {key::kEnter, CTRL_BUTTON1},
        {'X', CTRL_BUTTON2},
        {'K', CTRL_BUTTON2},
        {key::kControl, CTRL_BUTTON2},
        {'C', CTRL_BUTTON3},
        {'L', CTRL_BUTTON3},
        {key::kShift, CTRL_BUTTON3},
        {'V', CTRL_BUTTON4},
        {'I', CTRL_BUTTON4},
        {'B', CTRL_BUTTON5},
        {'U', CTRL_BUTTON5},
        {'N', CTRL_BUTTON6},
        {'O', CTRL_BUTTON6},
        {key::kEscape, CTRL_PAUSE},
        {192, CTRL_PAUSE},
        {key::kDelete, CTRL_PAUSE},
        {key::kBackspace, CTRL_PAUSE},
    };
    const int digital[] = {CTRL_UP,      CTRL_LEFT,    CTRL_RIGHT,   CTRL_DOWN,    CTRL_BUTTON1, CTRL_BUTTON2,
                           CTRL_BUTTON3, CTRL_BUTTON4, CTRL_BUTTON5, CTRL_BUTTON6, CTRL_PAUSE};
    for (const Case& c : cases) {
        // Clears any key left down by the previous case, which would otherwise still count.
        plat::ResetInput();
        plat::OnKey(c.key, true);
        bb_kivo_DoControls();
        for (int slot : digital) {
            EXPECT_EQ(Slot(0, slot), slot == c.slot ? 1.0f : 0.0f) << "key " << c.key << " slot " << slot;
        }
    }
    // Keys outside the map set nothing.
    plat::ResetInput();
    plat::OnKey('Q', true);
    plat::OnKey(key::kTab, true);
    bb_kivo_DoControls();
    for (int slot : digital) EXPECT_EQ(Slot(0, slot), 0.0f);
}

// With mixing off, each listed button on pad 2 sets its slot in row 3 only and reads 1 through
// PlayKey for player 2, while row 0 stays at 0; buttons 6, 7 and 14 all map to pause. The button
// is let go after each case, so the next case sees only its own.
TEST_F(ControlsTest, JoypadButtonMap) {
    struct Case {
        int button;
        int slot;
    };
    const Case cases[] = {{9, CTRL_UP},      {8, CTRL_LEFT},    {10, CTRL_RIGHT},  {11, CTRL_DOWN},   {0, CTRL_BUTTON1},
                          {1, CTRL_BUTTON2}, {2, CTRL_BUTTON3}, {3, CTRL_BUTTON4}, {4, CTRL_BUTTON5}, {5, CTRL_BUTTON6},
                          {6, CTRL_PAUSE},   {7, CTRL_PAUSE},   {14, CTRL_PAUSE}};
    bb_kivo_KIVO_MixControls = 0;
    for (const Case& c : cases) {
        Button(c.button, true, 2);
        bb_kivo_DoControls();
        EXPECT_EQ(Slot(3, c.slot), 1.0f) << "button " << c.button;
        EXPECT_EQ(bb_kivo_PlayKey(c.slot, 2), 1.0f);
        EXPECT_EQ(Slot(0, c.slot), 0.0f);
        Button(c.button, false, 2);
    }
}

// The analogue x rises 0.4 per update and stops at 1 (0.4, 0.8, 1.0, 1.0). After release it falls
// 0.25 per update (0.75, 0.5, 0.25, 0) and stays at 0. The digital slot follows the key on the
// same update.
TEST_F(ControlsTest, HeldKeyRampsToFullOnThirdUpdateAndDecaysInFour) {
    plat::OnKey(key::kRight, true);
    const float held[] = {0.4f, 0.8f, 1.0f, 1.0f};
    for (float want : held) {
        bb_kivo_DoControls();
        EXPECT_FLOAT_EQ(Slot(0, CTRL_ANALOGUE_X), want);
        EXPECT_EQ(Slot(0, CTRL_RIGHT), 1.0f);
    }
    plat::OnKey(key::kRight, false);
    const float released[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (float want : released) {
        bb_kivo_DoControls();
        EXPECT_FLOAT_EQ(Slot(0, CTRL_ANALOGUE_X), want);
        EXPECT_EQ(Slot(0, CTRL_RIGHT), 0.0f);
    }
    // Up ramps y negative and decays back the same way.
    plat::OnKey(key::kUp, true);
    for (int i = 0; i < 3; ++i) bb_kivo_DoControls();
    EXPECT_FLOAT_EQ(Slot(0, CTRL_ANALOGUE_Y), -1.0f);
    plat::OnKey(key::kUp, false);
    bb_kivo_DoControls();
    EXPECT_FLOAT_EQ(Slot(0, CTRL_ANALOGUE_Y), -0.75f);
}

// With left and right both held, each digital slot is set and the analogue x neither ramps nor
// decays: the 0.5 put there stays.
TEST_F(ControlsTest, OppositeKeysCancelWithoutDecay) {
    SetSlot(0, CTRL_ANALOGUE_X, 0.5f);
    plat::OnKey(key::kLeft, true);
    plat::OnKey(key::kRight, true);
    bb_kivo_DoControls();
    EXPECT_EQ(Slot(0, CTRL_LEFT), 1.0f);
    EXPECT_EQ(Slot(0, CTRL_RIGHT), 1.0f);
    EXPECT_FLOAT_EQ(Slot(0, CTRL_ANALOGUE_X), 0.5f);
}

// Left stick: with both axes inside the dead zone (0.2, 0.2), the analogue slots decay like a
// released key, from 0.5 to 0.25. Once one axis leaves the zone, both axes are copied as they are,
// so 0.2 stays 0.2. An axis at 0.3 is copied but sets no digital direction. Inversion negates y
// only, and each setting acts on its own stick. The right stick fills slots 31 and 32 only when it
// leaves the zone (0.3 there copies nothing) and never moves the analogue slots.
TEST_F(ControlsTest, JoypadSticks) {
    struct Case {
        const char* what;
        float lx, ly, rx, ry;
        int invertLeft, invertRight;
        float ax, ay;  // slots 21, 22 (starting from 0.5, 0.5)
        bool up, left, right, down;
        float sx, sy;  // slots 31, 32
    };
    const Case cases[] = {
        {"dead zone decays", 0.2f, 0.2f, 0, 0, 0, 0, 0.25f, 0.25f, false, false, false, false, 0, 0},
        {"one axis out of the zone", 0.2f, 0.5f, 0, 0, 0, 0, 0.2f, 0.5f, false, false, false, true, 0, 0},
        {"left stick inverted", 0.2f, 0.5f, 0, 0, 1, 0, 0.2f, -0.5f, true, false, false, false, 0, 0},
        {"full left", -1.0f, 0.0f, 0, 0, 0, 0, -1.0f, 0.0f, false, true, false, false, 0, 0},
        {"left stick at the threshold", 0.3f, 0.0f, 0, 0, 0, 0, 0.3f, 0.0f, false, false, false, false, 0, 0},
        {"right stick at the threshold", 0, 0, 0.3f, 0.0f, 0, 0, 0.25f, 0.25f, false, false, false, false, 0, 0},
        {"right stick deflected", 0, 0, 0.5f, 0.2f, 0, 0, 0.25f, 0.25f, false, false, false, false, 0.5f, 0.2f},
        {"right stick inverted", 0, 0, 0.5f, 0.2f, 0, 1, 0.25f, 0.25f, false, false, false, false, 0.5f, -0.2f},
        {"right stick y only", 0, 0, 0.0f, -0.9f, 1, 0, 0.25f, 0.25f, false, false, false, false, 0.0f, -0.9f},
    };
    bb_kivo_KIVO_MixControls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y] = c.invertLeft;
        bb_kivo_KIVO_Set[SET_INVERT_RIGHT_Y] = c.invertRight;
        // Reset to 0.5 each case so a decay shows as 0.25 instead of building on the previous
        // case.
        SetSlot(1, CTRL_ANALOGUE_X, 0.5f);
        SetSlot(1, CTRL_ANALOGUE_Y, 0.5f);
        // Stick polls joypad 0, whose data lands in row 1.
        Stick(c.lx, c.ly, c.rx, c.ry);
        bb_kivo_DoControls();
        EXPECT_FLOAT_EQ(Slot(1, CTRL_ANALOGUE_X), c.ax);
        EXPECT_FLOAT_EQ(Slot(1, CTRL_ANALOGUE_Y), c.ay);
        EXPECT_EQ(Slot(1, CTRL_UP), c.up ? 1.0f : 0.0f);
        EXPECT_EQ(Slot(1, CTRL_LEFT), c.left ? 1.0f : 0.0f);
        EXPECT_EQ(Slot(1, CTRL_RIGHT), c.right ? 1.0f : 0.0f);
        EXPECT_EQ(Slot(1, CTRL_DOWN), c.down ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Slot(1, CTRL_RIGHT_X), c.sx);
        EXPECT_FLOAT_EQ(Slot(1, CTRL_RIGHT_Y), c.sy);
        // The keyboard row never sees a stick.
        EXPECT_EQ(Slot(0, CTRL_ANALOGUE_X), 0.0f);
    }
}

// With mixing on, the keyboard press shows in row 0 and in player 0's row, so PLAYER_ALL sums to
// 2. PLAYER_KEYBOARD, PLAYER_FIRST and player 0 each read 1, while player 1 reads 0. Players 4, -4
// and 100 and slots -1 and 100 all read 0, and CTRL_PAUSE_ALIAS reads the same as CTRL_PAUSE for
// every player tried.
TEST_F(ControlsTest, PlayKeyRowsWithAndWithoutMixing) {
    plat::OnKey(key::kSpace, true);
    plat::OnKey(key::kEscape, true);
    bb_kivo_DoControls();
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_ALL), 2.0f);
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_KEYBOARD), 1.0f);
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_FIRST), 1.0f);
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, 0), 1.0f);
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, 1), 0.0f);
    for (int player : {-3, -2, -1, 0, 1, 3}) {
        EXPECT_EQ(bb_kivo_PlayKey(CTRL_PAUSE_ALIAS, player), bb_kivo_PlayKey(CTRL_PAUSE, player)) << player;
    }
    for (int player : {4, -4, 100}) EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, player), 0.0f) << player;
    EXPECT_EQ(bb_kivo_PlayKey(-1, PLAYER_ALL), 0.0f);
    EXPECT_EQ(bb_kivo_PlayKey(100, PLAYER_ALL), 0.0f);

    bb_kivo_KIVO_MixControls = 0;
    // DoControls rebuilds the rows, so the new mixing setting shows only after this call: row 0
    // alone then holds the press, PLAYER_ALL reads 1 and player 0 reads 0.
    bb_kivo_DoControls();
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_ALL), 1.0f);
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, PLAYER_FIRST), 1.0f);  // row 0 without mixing
    EXPECT_EQ(bb_kivo_PlayKey(CTRL_BUTTON1, 0), 0.0f);
}

TEST_F(ControlsTest, MergeCopiesKeyboardAnalogueAndKeepsJoypadOwn) {
    // Keyboard ramps x; joypad 0 holds its stick down: row 1 takes the keyboard's x, keeps its own y.
    plat::OnKey(key::kLeft, true);
    Stick(0.0f, 0.8f);
    bb_kivo_DoControls();
    // -0.4 is the keyboard's first ramp step; 0.8 is the stick's own y, far enough out to set down
    // as well.
    EXPECT_FLOAT_EQ(Slot(1, CTRL_ANALOGUE_X), -0.4f);
    EXPECT_FLOAT_EQ(Slot(1, CTRL_ANALOGUE_Y), 0.8f);
    EXPECT_EQ(Slot(1, CTRL_LEFT), 1.0f);
    EXPECT_EQ(Slot(1, CTRL_DOWN), 1.0f);
}

// Both pads have button 3 held and both sticks at 0.9 before being disabled. Pad 0's row 1 still
// carries the keyboard's X as button 2, but not the pad's own button 4 or its sticks. Pad 1's row
// 2 is zero in every slot up to CTRL_RIGHT_Y.
TEST_F(ControlsTest, DisabledJoypadIsBlankButStillCarriesTheKeyboard) {
    bb_kivo_KIVO_Set[SET_INVERT_LEFT_Y] = 0;
    Button(3, true);
    Stick(0.9f, 0.9f, 0.9f, 0.9f);
    Button(3, true, 1);
    Stick(0.9f, 0.9f, 0.9f, 0.9f, 1);
    bb_kivo_Joy_Disable[0] = 1;
    bb_kivo_Joy_Disable[1] = 1;
    plat::OnKey('X', true);
    bb_kivo_DoControls();
    EXPECT_EQ(Slot(1, CTRL_BUTTON2), 1.0f);  // from the keyboard
    EXPECT_EQ(Slot(1, CTRL_BUTTON4), 0.0f);  // the pad's own button is cleared
    EXPECT_EQ(Slot(1, CTRL_ANALOGUE_X), 0.0f);
    EXPECT_EQ(Slot(1, CTRL_RIGHT_X), 0.0f);
    for (int s = 0; s <= CTRL_RIGHT_Y; ++s) EXPECT_EQ(Slot(2, s), 0.0f) << s;
}

// No DoControls runs here, so ControlX reads the slots as set. Player 1 reads row 2, stick 1 reads
// CTRL_RIGHT_X and player 0 reads row 1. PLAYER_FIRST reads row 1 with mixing and row 0 without.
// With mdAll set, PLAYER_FIRST and player 0 read mPadx instead, while player 1 keeps its row.
TEST_F(ControlsTest, ControlXReadsRowsOrThePointerPad) {
    SetSlot(1, CTRL_ANALOGUE_X, 0.25f);
    SetSlot(2, CTRL_ANALOGUE_X, 0.5f);
    SetSlot(2, CTRL_RIGHT_X, -0.75f);
    SetSlot(0, CTRL_ANALOGUE_X, 0.125f);
    bb_kivo_mPadx = -0.625f;
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(1, 1), -0.75f);
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(PLAYER_FIRST, 0), 0.25f);
    bb_kivo_KIVO_MixControls = 0;
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(PLAYER_FIRST, 0), 0.125f);
    bb_kivo_mdAll = 1;
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(PLAYER_FIRST, 0), -0.625f);
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(0, 0), -0.625f);
    EXPECT_FLOAT_EQ(bb_kivo_ControlX(1, 0), 0.5f);
}

// Starting from 2 with nothing held, the guess falls to 1. A held keyboard button 3 gives 0, and
// mdAll set gives 2 even while that button is still held. Button 5 and pause held alone, with
// mdAll cleared, give 1 again.
TEST_F(ControlsTest, GuessControlMethod) {
    bb_kivo_KeyPadMouse = 2;
    bb_kivo_GuessControlMethod();
    EXPECT_EQ(bb_kivo_KeyPadMouse, 1);
    plat::OnKey('C', true);  // button 3 counts as a keyboard player
    bb_kivo_DoControls();
    bb_kivo_GuessControlMethod();
    EXPECT_EQ(bb_kivo_KeyPadMouse, 0);
    bb_kivo_mdAll = 1;
    bb_kivo_GuessControlMethod();
    EXPECT_EQ(bb_kivo_KeyPadMouse, 2);
    // Button 5 and the pause key do not count as keyboard play.
    plat::ResetInput();
    plat::OnKey('B', true);
    plat::OnKey(key::kEscape, true);
    bb_kivo_DoControls();
    bb_kivo_mdAll = 0;
    bb_kivo_GuessControlMethod();
    EXPECT_EQ(bb_kivo_KeyPadMouse, 1);
}

// MouseIn looks only at touch slots whose TOUCH_HELD is set: the separate pointer entry and a
// released slot that still has a position both count for nothing. After that, slot 7 is held at
// (10, 10).
TEST_F(ControlsTest, PointerTestsLookOnlyAtHeldTouchSlots) {
    EXPECT_EQ(bb_kivo_MouseIn(0, 0, 800, 600), 0);
    // The pointer entry alone never counts.
    bb_kivo_KIVO_Touch[TOUCH_POINTER] = 1.0f;
    bb_kivo_KIVO_Touch[TOUCH_POINTER_X] = 10.0f;
    bb_kivo_KIVO_Touch[TOUCH_POINTER_Y] = 10.0f;
    EXPECT_EQ(bb_kivo_MouseIn(0, 0, 800, 600), 0);
    // A released slot keeps its position but does not count.
    Touch(0, 10.0f, 10.0f);
    bb_kivo_KIVO_Touch[TOUCH_HELD] = 0.0f;
    EXPECT_EQ(bb_kivo_MouseIn(0, 0, 800, 600), 0);

    Touch(7, 10.0f, 10.0f);
    struct Case {
        float x, y, w, h;
        int in;
    };
    const Case boxes[] = {
        {10, 10, 0, 0, 1},   {9.5f, 10, 0, 0, 0}, {0, 0, 10, 10, 1},     {10, 10, 5, 5, 1},
        {0, 0, 9.9f, 20, 0}, {0, 0, 20, 9.9f, 0}, {10.1f, 0, 20, 20, 0},
    };
    // Every edge is inclusive: (10, 10) lies inside the zero-size box at (10, 10) and on the right
    // and bottom edges of (0, 0, 10, 10). It lies outside once the box is 9.9 wide or tall or
    // starts at x 10.1.
    for (const Case& c : boxes) {
        EXPECT_EQ(bb_kivo_MouseIn(c.x, c.y, c.w, c.h), c.in) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    EXPECT_EQ(bb_kivo_MouseIn_Centered(15, 15, 10, 10), 1);  // left/top edge at 10
    EXPECT_EQ(bb_kivo_MouseIn_Centered(5, 5, 10, 10), 1);    // right/bottom edge at 10
    EXPECT_EQ(bb_kivo_MouseIn_Centered(15.5f, 15, 10, 10), 0);
    // The radius test is inclusive too: (10, 10) lies 5 from (13, 14), so it is inside radius 5
    // and outside 4.9.
    EXPECT_EQ(bb_kivo_MouseIn_Radius(10, 10, 0), 1);
    EXPECT_EQ(bb_kivo_MouseIn_Radius(10.5f, 10, 0), 0);
    EXPECT_EQ(bb_kivo_MouseIn_Radius(13, 14, 5), 1);
    EXPECT_EQ(bb_kivo_MouseIn_Radius(13, 14, 4.9f), 0);
}

TEST_F(ControlsTest, Dist) {
    // Euclidean distance, the same in both directions: (0, 0) to (3, 4) is 5, and a point to
    // itself is 0.
    EXPECT_FLOAT_EQ(bb_kivo_Dist(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(bb_kivo_Dist(3, 4, 0, 0), 5.0f);
    EXPECT_FLOAT_EQ(bb_kivo_Dist(-1, -1, -1, -1), 0.0f);
}

}  // namespace
