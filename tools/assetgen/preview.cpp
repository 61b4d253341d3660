// preview.cpp -- the contact sheet: every image with its frame numbers, plus the font and the
// tiles shown the way the game lays them out
#include <stb_image_write.h>

#include <algorithm>
#include <map>

#include "art.h"

namespace ag {

namespace {

// Each frame grid's column count is fitted into this width less both margins.
constexpr int kWidth = 2200;
constexpr int kMargin = 16;

// Draws a region of src scaled by `scale` with its top-left corner at (dx, dy); box-filtered.
void Blit(Canvas& dst, const Canvas& src, int sx, int sy, int sw, int sh, float dx, float dy, float scale,
          float alpha = 1.0f, const Col& tint = kWhite) {
    // n samples are taken per axis for each destination pixel, ceil(1/scale) and at least 1: scale
    // 0.25 gives 4 by 4, while scale 2 gives 1.
    int n = std::max(1, static_cast<int>(std::ceil(1.0f / scale)));
    int w = static_cast<int>(std::ceil(sw * scale)), h = static_cast<int>(std::ceil(sh * scale));
    int ox = static_cast<int>(std::floor(dx)), oy = static_cast<int>(std::floor(dy));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= dst.W() || ty >= dst.H()) continue;
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // Sample points are spread evenly inside destination pixel (x, y) and mapped
                    // back to the source. Points outside the region are skipped but still count in
                    // the n·n average, so edges fade rather than take in a neighbouring frame.
                    float u = sx + (x + (i + 0.5f) / n) / scale, v = sy + (y + (j + 0.5f) / n) / scale;
                    if (u < sx || v < sy || u > sx + sw || v > sy + sh) continue;
                    float s[4];
                    src.Sample(u, v, s);
                    for (int k = 0; k < 4; ++k) acc[k] += s[k];
                }
            float* d = dst.At(tx, ty);
            // a is averaged coverage times alpha; clear pixels leave the destination untouched.
            float a = acc[3] / (n * n) * alpha;
            if (a <= 0.0f) continue;
            float k = 1.0f - a;
            const float t[3] = {tint.r, tint.g, tint.b};
            // Colour is added as sampled, scaled by alpha and the tint's rgb, over 1 - a of the
            // destination; only the tint's rgb is used here.
            for (int c = 0; c < 3; ++c) d[c] = acc[c] / (n * n) * alpha * t[c] + d[c] * k;
            d[3] = a + d[3] * k;
        }
}

// A frame of a sheet centred on (cx, cy), tinted, at a scale (what the game's image draw does).
void DrawFrame(Canvas& dst, const Context::Preview& p, int frame, float cx, float cy, float scale, float alpha = 1.0f) {
    int cols = p.image.W() / p.fw;
    // Frames run row by row across the sheet: with fw 64 on a 512 wide sheet, frame 9 starts at
    // (64, 64). The top-left is offset by half the scaled frame so the frame centres on (cx, cy).
    Blit(dst, p.image, (frame % cols) * p.fw, (frame / cols) * p.fh, p.fw, p.fh, cx - p.fw * scale * 0.5f,
         cy - p.fh * scale * 0.5f, scale, alpha);
}

// A frame turned by `deg` degrees about its centre (point-sampled with 4x4 supersampling).
void DrawFrameTurned(Canvas& dst, const Context::Preview& p, int frame, float cx, float cy, float scale, float deg,
                     const Col& tint) {
    int cols = p.image.W() / p.fw;
    float sx0 = static_cast<float>((frame % cols) * p.fw), sy0 = static_cast<float>((frame / cols) * p.fh);
    float a = deg * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
    // The scan covers a square around the centre with half side 0.75 of the larger scaled frame
    // side, which holds the frame at any angle.
    float half = 0.75f * std::max(p.fw, p.fh) * scale;
    for (int y = static_cast<int>(cy - half); y < static_cast<int>(cy + half); ++y)
        for (int x = static_cast<int>(cx - half); x < static_cast<int>(cx + half); ++x) {
            if (x < 0 || y < 0 || x >= dst.W() || y >= dst.H()) continue;
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    float dx = x + (i + 0.5f) / 4 - cx, dy = y + (j + 0.5f) / 4 - cy;
                    // The inverse rotation maps each subsample's offset from the centre into frame
                    // pixels, with the frame centre at (fw/2, fh/2); at 90 degrees u = dy/scale +
                    // fw/2 and v = -dx/scale + fh/2.
                    float u = (dx * ca + dy * sa) / scale + p.fw * 0.5f, v = (-dx * sa + dy * ca) / scale + p.fh * 0.5f;
                    // Subsamples outside the frame are dropped so neighbouring frames of the sheet
                    // never show.
                    if (u < 0 || v < 0 || u >= p.fw || v >= p.fh) continue;
                    float smp[4];
                    p.image.Sample(sx0 + u, sy0 + v, smp);
                    for (int k = 0; k < 4; ++k) acc[k] += smp[k] / 16.0f;
                }
            // Unlike Blit, the tint's alpha scales both coverage and colour, so a 0.2 white tint
            // draws the frame faint.
            float al = acc[3] * tint.a;
            if (al <= 0.0f) continue;
            float* d = dst.At(x, y);
            float k = 1.0f - al;
            d[0] = acc[0] * tint.r * tint.a + d[0] * k;
            d[1] = acc[1] * tint.g * tint.a + d[1] * k;
            d[2] = acc[2] * tint.b * tint.a + d[2] * k;
            d[3] = al + d[3] * k;
        }
}

