// shell.cpp -- the shell's shared art: buttons and gears, backdrop rings, option icons and the
// options background tile, the score panel and the particle and star sheets
#include "art.h"

namespace ag {

namespace {

// ---- icons: 128x128 ----------------------------------------------------------------------

constexpr float kIc = 64.0f;  // icon centre

// Draws up to three layers in this order: when shadow is positive, the shape grown by rim and
// moved shadow units toward larger y, in translucent ink with shadow * 0.6 as its edge argument;
// then the shape grown by rim in solid ink; then the shape itself in fill. Each layer covers the
// one before, so the ink is left showing only as a band rim units wide around the fill. With rim 3
// and shadow 2, the shadow sits 2 units lower with an edge of 1.2.
void OutlinedShape(Canvas& c, const std::function<float(float, float)>& sd, const Col& fill, float rim,
                   float shadow = 0.0f) {
    // Every layer is filled over the whole canvas, so no shape can be clipped by a smaller box.
    Box all{0.0f, 0.0f, static_cast<float>(c.W()), static_cast<float>(c.H())};
    if (shadow > 0.0f)
        FillSolid(
            c, all, [&](float x, float y) { return sd(x, y - shadow) - rim; }, WithAlpha(kInk, 0.35f), shadow * 0.6f);
    FillSolid(
        c, all, [&](float x, float y) { return sd(x, y) - rim; }, kInk);
    FillSolid(c, all, sd, fill);
}

// A gear: n teeth between radii r0 and r1 with a hole of radius hole.
float SdGear(float x, float y, float cx, float cy, int n, float r0, float r1, float hole) {
    float dx = x - cx, dy = y - cy;
    float r = Len(dx, dy);
    // atan2 gives -pi..pi, so a spans n units over one turn, one unit per tooth period.
    float a = std::atan2(dy, dx) / (2.0f * kPi) * n;
    float t = std::fabs(a - std::floor(a) - 0.5f) * 2.0f;  // 0 in a tooth's middle, 1 between teeth
    float tooth = 1.0f - Smooth(0.35f, 0.65f, t);
    // The outer radius is r1 across a tooth and r0 in the gaps, with the Smooth ramp between 0.35
    // and 0.65 shaping the flanks; for the large gear that is 60 on a tooth and 52 in a gap.
    float rr = r0 + (r1 - r0) * tooth;
    // Negative only inside the material: below the toothed outline and beyond the hole. With hole
    // 0, hole - r is never positive, so the gear is solid.
    return std::max(r - rr, hole - r);
}

void PauseIcon(Canvas& c) {
    GlossyDisc(c, kIc, kIc, 54.0f, Hex(0x3C8CF0));
    // Two bars, for i = -1 and 1, centred 13 units left and right of the middle.
    for (int i = -1; i <= 1; i += 2)
        OutlinedShape(
            c, [=](float x, float y) { return SdBox(x, y, kIc + i * 13.0f, kIc, 7.5f, 22.0f, 4.0f); }, kWhite, 3.0f,
            2.0f);
}

void EndIcon(Canvas& c) {
    GlossyDisc(c, kIc, kIc, 54.0f, Hex(0xEC4A42));
    // Two diagonals between corners 17 units out from the centre; subtracting 7 turns each
    // zero-width line into a stroke 14 wide, and min joins them.
    auto cross = [](float x, float y) {
        float a = SdSegment(x, y, kIc - 17.0f, kIc - 17.0f, kIc + 17.0f, kIc + 17.0f) - 7.0f;
        float b = SdSegment(x, y, kIc - 17.0f, kIc + 17.0f, kIc + 17.0f, kIc - 17.0f) - 7.0f;
        return std::min(a, b);
    };
    OutlinedShape(c, cross, kWhite, 3.0f, 2.0f);
}

void ResumeIcon(Canvas& c) {
    GlossyDisc(c, kIc, kIc, 54.0f, Hex(0x3EC24E));
    // The triangle's centre lies 5 units right of the middle; the - 4 in its distance grows it by
    // 4 units and rounds its corners.
    auto tri = RegularPoly(kIc + 5.0f, kIc, 24.0f, 3, kPi / 2.0f);
    OutlinedShape(
        c, [&](float x, float y) { return SdPoly(x, y, tri) - 4.0f; }, kWhite, 3.0f, 2.0f);
}

void BackIcon(Canvas& c) {
    GlossyDisc(c, kIc, kIc, 54.0f, Hex(0xF5A425));
    OutlinedShape(
        c, [](float x, float y) { return SdArrow(x, y, kIc + 24.0f, kIc, kIc - 26.0f, kIc, 6.5f, 20.0f, 22.0f); },
        kWhite, 3.0f, 2.0f);
}

void FocusRing(Canvas& c) {
    Box all{0.0f, 0.0f, 128.0f, 128.0f};
    // Both layers take fabs of the circle distance, which makes a band centred on radius 57: a
    // soft pale yellow glow of half width 3 with edge 4, then a white band of half width 3.2 over
    // it.
    FillSolid(
        c, all, [](float x, float y) { return std::fabs(SdCircle(x, y, kIc, kIc, 57.0f)) - 3.0f; },
        WithAlpha(Hex(0xFFF3A0), 0.7f), 4.0f);
    FillSolid(
        c, all, [](float x, float y) { return std::fabs(SdCircle(x, y, kIc, kIc, 57.0f)) - 3.2f; }, kWhite);
    // Four small markers around the ring.
    for (int i = 0; i < 4; ++i) {
        // Markers at 45, 135, 225 and 315 degrees. Position uses sin for x and -cos for y, so for
        // i = 0 (a = pi/4) the marker sits near (104.3, 23.7), on the ring 57 units out, and each
        // square is turned by its own angle.
        float a = kPi / 4.0f + i * kPi / 2.0f;
        auto tri = RegularPoly(kIc + 57.0f * std::sin(a), kIc - 57.0f * std::cos(a), 6.5f, 4, a);
        FillSolid(
            c, all, [&](float x, float y) { return SdPoly(x, y, tri); }, kWhite);
    }
}

void LifeIcon(Canvas& c) {
    Col red = Hex(0xF0443E);
    auto heart = [](float x, float y) { return SdHeart(x, y, kIc, kIc + 2.0f, 50.0f); };
    OutlinedShape(c, heart, red, 5.0f, 4.0f);
    Box all{0.0f, 0.0f, 128.0f, 128.0f};
    // Darkens the lower heart: alpha is 0 down to y = 60 and rises linearly to 1 at y = 110, so at
    // y = 85 the darker red lies at half strength.
    Fill(c, all, heart, [&](float, float y) { return WithAlpha(Darken(red, 0.25f), Clamp01((y - 60.0f) / 50.0f)); });
    // A soft translucent highlight at (40, 46), up and left of the heart's centre.
    FillSolid(
        c, all, [](float x, float y) { return SdCircle(x, y, kIc - 24.0f, kIc - 18.0f, 9.0f); },
        WithAlpha(kWhite, 0.75f), 3.0f);
}

// The credits draw the maker's and the toolchain's icons at full size with a line of half-size
// text 48 units above or below their centres; their art keeps to the middle 64x64 of the frame
// so that those lines stay clear of it.
constexpr float kCreditsArt = 30.0f;  // reach of the art from the centre, rim and shadow included

// The credits' toolchain icon: a code badge.
void CodeIcon(Context& ctx, Canvas& c) {
    // The badge spans x 38..90 and y 43..85. With the 2.5 rim it reaches 28.5 units sideways, and
    // with the 2-unit shadow 25.5 units down, both inside kCreditsArt.
    auto badge = [](float x, float y) { return SdBox(x, y, kIc, kIc, 26.0f, 21.0f, 9.0f); };
    OutlinedShape(c, badge, Hex(0x5B47C8), 2.5f, 2.0f);
    Box all{0.0f, 0.0f, 128.0f, 128.0f};
    // Shrinks the badge by 2.5 so the ink rim stays visible, and shades it top to bottom; the ramp
    // runs from y = 43 to 85, the badge's own edges, so at y = 64 the mix is 0.5.
    Fill(
        c, all, [&](float x, float y) { return badge(x, y) + 2.5f; },
        [](float, float y) { return Mix(Hex(0x7A66E8), Hex(0x4634A8), Clamp01((y - 43.0f) / 42.0f)); });
    DrawLabel(ctx, c, "</>", kIc, kIc, 25.0f, kWhite, 2.0f);
}

// Draws one of three gears by layer: 13 the large one, 12 the middle one, any other value the
// small one. The radii nest: the small gear's outer 19 fits in the middle gear's hole of 22, and
// the middle gear's outer 40 fits in the large gear's hole of 44.
void Gear(Canvas& c, int layer) {
    if (layer == 13) {
        auto sd = [](float x, float y) { return SdGear(x, y, kIc, kIc, 14, 52.0f, 60.0f, 44.0f); };
        OutlinedShape(c, sd, Hex(0x9AA6C4), 2.5f, 2.0f);
        Box all{0.0f, 0.0f, 128.0f, 128.0f};
        // A faint band at radius 48, between the hole (44) and the tooth roots (52).
        FillSolid(
            c, all, [](float x, float y) { return std::fabs(SdCircle(x, y, kIc, kIc, 48.0f)) - 1.2f; },
            WithAlpha(kWhite, 0.5f));
    } else if (layer == 12) {
        auto sd = [](float x, float y) { return SdGear(x, y, kIc, kIc, 9, 32.0f, 40.0f, 22.0f); };
        OutlinedShape(c, sd, Hex(0xF6B92E), 2.5f, 2.0f);
        Box all{0.0f, 0.0f, 128.0f, 128.0f};
        for (int i = 0; i < 3; ++i) {
            // Three rivets 120 degrees apart at radius 27, between the hole (22) and the roots
            // (32); a = 0 puts the first straight above the centre.
            float a = i * 2.0f * kPi / 3.0f;
            FillSolid(
                c, all,
                [=](float x, float y) {
                    return SdCircle(x, y, kIc + 27.0f * std::sin(a), kIc - 27.0f * std::cos(a), 3.0f);
                },
                Hex(0xB07810));
        }
    } else {
        auto sd = [](float x, float y) { return SdGear(x, y, kIc, kIc, 6, 13.0f, 19.0f, 0.0f); };
        OutlinedShape(c, sd, Hex(0xEE5048), 2.5f, 2.0f);
        Box all{0.0f, 0.0f, 128.0f, 128.0f};
        // The small gear has no hole; a white hub and an ink dot cover its middle.
        FillSolid(
            c, all, [](float x, float y) { return SdCircle(x, y, kIc, kIc, 5.5f); }, kWhite);
        FillSolid(
            c, all, [](float x, float y) { return SdCircle(x, y, kIc, kIc, 2.5f); }, kInk);
    }
}

}  // namespace

// Fills a 16-frame sheet of 128x128 icons. Frames 2, 4, 5, 7 and 15 reach default, whose continue
// skips Put, so nothing is drawn into them here; frames 12 to 14 share Gear, which draws frame 14
// as the small gear.
void MakeIcons(Context& ctx) {
    Sheet s(128, 128, 16, 4);
    for (int f = 0; f < 16; ++f) {
        Canvas c(128, 128);
        switch (f) {
            case 0:
                PauseIcon(c);
                break;
            case 1:
                EndIcon(c);
                break;
            case 3:
                ResumeIcon(c);
                break;
            case 6:
                FocusRing(c);
                break;
            case 8:
                LifeIcon(c);
                break;
            case 9:
                CodeIcon(ctx, c);
                break;
            case 10:
                DrawEmblem(ctx, c, kIc, kIc, kCreditsArt);
                break;
            case 11:
                BackIcon(c);
                break;
            case 12:
            case 13:
            case 14:
                Gear(c, f);
                break;
            default:
                continue;
        }
        s.Put(f, c);
    }
    ctx.Save("common/icons", s);
}

// ---- rings: 256x256, white so that the screens tint them ----------------------------------

void MakeRings(Context& ctx) {
    // Four frames, all centred on (128, 128); their art reaches 117, 120, 120 and 125.5 units out,
    // each inside the 128-unit half width.
    Sheet s(256, 256, 4, 2);
    const float cx = 128.0f, cy = 128.0f;
    for (int f = 0; f < 4; ++f) {
        Canvas c(256, 256);
        Box all{0.0f, 0.0f, 256.0f, 256.0f};
        // p is 0 in the middle of each of n sectors and reaches -1 or 1 at its boundaries;
        // boundaries fall where a is whole, the first on the positive x axis.
        auto polar = [&](float x, float y, float n) {
            float a = std::atan2(y - cy, x - cx) / (2.0f * kPi) * n;
            return (a - std::floor(a) - 0.5f) * 2.0f;  // -1..1 across each of n sectors
        };
        if (f == 0) {
            // A thick band broken by six notches.
            FillSolid(
                c, all,
                [&](float x, float y) {
                    float band = std::fabs(SdCircle(x, y, cx, cy, 108.0f)) - 9.0f;
                    // Near a boundary |p| tends to 1, notch falls to -4 and max(band, -notch)
                    // turns positive, cutting a gap. 56 is about the half-sector arc at radius 108
                    // (2 pi 108 / 12, about 56.5), so notch reads roughly in units: it crosses 0
                    // at |p| near 0.93, giving gaps about 8 units wide at 0, 60, 120 degrees and
                    // so on.
                    float notch = (1.0f - std::fabs(polar(x, y, 6.0f))) * 56.0f - 4.0f;
                    return std::max(band, -notch);
                },
                kWhite);
            FillSolid(
                c, all, [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 92.0f)) - 1.5f; },
                WithAlpha(kWhite, 0.7f));
        } else if (f == 1) {
            // Twenty-four dashes.
            FillSolid(
                c, all,
                [&](float x, float y) {
                    float band = std::fabs(SdCircle(x, y, cx, cy, 116.0f)) - 4.0f;
                    // Each dash fills the middle 55% of its sector, where |p| < 0.55; 15 is about
                    // the half-sector arc at radius 116 (about 15.2), so the cut edge scales like
                    // a distance.
                    float dash = (std::fabs(polar(x, y, 24.0f)) - 0.55f) * 15.0f;
                    return std::max(band, dash);
                },
                kWhite);
            FillSolid(
                c, all, [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 104.0f)) - 1.2f; },
                WithAlpha(kWhite, 0.6f));
        } else if (f == 2) {
            // A ring of beads with a thin line inside.
            for (int i = 0; i < 32; ++i) {
                float a = i * 2.0f * kPi / 32.0f;
                // Every fourth bead, 8 of the 32, is larger.
                float r = (i % 4 == 0) ? 6.0f : 3.5f;
                FillSolid(
                    c, all,
                    [=](float x, float y) {
                        return SdCircle(x, y, cx + 114.0f * std::sin(a), cy - 114.0f * std::cos(a), r);
                    },
                    kWhite);
            }
            FillSolid(
                c, all, [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 100.0f)) - 2.0f; }, kWhite);
        } else {
            // A soft halo with a fine rim and tick marks.
            Fill(
                c, all, [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 110.0f)) - 14.0f; },
                [&](float x, float y) {
                    // Alpha falls linearly from 0.55 at radius 110 to 0 at 96 and 124, the band's
                    // edges; at radius 117 it is 0.275.
                    float r = Len(x - cx, y - cy);
                    return WithAlpha(kWhite, 0.55f * (1.0f - std::fabs(r - 110.0f) / 14.0f));
                },
                2.0f);
            FillSolid(
                c, all, [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 124.0f)) - 1.5f; }, kWhite);
            FillSolid(
                c, all,
                [&](float x, float y) {
                    float band = std::fabs(SdCircle(x, y, cx, cy, 88.0f)) - 5.0f;
                    // Sixty ticks, each filling the middle 25% of its 6-degree sector, within the
                    // band from radius 83 to 93.
                    float tick = (std::fabs(polar(x, y, 60.0f)) - 0.25f) * 5.0f;
                    return std::max(band, tick);
                },
                kWhite);
        }
        s.Put(f, c);
    }
    ctx.Save("common/circle", s);
}

