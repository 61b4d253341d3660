// fontsheet.cpp -- the bitmap font: white outlined glyphs sized to the text layout's advance
// table, and the button icons that text escapes show
#include <cstring>

#include "art.h"

namespace ag {

int GlyphAdvance(int code) {
    if (code == 32) return 24;
    if (code < 33 || code > 126) return (code >= 127 && code <= 143) ? 0 : 28;
    if (std::strchr("!',.:;`l|", code)) return 9;
    if (code == 'i') return 11;
    if (std::strchr("()[]", code)) return 15;
    if (code == '"') return 17;
    if (std::strchr("j{}", code)) return 18;
    if (code == '*') return 23;
    return 22;
}

namespace {

constexpr int kCell = 64;
constexpr float kEm = 40.0f;        // em size: capitals about 29 pixels tall
constexpr float kBaseline = 46.5f;  // capitals centred on the cell's middle
constexpr float kOutline = 2.4f;    // dark outline around every glyph
constexpr float kCondense = 0.9f;   // the whole font is slightly condensed
constexpr int kAverage = 22;        // the advance of most characters

void DrawGlyph(Context& ctx, Canvas& c, int code) {
    const Font& f = ctx.sans;
    int adv = GlyphAdvance(code);
    float sy = f.Scale(kEm), sx = sy * kCondense;
    float x0, y0, x1, y1;
    f.InkBox(code, sx, sy, &x0, &y0, &x1, &y1);
    float core = adv + 1.0f - 2.0f * kOutline;  // the widest the fill may be
    if (x1 - x0 > core) {
        sx *= core / (x1 - x0);
        f.InkBox(code, sx, sy, &x0, &y0, &x1, &y1);
    }
    // The glyph's box spans the pen's share of the line: characters of the average width sit in
    // the cell's middle, narrower ones move left by half the difference, so that text laid out
    // with the advance table shows even gaps between all glyphs.
    float centre = kCell * 0.5f + (adv - kAverage) * 0.5f;
    Mask m(kCell, kCell);
    f.Draw(m, code, sx, sy, centre - (x0 + x1) * 0.5f, kBaseline);
    m.ComputeDistance();
    Box all{0.0f, 0.0f, static_cast<float>(kCell), static_cast<float>(kCell)};
    auto sd = [&](float x, float y) { return m.Dist(x, y); };
    // A soft shadow straight down keeps the text legible on light ground without widening it.
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y - 2.0f) - kOutline; }, WithAlpha(kInk, 0.45f), 1.0f);
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y) - kOutline; }, kInk);
    Fill(c, all, sd, [&](float, float) { return kWhite; });
}

// ---- Button icons -------------------------------------------------------------------------

const Col kPadBody = Hex(0x4A4E66);
const Col kPadRim = Hex(0xDADCE8);

void Outlined(Canvas& c, const std::function<float(float, float)>& sd, const Col& fill, float rim = 2.0f) {
    Box all{0.0f, 0.0f, 64.0f, 64.0f};
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y - 2.0f) - rim; }, WithAlpha(kInk, 0.4f), 1.0f);
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y) - rim; }, kInk);
    FillSolid(c, all, sd, fill);
}

// Four face buttons in a diamond; `lit` 0 bottom, 1 right, 2 left, 3 top, -1 none.
void FaceButtons(Canvas& c, int lit) {
    static const float kPos[4][2] = {{32, 45}, {45, 32}, {19, 32}, {32, 19}};
    static const uint32_t kCol[4] = {0x5CD65C, 0xF0524A, 0x4A9BF5, 0xF5D03A};
    for (int i = 0; i < 4; ++i) {
        float cx = kPos[i][0], cy = kPos[i][1];
        bool on = i == lit;
        float r = on ? 9.5f : 7.0f;
        Outlined(
            c, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, on ? Hex(kCol[i]) : kPadBody);
        if (on)
            FillSolid(
                c, Box{0, 0, 64, 64}, [=](float x, float y) { return SdCircle(x, y, cx - 2.5f, cy - 3.0f, 3.0f); },
                WithAlpha(kWhite, 0.75f));
        else
            FillSolid(
                c, Box{0, 0, 64, 64}, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 5.0f)) - 0.8f; },
                WithAlpha(kPadRim, 0.5f));
    }
}

