// savestate.h -- the state text kept between runs, and the player's identity
#pragma once
#include "platform/text.h"

// Field layout of the state text: every field is followed by "|".
constexpr int STATE_FIELD_TAG = 0;             // "KIVO_v2.0"
constexpr int STATE_FIELD_SETTINGS = 1;        // settings slots 0..200
constexpr int STATE_SETTINGS_KEPT = 201;
constexpr int STATE_FIELD_SETTINGS_SUM = 202;
constexpr int STATE_FIELD_NAME = 203;          // name codes 0..15
constexpr int STATE_FIELD_USERIDA = 219;
constexpr int STATE_FIELD_USERIDB = 220;
constexpr int STATE_FIELD_IDENTITY_SUM = 221;
constexpr int STATE_FIELD_SCORES = 222;        // 312 blocks of 32 scores and a checksum, then 16 scores
constexpr int STATE_BLOCK_SCORES = 32;
constexpr int STATE_BLOCKS = 312;
constexpr int STATE_FIELD_COUNT = STATE_FIELD_SCORES + STATE_BLOCKS * (STATE_BLOCK_SCORES + 1) + 16;

// Writes settings, name, identity and all scores, with their checksums, to the state file.
// Sets settings slot 6 to the game number first.
int bb_kivo_Save();
// Reads the state file. Settings take their defaults and a new identity is made first; then
// whatever the file holds and passes its checks replaces them. Every fault is quiet.
int bb_kivo_Load();
// A new identity from today's date, the time of day and one random draw (reseeds the generator
// from the clock); the name's first four characters become "Name".
int bb_kivo_NewUser();
// The name as 13 characters; the untouched default reads "Enter Name" and three blanks.
String bb_kivo_MyName();
// The identity as 17 characters: 8 of the date half, 9 of the time half.
String bb_kivo_MyUserID();
