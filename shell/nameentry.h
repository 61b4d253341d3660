// nameentry.h -- the name-entry screen: the player spells a 13-character name slot by slot
#pragma once

constexpr int kNameLength = 13;  // name codes 0..12 are edited and shown
constexpr int kNameLast = kNameLength - 1;

// Release latch and key repeat of bb_kivo_kdis used by the name-entry screen.
constexpr int LATCH_NAME = 0;         // left, right, next, clear and finish
constexpr int LATCH_NAME_REPEAT = 1;  // updates until a held up/down changes the character again
constexpr int LATCH_NAME_DELAY = 2;   // the current repeat delay; 30 at rest
constexpr int kNameRepeatRest = 30;

// Name codes (character code minus 32, also the character's font frame).
constexpr int NAME_SPACE = 0;
constexpr int NAME_A = 33;           // "A"
constexpr int NAME_TILDE = 94;       // "~", the last character offered
constexpr int NAME_NINE = 25;        // "9"
constexpr int NAME_MAX_SHOWN = 128;  // codes outside 0..128 are shown as a space

// Runs the name-entry screen for one update while the overlay selector is 3; the cursor is
// bb_kivo_KIVO_MenuPos[47]. mode 0 a dark moving background colour, 1 a light one, anything else
// leaves it. Finishing (button 4, the pause key, Enter or "Finish") closes the screen, saves the
// state text and forces a score submission at the end of the update.
int bb_kivo_EnterName(int mode);

namespace nameentry {
// The next character code when cycling up or down from v. Codes outside 0..94 are brought back
// into the cycle: up from anything above "~" gives "A", down from below a space gives "9".
int CycleUp(int v);
int CycleDown(int v);
}  // namespace nameentry
