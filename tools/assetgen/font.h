// font.h -- TrueType outlines rasterised into coverage masks (glyph shapes for the art)
#pragma once
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <string>
#include <vector>

#include "canvas.h"

namespace ag {

class Font {
public:
    bool Load(const std::string& path);
    // Pixels per font unit for an em of emPx pixels.
    float Scale(float emPx) const { return stbtt_ScaleForMappingEmToPixels(&info_, emPx); }
    // Advance of a code point in pixels at horizontal scale sx.
    float Advance(int cp, float sx) const;
    float Kern(int a, int b, float sx) const;
    // Ink box of a code point relative to the pen on the baseline (y down), at scales sx, sy.
    void InkBox(int cp, float sx, float sy, float* x0, float* y0, float* x1, float* y1) const;
    // Adds the glyph's coverage into the mask, pen at (penX, baseY) in mask pixels.
    void Draw(Mask& m, int cp, float sx, float sy, float penX, float baseY) const;

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
};

// A line of text laid out into a mask with a margin of `pad` pixels on every side; the distance
// field is computed so the caller can draw outlines and shadows.
struct TextMask {
    Mask mask;
    float baseline = 0.0f;  // y of the baseline in the mask
    float left = 0.0f;      // x of the first pen position
    float width = 0.0f;     // advance of the whole line
};
TextMask RenderText(const Font& f, const std::string& s, float emPx, float xScale, float tracking, int pad);

// Draws a text mask into a canvas with its centre of ink at (cx, cy): an outline of `outline`
// pixels in `edge`, a drop shadow, and the fill from `paint(x, y)` (canvas coordinates).
template <class P>
void DrawTextMask(Canvas& c, const TextMask& t, float cx, float cy, float outline, const Col& edge, P paint,
                  float shadowDy = 0.0f, float shadowAlpha = 0.0f) {
    int x0, y0, x1, y1;
    if (!t.mask.InkBounds(0.5f, &x0, &y0, &x1, &y1)) return;
    float ox = cx - (x0 + x1) * 0.5f, oy = cy - (y0 + y1) * 0.5f;
    Box b{ox, oy, ox + t.mask.W(), oy + t.mask.H() + shadowDy};
    auto sd = [&](float x, float y) { return t.mask.Dist(x - ox, y - oy); };
    if (shadowAlpha > 0.0f)
        FillSolid(
            c, b, [&](float x, float y) { return sd(x, y - shadowDy) - outline; }, WithAlpha(kInk, shadowAlpha), 1.5f);
    if (outline > 0.0f)
        FillSolid(
            c, b, [&](float x, float y) { return sd(x, y) - outline; }, edge);
    Fill(c, b, sd, paint);
}

}  // namespace ag