// ---- options: 68x68 row icons on dark squares, and the background tile ---------------------

namespace {

constexpr float kOc = 34.0f;

// Draws option frame f into a 68x68 canvas around kOc: frames 0 to 5 and 47 have art and any other
// f leaves the canvas untouched. Most shapes go through white, a white fill with a 2.5 ink rim and
// no shadow.
void OptionIcon(Context& ctx, Canvas& c, int f) {
    Box all{0.0f, 0.0f, 68.0f, 68.0f};
    auto white = [&](const std::function<float(float, float)>& sd) { OutlinedShape(c, sd, kWhite, 2.5f); };
    switch (f) {
        case 0:  // back
            white(
                [](float x, float y) { return SdArrow(x, y, kOc + 18.0f, kOc, kOc - 19.0f, kOc, 4.5f, 14.0f, 15.0f); });
            break;
        case 1: {  // sound effects: a speaker with waves
            std::vector<V2> cone{{12, 27}, {20, 27}, {32, 16}, {32, 52}, {20, 41}, {12, 41}};
            white([&](float x, float y) { return SdPoly(x, y, cone) - 1.5f; });
            for (int i = 0; i < 3; ++i) {
                // Wave radii 9, 16.5 and 24 around the cone's mouth at (32, 34), each 3.6 thick.
                float r = 9.0f + i * 7.5f;
                white([=](float x, float y) {
                    float arc = std::fabs(SdCircle(x, y, 32.0f, kOc, r)) - 1.8f;
                    float cone2 = std::fabs(y - kOc) - (x - 32.0f) * 1.1f;  // keep the right-hand wedge
                    // cone2 is at most 0 only where x > 32 and |y - 34| <= 1.1 (x - 32); at (48,
                    // 40) it is 6 - 17.6 < 0, so each arc is cut to a wedge about 48 degrees
                    // either side of horizontal.
                    return std::max(arc, cone2);
                });
            }
            break;
        }
        case 2:  // music: two beamed notes
            white([](float x, float y) {
                float h1 = SdCircle(x, y, 20.0f, 47.0f, 6.5f), h2 = SdCircle(x, y, 44.0f, 42.0f, 6.5f);
                // The stems' outer edges, 24.5 - 1.8 = 22.7 and 48.5 + 1.8 = 50.3, match the
                // beam's x range, and their tops, 31 - 16 = 15 and 26 - 16 = 10, match the beam's
                // upper corners, so the beam sits flush on both stems.
                float s1 = SdBox(x, y, 24.5f, 31.0f, 1.8f, 16.0f, 0.5f),
                      s2 = SdBox(x, y, 48.5f, 26.0f, 1.8f, 16.0f, 0.5f);
                std::vector<V2> beam{{22.7f, 15.0f}, {50.3f, 10.0f}, {50.3f, 17.0f}, {22.7f, 22.0f}};
                return std::min(std::min(std::min(h1, h2), std::min(s1, s2)), SdPoly(x, y, beam));
            });
            break;
        case 3:  // screen
            white([](float x, float y) {
                // Outer box minus inner box: max with the negated inner distance keeps only the
                // 5-unit border.
                float frame =
                    std::max(SdBox(x, y, kOc, 29.0f, 23.0f, 16.0f, 3.5f), -SdBox(x, y, kOc, 29.0f, 18.0f, 11.0f, 1.5f));
                float stand = SdBox(x, y, kOc, 49.0f, 3.0f, 5.0f, 0.5f);
                float foot = SdBox(x, y, kOc, 54.0f, 11.0f, 2.2f, 2.0f);
                return std::min(frame, std::min(stand, foot));
            });
            // A translucent blue screen inside the 18 by 11 hole, drawn after the outline so it
            // lies over it.
            FillSolid(
                c, all, [](float x, float y) { return SdBox(x, y, kOc, 29.0f, 16.0f, 9.0f, 1.0f); },
                WithAlpha(Hex(0x7FC8FF), 0.6f));
            break;
        case 4:    // left stick
        case 5: {  // right stick
            white([](float x, float y) { return std::fabs(SdCircle(x, y, kOc, kOc, 22.0f)) - 2.5f; });
            // The knob sits 6 units up and left of the ring's centre; both sticks share this art
            // and differ only in the label.
            float kx = kOc - 6.0f, ky = kOc - 6.0f;
            white([=](float x, float y) { return SdCircle(x, y, kx, ky, 12.0f); });
            FillSolid(
                c, all, [=](float x, float y) { return std::fabs(SdCircle(x, y, kx, ky, 7.5f)) - 1.0f; },
                WithAlpha(Hex(0x8890B0), 0.9f));
            DrawLabel(ctx, c, f == 4 ? "L" : "R", 50.0f, 50.0f, 20.0f, Hex(0xFFD447), 2.0f);
            break;
        }
        case 47: {  // frame rate: a speed gauge
            white([](float x, float y) {
                float arc = std::fabs(SdCircle(x, y, kOc, 40.0f, 22.0f)) - 3.0f;
                // Keeping y <= 44 leaves the arc's upper half plus 4 units below its centre at y =
                // 40.
                return std::max(arc, y - 44.0f);
            });
            for (int i = 0; i <= 4; ++i) {
                // Five dots at 45-degree steps at radius 14: i = 0 gives (20, 40), i = 2 the top
                // at (34, 26), i = 4 gives (48, 40).
                float a = -kPi / 2.0f + i * kPi / 4.0f;
                float sx = kOc + 14.0f * std::sin(a), sy = 40.0f - 14.0f * std::cos(a);
                FillSolid(
                    c, all, [=](float x, float y) { return SdCircle(x, y, sx, sy, 1.8f); }, kWhite);
            }
            // The needle runs from the hub to (47, 28), up and to the right.
            white([](float x, float y) { return SdSegment(x, y, kOc, 40.0f, kOc + 13.0f, 28.0f) - 2.2f; });
            FillSolid(
                c, all, [](float x, float y) { return SdCircle(x, y, kOc, 40.0f, 4.0f); }, Hex(0xFF6A5A));
            DrawLabel(ctx, c, "FPS", kOc, 55.0f, 13.0f, Hex(0xFFD447), 1.5f);
            break;
        }
        default:
            break;
    }
}

// The background tile: drawn every 64 units, so its art lies inside the 64x64 middle of the
// 68x68 frame and never crosses it; four small tile symbols in a lattice.
void BackgroundTile(Canvas& c) {
    Box all{0.0f, 0.0f, 68.0f, 68.0f};
    static const int kSym[4] = {kHeart, kStar, kDiamond, kPlus};
    // Symbols sit 32 apart at 18 and 50; with the 64-unit tile step, 50 to the next tile's 18 (at
    // 82) is also 32, so the lattice stays even across seams.
    static const float kAt[4][2] = {{18.0f, 18.0f}, {50.0f, 18.0f}, {50.0f, 50.0f}, {18.0f, 50.0f}};
    for (int i = 0; i < 4; ++i) {
        float cx = kAt[i][0], cy = kAt[i][1];
        int sym = kSym[i];
        FillSolid(
            c, all, [=](float x, float y) { return SdSymbol(sym, x, y, cx, cy, 9.0f); }, kWhite);
    }
    for (int i = 0; i < 4; ++i) {
        // Small dots at the midpoints between neighbouring symbols: i = 0 (34, 18), i = 1 (34,
        // 50), i = 2 (18, 34), i = 3 (50, 34).
        float cx = i < 2 ? 34.0f : (i == 2 ? 18.0f : 50.0f), cy = i < 2 ? (i == 0 ? 18.0f : 50.0f) : 34.0f;
        FillSolid(
            c, all, [=](float x, float y) { return SdCircle(x, y, cx, cy, 2.0f); }, WithAlpha(kWhite, 0.7f));
    }
    FillSolid(
        c, all, [](float x, float y) { return SdCircle(x, y, 34.0f, 34.0f, 3.0f); }, WithAlpha(kWhite, 0.7f));
}

}  // namespace

