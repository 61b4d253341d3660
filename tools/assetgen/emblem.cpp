// emblem.cpp -- the shell's emblem: a round candy-wheel badge with its name, drawn at any size
#include "art.h"

namespace ag {

// Layers are painted back to front: a soft shadow offset down, the dark rim, a cream ring, the
// colour wheel with spokes, the dark inner rim, the violet disc, sparkles and the name. Every size
// and offset is a fraction of r, so the badge scales to any radius.
void DrawEmblem(Context& ctx, Canvas& c, float cx, float cy, float r) {
    // One box, nudged down and 4 percent larger than r, covers every layer, including the shadow's
    // blur.
    Box all = Around(cx, cy + 0.04f * r, r * 1.04f);
    FillSolid(
        c, all, [&](float x, float y) { return SdCircle(x, y, cx, cy + 0.035f * r, 0.96f * r); }, WithAlpha(kInk, 0.4f),
        0.03f * r);
    FillSolid(
        c, all, [&](float x, float y) { return SdCircle(x, y, cx, cy, 0.96f * r); }, kInk);
    FillSolid(
        c, all, [&](float x, float y) { return SdCircle(x, y, cx, cy, 0.925f * r); }, Hex(0xFFF8EC));
    // The candy wheel: one sector per tile colour.
    Fill(
        c, all,
        [&](float x, float y) {
            // An annulus: inside the 0.885 r circle and outside the 0.7 r one.
            return std::max(SdCircle(x, y, cx, cy, 0.885f * r), -SdCircle(x, y, cx, cy, 0.7f * r));
        },
        [&](float x, float y) {
            // The angle is measured clockwise from straight up, in turns, and shifted by 1/16 so
            // each of the eight sectors centres on a multiple of 45 degrees. Straight up gives
            // 0.0625, sector 0; straight right gives 0.3125, sector 2.
            float a = std::atan2(x - cx, -(y - cy)) / (2.0f * kPi) + 1.0f / 16.0f;
            int sector = static_cast<int>(std::floor((a - std::floor(a)) * 8.0f)) & 7;
            Col col = TileColour(sector);
            float rr = Len(x - cx, y - cy) / r;
            // The colour is 25 percent lighter at 0.72 r and reaches the plain tile colour from
            // 0.88 r outward.
            return Mix(Lighten(col, 0.25f), col, Clamp01((rr - 0.72f) / 0.16f));
        });
    // Thin white spokes between the sectors.
    FillSolid(
        c, all,
        [&](float x, float y) {
            float a = std::atan2(x - cx, -(y - cy)) / (2.0f * kPi) * 8.0f + 0.5f;
            // a is a whole number on sector boundaries, and t turns the angular offset from the
            // nearest boundary into arc length in pixels. That gives spokes about 0.024 r wide at
            // every radius.
            float t = std::fabs(a - std::round(a)) * 2.0f * kPi / 8.0f * Len(x - cx, y - cy);
            float ring = std::max(SdCircle(x, y, cx, cy, 0.885f * r), -SdCircle(x, y, cx, cy, 0.7f * r));
            return std::max(ring, t - 0.012f * r);
        },
        WithAlpha(kWhite, 0.85f));
    FillSolid(
        c, all, [&](float x, float y) { return SdCircle(x, y, cx, cy, 0.7f * r); }, kInk);
    Fill(
        c, all, [&](float x, float y) { return SdCircle(x, y, cx, cy, 0.665f * r); },
        [&](float x, float y) {
            // A radial gradient centred on a highlight up and left of centre.
            float t = Clamp01(Len(x - (cx - 0.2f * r), y - (cy - 0.3f * r)) / (0.95f * r));
            return Mix(Hex(0x6B56F0), Hex(0x24186E), t);
        });
    // Sparkles on the disc.
    static const float kSpark[5][3] = {{-0.42f, -0.3f, 0.07f},
                                       {0.4f, -0.36f, 0.05f},
                                       {0.46f, 0.3f, 0.06f},
                                       {-0.36f, 0.38f, 0.045f},
                                       {0.05f, -0.5f, 0.04f}};
    for (auto& sp : kSpark) {
        auto star = StarPoly(cx + sp[0] * r, cy + sp[1] * r, sp[2] * r, sp[2] * r * 0.3f, 4);
        FillSolid(
            c, all, [&](float x, float y) { return SdPoly(x, y, star); }, WithAlpha(kWhite, 0.85f));
    }
    // The name.
    TextMask t = RenderText(ctx.sans, "KIVO", 0.44f * r, 0.92f, 0.01f * r, static_cast<int>(0.08f * r) + 4);
    float outline = std::max(1.5f, 0.035f * r);
    DrawTextMask(
        c, t, cx, cy + 0.02f * r, outline, kInk,
        [&](float, float y) { return Mix(kWhite, Hex(0xFFE9A8), Clamp01((y - (cy - 0.15f * r)) / (0.3f * r))); },
        0.03f * r, 0.5f);
}

void MakeEmblem(Context& ctx) {
    Canvas c(1024, 1024);
    // The frame size and count passed to SaveImage split the 1024 square into a 32 by 32 grid of
    // cells.
    DrawEmblem(ctx, c, 512.0f, 508.0f, 490.0f);
    ctx.SaveImage("common/KIVOLogo", c, 32, 32, 1024);
}

}  // namespace ag
