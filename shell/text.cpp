// text.cpp -- bitmap-font text: measure, then walk the characters recording one image record per
// visible glyph; and the small text helpers Left, Right and rstr
#include "shell/text.h"

#include <algorithm>
#include <cmath>

#include "platform/app.h"
#include "shell/draw.h"
#include "shell/globals.h"

namespace {

constexpr int kFirstGlyphCode = 32;      // frame f shows character code f + 32
constexpr int kLastMeasuredCode = 141;   // codes 32..141 use the advance table
constexpr int kOtherAdvance = 28;        // any other code advances by this much
constexpr int kIconMeasure = 30;         // an icon escape measures 30 ...
constexpr int kIconAdvance = 56;         // ... but advances 56
constexpr int kLineGap = 16;             // added to the new-line width for the line pitch
constexpr int kBackslash = 92, kLetterN = 110;
constexpr int kMonospacedFont = 65;      // a font in this slot is laid out monospaced
constexpr int kMonoMeasure = 64;
constexpr int kMonoAdvance = 60;
constexpr int kKeyboardIconShift = 16;   // keyboard icons follow the joypad icons in the sheet
constexpr int kBlinkPeriodMs = 500;      // joypad icons blink for the first 200 ms of every 500
constexpr int kBlinkOnMs = 199;
constexpr int kMethodKeys = 0, kMethodJoypad = 1;

// Sine of a whole number of degrees, exact at multiples of 90 so that unrotated text does not
// drift vertically.
double DegSin(long deg) {
    long m = ((deg % 360) + 360) % 360;
    if (m == 0 || m == 180) return 0.0;
    if (m == 90) return 1.0;
    if (m == 270) return -1.0;
    return std::sin(static_cast<double>(m) * (M_PI / 180.0));
}
double DegCos(long deg) { return DegSin(deg + 90); }

// Icon frame for the letter after an escape, for the pointer and joypad methods; *blink gets the
// joypad blink frame, or 0 for none.
int IconFrame(int letter, int* blink) {
    *blink = 0;
    switch (letter) {
        case 'J': *blink = 109; return 96;
        case 'K': *blink = 109; return 97;
        case 'L': *blink = 109; return 98;
        case 'I': *blink = 109; return 99;
        case 'U': *blink = 110; return 100;
        case 'O': *blink = 110; return 101;
        case 'Q': return 102;
        case 'E': return 103;
        case 'F': return 104;
        case 'W': *blink = 104; return 105;
        case 'S': *blink = 104; return 106;
        case 'A': *blink = 104; return 107;
        case 'D': *blink = 104; return 108;
        default: return letter;
    }
}

// The pen's x as a whole number; a pen driven off the int range (or to NaN by its arguments)
// gives the nearest limit, or 0.
int WholeX(float x) {
    if (!(x == x)) return 0;
    if (x >= 2147483520.0f) return 2147483647;
    if (x <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(x);
}

inline int Advance(int code) {
    if (code >= kFirstGlyphCode && code <= kLastMeasuredCode) return bb_kivo_KIVO_FontKern[code - kFirstGlyphCode];
    return kOtherAdvance;
}

}  // namespace

namespace kivo {

int TextUnits(float x, float y, const char16_t* s, int length, float ax, float ay, float phase, float amp) {
    int font = bb_kivo_KIVO_Font;
    if (font == 0) return 0;
    const bool mono = font == kMonospacedFont;

    // The text always starts with a space: index 0 is that space, index i > 0 is s[i - 1].
    const int n = length + 1;
    auto at = [s](int i) -> int { return i == 0 ? ' ' : static_cast<int>(s[i - 1]); };

    const float* style = bb_kivo_KIVO_DrawStyle;
    const float sx = style[STYLE_SCALE_X], sy = style[STYLE_SCALE_Y];
    const double rot = style[STYLE_ROTATION];
    const long r = std::isfinite(rot) ? static_cast<long>(std::fmod(rot, 360.0)) : 0;

    // Measure every character but the last; the width is kept whole after each step.
    int width = 0;
    for (int i = 0; i < n - 1;) {
        int c = at(i);
        float add = 0.0f;
        if (c == kIconEscape) {
            add = kIconMeasure * sx;
            i += 2;
        } else {
            if (mono)
                add = kMonoMeasure * sx;
            else if (c >= kFirstGlyphCode && c <= kLastMeasuredCode)
                add = bb_kivo_KIVO_FontKern[c - kFirstGlyphCode] * sx;
            ++i;
        }
        width = static_cast<int>(static_cast<float>(width) + add);
    }

    // Start of the pen: aligned along the text direction by the measured width, then across it
    // by half of a 44-unit line.
    const float along = static_cast<float>(width) * ax / 2.0f;
    const float x0 = x + static_cast<float>(DegSin(-90 - r)) * along;
    const float y0 = y - static_cast<float>(DegCos(-90 - r)) * along;
    const float x1 = x0 + 44.0f * sx * static_cast<float>(DegSin(-r)) * (ay - 1.0f) / 2.0f;
    const float y1 = y0 - 44.0f * sy * static_cast<float>(DegCos(-r)) * (ay - 1.0f) / 2.0f;

    // Per glyph both components of the advance use the horizontal scale.
    const float dirSin = static_cast<float>(DegSin(90 - r)), dirCos = static_cast<float>(DegCos(90 - r));
    const float advX = sx * dirSin, advY = sx * dirCos;
    const float lineK = static_cast<float>(mono ? kMonoAdvance : bb_kivo_KIVO_FontKern[kBackslash - kFirstGlyphCode]);
    const float lineSin = static_cast<float>(DegSin(180 - r)), lineCos = static_cast<float>(DegCos(180 - r));

    const float left = -128.0f, top = -128.0f;
    const float right = static_cast<float>(bb_kivo_jscrw + 128), bottom = static_cast<float>(bb_kivo_jscrh + 128);
    const bool wave = amp > 0.0f;

    float px = x1, py = y1;
    int lines = 0;
    for (int i = 0; i < n;) {
        int c = at(i);
        int frame, advance;
        if (c == 0) {
            ++i;
            continue;
        }
        if (c == kIconEscape) {
            if (i + 1 >= n) break;   // an escape without its letter shows nothing
            int blink;
            frame = IconFrame(at(i + 1), &blink);
            if (bb_kivo_KeyPadMouse == kMethodKeys) {
                frame += kKeyboardIconShift;
            } else if (bb_kivo_KeyPadMouse == kMethodJoypad && blink != 0 &&
                       plat::MillisecsPhase(bb_app_Millisecs(), kBlinkPeriodMs) <= kBlinkOnMs) {
                frame = blink;
            }
            advance = kIconAdvance;
            i += 2;
        } else if (c == kBackslash && i + 1 < n && at(i + 1) == kLetterN) {
            ++lines;
            px = x1 + lines * lineK * sy * lineSin + (lineK + kLineGap) * sx * dirSin;
            py = y1 - (lineK + kLineGap) * sy * lines * lineCos;
            i += 2;
            continue;
        } else {
            frame = c - kFirstGlyphCode;
            advance = mono ? kMonoAdvance : Advance(c);
            ++i;
        }
        if (frame >= 1 && frame <= 127 && px > left && px < right && py > top && py < bottom) {
            float gy = py;
            if (wave) gy += amp * static_cast<float>(std::sin((px * 0.5 + phase) * (M_PI / 180.0)));
            bb_kivo_DrawImg(font, px, gy, frame);
        }
        px += advance * advX;
        py -= (advance - 7) * advY;
    }
    return WholeX(px);
}

}  // namespace kivo

int bb_kivo_Text(float x, float y, const String& s, float ax, float ay, float phase, float amp) {
    return kivo::TextUnits(x, y, s.Units().data(), s.Length(), ax, ay, phase, amp);
}

String bb_kivo_Left(const String& s, int n) { return s.Slice(0, n); }

String bb_kivo_Right(const String& s, int n) { return s.Slice(-std::min(n, s.Length())); }

String bb_kivo_rstr(const String& s, int n, const String& pad) {
    String t;
    for (int i = 0; i < 24; ++i) t += pad;
    t += s;
    return t.Slice(-std::min(n, t.Length()));
}

namespace kivo {
int IntUnits(char16_t* out, int v) {
    char16_t reversed[kIntUnits];
    int d = 0, n = 0;
    long long u = v;   // wide, so that the most negative int negates safely
    if (u < 0) {
        out[n++] = u'-';
        u = -u;
    }
    do {
        reversed[d++] = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u > 0);
    while (d > 0) out[n++] = reversed[--d];
    return n;
}
}  // namespace kivo