// Only frames 0 to 5 and 47 get icons and frame 48 the background tile; the other frames of the
// 49-frame sheet are not put here.
void MakeOptions(Context& ctx) {
    Sheet s(68, 68, 49, 7);
    for (int f : {0, 1, 2, 3, 4, 5, 47}) {
        Canvas c(68, 68);
        OptionIcon(ctx, c, f);
        s.Put(f, c);
    }
    Canvas bg(68, 68);
    BackgroundTile(bg);
    s.Put(48, bg);
    ctx.Save("common/options", s);
}

// ---- score panel --------------------------------------------------------------------------

void MakeScoreboard(Context& ctx) {
    Canvas c(256, 256);
    Box all{0.0f, 0.0f, 256.0f, 256.0f};
    // The panel spans 8..248 each way. Layers in order: a shadow 4 units lower, the gold panel,
    // ink inset by 3, then the body inset by 5, so gold shows as a 3-unit outer rim and ink as a
    // 2-unit line inside it.
    auto panel = [](float x, float y) { return SdBox(x, y, 128.0f, 128.0f, 120.0f, 120.0f, 26.0f); };
    FillSolid(
        c, all, [&](float x, float y) { return panel(x, y - 4.0f); }, WithAlpha(kInk, 0.4f), 4.0f);
    FillSolid(c, all, panel, Hex(0xFFE08A));
    FillSolid(
        c, all, [&](float x, float y) { return panel(x, y) + 3.0f; }, kInk);
    Fill(
        c, all, [&](float x, float y) { return panel(x, y) + 5.0f; },
        [](float, float y) {
            // The ramp runs from y = 8 to 248, the panel's full height.
            return WithAlpha(Mix(Hex(0x3B2F86), Hex(0x1E1848), Clamp01((y - 8.0f) / 240.0f)), 0.9f);
        });
    // Caption band along the top.
    Fill(
        c, all, [&](float x, float y) { return std::max(panel(x, y) + 5.0f, std::fabs(y - 32.0f) - 17.0f); },
        [](float, float y) { return Mix(Hex(0x8A6CF0), Hex(0x6045D0), Clamp01((y - 15.0f) / 34.0f)); });
    // A 2-unit gold line at y 49..51, along the lower edge of the caption band.
    FillSolid(
        c, all, [&](float x, float y) { return std::max(panel(x, y) + 5.0f, std::fabs(y - 50.0f) - 1.0f); },
        WithAlpha(Hex(0xFFE08A), 0.8f));
    // Faint sparkles in the corners of the body.
    static const float kSpark[3][3] = {{222.0f, 80.0f, 5.0f}, {230.0f, 214.0f, 4.0f}, {200.0f, 232.0f, 3.0f}};
    for (auto& sp : kSpark) {
        // Four-point sparkles with outer radius 1.8 s and inner 0.45 s for each size s, so the
        // first is 18 units across its points.
        auto star = StarPoly(sp[0], sp[1], sp[2] * 1.8f, sp[2] * 0.45f, 4);
        FillSolid(
            c, all, [&](float x, float y) { return SdPoly(x, y, star); }, WithAlpha(kWhite, 0.35f));
    }
    ctx.SaveImage("common/scoreboard", c, 256, 256, 1);
}

