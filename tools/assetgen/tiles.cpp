// tiles.cpp -- the board's tiles, the hover cursor and the move icons of the play screen
#include "art.h"

namespace ag {

namespace {

constexpr int kTile = 64;
constexpr float kHalf = 27.5f;   // half side of a tile's body
constexpr float kRound = 12.0f;  // corner radius of the body
constexpr float kCx = 32.0f, kCy = 31.0f;

// Variant patterns laid over the body of column 3, 4 and 7.
float PatternDots(float x, float y) {
    float gx = std::fmod(x + 2.0f, 10.0f) - 5.0f, gy = std::fmod(y + 2.0f, 10.0f) - 5.0f;
    return Len(gx, gy) - 1.6f;
}
float PatternStripes(float x, float y) {
    float t = std::fmod(x + y + 64.0f, 11.0f) - 5.5f;
    return (std::fabs(t) - 2.0f) * 0.7071f;
}

void DrawTile(Canvas& c, int row, int col) {
    Col base = TileColour(row);
    if (col == 1) base = Lighten(base, 0.14f);
    if (col == 2) base = Darken(base, 0.12f);
    Box all{0.0f, 0.0f, 64.0f, 64.0f};
    auto body = [&](float x, float y) { return SdBox(x, y, kCx, kCy, kHalf, kHalf, kRound); };
    auto inner = [&](float x, float y) { return SdBox(x, y, kCx, kCy, kHalf - 2.0f, kHalf - 2.0f, kRound - 2.0f); };

    // Shadow under the tile, then a dark rim and the body with a top-lit gradient.
    FillSolid(
        c, all, [&](float x, float y) { return SdBox(x, y, kCx, kCy + 2.0f, kHalf, kHalf, kRound); },
        WithAlpha(kInk, 0.45f), 2.0f);
    FillSolid(c, all, body, Darken(base, 0.45f));
    Col top = Lighten(base, 0.28f), bottom = Darken(base, 0.1f);
    Fill(c, all, inner, [&](float, float y) { return Mix(top, bottom, Clamp01((y - 6.0f) / 52.0f)); });

    // Inner variants on the body.
    auto clipped = [&](float (*pat)(float, float)) {
        return [&, pat](float x, float y) { return std::max(inner(x, y) + 2.0f, pat(x, y)); };
    };
    if (col == 3) FillSolid(c, all, clipped(PatternDots), WithAlpha(kWhite, 0.2f));
    if (col == 4) FillSolid(c, all, clipped(PatternStripes), WithAlpha(kWhite, 0.14f));
    if (col == 5)
        FillSolid(
            c, all, [&](float x, float y) { return std::fabs(SdCircle(x, y, kCx, kCy, 21.5f)) - 1.5f; },
            WithAlpha(kWhite, 0.3f));
    if (col == 7) {
        // Four small sparkles in the corners.
        const float pts[4][2] = {{12.5f, 11.5f}, {51.5f, 11.5f}, {12.5f, 50.5f}, {51.5f, 50.5f}};
        for (auto& p : pts) {
            auto star = StarPoly(p[0], p[1], 4.2f, 1.2f, 4);
            FillSolid(
                c, all, [&](float x, float y) { return SdPoly(x, y, star); }, WithAlpha(kWhite, 0.6f));
        }
    }
    // Gloss: a soft band across the top of the body.
    Fill(
        c, all,
        [&](float x, float y) {
            float band = SdBox(x, y, kCx, kCy - 15.0f, kHalf - 5.0f, 7.0f, 7.0f);
            return std::max(band, inner(x, y));
        },
        [&](float, float y) { return WithAlpha(kWhite, 0.32f * (1.0f - Clamp01((y - 8.0f) / 16.0f))); });

    // The symbol: white with a dark rim in the tile's own colour and a small drop shadow.
    int sym = row;
    float r = 18.0f;
    if (col == 6) r = 17.0f;
    auto sd = [&](float x, float y) { return SdSymbol(sym, x, y, kCx, kCy, r); };
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y - 1.8f) - 1.5f; }, WithAlpha(kInk, 0.35f), 1.2f);
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y) - 1.6f; }, Darken(base, 0.55f));
    Col symTop = kWhite, symBottom = Mix(kWhite, base, 0.22f);
    Fill(c, all, sd, [&](float, float y) { return Mix(symTop, symBottom, Clamp01((y - 14.0f) / 34.0f)); });
    if (col == 6) {
        // Inner detail: a small jewel of the tile's colour in the symbol.
        float jy = kCy + (sym == kTriangle ? 4.0f : (sym == kHeart ? -1.0f : 0.0f));
        float jx = kCx + (sym == kMoon ? -4.0f : 0.0f);
        FillSolid(
            c, all, [&](float x, float y) { return SdCircle(x, y, jx, jy, 4.2f); }, Darken(base, 0.15f));
        FillSolid(
            c, all, [&](float x, float y) { return SdCircle(x, y, jx - 1.2f, jy - 1.2f, 1.4f); },
            WithAlpha(kWhite, 0.8f));
    }
}