// Shoulder buttons; lit 0 left, 1 right, -1 none.
void Bumpers(Canvas& c, Context& ctx, int lit) {
    for (int i = 0; i < 2; ++i) {
        float cx = i == 0 ? 19.0f : 45.0f;
        bool on = i == lit;
        auto sd = [=](float x, float y) {
            float box = SdBox(x, y, cx, 34.0f, 11.0f, 9.0f, 6.0f);
            float slope = (i == 0 ? -(x - cx) : (x - cx)) * 0.35f + (y - 34.0f) * 0.94f - 6.0f;  // slanted top
            return std::max(box, -slope - 12.0f);
        };
        Outlined(c, sd, on ? kWhite : kPadBody);
        DrawLabel(ctx, c, i == 0 ? "L" : "R", cx, 35.0f, 17.0f, on ? Hex(0x2A2540) : kPadRim, 0.0f);
    }
}

// The direction pad; lit 0 up, 1 down, 2 left, 3 right, -1 none.
void DPad(Canvas& c, int lit) {
    auto cross = [](float x, float y) {
        return std::min(SdBox(x, y, 32, 32, 20.0f, 7.5f, 3.0f), SdBox(x, y, 32, 32, 7.5f, 20.0f, 3.0f));
    };
    Outlined(c, cross, kPadBody);
    static const float kDir[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        float dx = kDir[i][0], dy = kDir[i][1];
        float cx = 32 + dx * 13.0f, cy = 32 + dy * 13.0f;
        bool on = i == lit;
        if (on)
            FillSolid(
                c, Box{0, 0, 64, 64},
                [=](float x, float y) {
                    return SdBox(x, y, cx + dx * 1.0f, cy + dy * 1.0f, dx ? 7.5f : 6.0f, dy ? 7.5f : 6.0f, 2.5f);
                },
                kWhite);
        std::vector<V2> tri{{cx + dx * 4.5f, cy + dy * 4.5f},
                            {cx - dx * 2.5f + dy * 4.5f, cy - dy * 2.5f - dx * 4.5f},
                            {cx - dx * 2.5f - dy * 4.5f, cy - dy * 2.5f + dx * 4.5f}};
        FillSolid(
            c, Box{0, 0, 64, 64}, [&](float x, float y) { return SdPoly(x, y, tri); },
            on ? Hex(0x2A2540) : WithAlpha(kPadRim, 0.7f));
    }
}

// Small pill buttons in the pad's middle: back (two arrows left) and start (three lines).
void Pill(Canvas& c, bool start) {
    Outlined(
        c, [](float x, float y) { return SdBox(x, y, 32, 32, 16.0f, 10.0f, 10.0f); }, kPadBody);
    Box all{0, 0, 64, 64};
    if (start) {
        for (int i = -1; i <= 1; ++i)
            FillSolid(
                c, all, [=](float x, float y) { return SdBox(x, y, 32, 32 + i * 4.5f, 7.0f, 1.3f, 1.3f); }, kWhite);
    } else {
        for (int i = 0; i < 2; ++i) {
            float ox = 27.0f + i * 8.0f;
            std::vector<V2> tri{{ox - 5, 32}, {ox + 3, 26.5f}, {ox + 3, 37.5f}};
            FillSolid(
                c, all, [&](float x, float y) { return SdPoly(x, y, tri) - 0.6f; }, kWhite);
        }
    }
}

// A key cap with a label; wide caps for words.
void KeyCap(Canvas& c, Context& ctx, const std::string& label) {
    bool wide = label.size() > 1;
    float hw = wide ? 25.0f : 19.0f;
    auto face = [=](float x, float y) { return SdBox(x, y, 32, 29, hw, 17.0f, 6.0f); };
    auto side = [=](float x, float y) { return SdBox(x, y, 32, 33, hw, 17.0f, 6.0f); };
    Box all{0, 0, 64, 64};
    FillSolid(
        c, all, [&](float x, float y) { return std::min(face(x, y), side(x, y)) - 2.0f; }, kInk);
    FillSolid(
        c, all, [&](float x, float y) { return std::min(face(x, y), side(x, y)); }, Hex(0x9498B0));
    Fill(c, all, face, [](float, float y) { return Mix(kWhite, Hex(0xE2E4EE), Clamp01((y - 12.0f) / 34.0f)); });
    DrawLabel(ctx, c, label, 32.0f, 29.0f, wide ? 18.0f : 24.0f, Hex(0x2A2540), 0.0f, wide ? 0.9f : 1.0f);
}