// ---- particles and stars: 32x32, white so that the particle colours tint them --------------

namespace {

using ShapeFn = std::function<float(float, float)>;

// Returns the signed distance of particle shape i centred at (cx, cy) with size r; 0 to 14 each
// pick a shape and any other i gives the flower. Polygons are built once and captured by value
// with [=], so the returned function keeps its own copy after p goes out of scope.
ShapeFn ParticleShape(int i, float cx, float cy, float r) {
    switch (i) {
        case 0:
            return [=](float x, float y) { return SdCircle(x, y, cx, cy, r * 0.8f); };
        case 1:
            return [=](float x, float y) { return SdBox(x, y, cx, cy, r * 0.7f, r * 0.7f, r * 0.15f); };
        case 2:
            return [=](float x, float y) { return SdSymbol(kTriangle, x, y, cx, cy, r); };
        case 3:
            return [=](float x, float y) { return SdSymbol(kDiamond, x, y, cx, cy, r); };
        case 4:
            return [=](float x, float y) { return SdSymbol(kStar, x, y, cx, cy, r); };
        case 5:
            return [=](float x, float y) { return SdSymbol(kHeart, x, y, cx, cy, r); };
        case 6:
            return [=](float x, float y) { return SdSymbol(kPlus, x, y, cx, cy, r); };
        case 7:
            return [=](float x, float y) { return SdSymbol(kMoon, x, y, cx, cy, r); };
        case 8: {
            auto p = RegularPoly(cx, cy, r * 0.85f, 6, kPi / 6.0f);
            return [=](float x, float y) { return SdPoly(x, y, p) - r * 0.05f; };
        }
        case 9: {
            auto p = RegularPoly(cx, cy + r * 0.05f, r * 0.85f, 5);
            return [=](float x, float y) { return SdPoly(x, y, p) - r * 0.06f; };
        }
        case 10: {
            auto p = StarPoly(cx, cy, r, r * 0.32f, 4);
            return [=](float x, float y) { return SdPoly(x, y, p); };
        }
        case 11: {
            auto p = StarPoly(cx, cy, r * 0.95f, r * 0.55f, 6);
            return [=](float x, float y) { return SdPoly(x, y, p) - r * 0.05f; };
        }
        case 12:  // droplet
            return [=](float x, float y) {
                // A ball below the centre joined with a triangle whose tip is 0.95 r above the
                // centre; the triangle's base corners lie about 0.56 r from the ball's centre,
                // inside its 0.6 r radius.
                float ball = SdCircle(x, y, cx, cy + r * 0.25f, r * 0.6f);
                std::vector<V2> tip{
                    {cx, cy - r * 0.95f}, {cx + r * 0.52f, cy + r * 0.05f}, {cx - r * 0.52f, cy + r * 0.05f}};
                return std::min(ball, SdPoly(x, y, tip));
            };
        case 13:  // leaf
            return [=](float x, float y) {
                // The intersection of two circles offset diagonally in opposite directions leaves
                // a pointed lens.
                float a = SdCircle(x, y, cx - r * 0.45f, cy + r * 0.45f, r * 0.95f);
                float b = SdCircle(x, y, cx + r * 0.45f, cy - r * 0.45f, r * 0.95f);
                return std::max(a, b);
            };
        case 14:  // ring
            // With r = 13 the ring spans radius 5.46 to 10.66.
            return [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r * 0.62f)) - r * 0.2f; };
        default: {  // flower
            return [=](float x, float y) {
                // A centre disc of 0.35 r and five petals 0.5 r out, the first at the top; with r
                // = 13 the petals reach 6.5 + 4.94, about 11.4 units from the centre.
                float d = SdCircle(x, y, cx, cy, r * 0.35f);
                for (int k = 0; k < 5; ++k) {
                    float a = k * 2.0f * kPi / 5.0f;
                    d = std::min(d,
                                 SdCircle(x, y, cx + r * 0.5f * std::sin(a), cy - r * 0.5f * std::cos(a), r * 0.38f));
                }
                return d;
            };
        }
    }
}

}  // namespace

