// gameart.cpp -- the game's title logo, its menu backdrops and its badge sheet
#include "art.h"

namespace ag {

namespace {

// One letter of the logo: its mask, where it sits, its tilt and its colour.
struct Letter {
    TextMask t;
    float ox, oy;        // mask origin in the canvas
    float cx, cy, tilt;  // centre of ink and rotation (radians)
    Col col;
    // Unrotate takes the point into the letter's unturned frame about its ink centre, and ox, oy
    // shift it into mask pixels; subtracting a width from the result grows the shape, as the
    // outline and shadow passes do.
    float Dist(float x, float y) const {
        Unrotate(x, y, cx, cy, tilt);
        return t.mask.Dist(x - ox, y - oy);
    }
};

std::vector<Letter> LayOut(Context& ctx, const std::string& word, float em, float xScale, float penX, float baseY,
                           float tracking, int pad) {
    std::vector<Letter> out;
    // sx is the em scale narrowed by xScale, so advances and kerning match masks rendered with the
    // same xScale.
    float sy = ctx.sans.Scale(em), sx = sy * xScale;
    float pen = penX;
    for (size_t i = 0; i < word.size(); ++i) {
        // The cast through unsigned char keeps bytes above 127 from becoming negative codepoints.
        int cp = static_cast<unsigned char>(word[i]);
        Letter l;
        l.t = RenderText(ctx.sans, std::string(1, word[i]), em, xScale, 0.0f, pad);
        // The bearing and baseline shifts put each glyph's start at the pen and every letter's
        // baseline on baseY.
        l.ox = pen - l.t.left;
        l.oy = baseY - l.t.baseline;
        int x0, y0, x1, y1;
        // The ink centre, not the padded mask centre, is the pivot for tilt and the centre of the
        // draw boxes.
        l.t.mask.InkBounds(0.5f, &x0, &y0, &x1, &y1);
        l.cx = l.ox + (x0 + x1) * 0.5f;
        l.cy = l.oy + (y0 + y1) * 0.5f;
        l.tilt = 0.0f;
        out.push_back(std::move(l));
        // With tracking -4, each letter starts 4 px closer than advance and kerning alone would
        // place it.
        pen += ctx.sans.Advance(cp, sx) + tracking;
        if (i + 1 < word.size()) pen += ctx.sans.Kern(cp, static_cast<unsigned char>(word[i + 1]), sx);
    }
    return out;
}

// Chunky cartoon letters: shadow, thick dark outline, then a glossy two-tone fill.
void DrawLetters(Canvas& c, const std::vector<Letter>& ls, float outline, float shadow) {
    // There are three passes over all letters, so every shadow lies under every outline and every
    // outline under every fill; a neighbour's dark outline never covers a letter's colour.
    for (const Letter& l : ls) {
        // 0.75 of the larger mask side exceeds half a square's diagonal (about 0.707), leaving
        // room for tilt, plus the outline and shadow widths.
        Box b = Around(l.cx, l.cy, std::max(l.t.mask.W(), l.t.mask.H()) * 0.75f + outline + shadow);
        FillSolid(
            c, b, [&](float x, float y) { return l.Dist(x, y - shadow) - outline; }, WithAlpha(kInk, 0.45f),
            shadow * 0.5f);
    }
    for (const Letter& l : ls) {
        Box b = Around(l.cx, l.cy, std::max(l.t.mask.W(), l.t.mask.H()) * 0.75f + outline);
        FillSolid(
            c, b, [&](float x, float y) { return l.Dist(x, y) - outline; }, kInk);
    }
    for (const Letter& l : ls) {
        Box b = Around(l.cx, l.cy, std::max(l.t.mask.W(), l.t.mask.H()) * 0.75f + outline);
        // The gradient spans the middle 80% of the mask height: with mask height 200 and cy 300,
        // top is 220 and height 160, so y = 300 gives the even mix of hi and lo.
        float top = l.cy - l.t.mask.H() * 0.4f, height = l.t.mask.H() * 0.8f;
        Col hi = Lighten(l.col, 0.35f), lo = Darken(l.col, 0.12f);
        Fill(
            c, b, [&](float x, float y) { return l.Dist(x, y); },
            [&](float, float y) { return Mix(hi, lo, Clamp01((y - top) / height)); });
        // A bright inner edge and a gloss band across the upper part.
        Fill(
            c, b, [&](float x, float y) { return std::fabs(l.Dist(x, y) + outline * 0.45f) - outline * 0.18f; },
            [&](float, float y) { return WithAlpha(kWhite, 0.55f * (1.0f - Clamp01((y - top) / height))); });
        // The max of two distances is their intersection: the letter shrunk by 0.9 outline and the
        // region above cy - 0.08 times height.
        Fill(
            c, b,
            [&](float x, float y) { return std::max(l.Dist(x, y) + outline * 0.9f, y - (l.cy - height * 0.08f)); },
            [&](float, float) { return WithAlpha(kWhite, 0.22f); });
    }
}

void Sparkle(Canvas& c, float cx, float cy, float r) {
    // The inner radius is 0.3 of r; the box's extra 8 px covers the 5 px ink outline.
    auto star = StarPoly(cx, cy, r, r * 0.3f, 4);
    Box b = Around(cx, cy, r + 8.0f);
    FillSolid(
        c, b, [&](float x, float y) { return SdPoly(x, y, star) - 5.0f; }, kInk);
    FillSolid(
        c, b, [&](float x, float y) { return SdPoly(x, y, star); }, Hex(0xFFF4B8));
}

}  // namespace

void MakeLogo(Context& ctx) {
    Canvas c(1024, 512);
    std::vector<Letter> zorb = LayOut(ctx, "Zorb", 330.0f, 0.94f, 44.0f, 372.0f, -4.0f, 40);
    // These arrays are indexed per letter, so each needs an entry for every byte of "Zorb".
    static const uint32_t kCols[4] = {0xEE4640, 0xF7901E, 0x4DBB3A, 0x3D78E6};
    static const float kTilt[4] = {-0.07f, 0.05f, -0.04f, 0.06f};
    static const float kLift[4] = {0.0f, 10.0f, -4.0f, 6.0f};
    for (size_t i = 0; i < zorb.size(); ++i) {
        zorb[i].col = Hex(kCols[i]);
        zorb[i].tilt = kTilt[i];
        // Moving origin and ink centre together shifts the letter without moving it against its
        // pivot; positive values raise it.
        zorb[i].oy -= kLift[i];
        zorb[i].cy -= kLift[i];
    }
    DrawLetters(c, zorb, 17.0f, 16.0f);

    // The "4k" badge, tilted, at the lower right.
    const float bx = 858.0f, by = 350.0f, tilt = 0.16f;
    Box bb = Around(bx, by, 150.0f);
    // Unrotating the sample point turns the rounded box, half-extents 104 by 74, by tilt about its
    // centre.
    auto badge = [&](float x, float y) {
        Unrotate(x, y, bx, by, tilt);
        return SdBox(x, y, bx, by, 104.0f, 74.0f, 36.0f);
    };
    FillSolid(
        c, bb, [&](float x, float y) { return badge(x, y - 14.0f) - 12.0f; }, WithAlpha(kInk, 0.45f), 8.0f);
    FillSolid(
        c, bb, [&](float x, float y) { return badge(x, y) - 12.0f; }, kInk);
    Fill(c, bb, badge,
         [&](float, float y) { return Mix(Hex(0xB078F5), Hex(0x7A3FD8), Clamp01((y - 280.0f) / 150.0f)); });
    Fill(
        c, bb, [&](float x, float y) { return std::max(badge(x, y) + 10.0f, y - (by - 20.0f)); },
        [](float, float) { return WithAlpha(kWhite, 0.2f); });
    // The pair is laid out at the origin only to get relative positions; the loops below move it
    // onto the badge.
    std::vector<Letter> fourk = LayOut(ctx, "4k", 170.0f, 0.95f, 0.0f, 0.0f, 2.0f, 24);
    // Centre the pair on the badge and turn it with the badge.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Letter& l : fourk) {
        int x0, y0, x1, y1;
        l.t.mask.InkBounds(0.5f, &x0, &y0, &x1, &y1);
        minX = std::min(minX, l.ox + x0);
        maxX = std::max(maxX, l.ox + x1);
        minY = std::min(minY, l.oy + y0);
        maxY = std::max(maxY, l.oy + y1);
    }
    // (gx, gy) is the centre of the pair's combined ink box, the point that lands on the badge
    // centre.
    float gx = (minX + maxX) * 0.5f, gy = (minY + maxY) * 0.5f;
    for (size_t i = 0; i < fourk.size(); ++i) {
        Letter& l = fourk[i];
        // Each letter's offset from the group centre is rotated by tilt about the badge centre; ox
        // and oy move by the same delta as the centre, and tilt makes Dist turn the glyph to
        // match.
        float rx = l.cx - gx, ry = l.cy - gy;
        float ncx = bx + rx * std::cos(tilt) - ry * std::sin(tilt),
              ncy = by + rx * std::sin(tilt) + ry * std::cos(tilt);
        l.ox += ncx - l.cx;
        l.oy += ncy - l.cy;
        l.cx = ncx;
        l.cy = ncy;
        l.tilt = tilt;
        l.col = i == 0 ? Hex(0xFFE45C) : kWhite;
    }
    DrawLetters(c, fourk, 9.0f, 6.0f);

