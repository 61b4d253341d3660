// font.cpp -- loading a TrueType file and rasterising its glyphs into masks
#include "font.h"

#include <cstdio>

namespace ag {

// The whole file is read into data_. stb_truetype reads glyphs from that buffer, so it must live
// as long as info_. An empty or short read, or a font that stb cannot parse at index 0, returns
// false.
bool Font::Load(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    data_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    size_t got = n > 0 ? std::fread(data_.data(), 1, data_.size(), f) : 0;
    std::fclose(f);
    if (got != data_.size() || data_.empty()) return false;
    return stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
}

float Font::Advance(int cp, float sx) const {
    int adv = 0, lsb = 0;
    // The left side bearing is read but unused; only the advance, in font units, is scaled.
    stbtt_GetCodepointHMetrics(&info_, cp, &adv, &lsb);
    return adv * sx;
}

float Font::Kern(int a, int b, float sx) const {
    return stbtt_GetCodepointKernAdvance(&info_, a, b) * sx;
}

void Font::InkBox(int cp, float sx, float sy, float* x0, float* y0, float* x1, float* y1) const {
    int ix0, iy0, ix1, iy1;
    // A glyph without an outline, such as a space, gets an empty box at 0. Otherwise the y-up font
    // box is flipped, so its top becomes the negative y0.
    if (!stbtt_GetCodepointBox(&info_, cp, &ix0, &iy0, &ix1, &iy1)) {
        *x0 = *y0 = *x1 = *y1 = 0.0f;
        return;
    }
    *x0 = ix0 * sx;
    *x1 = ix1 * sx;
    *y0 = -iy1 * sy;
    *y1 = -iy0 * sy;
}

void Font::Draw(Mask& m, int cp, float sx, float sy, float penX, float baseY) const {
    // The pen is split into whole pixels and a fraction. stb renders with the fraction as a
    // subpixel shift, and the whole part places the bitmap.
    float fx = std::floor(penX), fy = std::floor(baseY);
    float shx = penX - fx, shy = baseY - fy;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&info_, cp, sx, sy, shx, shy, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    std::vector<unsigned char> buf(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmapSubpixel(&info_, buf.data(), w, h, w, sx, sy, shx, shy, cp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = static_cast<int>(fx) + x0 + x, ty = static_cast<int>(fy) + y0 + y;
            if (tx < 0 || ty < 0 || tx >= m.W() || ty >= m.H()) continue;
            float v = buf[static_cast<size_t>(y) * w + x] / 255.0f;
            // Merging coverage by maximum keeps overlapping glyphs from summing past 1.
            m.A(tx, ty) = std::max(m.A(tx, ty), v);
        }
}

TextMask RenderText(const Font& f, const std::string& s, float emPx, float xScale, float tracking, int pad) {
    // Two passes apply the same advance, tracking and kerning. The first measures ink, and the
    // second draws with the pen shifted so the leftmost ink lands pad + 1 pixels in: with pad 4
    // and inkL -2, left is 7. Each byte is read as a code point 0..255.
    float sy = f.Scale(emPx), sx = sy * xScale;
    // Measure first: the pen's travel and the ink's vertical reach.
    float pen = 0.0f, top = 0.0f, bottom = 0.0f, inkL = 0.0f, inkR = 0.0f;
    bool first = true;
    for (size_t i = 0; i < s.size(); ++i) {
        int cp = static_cast<unsigned char>(s[i]);
        float x0, y0, x1, y1;
        f.InkBox(cp, sx, sy, &x0, &y0, &x1, &y1);
        if (x1 > x0) {
            inkL = first ? pen + x0 : std::min(inkL, pen + x0);
            inkR = first ? pen + x1 : std::max(inkR, pen + x1);
            first = false;
        }
        // top and bottom start at 0, so the baseline always lies within the mask.
        top = std::min(top, y0);
        bottom = std::max(bottom, y1);
        pen += f.Advance(cp, sx) + tracking;
        if (i + 1 < s.size()) pen += f.Kern(cp, static_cast<unsigned char>(s[i + 1]), sx);
    }
    TextMask t;
    // Text with no ink keeps inkL and inkR at 0, giving a mask 2 * pad + 2 wide.
    int w = static_cast<int>(std::ceil(inkR - inkL)) + 2 * pad + 2;
    int h = static_cast<int>(std::ceil(bottom - top)) + 2 * pad + 2;
    t.mask = Mask(w, h);
    t.left = pad + 1 - inkL;
    t.baseline = pad + 1 - top;
    // The tracking added after the last character is taken back out.
    t.width = pen - tracking;
    pen = t.left;
    for (size_t i = 0; i < s.size(); ++i) {
        int cp = static_cast<unsigned char>(s[i]);
        f.Draw(t.mask, cp, sx, sy, pen, t.baseline);
        pen += f.Advance(cp, sx) + tracking;
        if (i + 1 < s.size()) pen += f.Kern(cp, static_cast<unsigned char>(s[i + 1]), sx);
    }
    // Callers such as DrawTextMask read Dist, which needs this field.
    t.mask.ComputeDistance();
    return t;
}

}  // namespace ag