// The hover cursor: a bright frame with corner brackets that breathe over frames 1 to 4.
void DrawCursor(Canvas& c, int phase) {
    static const float kInset[4] = {0.0f, 1.5f, 3.0f, 1.5f};
    float in = kInset[phase & 3];
    Box all{0.0f, 0.0f, 64.0f, 64.0f};
    float glowA = 0.35f + 0.1f * (phase & 1 ? 1.0f : (phase == 2 ? 2.0f : 0.0f));
    // Glow band hugging the tile.
    FillSolid(
        c, all, [&](float x, float y) { return std::fabs(SdBox(x, y, 32.0f, 31.5f, 29.0f, 29.0f, 13.0f)) - 1.0f; },
        WithAlpha(Hex(0xFFF6B0), glowA), 2.5f);
    auto corners = [&](float x, float y) {
        float h = 30.5f - in;
        float ring = std::fabs(SdBox(x, y, 32.0f, 31.5f, h, h, 13.0f)) - 2.2f;
        float mid = std::min(std::fabs(x - 32.0f), std::fabs(y - 31.5f)) - 12.0f;  // < 0 near the side middles
        return std::max(ring, -mid);
    };
    FillSolid(
        c, all, [&](float x, float y) { return corners(x, y) - 1.5f; }, kInk);
    FillSolid(c, all, corners, kWhite);
    // A twinkle that runs around the corners, one corner per frame, clockwise.
    static const float kCorner[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    float sx = 32.0f + kCorner[phase & 3][0] * (24.5f - in), sy = 31.5f + kCorner[phase & 3][1] * (24.5f - in);
    auto star = StarPoly(sx, sy, 7.0f, 1.8f, 4);
    FillSolid(
        c, all, [&](float x, float y) { return SdPoly(x, y, star) - 1.3f; }, WithAlpha(kInk, 0.8f));
    FillSolid(
        c, all, [&](float x, float y) { return SdPoly(x, y, star); }, Hex(0xFFF6B0));
}

// Move icons: a small 3x3 board with the cells the move touches lit, plus an arrow for moves
// that slide tiles.
constexpr float kCell = 7.6f, kGap = 1.0f;
float CellX(int col) {
    return 18.0f + (col - 1) * (kCell + kGap);
}

void DrawGrid(Canvas& c, const bool lit[9], const Col& on) {
    Box all{0.0f, 0.0f, 36.0f, 36.0f};
    for (int i = 0; i < 9; ++i) {
        float cx = CellX(i % 3), cy = CellX(i / 3);
        Col col = lit[i] ? on : WithAlpha(Hex(0x6A6F94), 0.8f);
        if (lit[i])
            FillSolid(
                c, all, [&](float x, float y) { return SdBox(x, y, cx, cy, 3.8f, 3.8f, 1.5f) - 1.0f; },
                WithAlpha(on, 0.35f), 1.5f);
        FillSolid(
            c, all, [&](float x, float y) { return SdBox(x, y, cx, cy, 3.8f, 3.8f, 1.5f); }, col);
        if (lit[i])
            FillSolid(
                c, all, [&](float x, float y) { return SdBox(x, y, cx, cy - 1.7f, 2.5f, 0.9f, 0.9f); },
                WithAlpha(kWhite, 0.55f));
    }
}

// A bright bar along the moved row or column with a dark arrow inside it.
void DrawArrowOver(Canvas& c, float ax, float ay, float bx, float by, const Col& on) {
    Box all{0.0f, 0.0f, 36.0f, 36.0f};
    float mx = (ax + bx) * 0.5f, my = (ay + by) * 0.5f;
    float hw = std::fabs(bx - ax) * 0.5f + 3.8f, hh = std::fabs(by - ay) * 0.5f + 3.8f;
    FillSolid(
        c, all, [&](float x, float y) { return SdBox(x, y, mx, my, hw, hh, 2.5f) - 1.0f; }, WithAlpha(on, 0.4f), 1.5f);
    FillSolid(
        c, all, [&](float x, float y) { return SdBox(x, y, mx, my, hw, hh, 2.5f); }, on);
    auto sd = [&](float x, float y) { return SdArrow(x, y, ax, ay, bx, by, 1.25f, 3.7f, 5.0f); };
    FillSolid(c, all, sd, Hex(0x14142A));
}

// Each icon sits on its own rounded plate inside a transparent margin, so that a row of icons
// drawn at double size on the play screen reads as separate buttons.
void DrawPlate(Canvas& c) {
    Box all{0.0f, 0.0f, 36.0f, 36.0f};
    FillSolid(
        c, all, [](float x, float y) { return SdBox(x, y, 18.0f, 18.0f, 14.5f, 14.5f, 5.0f); }, Hex(0x2B2F52));
    FillSolid(
        c, all, [](float x, float y) { return std::fabs(SdBox(x, y, 18.0f, 18.0f, 14.0f, 14.0f, 4.5f)) - 0.6f; },
        WithAlpha(kWhite, 0.35f));
}

void DrawMoveIcon(Canvas& c, int frame) {
    DrawPlate(c);
    const Col toggle = Hex(0xFFD447), row = Hex(0x55D6F0), column = Hex(0x8CE868), slide = Hex(0xFF86C8);
    bool lit[9] = {};
    switch (frame) {
        case 0:  // toggle one tile
            lit[4] = true;
            DrawGrid(c, lit, toggle);
            break;
        case 1:  // toggle the diagonal pattern
            lit[0] = lit[2] = lit[4] = lit[6] = lit[8] = true;
            DrawGrid(c, lit, toggle);
            break;
        case 2:  // toggle the plus pattern
            lit[1] = lit[3] = lit[4] = lit[5] = lit[7] = true;
            DrawGrid(c, lit, toggle);
            break;
        case 3:  // row left
        case 4:  // row right
            lit[3] = lit[4] = lit[5] = true;
            DrawGrid(c, lit, row);
            if (frame == 3)
                DrawArrowOver(c, 27.0f, 18.0f, 9.0f, 18.0f, row);
            else
                DrawArrowOver(c, 9.0f, 18.0f, 27.0f, 18.0f, row);
            break;
        case 5:  // column up
        case 6:  // column down
            lit[1] = lit[4] = lit[7] = true;
            DrawGrid(c, lit, column);
            if (frame == 5)
                DrawArrowOver(c, 18.0f, 27.0f, 18.0f, 9.0f, column);
            else
                DrawArrowOver(c, 18.0f, 9.0f, 18.0f, 27.0f, column);
            break;
        case 7: {  // slide a tile into the hole: a big tile beside an empty, dashed slot
            Box all{0.0f, 0.0f, 36.0f, 36.0f};
            FillSolid(
                c, all, [](float x, float y) { return SdBox(x, y, 11.5f, 18.0f, 6.0f, 6.0f, 2.0f) - 1.0f; },
                WithAlpha(slide, 0.4f), 1.5f);
            FillSolid(
                c, all, [](float x, float y) { return SdBox(x, y, 11.5f, 18.0f, 6.0f, 6.0f, 2.0f); }, slide);
            FillSolid(
                c, all, [](float x, float y) { return SdArrow(x, y, 7.5f, 18.0f, 16.0f, 18.0f, 1.1f, 3.2f, 4.0f); },
                Hex(0x14142A));
            FillSolid(
                c, all,
                [](float x, float y) {
                    float ring = std::fabs(SdBox(x, y, 25.0f, 18.0f, 5.5f, 5.5f, 2.0f)) - 0.7f;
                    float dash = std::fabs(std::fmod(x + y + 40.0f, 4.0f) - 2.0f) - 1.0f;
                    return std::max(ring, dash);
                },
                kWhite);
            FillSolid(
                c, all, [](float x, float y) { return SdBox(x, y, 25.0f, 18.0f, 4.5f, 4.5f, 1.5f); },
                WithAlpha(kWhite, 0.12f));
            break;
        }
        default:
            break;
    }
}

}  // namespace

void MakeTiles(Context& ctx) {
    Sheet tiles(kTile, kTile, 64, 8);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            Canvas c(kTile, kTile);
            DrawTile(c, row, col);
            tiles.Put(8 * row + col, c);
        }
    ctx.Save("541/tiles", tiles);

    Sheet cursor(kTile, kTile, 64, 8);
    for (int f = 0; f <= 4; ++f) {
        Canvas c(kTile, kTile);
        DrawCursor(c, f == 0 ? 0 : f - 1);
        cursor.Put(f, c);
    }
    ctx.Save("541/tile2", cursor);

    Sheet gfx(36, 36, 49, 7);
    for (int f = 0; f < 8; ++f) {
        Canvas c(36, 36);
        DrawMoveIcon(c, f);
        gfx.Put(f, c);
    }
    ctx.Save("541/gfx", gfx);
}

}  // namespace ag