    Sparkle(c, 60.0f, 70.0f, 30.0f);
    Sparkle(c, 985.0f, 185.0f, 24.0f);
    Sparkle(c, 700.0f, 44.0f, 20.0f);
    ctx.SaveImage("541/logo", c, 1024, 512, 1);
}

// Menu backdrops: four themed panels with a lattice of tile symbols.
void MakeMenu(Context& ctx) {
    static const uint32_t kTheme[4][2] = {
        {0x6A4CE0, 0x2E2190}, {0xF06A8A, 0x9A2F6A}, {0x2FB7A8, 0x16626E}, {0xF5A62E, 0xB0501A}};
    Sheet s(1024, 1024, 4, 2);
    for (int f = 0; f < 4; ++f) {
        Canvas c(1024, 1024);
        Box all{0.0f, 0.0f, 1024.0f, 1024.0f};
        Col a = Hex(kTheme[f][0]), b = Hex(kTheme[f][1]);
        // The rounded panel has half-extents 488 about the canvas centre, leaving a 24 px margin
        // on each side.
        auto panel = [](float x, float y) { return SdBox(x, y, 512.0f, 512.0f, 488.0f, 488.0f, 90.0f); };
        FillSolid(
            c, all, [&](float x, float y) { return panel(x, y - 10.0f); }, WithAlpha(kInk, 0.4f), 10.0f);
        FillSolid(
            c, all, [&](float x, float y) { return panel(x, y) - 14.0f; }, kInk);
        // Diagonal gradient: a at the top-left, b at the bottom-right, since x + y runs from 0 to
        // 2048.
        Fill(c, all, panel, [&](float x, float y) { return Mix(a, b, Clamp01((x + y) / 2048.0f)); });
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // Odd rows shift 30 px right. The symbol index moves by one per frame, so each
                // backdrop shows the lattice shifted; for example i 2, j 1, f 0 gives 5 mod
                // kSymbolCount.
                float cx = 96.0f + i * 119.0f + (j % 2) * 30.0f, cy = 96.0f + j * 119.0f;
                int sym = (i + 3 * j + f) % kSymbolCount;
                Box sb = Around(cx, cy, 40.0f);
                // Intersecting with the panel shrunk by 20 px clips symbols near the panel edge.
                FillSolid(
                    c, sb,
                    [&](float x, float y) { return std::max(SdSymbol(sym, x, y, cx, cy, 30.0f), panel(x, y) + 20.0f); },
                    WithAlpha(kWhite, 0.12f));
            }
        // Top shine: the panel shrunk 24 px, cut above y = 300, with alpha fading from 0.12 at y =
        // 30 to 0 at y = 300.
        Fill(
            c, all, [&](float x, float y) { return std::max(panel(x, y) + 24.0f, y - 300.0f); },
            [](float, float y) { return WithAlpha(kWhite, 0.12f * (1.0f - Clamp01((y - 30.0f) / 270.0f))); });
        s.Put(f, c);
    }
    ctx.Save("541/menu", s);
}

