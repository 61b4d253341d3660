// text.h -- bitmap-font text laid out glyph by glyph into image records, and small text helpers
#pragma once
#include "platform/text.h"

constexpr int kIconEscape = 172;         // character 172 + a letter: a button icon for the input method

// Records one image record per visible glyph of s in the font slot, with the current draw style.
// ax: 0 pen starts at x, 1 centred on x, 2 ends at x; ay: 1 glyphs centred on y, 0 below, 2 above;
// amp > 0 waves each glyph by amp * sin(glyph x * 0.5 + phase). Returns the pen's final x
// (truncated), or 0 with no font loaded.
int bb_kivo_Text(float x, float y, const String& s, float ax, float ay, float phase, float amp);
// The first n characters of s (String slice rules: a negative n drops characters from the end).
String bb_kivo_Left(const String& s, int n);
// The last n characters of s; the whole of s for n = 0 or n beyond its length.
String bb_kivo_Right(const String& s, int n);
// s right-justified in n characters, padded on the left with pad (24 pads at most).
String bb_kivo_rstr(const String& s, int n, const String& pad);

namespace kivo {
// bb_kivo_Text over `length` UTF-16 code units, for callers that build their text in a local
// buffer instead of a String (nothing is allocated).
int TextUnits(float x, float y, const char16_t* s, int length, float ax, float ay, float phase, float amp);
// Writes the decimal text of v ("-" before a negative value) to out, which has room for at least
// kIntUnits code units, and returns how many it wrote: numbers drawn every update need no String.
constexpr int kIntUnits = 11;
int IntUnits(char16_t* out, int v);
}  // namespace kivo