// Writes five 16-frame sheets of 32x32 white art, each frame centred on (16, 16).
void MakeParticles(Context& ctx) {
    Box all{0.0f, 0.0f, 32.0f, 32.0f};
    // Filled shapes.
    {
        Sheet s(32, 32, 16, 4);
        for (int i = 0; i < 16; ++i) {
            Canvas c(32, 32);
            ShapeFn sd = ParticleShape(i, 16.0f, 16.0f, 13.0f);
            // A translucent halo 1 unit larger, with edge 1.5, goes under each shape.
            FillSolid(
                c, all, [&](float x, float y) { return sd(x, y) - 1.0f; }, WithAlpha(kWhite, 0.35f), 1.5f);
            FillSolid(c, all, sd, kWhite);
            s.Put(i, c);
        }
        ctx.Save("common/part-shapefull", s);
    }
    // Outlines of the same shapes.
    {
        Sheet s(32, 32, 16, 4);
        for (int i = 0; i < 16; ++i) {
            Canvas c(32, 32);
            ShapeFn sd = ParticleShape(i, 16.0f, 16.0f, 12.5f);
            // The stroke is 2.8 wide, straddling the shape edge.
            FillSolid(
                c, all, [&](float x, float y) { return std::fabs(sd(x, y)) - 1.4f; }, kWhite);
            s.Put(i, c);
        }
        ctx.Save("common/parts_shape", s);
    }
    // Smoke: soft puffs built from overlapping blurred circles.
    {
        Sheet s(32, 32, 16, 4);
        // A fixed seed; every draw pulls from this one stream in frame order, so changing one
        // frame's blob count or draw order changes all later frames.
        Rng rng(72);
        for (int i = 0; i < 16; ++i) {
            Canvas c(32, 32);
            // 3 to 6 blobs, with a radius scale of 0.8 to 1.0 cycling with i % 5; frame 7 has 6
            // blobs at scale 0.9.
            int blobs = 3 + i % 4;
            for (int k = 0; k < blobs; ++k) {
                float bx = 16.0f + rng.Range(-5.0f, 5.0f), by = 16.0f + rng.Range(-5.0f, 5.0f);
                float br = rng.Range(4.0f, 7.5f) * (0.8f + 0.05f * (i % 5));
                float a = rng.Range(0.35f, 0.6f);
                FillSolid(
                    c, all, [=](float x, float y) { return SdCircle(x, y, bx, by, br); }, WithAlpha(kWhite, a), 4.0f);
            }
            s.Put(i, c);
        }
        ctx.Save("common/parts_smoke", s);
    }
    // Clusters of small dots and sparks.
    {
        Sheet s(32, 32, 16, 4);
        Rng rng(73);
        for (int i = 0; i < 16; ++i) {
            Canvas c(32, 32);
            // 3 to 7 dots, placed by angle and by distance 2..10 from the centre; every third dot
            // (k = 2 and 5) is a four-point spark with outer radius 1.8 times its size.
            int dots = 3 + i % 5;
            for (int k = 0; k < dots; ++k) {
                float a = rng.Range(0.0f, 2.0f * kPi), d = rng.Range(2.0f, 10.0f);
                float bx = 16.0f + d * std::sin(a), by = 16.0f - d * std::cos(a);
                float br = rng.Range(1.5f, 3.5f);
                if (k % 3 == 2) {
                    auto star = StarPoly(bx, by, br * 1.8f, br * 0.5f, 4);
                    FillSolid(
                        c, all, [&](float x, float y) { return SdPoly(x, y, star); }, kWhite);
                } else {
                    FillSolid(
                        c, all, [=](float x, float y) { return SdCircle(x, y, bx, by, br); }, kWhite);
                }
            }
            s.Put(i, c);
        }
        ctx.Save("common/parts_cluster", s);
    }
    // Stars: white twinkles with a soft lavender edge, visible on light and dark backgrounds;
    // frame 0 is the plain five-pointed star of the score chart.
    {
        Sheet s(32, 32, 16, 4);
        const Col edge = Hex(0x5A4A9C);
        for (int i = 0; i < 16; ++i) {
            Canvas c(32, 32);
            ShapeFn sd;
            int kind = i % 4;
            // Size falls by row of four: frames 0-3 use r 12, 4-7 r 10.5, 8-11 r 9, 12-15 r 7.5,
            // and kind cycles within each row.
            float r = 12.0f - (i / 4) * 1.5f;
            if (i == 0 || kind == 0) {
                // Five points, centred 1 unit low, inner radius 0.45 r, rounded by 0.8.
                auto p = StarPoly(16.0f, 17.0f, r, r * 0.45f, 5);
                sd = [=](float x, float y) { return SdPoly(x, y, p) - 0.8f; };
            } else if (kind == 1) {
                auto p = StarPoly(16.0f, 16.0f, r, r * 0.22f, 4);
                sd = [=](float x, float y) { return SdPoly(x, y, p); };
            } else if (kind == 2) {
                auto p = StarPoly(16.0f, 16.0f, r * 0.9f, r * 0.4f, 6);
                sd = [=](float x, float y) { return SdPoly(x, y, p) - 0.5f; };
            } else {
                auto q = StarPoly(16.0f, 16.0f, r * 0.55f, r * 0.16f, 4);
                sd = [=](float x, float y) {
                    return std::min(SdCircle(x, y, 16.0f, 16.0f, r * 0.28f), SdPoly(x, y, q));
                };
            }
            // The edge layer is the shape grown by 2.4 with edge argument 1.2, under the white
            // shape, so a 2.4-unit lavender outline surrounds each star.
            FillSolid(
                c, all, [&](float x, float y) { return sd(x, y) - 2.4f; }, WithAlpha(edge, 0.8f), 1.2f);
            FillSolid(c, all, sd, kWhite);
            s.Put(i, c);
        }
        ctx.Save("common/parts_stars", s);
    }
}

}  // namespace ag