// Badges: a medal per frame, the colour by row and the symbol by column.
void MakeBadges(Context& ctx) {
    // Frame index is 8 times row plus col, matching the Put below.
    Sheet s(64, 64, 64, 8);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            Canvas c(64, 64);
            Box all{0.0f, 0.0f, 64.0f, 64.0f};
            // Offset by 5 rows, the ribbon colour differs from the face colour TileColour(row).
            Col ribbon = TileColour((row + 5) % 8);
            for (int side = -1; side <= 1; side += 2) {
                // Side -1 and +1 mirror the tail about x = 32.
                std::vector<V2> tail{{32.0f + side * 4.0f, 30.0f},
                                     {32.0f + side * 16.0f, 30.0f},
                                     {32.0f + side * 19.0f, 60.0f},
                                     {32.0f + side * 13.0f, 55.0f},
                                     {32.0f + side * 8.0f, 61.0f}};
                FillSolid(
                    c, all, [&](float x, float y) { return SdPoly(x, y, tail) - 1.6f; }, kInk);
                FillSolid(
                    c, all, [&](float x, float y) { return SdPoly(x, y, tail); }, Darken(ribbon, 0.1f));
            }
            GlossyDisc(c, 32.0f, 27.0f, 22.0f, Hex(0xF2C230));
            Col face = TileColour(row);
            Fill(
                c, all, [](float x, float y) { return SdCircle(x, y, 32.0f, 27.0f, 16.0f); },
                [&](float, float y) { return Mix(Lighten(face, 0.25f), face, Clamp01((y - 12.0f) / 30.0f)); });
            int sym = col;
            FillSolid(
                c, all, [&](float x, float y) { return SdSymbol(sym, x, y, 32.0f, 27.0f, 10.5f) - 1.5f; },
                Darken(face, 0.5f));
            FillSolid(
                c, all, [&](float x, float y) { return SdSymbol(sym, x, y, 32.0f, 27.0f, 10.5f); }, kWhite);
            s.Put(8 * row + col, c);
        }
    ctx.Save("541/BadgesA", s);
}

}  // namespace ag
