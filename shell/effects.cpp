// effects.cpp -- background stars, particles and point awards with number pop-ups
#include "shell/effects.h"

#include <cmath>

#include "platform/app.h"
#include "platform/random.h"
#include "shell/draw.h"
#include "shell/globals.h"
#include "shell/random.h"
#include "shell/text.h"

namespace {

constexpr float kStarFrameDraw = 15.99f;  // frame = floor(u * 15.99): 0..15
constexpr float kDepthLow = 0.25f, kDepthHigh = 0.9f;

constexpr int kParticleFrames = 16;  // image particles show frame p mod 16
constexpr int kImgSpark = 70, kImgGlow = 71, kImgSmoke = 72;
constexpr float kPopupRiseStep = 0.02f, kPopupRiseMax = -0.35f;
constexpr int kWobbleTick = 24;   // ms per degree of a rising particle's wobble
constexpr int kWobblePhase = 35;  // degrees between neighbouring particles
constexpr float kWobbleAmount = 0.3f;
constexpr int kPopupColour = 3;  // yellow
constexpr int kFirstPlayer = 1, kLastPlayer = 7;
constexpr double kPi = 3.14159265358979323846;

// Colours by truncated colour index 1..9; anything else is grey.
constexpr float kColours[10][3] = {
    {76.5f, 76.5f, 76.5f},   {255.0f, 25.5f, 25.5f},   {255.0f, 127.5f, 25.5f}, {255.0f, 255.0f, 25.5f},
    {25.5f, 255.0f, 25.5f},  {25.5f, 255.0f, 255.0f},  {25.5f, 25.5f, 255.0f},  {127.5f, 25.5f, 255.0f},
    {255.0f, 25.5f, 127.5f}, {255.0f, 255.0f, 255.0f},
};

// One step of the generator: lo + u * span, formed exactly and rounded once to single precision.
float Draw(float lo, float span) {
    long double u = bb_random_Rnd();
    return static_cast<float>(static_cast<long double>(lo) + u * static_cast<long double>(span));
}

// As Draw, with the span taken as the single-precision difference hi - lo.
float DrawBetween(float lo, float hi) {
    return Draw(lo, hi - lo);
}

void SetStyleScale(float scale) {
    bb_kivo_KIVO_DrawStyle[STYLE_SCALE_X] = scale;
    bb_kivo_KIVO_DrawStyle[STYLE_SCALE_Y] = scale;
}


float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Motion rule of one particle type: its image, drawn scale and fade per update.
struct Look {
    int image;
    float scale;
    float fade;
};

// Applies the motion of the record's type to record r (particle p) and gives its look; draws from
// the generator in the order the rule needs them.
Look Move(float* r, int p) {
    float type = r[PART_TYPE];
    float& vx = r[PART_VX];
    float& vy = r[PART_VY];
    if (type == PARTICLE_RISING || type == PARTICLE_SLOW_RISING) {
        bool slow = type == PARTICLE_SLOW_RISING;
        vy -= slow ? Draw(0.0125f, 0.0375f) : Draw(0.025f, 0.075f);
        vx *= DrawBetween(0.95f, 0.98f);
        // The scale grows as the particle fades: taken from the life before this update's fade.
        Look look = {kImgSmoke, 5.0f - 4.0f * r[PART_LIFE], slow ? 0.01f : 0.02f};
        int tick = plat::MillisecsPhase(bb_app_Millisecs(), 360 * kWobbleTick) / kWobbleTick + kWobblePhase * p;
        r[PART_X] += static_cast<float>(kWobbleAmount * std::sin(tick * (kPi / 180.0)));
        return look;
    }
    if (type == PARTICLE_FALLING) {
        vy += Draw(0.1f, 0.15f);
        vx *= DrawBetween(0.95f, 0.98f);
        return {kImgSpark, 0.3f, 0.02f};
    }
    if (type == PARTICLE_BOUNCING) {
        vy += Draw(0.15f, 0.15f);
        if (r[PART_Y] > r[PART_VALUE]) vy = -Draw(2.5f, 1.5f);
        vx *= DrawBetween(0.985f, 0.999f);
        return {kImgSpark, 0.3f, 0.02f};
    }
    if (type == PARTICLE_STILL) return {kImgGlow, 0.3f, 0.015f};
    if (type == PARTICLE_SLOWING) {
        vx *= DrawBetween(0.92f, 0.96f);
        vy *= DrawBetween(0.92f, 0.96f);
        return {kImgGlow, 0.5f, 0.015f};
    }
    if (type == PARTICLE_NUMBER) {
        vy = std::fmax(vy - kPopupRiseStep, kPopupRiseMax);
        return {0, 0.3f, 0.02f};
    }
    return {kImgSpark, 1.0f, 0.02f};
}

}  // namespace

int bb_kivo_ResetStars() {
    bb_kivo_SeedRnd(SEED_FROM_CLOCK);
    float w = static_cast<float>(bb_kivo_jscrw), h = static_cast<float>(bb_kivo_jscrh);
    for (int s = 0; s < kStars; ++s) {
        float* star = bb_kivo_astar + s * STAR_STRIDE;
        // An integer draw: floored before any rounding to single precision, so a value just
        // below a whole number keeps the lower frame.
        star[STAR_FRAME] = static_cast<float>(bb_random_RndFloor(0.0f, kStarFrameDraw));
        star[STAR_X] = DrawBetween(-kStarMargin, w + kStarMargin);
        star[STAR_Y] = DrawBetween(-kStarMargin, h + kStarMargin);
        star[STAR_DEPTH] = DrawBetween(kDepthLow, kDepthHigh);
        star[STAR_ROTATION] = Draw(0.0f, 360.0f);
        star[STAR_SPIN] = DrawBetween(-2.0f, 2.0f);
    }
    return 0;
}