void Rect(Canvas& c, float x, float y, float w, float h, const Col& col) {
    // The box is axis-aligned, with 0 as the last SdBox argument.
    FillSolid(
        c, Box{x, y, x + w, y + h},
        [&](float px, float py) { return SdBox(px, py, x + w / 2, y + h / 2, w / 2, h / 2, 0.0f); }, col);
}

void Checker(Canvas& c, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= c.W() || ty >= c.H()) continue;
            // The 8 px squares are counted from the rectangle's own corner and drawn opaque, so
            // the transparent parts of a frame show against them.
            bool odd = ((i / 8) + (j / 8)) & 1;
            c.Blend(tx, ty, odd ? Hex(0x70748A) : Hex(0x7E8298), 1.0f);
        }
}

void Label(Context& ctx, Canvas& c, const std::string& s, float x, float cy, float em, const Col& col) {
    TextMask t = RenderText(ctx.sans, s, em, 1.0f, 0.0f, 3);
    int x0, y0, x1, y1;
    // Nothing is drawn when InkBounds reports no ink.
    if (!t.mask.InkBounds(0.5f, &x0, &y0, &x1, &y1)) return;
    DrawTextMask(c, t, x + (x1 - x0) * 0.5f, cy, 1.6f, kInk, [&](float, float) { return col; });
}

// Text through the font sheet with the game's own layout: a leading space, frame c - 32 centred
// on the pen, the pen advancing by the width table.
float GameText(Canvas& c, const Context::Preview& font, const std::string& s, float x, float y, float scale,
               const Col& tint) {
    float pen = x;
    std::string t = " " + s;
    for (unsigned char ch : t) {
        // The frame is the byte minus 32: 'A' (65) is frame 33, which on a 1024 wide sheet of 64
        // px cells lies at (64, 128). Frame 0 (the leading space) and bytes past 159 are skipped,
        // but they still advance the pen.
        int f = ch - 32;
        if (f >= 1 && f < 128) {
            int cols = font.image.W() / 64;
            // Each glyph's 64 px cell is centred on the pen.
            Blit(c, font.image, (f % cols) * 64, (f / cols) * 64, 64, 64, pen - 32 * scale, y - 32 * scale, scale, 1.0f,
                 tint);
        }
        pen += GlyphAdvance(ch) * scale;
    }
    // The pen after the last character is returned, so a caller can continue the line.
    return pen;
}

// This is the layout of one listed sheet: y is its top and h its full height with header and
// padding; the cell fields apply only when whole is false.
struct Placed {
    const Context::Preview* p;
    int y, h;
    float scale;
    int cellW, cellH, cols;
    bool whole;
};

}  // namespace