// The arrow keys as a group (the keyboard's direction pad).
void ArrowKeys(Canvas& c) {
    static const float kKeys[4][3] = {{32, 22, 0}, {32, 42, 1}, {13, 42, 2}, {51, 42, 3}};
    Box all{0, 0, 64, 64};
    for (auto& k : kKeys) {
        float cx = k[0], cy = k[1];
        int dir = static_cast<int>(k[2]);
        auto face = [=](float x, float y) { return SdBox(x, y, cx, cy - 1.5f, 8.0f, 7.5f, 3.0f); };
        auto body = [=](float x, float y) { return SdBox(x, y, cx, cy + 0.5f, 8.0f, 8.0f, 3.0f); };
        FillSolid(
            c, all, [&](float x, float y) { return std::min(face(x, y), body(x, y)) - 1.6f; }, kInk);
        FillSolid(c, all, body, Hex(0x9498B0));
        FillSolid(c, all, face, kWhite);
        float dx = dir == 2 ? -1.0f : (dir == 3 ? 1.0f : 0.0f), dy = dir == 0 ? -1.0f : (dir == 1 ? 1.0f : 0.0f);
        float ax = cx, ay = cy - 1.5f;
        std::vector<V2> tri{{ax + dx * 4.0f, ay + dy * 4.0f},
                            {ax - dx * 3.0f + dy * 4.0f, ay - dy * 3.0f - dx * 4.0f},
                            {ax - dx * 3.0f - dy * 4.0f, ay - dy * 3.0f + dx * 4.0f}};
        FillSolid(
            c, all, [&](float x, float y) { return SdPoly(x, y, tri); }, Hex(0x2A2540));
    }
}

void DrawIcon(Context& ctx, Canvas& c, int frame) {
    switch (frame) {
        case 96:
            FaceButtons(c, 0);
            break;
        case 97:
            FaceButtons(c, 1);
            break;
        case 98:
            FaceButtons(c, 2);
            break;
        case 99:
            FaceButtons(c, 3);
            break;
        case 100:
            Bumpers(c, ctx, 0);
            break;
        case 101:
            Bumpers(c, ctx, 1);
            break;
        case 102:
            Pill(c, false);
            break;
        case 103:
            Pill(c, true);
            break;
        case 104:
            DPad(c, -1);
            break;
        case 105:
            DPad(c, 0);
            break;
        case 106:
            DPad(c, 1);
            break;
        case 107:
            DPad(c, 2);
            break;
        case 108:
            DPad(c, 3);
            break;
        case 109:
            FaceButtons(c, -1);
            break;
        case 110:
            Bumpers(c, ctx, -1);
            break;
        // Keyboard: the key of the same control slot as the joypad frame 16 before.
        case 112:
            KeyCap(c, ctx, "J");
            break;
        case 113:
            KeyCap(c, ctx, "K");
            break;
        case 114:
            KeyCap(c, ctx, "L");
            break;
        case 115:
            KeyCap(c, ctx, "I");
            break;
        case 116:
            KeyCap(c, ctx, "U");
            break;
        case 117:
            KeyCap(c, ctx, "O");
            break;
        case 118:
            KeyCap(c, ctx, "Esc");
            break;
        case 119:
            KeyCap(c, ctx, "Del");
            break;
        case 120:
            ArrowKeys(c);
            break;
        case 121:
            KeyCap(c, ctx, "W");
            break;
        case 122:
            KeyCap(c, ctx, "S");
            break;
        case 123:
            KeyCap(c, ctx, "A");
            break;
        case 124:
            KeyCap(c, ctx, "D");
            break;
        default:
            break;
    }
}

}  // namespace

void MakeFont(Context& ctx) {
    Sheet sheet(kCell, kCell, 128, 16);
    for (int f = 1; f < 128; ++f) {
        Canvas c(kCell, kCell);
        int code = f + 32;
        if (code >= 33 && code <= 126)
            DrawGlyph(ctx, c, code);
        else
            DrawIcon(ctx, c, f);
        sheet.Put(f, c);
    }
    ctx.Save("common/bandwidth", sheet);
}

}  // namespace ag