int bb_kivo_DoStars(float dx, float dy, float factor, float scale, float alpha) {
    if (factor > 0.0f) {
        dx += bb_kivo_KIVO_ScrollX * factor;
        dy += bb_kivo_KIVO_ScrollY * factor;
    }
    bb_kivo_ResetDraw();
    SetStyleScale(scale);
    float w = static_cast<float>(bb_kivo_jscrw), h = static_cast<float>(bb_kivo_jscrh);
    float* style = bb_kivo_KIVO_DrawStyle;
    for (int s = 0; s < kStars; ++s) {
        float* star = bb_kivo_astar + s * STAR_STRIDE;
        float& x = star[STAR_X];
        float& y = star[STAR_Y];
        float& depth = star[STAR_DEPTH];
        style[STYLE_ROTATION] = 0.0f;
        style[STYLE_ALPHA] = Clamp01(depth * alpha);
        x += dx * depth;
        y += dy * depth;
        star[STAR_ROTATION] = std::fmod(star[STAR_ROTATION] + star[STAR_SPIN], 360.0f);
        // Each test sees what the earlier ones left; a star re-enters on the far side at a new
        // random position along that side and a new depth.
        if (x < -kStarMargin) {
            x = w + kStarMargin;
            y = Draw(0.0f, h);
            depth = Draw(kDepthLow, 0.65f);
        }
        if (y < -kStarMargin) {
            y = h + kStarMargin;
            x = Draw(0.0f, w);
            depth = Draw(kDepthLow, 0.65f);
        }
        if (x > w + kStarMargin) {
            x = -kStarMargin;
            y = Draw(0.0f, h);
            depth = Draw(kDepthLow, 0.65f);
        }
        if (y > h + kStarMargin) {
            y = -kStarMargin;
            x = Draw(0.0f, w);
            depth = Draw(kDepthLow, 0.65f);
        }
        style[STYLE_ROTATION] = star[STAR_ROTATION];
        bb_kivo_DrawImg(kStarImage, x, y, static_cast<int>(star[STAR_FRAME]));
    }
    bb_kivo_ResetDraw();
    return 0;
}

int bb_kivo_DoParticles() {
    bb_kivo_ResetDraw();
    float* style = bb_kivo_KIVO_DrawStyle;
    float right = static_cast<float>(bb_kivo_jscrw) + kStarMargin;
    float bottom = static_cast<float>(bb_kivo_jscrh) + kStarMargin;
    for (int p = 0; p < kParticles; ++p) {
        float* r = bb_kivo_part + p * PART_STRIDE;
        if (!(r[PART_TYPE] > 0.0f)) continue;
        r[PART_X] += r[PART_VX];
        r[PART_Y] += r[PART_VY];
        r[PART_ROTATION] = std::fmod(r[PART_ROTATION] + r[PART_SPIN], 360.0f);
        float sx = r[PART_X] - bb_kivo_scrx;  // before the wobble of the rising types
        float sy = r[PART_Y] - bb_kivo_scry;
        Look look = Move(r, p);

        int colour = static_cast<int>(r[PART_COLOUR]);
        const float* rgb = kColours[colour >= 1 && colour <= 9 ? colour : 0];
        style[STYLE_RED] = rgb[0];
        style[STYLE_GREEN] = rgb[1];
        style[STYLE_BLUE] = rgb[2];
        SetStyleScale(look.scale);
        style[STYLE_ROTATION] = r[PART_ROTATION];
        style[STYLE_ALPHA] = Clamp01(r[PART_LIFE]);

        if (r[PART_TYPE] == PARTICLE_NUMBER) {
            if (bb_kivo_KIVO_Font != 0) {
                char16_t digits[kivo::kIntUnits];
                int n = kivo::IntUnits(digits, static_cast<int>(r[PART_VALUE]));
                kivo::TextUnits(sx, sy, digits, n, 1.0f, 1.0f, 0.0f, 0.0f);
            }
        } else {
            bb_kivo_DrawImg(look.image, sx, sy, p % kParticleFrames);
        }

        r[PART_LIFE] -= look.fade;
        if (r[PART_LIFE] <= 0.0f) {
            r[PART_LIFE] = 0.0f;
            r[PART_TYPE] = 0.0f;
        }
        if (sx < -kStarMargin || sy < -kStarMargin || sx > right || sy > bottom) r[PART_TYPE] = 0.0f;
    }
    bb_kivo_ResetDraw();
    return 0;
}

int bb_kivo_Gimme(int points, float x, float y, int player) {
    if (x != GIMME_NO_POPUP) {
        bb_kivo_KIVO_Partto = (bb_kivo_KIVO_Partto + 1) % kPopupRing;
        float* r = bb_kivo_part + bb_kivo_KIVO_Partto * PART_STRIDE;
        r[PART_TYPE] = PARTICLE_NUMBER;
        r[PART_X] = x;
        r[PART_Y] = y;
        r[PART_VX] = r[PART_VY] = 0.0f;
        r[PART_ROTATION] = r[PART_SPIN] = 0.0f;
        r[PART_LIFE] = 1.0f;
        r[PART_VALUE] = static_cast<float>(points);
        r[PART_COLOUR] = kPopupColour;
    }
    if (player >= kFirstPlayer && player <= kLastPlayer) {
        float* plr = bb_kivo_plr + PLR_STRIDE * (player - 1);
        plr[PLR_SCORE] += static_cast<float>(points);
        plr[PLR_AWARDS] += 1.0f;
    }
    return 0;
}
