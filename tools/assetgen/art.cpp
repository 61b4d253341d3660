// art.cpp -- the shared palette, symbol and arrow shapes, glossy buttons and the output of sheets
#include "art.h"

namespace ag {

// The row wraps modulo kSymbolCount, so rows beyond the symbol count reuse the palette in order.
Col TileColour(int row) {
    static const uint32_t kColours[kSymbolCount] = {
        0xE8403F,  // red heart
        0xF5741C,  // orange circle
        0xF4C414,  // yellow star
        0x4DB83A,  // green triangle
        0x19B5B0,  // teal diamond
        0x3A72E0,  // blue square
        0x8E50D8,  // purple moon
        0xEC55A6,  // pink plus
    };
    return Hex(kColours[row % kSymbolCount]);
}

// Gives a signed distance (negative inside) for the symbol, sized by r around (cx, cy).
// Subtracting a constant from a polygon's distance grows the shape by that amount and rounds its
// corners.
float SdSymbol(int symbol, float px, float py, float cx, float cy, float r) {
    switch (symbol) {
        case kHeart:
            return SdHeart(px, py, cx, cy + 0.04f * r, 0.86f * r);
        case kCircle:
            return SdCircle(px, py, cx, cy, 0.82f * r);
        case kStar: {
            auto p = StarPoly(cx, cy + 0.08f * r, 1.0f * r, 0.46f * r, 5);
            return SdPoly(px, py, p) - 0.07f * r;
        }
        case kTriangle: {
            auto p = RegularPoly(cx, cy + 0.17f * r, 0.9f * r, 3);
            return SdPoly(px, py, p) - 0.12f * r;
        }
        case kDiamond: {
            std::vector<V2> p{{cx, cy - 0.92f * r}, {cx + 0.66f * r, cy}, {cx, cy + 0.92f * r}, {cx - 0.66f * r, cy}};
            return SdPoly(px, py, p) - 0.08f * r;
        }
        case kSquare:
            return SdBox(px, py, cx, cy, 0.68f * r, 0.68f * r, 0.16f * r);
        case kMoon: {
            float ox = cx + 0.1f * r;
            float d1 = SdCircle(px, py, ox, cy, 0.86f * r);
            float d2 = SdCircle(px, py, ox + 0.42f * r, cy - 0.3f * r, 0.7f * r);
            // The maximum with the second circle's negated distance cuts that circle out of the
            // first, leaving a crescent.
            return std::max(d1, -d2);
        }
        case kPlus:
        // Any symbol value not listed draws the plus: the union (minimum) of two rounded bars.
        default: {
            float a = SdBox(px, py, cx, cy, 0.86f * r, 0.3f * r, 0.12f * r);
            float b = SdBox(px, py, cx, cy, 0.3f * r, 0.86f * r, 0.12f * r);
            return std::min(a, b);
        }
    }
}

float SdArrow(float px, float py, float ax, float ay, float bx, float by, float w, float hw, float hl) {
    float dx = bx - ax, dy = by - ay, l = Len(dx, dy);
    dx /= l;
    dy /= l;
    // (sx, sy) is the base of the head, hl back from the tip along the unit direction.
    float sx = bx - dx * hl, sy = by - dy * hl;
    // The shaft runs 1 unit past the head's base, so the shaft and head overlap and leave no gap
    // between them.
    float shaft = SdSegment(px, py, ax, ay, sx + dx * 1.0f, sy + dy * 1.0f) - w;
    // The head's base corners lie hw to each side of (sx, sy) along the perpendicular (-dy, dx).
    std::vector<V2> head{{bx, by}, {sx - dy * hw, sy + dx * hw}, {sx + dy * hw, sy - dx * hw}};
    return std::min(shaft, SdPoly(px, py, head));
}

void GlossyDisc(Canvas& c, float cx, float cy, float r, const Col& col) {
    // The box is shifted down 3 and padded by 6 so it also covers the shadow, which sits 0.06r
    // below the centre.
    Box b = Around(cx, cy + 3.0f, r + 6.0f);
    FillSolid(
        c, b, [&](float x, float y) { return SdCircle(x, y, cx, cy + 0.06f * r, r); }, WithAlpha(kInk, 0.35f),
        0.08f * r);
    FillSolid(
        c, b, [&](float x, float y) { return SdCircle(x, y, cx, cy, r); }, Darken(col, 0.5f));
    Col top = Lighten(col, 0.3f), bottom = Darken(col, 0.12f);
    // Gradient t runs from 0 at the disc's top (cy - r) to 1 at its bottom (cy + r), inside a dark
    // rim 0.08r wide.
    Fill(
        c, b, [&](float x, float y) { return SdCircle(x, y, cx, cy, r * 0.92f); },
        [&](float, float y) { return Mix(top, bottom, Clamp01((y - (cy - r)) / (2.0f * r))); });
    // Shine: a soft ellipse across the upper half.
    Fill(
        c, b,
        [&](float x, float y) {
            // The ellipse is normalised so the distance is 1 on its edge. The distance is then
            // rescaled by the 0.36r radius, which keeps the edge width close to pixel units.
            float ex = (x - cx) / (0.7f * r), ey = (y - (cy - 0.42f * r)) / (0.36f * r);
            return (Len(ex, ey) - 1.0f) * 0.36f * r;
        },
        [&](float, float y) {
            // Alpha is 0.45 at y = cy - 0.8r and falls to 0 by y = cy - 0.1r.
            return WithAlpha(kWhite, 0.45f * (1.0f - Clamp01((y - (cy - 0.8f * r)) / (0.7f * r))));
        });
}

void Context::Save(const std::string& rel, const Sheet& s) {
    // The sheet's frame size and frame count travel with the preview.
    SaveImage(rel, s.Image(), s.FrameW(), s.FrameH(), s.Frames());
}

void Context::SaveImage(const std::string& rel, const Canvas& c, int fw, int fh, int frames) {
    std::string path = outDir + "/" + rel + ".png";
    // A failed write is recorded as an error, and the preview is still added. Error takes the lock
    // itself, so it must run before the guard below; std::mutex is not recursive.
    if (!c.SavePng(path)) Error("cannot write " + path);
    std::lock_guard<std::mutex> g(lock);
    previews.push_back(Preview{rel, fw, fh, frames, c});
}

void Context::Error(const std::string& what) {
    std::lock_guard<std::mutex> g(lock);
    errors.push_back(what);
}

void DrawLabel(Context& ctx, Canvas& c, const std::string& s, float cx, float cy, float em, const Col& fill,
               float outline, float xScale) {
    // The mask is padded by the truncated outline plus 4 pixels, so the outline drawn around the
    // glyphs stays inside it.
    TextMask t = RenderText(ctx.sans, s, em, xScale, 0.0f, static_cast<int>(outline) + 4);
    DrawTextMask(c, t, cx, cy, outline, kInk, [&](float, float) { return fill; });
}

}  // namespace ag
