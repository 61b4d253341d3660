// nameentry.cpp -- the name-entry screen: 13 character boxes, arrows over the cursor's box, key
// repeat for cycling characters, and the "Finish" button that saves and submits
#include "shell/nameentry.h"

#include "platform/app.h"
#include "platform/input.h"
#include "shell/controls.h"
#include "shell/draw.h"
#include "shell/flow.h"
#include "shell/globals.h"
#include "shell/options.h"
#include "shell/savestate.h"
#include "shell/sound.h"
#include "shell/text.h"
#include "shell/world.h"

namespace {

constexpr int kOverlayNone = 0;
constexpr int kIconsImage = 90;  // the shell's button icons, 128 x 128 frames
constexpr int kFinishFrame = 11;
constexpr float kFinishScale = 0.75f;
constexpr int kSlotPitch = 32;   // boxes 32 units apart, the first 192 left of the middle
constexpr int kRepeatFloor = 2;  // a held direction repeats every 2 updates at the fastest
constexpr int kRepeatStep = 15;

bool Held(int slot) {
    return bb_kivo_PlayKey(slot, PLAYER_ALL) != 0.0f;
}

void Sound(int id) {
    bb_kivo_PlaySFX(id, RATE_RANDOM, 1.0f, 0.0f);
}

// 1 when some held touch lies in the box from (left, top) to (right, bottom), edges included.
bool TouchIn(float left, float top, float right, float bottom) {
    for (int t = 0; t < kTouchSlots; ++t) {
        const float* touch = &bb_kivo_KIVO_Touch[TOUCH_STRIDE * t];
        if (touch[TOUCH_HELD] != 1.0f) continue;
        if (touch[TOUCH_X] >= left && touch[TOUCH_X] <= right && touch[TOUCH_Y] >= top && touch[TOUCH_Y] <= bottom)
            return true;
    }
    return false;
}

void Text(float x, float y, const char16_t* s, int n) {
    kivo::TextUnits(x, y, s, n, 1.0f, 1.0f, 0.0f, 0.0f);
}

}  // namespace

namespace nameentry {

int CycleUp(int v) {
    if (v >= NAME_TILDE || v <= NAME_SPACE) return NAME_A;  // "~" and a space both go to "A"
    if (v == 30) return NAME_SPACE;                         // ">" goes to a space
    return v + 1;                                           // "?" and the at sign reach "A" by counting
}

int CycleDown(int v) {
    if (v <= NAME_SPACE) return NAME_NINE;
    if (v > NAME_TILDE) return NAME_TILDE;
    if (v == 1) return NAME_TILDE;   // "!" wraps to "~"
    if (v == 32) return NAME_SPACE;  // the at sign goes to a space
    return v - 1;
}

}  // namespace nameentry