bool MakePreview(Context& ctx, const std::string& path) {
    // This is the drawing order of the sheets; names absent from ctx.previews are skipped.
    static const char* kOrder[] = {"541/tiles",
                                   "541/tile2",
                                   "541/gfx",
                                   "541/logo",
                                   "common/bandwidth",
                                   "common/icons",
                                   "common/options",
                                   "common/circle",
                                   "common/scoreboard",
                                   "common/part-shapefull",
                                   "common/parts_shape",
                                   "common/parts_smoke",
                                   "common/parts_cluster",
                                   "common/parts_stars",
                                   "common/KIVOLogo",
                                   "541/menu",
                                   "541/BadgesA"};
    std::map<std::string, const Context::Preview*> byName;
    // A later preview with the same name replaces an earlier one in the map.
    for (const auto& p : ctx.previews) byName[p.name] = &p;

    // Layout: a header line per sheet, then its frames in a grid with numbers under each.
    std::vector<Placed> placed;
    int y = kMargin + 40 + 330 + 340;  // title and two rows of in-game samples at the top
    for (const char* name : kOrder) {
        auto it = byName.find(name);
        if (it == byName.end()) continue;
        const auto* p = it->second;
        Placed pl{p, y, 0, 1.0f, 0, 0, 0, false};
        // Sheets of more than 256 frames are shown as one image at half size instead of a numbered
        // grid.
        pl.whole = p->frames > 256;
        int big = std::max(p->fw, p->fh);
        // The scale follows the larger frame side: up to 36 px is doubled, up to 128 is kept, up
        // to 256 is halved, and anything larger is quartered.
        pl.scale = big <= 36 ? 2.0f : (big <= 128 ? 1.0f : (big <= 256 ? 0.5f : 0.25f));
        if (pl.whole) {
            pl.scale = 0.5f;
            pl.h = 30 + static_cast<int>(p->image.H() * pl.scale) + 16;
        } else {
            // Cells add 8 px between frames and 24 px below for the number. For example, 64 frames
            // of 64 px at scale 1 give cells of 72 by 88, (2200 - 32) / 72 = 30 columns, 3 rows,
            // and h = 30 + 264 + 16 = 310.
            pl.cellW = static_cast<int>(p->fw * pl.scale) + 8;
            pl.cellH = static_cast<int>(p->fh * pl.scale) + 24;
            // There is at least one column even when a cell is wider than the page.
            pl.cols = std::max(1, (kWidth - 2 * kMargin) / pl.cellW);
            int rows = (p->frames + pl.cols - 1) / pl.cols;
            pl.h = 30 + rows * pl.cellH + 16;
        }
        placed.push_back(pl);
        y += pl.h;
    }
    // The canvas height is known only after the layout pass, so placement and drawing run as
    // separate loops.
    Canvas c(kWidth, y + kMargin);
    Rect(c, 0, 0, static_cast<float>(c.W()), static_cast<float>(c.H()), Hex(0x2A2C3C));
    Label(ctx, c, "Zorb 4k - generated assets (frame numbers under each frame)", kMargin, kMargin + 16, 26, kWhite);

    // In-game samples: the play screen's board and target on its pastel background, the move
    // icons on their black squares, and text through the font sheet on light and dark ground.
    auto tiles = byName.find("541/tiles"), cursor = byName.find("541/tile2"), gfx = byName.find("541/gfx"),
         font = byName.find("common/bandwidth");
    int top = kMargin + 44;
    if (tiles != byName.end() && cursor != byName.end() && gfx != byName.end()) {
        Rect(c, kMargin, top, 520, 320, Hex(0xCCC6DA));
        float x0 = kMargin + 70;
        // Nine tile frames fill the 3 by 3 board; the half-size board beside it uses them in
        // reverse order.
        static const int kLooks[9] = {0, 9, 18, 27, 36, 45, 54, 63, 4};
        for (int i = 0; i < 9; ++i) {
            float tx = x0 + 65 * (i % 3), ty = top + 50 + 65 * (i / 3);
            DrawFrame(c, *tiles->second, kLooks[i], tx, ty, 1.0f);
            // The centre cell also gets cursor frame 2, scaled by 64/62.
            if (i == 4) DrawFrame(c, *cursor->second, 2, tx, ty, 64.0f / 62.0f);
            DrawFrame(c, *tiles->second, kLooks[8 - i], x0 + 188 + 32 * (i % 3) + 40, top + 50 + 32 * (i / 3), 0.5f);
        }
        for (int n = 0; n < 8; ++n) {
            float ix = kMargin + 40 + 62 * n, iy = top + 270;
            Rect(c, ix - 28, iy - 28, 56, 56, Hex(0x000000));
            // The first two icons are drawn at 0.4 opacity.
            DrawFrame(c, *gfx->second, n, ix, iy, 2.0f * 56.0f / 64.0f, n < 2 ? 0.4f : 1.0f);
        }
    }
    if (font != byName.end()) {
        const auto& f = *font->second;
        float fx = kMargin + 540;
        Rect(c, fx, top, 800, 320, Hex(0xD8CCA8));
        Rect(c, fx + 800, top, 820, 320, Hex(0x20202C));
        for (int side = 0; side < 2; ++side) {
            // Side 0 draws on the light panel, side 1 on the dark one 810 px to the right.
            float bx = fx + 10 + side * 810;
            GameText(c, f, "Zorb 4k: Start Game", bx, top + 30, 1.0f, kWhite);
            GameText(c, f, "The quick brown fox jumps over", bx, top + 75, 0.75f, Hex(0x64FF64));
            GameText(c, f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", bx, top + 112, 0.5f, kWhite);
            GameText(c, f, "abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", bx, top + 140, 0.5f,
                     kWhite);
            GameText(c, f, "Fullscreen [F11]   Invert Y - Left Stick   Hi-Score: 12,345", bx, top + 168, 0.5f,
                     Hex(0xFFFF64));
            GameText(c, f, "Small text at scale 0.25: Options, Credits, Name - Player 1", bx, top + 192, 0.25f, kWhite);
            GameText(c, f, "Game Over", bx, top + 240, 2.0f, kWhite);
            // Icon escapes: joypad and keyboard frames.
            for (int k = 0; k < 13; ++k) {
                // Two runs of 13 frames, 96 to 108 and 112 to 124, are drawn at half size.
                DrawFrame(c, f, 96 + k, bx + 20 + 28 * k, top + 285, 0.5f);
                DrawFrame(c, f, 112 + k, bx + 400 + 28 * k, top + 285, 0.5f);
            }
        }
    }

    // Second row: the title menu, the pause menu and an options row, drawn as those screens do.
    int top2 = top + 340;
    auto logo = byName.find("541/logo"), icons = byName.find("common/icons"), rings = byName.find("common/circle"),
         options = byName.find("common/options"), board = byName.find("common/scoreboard");
    if (logo != byName.end() && icons != byName.end()) {
        float x0 = kMargin, w = 520, h = 320;
        Rect(c, x0, top2, w, h, Hex(0xD2C8DC));
        // The test is positive below the diagonal from the panel's top-left to its bottom-right
        // corner; returning -1 there fills the lower-left triangle.
        FillSolid(
            c, Box{x0, static_cast<float>(top2), x0 + w, top2 + h},
            [&](float x, float y) { return (y - top2) * w - (x - x0) * h > 0 ? -1.0f : 1.0f; },
            WithAlpha(Hex(0x646400), 0.75f));
        DrawFrame(c, *logo->second, 0, x0 + w / 2, top2 + 90, 0.4f);
        DrawFrame(c, *icons->second, 10, x0 + w - 50, top2 + 45, 0.6f);
        if (font != byName.end()) {
            GameText(c, *font->second, "> Start Game", x0 + 120, top2 + 200, 0.6f, kWhite);
            GameText(c, *font->second, "Name - Player", x0 + 120, top2 + 230, 0.6f, kWhite);
            GameText(c, *font->second, "Options", x0 + 120, top2 + 260, 0.6f, kWhite);
            GameText(c, *font->second, "Credits", x0 + 120, top2 + 290, 0.6f, kWhite);
        }
    }
    if (icons != byName.end() && rings != byName.end()) {
        float x0 = kMargin + 540, w = 520, h = 320;
        Rect(c, x0, top2, w, h, Hex(0x000000));
        float cx = x0 + 360, cy = top2 + 160;
        // Three ring frames are drawn at rising scales and different angles, each at 0.2 opacity
        // through the tint.
        DrawFrameTurned(c, *rings->second, 1, cx, cy, 0.6f, 20.0f, WithAlpha(kWhite, 0.2f));
        DrawFrameTurned(c, *rings->second, 2, cx, cy, 0.9f, -35.0f, WithAlpha(kWhite, 0.2f));
        DrawFrameTurned(c, *rings->second, 1, cx, cy, 1.2f, 50.0f, WithAlpha(kWhite, 0.2f));
        float bx = x0 + 70;
        DrawFrame(c, *icons->second, 1, bx, top2 + 60, 0.6f);
        DrawFrame(c, *icons->second, 3, bx, top2 + 160, 0.6f);
        DrawFrameTurned(c, *icons->second, 13, bx, top2 + 260, 0.6f, 10.0f, kWhite);
        DrawFrameTurned(c, *icons->second, 12, bx, top2 + 260, 0.6f, -20.0f, kWhite);
        DrawFrameTurned(c, *icons->second, 14, bx, top2 + 260, 0.6f, 40.0f, kWhite);
        DrawFrame(c, *icons->second, 6, bx, top2 + 160, 0.82f, 0.5f);
        DrawFrame(c, *icons->second, 0, x0 + 180, top2 + 40, 0.4f, 0.5f);
        DrawFrame(c, *icons->second, 8, x0 + 230, top2 + 40, 0.3f);
        if (font != byName.end()) GameText(c, *font->second, "Paused", cx - 60, cy, 1.0f, kWhite);
    }
    if (options != byName.end()) {
        float x0 = kMargin + 1080, w = 540, h = 320;
        Rect(c, x0, top2, w, h, Hex(0x3A6EB0));
        // A 9 by 6 grid of frame 48 at 0.2 opacity forms the background pattern.
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 6; ++i)
                DrawFrame(c, *options->second, 48, x0 + 32 + 64 * j, top2 + 32 + 64 * i, 1.0f, 0.2f);
        static const char* kRows[3] = {"Back", "SFX", "Music"};
        static const int kIcon[3] = {0, 1, 2};
        static const uint32_t kBand[3] = {0xFF4040, 0xFF9A30, 0xFFFF40};
        for (int r = 0; r < 3; ++r) {
            float ry = top2 + 60 + 100 * r, rx = x0 + 40;
            // The middle row's band is more opaque than the other two.
            Rect(c, rx, ry - 34, 420, 68, WithAlpha(Darken(Hex(kBand[r]), 0.4f), r == 1 ? 0.75f : 0.5f));
            Rect(c, rx + 1, ry - 33, 66, 66, WithAlpha(Hex(0x000000), 0.5f));
            DrawFrame(c, *options->second, kIcon[r], rx + 33, ry, 1.0f);
            if (font != byName.end()) {
                GameText(c, *font->second, kRows[r], rx + 4, ry - 44 + 22, 0.5f, kWhite);
                // Rows after the first get 11 marks: mark 6 is '#' and the others are '.', rising
                // 2 px per step, so mark 0 sits at ry + 2 and mark 10 at ry - 18.
                if (r > 0)
                    for (int t = 0; t <= 10; ++t)
                        GameText(c, *font->second, t == 6 ? "#" : ".", rx + 150 + 22 * t - 24,
                                 ry + 2 - (t == 6 ? 0 : 2 * t), 1.0f, kWhite);
            }
        }
    }
    if (board != byName.end()) {
        float x0 = kMargin + 1640, w = 520, h = 320;
        Rect(c, x0, top2, w, h, Hex(0xC8D2C0));
        DrawFrame(c, *board->second, 0, x0 + w / 2, top2 + h / 2, 1.2f);
        if (font != byName.end()) {
            GameText(c, *font->second, "Top 5", x0 + w / 2 - 100, top2 + 42, 0.6f, kWhite);
            static const char* kScores[5] = {"  1250", "   980", "   640", "   310", "    75"};
            for (int k = 0; k < 5; ++k)
                GameText(c, *font->second, kScores[k], x0 + w / 2 - 110, top2 + 100 + 34 * k, 0.6f, kWhite);
        }
    }

    for (const Placed& pl : placed) {
        const auto& p = *pl.p;
        char head[160];
        // snprintf cuts a header longer than 159 characters.
        std::snprintf(head, sizeof head, "%s.png   %dx%d frames x %d   (sheet %dx%d)", p.name.c_str(), p.fw, p.fh,
                      p.frames, p.image.W(), p.image.H());
        Label(ctx, c, head, kMargin, pl.y + 14, 18, Hex(0xFFE08A));
        if (pl.whole) {
            // A whole sheet gets one checker and one blit; the continue skips the frame grid.
            Checker(c, kMargin, pl.y + 30, static_cast<int>(p.image.W() * pl.scale),
                    static_cast<int>(p.image.H() * pl.scale));
            Blit(c, p.image, 0, 0, p.image.W(), p.image.H(), kMargin, pl.y + 30, pl.scale);
            continue;
        }
        int cols = p.image.W() / p.fw;
        for (int f = 0; f < p.frames; ++f) {
            // The grid position comes from the frame number and the column count chosen in layout;
            // the number label goes 10 px below the frame.
            int gx = kMargin + (f % pl.cols) * pl.cellW, gy = pl.y + 30 + (f / pl.cols) * pl.cellH;
            int w = static_cast<int>(p.fw * pl.scale), h = static_cast<int>(p.fh * pl.scale);
            Checker(c, gx, gy, w, h);
            // The source cell uses the sheet's own column count, which differs from pl.cols, the
            // page grid.
            Blit(c, p.image, (f % cols) * p.fw, (f / cols) * p.fh, p.fw, p.fh, gx, gy, pl.scale);
            char num[16];
            std::snprintf(num, sizeof num, "%d", f);
            Label(ctx, c, num, gx, gy + h + 10, 13, kWhite);
        }
    }
    // The contact sheet is large and only for people: favour speed over size.
    stbi_write_png_compression_level = 2;
    // These stb globals apply level 2 and filter 1 to this save only, then go back to 8 and -1,
    // the library's defaults.
    stbi_write_force_png_filter = 1;
    bool ok = c.SavePng(path);
    stbi_write_png_compression_level = 8;
    stbi_write_force_png_filter = -1;
    return ok;
}

}  // namespace ag