int bb_kivo_EnterName(int mode) {
    static const String kTitle("Enter Your Name");
    static const char16_t kArrowUp = u'>';  // turned by 90 degrees: points up
    static const char16_t kArrowDown = u'<';
    static const char16_t kFinish[] = u"Finish";
    static const char16_t kFinishIcon[] = {static_cast<char16_t>(kIconEscape), u'I'};  // button 4

    int* kdis = bb_kivo_kdis;
    int* user = bb_kivo_KIVO_Username;
    int& cursor = bb_kivo_KIVO_MenuPos[MENU_OPT_SCROLL];
    // The cell is shared with the options screen's scroll: a cursor that is not a name slot starts
    // at the first one instead of editing memory beyond the name.
    if (cursor < 0 || cursor > kNameLast) cursor = 0;

    // The background colour turns a degree of the colour wheel every 64 ms.
    const float angle = static_cast<float>(plat::MillisecsDegrees(bb_app_Millisecs(), 64.0));
    if (mode == 0) bb_kivo_BGRot(angle, 1.0f, 0.4f);
    if (mode == 1) bb_kivo_BGRot(angle, 0.3f, 1.5f);
    options::DrawTileField();
    bb_kivo_ResetDraw();

    if (!Held(CTRL_BUTTON1) && !Held(CTRL_BUTTON2) && !Held(CTRL_BUTTON3) && !Held(CTRL_BUTTON4) && !Held(CTRL_PAUSE) &&
        !Held(CTRL_UP) && !Held(CTRL_LEFT) && !Held(CTRL_RIGHT) && !Held(CTRL_DOWN))
        kdis[LATCH_NAME] = 0;

    const int x2 = bb_kivo_jscrw / 2, y2 = bb_kivo_jscrh / 2;
    bb_kivo_SetSize(1.25f, 1.25f);
    bb_kivo_Text(static_cast<float>(x2), static_cast<float>(y2 - 128), kTitle, 1.0f, 1.0f, 0.0f, 0.0f);

    bool arrowUp = false, arrowDown = false;
    for (int i = 0; i <= kNameLast; ++i) {
        const float x = static_cast<float>(x2 - 192 + kSlotPitch * i);
        float y = static_cast<float>(y2);
        bb_kivo_SetCol(180.0f, 100.0f, 0.0f, 0.5f);
        bb_kivo_SetSize(1.0f, 1.0f);
        if (i == cursor) {
            bb_kivo_SetCol(100.0f, 200.0f, 100.0f, 0.75f);
            y = static_cast<float>(y2 - 8);
        }
        bb_kivo_Rect(x - 16.0f, y - 16.0f, 30.0f, 30.0f, 0.0f, 0.0f);

        // Touching a box moves the cursor there at once, silently and without a latch.
        bb_kivo_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
        if (TouchIn(x - 16.0f, y - 16.0f, x + 14.0f, y + 14.0f) && bb_kivo_mdAll > 0) cursor = i;

        bb_kivo_SetSize(1.0f, 1.0f);
        const int code = user[i];
        bb_kivo_DrawImg(bb_kivo_KIVO_Font, x + 8.0f, y - 8.0f, code >= 0 && code <= NAME_MAX_SHOWN ? code : 0);

        bb_kivo_SetRot(90.0f);
        if (i == cursor) {
            Text(x, y - 60.0f, &kArrowUp, 1);
            if (bb_kivo_MouseIn_Centered(x - 8.0f, y - 60.0f, 64.0f, 40.0f) == 1 && bb_kivo_mdAll > 0 &&
                kdis[LATCH_NAME] == 0)
                arrowUp = true;
            Text(x, y + 60.0f, &kArrowDown, 1);
            if (bb_kivo_MouseIn_Centered(x - 8.0f, y + 60.0f, 64.0f, 40.0f) == 1 && bb_kivo_mdAll > 0 &&
                kdis[LATCH_NAME] == 0)
                arrowDown = true;
        }
        bb_kivo_SetRot(0.0f);
    }

    // A held direction changes the character at once, after 30 updates, after 15 more, and then
    // every 2 updates; down wins when both are held.
    const int wait = kdis[LATCH_NAME_REPEAT] - 1 > 0 ? kdis[LATCH_NAME_REPEAT] - 1 : 0;
    kdis[LATCH_NAME_REPEAT] = wait;
    const bool down = Held(CTRL_DOWN) || arrowDown;
    const bool up = Held(CTRL_UP) || arrowUp;
    if (down || up) {
        if (wait == 0) {
            user[cursor] = down ? nameentry::CycleDown(user[cursor]) : nameentry::CycleUp(user[cursor]);
            kdis[LATCH_NAME_REPEAT] = kdis[LATCH_NAME_DELAY];
            kdis[LATCH_NAME_DELAY] =
                kdis[LATCH_NAME_DELAY] - kRepeatStep > 1 ? kdis[LATCH_NAME_DELAY] - kRepeatStep : kRepeatFloor;
            Sound(SFX_FOCUS);
        }
    } else {
        kdis[LATCH_NAME_REPEAT] = 0;
        kdis[LATCH_NAME_DELAY] = kNameRepeatRest;
    }

    // At most one cursor or editing action per update, each latched until every control is up.
    if (kdis[LATCH_NAME] == 0) {
        bool acted = true;
        if (Held(CTRL_LEFT)) {
            cursor -= 1;
        } else if (Held(CTRL_RIGHT)) {
            cursor += 1;
        } else if (Held(CTRL_BUTTON2)) {
            user[cursor] = NAME_SPACE;
            cursor = cursor - 1 < 0 ? 0 : cursor - 1;
        } else if (Held(CTRL_BUTTON1) && bb_input_KeyDown(key::kEnter) == 0) {
            // Enter also reads as button 1 but only finishes. An empty slot starts with a copy of
            // the character just left, so repeated presses fill the name.
            const int previous = user[cursor];
            cursor += 1;
            if (cursor > kNameLast) {
                cursor = kNameLast;
                if (user[kNameLast] == NAME_SPACE) user[kNameLast] = previous;
            } else if (user[cursor] == NAME_SPACE) {
                user[cursor] = previous;
            }
        } else {
            acted = false;
        }
        if (acted) {
            kdis[LATCH_NAME] = 1;
            Sound(SFX_FOCUS);
        }
        if (cursor < 0) cursor = kNameLast;
        if (cursor > kNameLast) cursor = 0;
    }

    bb_kivo_SetSize(kFinishScale, kFinishScale);
    bb_kivo_DrawImg(kIconsImage, 48.0f, 38.0f, kFinishFrame);
    const float side = kFinishScale * bb_kivo_KIVO_ImgW[kIconsImage];
    const bool finishTouched = bb_kivo_MouseIn_Centered(48.0f, 38.0f, side, side) == 1 && bb_kivo_mdAll > 0;

    // Button icons in texts alternate between the keyboard's and the joypad's every second.
    bb_kivo_KeyPadMouse = plat::MillisecsPhase(bb_app_Millisecs(), 2000) < 1000 ? 1 : 0;

    bb_kivo_SetSize(0.5f, 0.5f);
    Text(48.0f, 84.0f, kFinish, 6);
    bb_kivo_SetSize(0.5f, 0.5f);
    Text(48.0f, 66.0f, kFinishIcon, 2);

    if (kdis[LATCH_NAME] == 0 &&
        (Held(CTRL_BUTTON4) || Held(CTRL_PAUSE) || bb_input_KeyDown(key::kEnter) != 0 || finishTouched)) {
        bb_kivo_KIVO_ForceSend = 1;
        bb_kivo_KIVO_OptCred = kOverlayNone;
        Sound(SFX_CHOOSE);
        bb_kivo_LockKeys();
        bb_kivo_Save();
    }
    return 0;
}
