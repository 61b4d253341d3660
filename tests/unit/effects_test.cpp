// effects_test.cpp -- stars, particles and point awards
#include "shell/effects.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/random.h"
#include "shell/draw.h"
#include "shell/flow.h"
#include "shell/random.h"
#include "shell/text.h"
#include "unit/fixture.h"

namespace {

// Particles use image slots 70 to 72 and stars use kStarImage. Each slot from 70 to 74 gets 16
// frames, so frame operands are recorded as index mod 16.
class EffectsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (int slot = 70; slot <= 74; ++slot) bb_kivo_KIVO_ImgD[slot] = 16;
    }
    // Each particle is PART_STRIDE floats in bb_kivo_part, and each star is STAR_STRIDE floats in
    // bb_kivo_astar.
    float* Part(int p) { return bb_kivo_part + p * PART_STRIDE; }
    float* Star(int s) { return bb_kivo_astar + s * STAR_STRIDE; }
    const float* Record(int k) const { return bb_kivo_KIVO_Draw + k * REC_SIZE; }

    // The next n unit values of the generator, without disturbing it.
    static void Peek(float* out, int n) {
        // Works on a copy of the seed, so the generator itself does not move; each value is one
        // Step followed by Unit.
        uint32_t seed = bb_random_Seed;
        for (int i = 0; i < n; ++i) {
            seed = bb_random_Step(seed);
            out[i] = bb_random_Unit(seed);
        }
    }
    // Gives the seed after n steps; tests compare it with bb_random_Seed to count how many values
    // a call drew.
    static uint32_t Steps(uint32_t seed, int n) {
        for (int i = 0; i < n; ++i) seed = bb_random_Step(seed);
        return seed;
    }
    // Every star at rest in the middle of an 800 x 600 screen, spinning by 1 degree.
    void CalmStars() {
        bb_kivo_jscrw = 800;
        bb_kivo_jscrh = 600;
        for (int s = 0; s < kStars; ++s) {
            float* st = Star(s);
            st[STAR_FRAME] = static_cast<float>(s % 16);
            st[STAR_X] = 400.0f;
            st[STAR_Y] = 300.0f;
            st[STAR_DEPTH] = 0.5f;
            // Rotation 359.5 with spin 1 lets a test see the wrap past 360.
            st[STAR_ROTATION] = 359.5f;
            st[STAR_SPIN] = 1.0f;
        }
    }
};

TEST_F(EffectsTest, GimmeAwardsPointsAndSpawnsPopups) {
    // GIMME_NO_POPUP as the x position awards points without spawning a particle.
    bb_kivo_Gimme(50, GIMME_NO_POPUP, 0.0f, 1);
    // Player 1 maps to row 0 of plr.
    EXPECT_EQ(bb_kivo_plr[PLR_SCORE], 50.0f);
    EXPECT_EQ(bb_kivo_plr[PLR_AWARDS], 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_Partto, 0);
    for (int p = 0; p < kParticles; ++p) EXPECT_EQ(Part(p)[PART_TYPE], 0.0f);

    bb_kivo_Gimme(20, GIMME_NO_POPUP, 0.0f, 7);
    // Player 7 maps to row 6, PLR_STRIDE floats per row.
    EXPECT_EQ(bb_kivo_plr[6 * PLR_STRIDE + PLR_SCORE], 20.0f);
    EXPECT_EQ(bb_kivo_plr[6 * PLR_STRIDE + PLR_AWARDS], 1.0f);
    // Players 0, 8 and -1 fall outside 1..7, so they award nothing.
    for (int player : {0, 8, -1}) bb_kivo_Gimme(5, GIMME_NO_POPUP, 0.0f, player);
    float sum = 0.0f;
    for (float v : bb_kivo_plr) sum += v;
    // The expected sum is 50 + 1 award, plus 20 + 1 award, which is 72.
    EXPECT_EQ(sum, 72.0f);  // nothing beyond the two awards

    // A pop-up for a player outside 1..7 still spawns.
    bb_kivo_Gimme(125, 40.0f, 60.0f, 0);
    // The ring index moved from 0 to 1, so the first pop-up lands in record 1, not 0.
    EXPECT_EQ(bb_kivo_KIVO_Partto, 1);
    const float* r = Part(1);
    EXPECT_EQ(r[PART_TYPE], PARTICLE_NUMBER);
    EXPECT_EQ(r[PART_X], 40.0f);
    EXPECT_EQ(r[PART_Y], 60.0f);
    EXPECT_EQ(r[PART_LIFE], 1.0f);
    EXPECT_EQ(r[PART_VALUE], 125.0f);
    // Pop-ups always use colour 3.
    EXPECT_EQ(r[PART_COLOUR], 3.0f);
}

TEST_F(EffectsTest, PopupRingUsesRecordsOneTo249ThenZero) {
    Part(1)[PART_VX] = 9.0f;  // an older particle's leftovers are replaced
    // The ring index runs 1 to 249, wraps to 0 on the 250th pop-up, and returns to 1 on the 251st,
    // which overwrites record 1.
    for (int i = 1; i <= 251; ++i) {
        bb_kivo_Gimme(i, 10.0f, 10.0f, 1);
        if (i == 1) {
            EXPECT_EQ(bb_kivo_KIVO_Partto, 1);
        }
        if (i == 249) {
            EXPECT_EQ(bb_kivo_KIVO_Partto, 249);
        }
        if (i == 250) {
            EXPECT_EQ(bb_kivo_KIVO_Partto, 0);
        }
    }
    EXPECT_EQ(bb_kivo_KIVO_Partto, 1);
    EXPECT_EQ(Part(1)[PART_VALUE], 251.0f);
    // Spawning clears the speed left over from the earlier particle.
    EXPECT_EQ(Part(1)[PART_VX], 0.0f);
    EXPECT_EQ(Part(250)[PART_TYPE], 0.0f);  // never filled by the ring
    // Every pop-up still awards player 1, whether or not its record was reused.
    EXPECT_EQ(bb_kivo_plr[PLR_AWARDS], 251.0f);
}

TEST_F(EffectsTest, PopupRisesAndIsFreedAtThe51stUpdate) {
    bb_kivo_Gimme(10, 400.0f, 300.0f, 1);
    float* r = Part(1);
    uint32_t seed = bb_random_Seed;
    float y = 300.0f;
    for (int update = 1; update <= 51; ++update) {
        bb_kivo_DoParticles();
        // The speed drops by 0.02 each update and floors at -0.35. Update 5 gives -0.1, and from
        // update 18 on it stays at -0.35, since 0.36 would pass the floor.
        float want = std::fmax(-0.02f * update, -0.35f);
        if (update <= 50) {
            ASSERT_EQ(r[PART_TYPE], PARTICLE_NUMBER) << update;
            EXPECT_GT(r[PART_LIFE], 0.0f) << update;
            EXPECT_NEAR(r[PART_VY], want, 1e-5f) << update;
            EXPECT_LE(r[PART_Y], y);  // the speed changes after this update's move
            y = r[PART_Y];
        }
    }
    EXPECT_LT(y, 290.0f);
    // On the 51st update the pop-up is freed, with its type and life both zeroed.
    EXPECT_EQ(r[PART_TYPE], 0.0f);
    EXPECT_EQ(r[PART_LIFE], 0.0f);
    EXPECT_EQ(bb_random_Seed, seed);  // a pop-up draws nothing from the generator
}

TEST_F(EffectsTest, PopupTextNeedsAFont) {
    // With no KIVO_Font set, the pop-up still moves but records no text.
    bb_kivo_Gimme(10, 400.0f, 300.0f, 1);
    bb_kivo_DoParticles();
    EXPECT_EQ(bb_kivo_Sprtup, 0);
}

TEST_F(EffectsTest, PopupShowsItsNumberCentredInYellow) {
    bb_kivo_KIVO_Font = 99;
    bb_kivo_KIVO_ImgD[99] = 128;
    bb_kivo_jscrw = 800;
    bb_kivo_jscrh = 600;
    struct Case {
        int points;
        const char* text;
    } cases[] = {{125, "125"}, {-40, "-40"}, {0, "0"}, {1000000, "1000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bb_kivo_ResetParticles();
        // A scroll of 100 moves the pop-up from world x 400 to screen x 300.
        bb_kivo_scrx = 100.0f;
        // Player 0 gets no points, but the pop-up still spawns.
        bb_kivo_Gimme(c.points, 400.0f, 300.0f, 0);
        bb_kivo_Sprtup = 0;
        bb_kivo_DoParticles();
        int made = bb_kivo_Sprtup;
        std::vector<float> got(bb_kivo_KIVO_Draw, bb_kivo_KIVO_Draw + made * REC_SIZE);

        // The same records as the number's text drawn centred at the screen position.
        bb_kivo_Sprtup = 0;
        bb_kivo_ResetDraw();
        // The pop-up's look: yellow (255, 255, 25.5) at full alpha and scale 0.3, centred by the
        // 1, 1 alignment.
        bb_kivo_SetCol(255.0f, 255.0f, 25.5f, 1.0f);
        bb_kivo_SetSize(0.3f, 0.3f);
        bb_kivo_Text(300.0f, 300.0f, String(c.text), 1.0f, 1.0f, 0.0f, 0.0f);
        // One record per character: "-40" makes 3.
        ASSERT_EQ(made, static_cast<int>(std::string(c.text).size()));
        ASSERT_EQ(bb_kivo_Sprtup, made);
        for (int i = 0; i < made * REC_SIZE; ++i) ASSERT_EQ(got[i], bb_kivo_KIVO_Draw[i]) << i;
    }
}

TEST_F(EffectsTest, MotionRulesDrawInOrder) {
    struct Case {
        float type;
        float y, floor;  // y before the move, and field 8
        int draws;
        int image;
        float scale, fade;
    };
    const Case cases[] = {
        {PARTICLE_RISING, 300, 0, 2, 72, 3.0f, 0.02f},
        {PARTICLE_SLOW_RISING, 300, 0, 2, 72, 3.0f, 0.01f},
        {PARTICLE_FALLING, 300, 0, 2, 70, 0.3f, 0.02f},
        {PARTICLE_BOUNCING, 300, 500, 2, 70, 0.3f, 0.02f},  // above its floor: no bounce
        {PARTICLE_BOUNCING, 300, 200, 3, 70, 0.3f, 0.02f},  // below it: bounces
        {PARTICLE_STILL, 300, 0, 0, 71, 0.3f, 0.015f},
        {PARTICLE_SLOWING, 300, 0, 2, 71, 0.5f, 0.015f},
        {7.0f, 300, 0, 0, 70, 1.0f, 0.02f},
        {0.5f, 300, 0, 0, 70, 1.0f, 0.02f},
    };
    // Index 2 sets the image frame (2 mod 16) and the wobble phase.
    const int p = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        bb_kivo_ResetParticles();
        bb_kivo_Sprtup = 0;
        // Clock 0 fixes the wobble phase, so the expected x can be worked out.
        SetMillisecs(0);
        float* r = Part(p);
        r[PART_TYPE] = c.type;
        r[PART_X] = 200.0f;
        r[PART_Y] = c.y;
        r[PART_VX] = 2.0f;
        r[PART_VY] = 1.0f;
        r[PART_ROTATION] = 350.0f;
        r[PART_SPIN] = 20.0f;
        r[PART_LIFE] = 0.5f;
        r[PART_VALUE] = c.floor;
        r[PART_COLOUR] = 6.0f;
        // Seed 99 makes u hold exactly the values DoParticles will draw.
        bb_random_Seed = 99;
        float u[3];
        Peek(u, 3);

        bb_kivo_DoParticles();

        // Most types draw two values and a bouncing particle below its floor draws three. Still
        // particles and the unknown types 7 and 0.5 draw none.
        EXPECT_EQ(bb_random_Seed, Steps(99, c.draws));
        // x after the move is 200 + 2; only the rising types then add the wobble.
        float vx = 2.0f, vy = 1.0f, x = 202.0f;
        if (c.type == PARTICLE_RISING) {
            vy -= 0.025f + 0.075f * u[0];
            vx *= 0.95f + (0.98f - 0.95f) * u[1];
            x += 0.3f * std::sin(70.0f * 3.14159265f / 180.0f);  // 35 degrees per index at clock 0
        } else if (c.type == PARTICLE_SLOW_RISING) {
            vy -= 0.0125f + 0.0375f * u[0];
            vx *= 0.95f + (0.98f - 0.95f) * u[1];
            x += 0.3f * std::sin(70.0f * 3.14159265f / 180.0f);
        } else if (c.type == PARTICLE_FALLING) {
            vy += 0.1f + 0.15f * u[0];
            vx *= 0.95f + (0.98f - 0.95f) * u[1];
        } else if (c.type == PARTICLE_BOUNCING) {
            vy += 0.15f + 0.15f * u[0];
            // The bounce replaces vy with an upward speed from the second draw, so the vx factor
            // uses the third draw.
            if (c.draws == 3) vy = -(2.5f + 1.5f * u[1]);
            vx *= 0.985f + (0.999f - 0.985f) * u[c.draws - 1];
        } else if (c.type == PARTICLE_SLOWING) {
            vx *= 0.92f + (0.96f - 0.92f) * u[0];
            vy *= 0.92f + (0.96f - 0.92f) * u[1];
        }
        EXPECT_NEAR(r[PART_VX], vx, 1e-5f);
        EXPECT_NEAR(r[PART_VY], vy, 1e-5f);
        EXPECT_NEAR(r[PART_X], x, 1e-4f);
        // y moved by the old vy of 1, before the new speed was set.
        EXPECT_FLOAT_EQ(r[PART_Y], c.y + 1.0f);
        // 350 + 20 wraps to 10.
        EXPECT_FLOAT_EQ(r[PART_ROTATION], 10.0f);
        // The life fades by the type's step: 0.02, 0.01 or 0.015.
        EXPECT_FLOAT_EQ(r[PART_LIFE], 0.5f - c.fade);

        // Drawn before the wobble, at the screen position, in the type's look.
        ASSERT_EQ(bb_kivo_Sprtup, 1);
        const float* rec = Record(0);
        EXPECT_EQ(rec[REC_OPCODE], OP_IMAGE);
        EXPECT_EQ(rec[REC_SLOT], c.image);
        EXPECT_FLOAT_EQ(rec[REC_ARG], 202.0f);
        EXPECT_FLOAT_EQ(rec[REC_ARG + 1], c.y + 1.0f);
        EXPECT_EQ(rec[REC_ARG + 2], static_cast<float>(p));
        EXPECT_FLOAT_EQ(rec[REC_SCALE_X], c.scale);
        EXPECT_FLOAT_EQ(rec[REC_SCALE_Y], c.scale);
        EXPECT_FLOAT_EQ(rec[REC_ROTATION], 10.0f);
        // The alpha is the life before this update's fade.
        EXPECT_FLOAT_EQ(rec[REC_ALPHA], 0.5f);
        // Colour 6 gives the blue (25.5, 25.5, 255).
        EXPECT_EQ(rec[REC_RED], 25.5f);
        EXPECT_EQ(rec[REC_GREEN], 25.5f);
        EXPECT_EQ(rec[REC_BLUE], 255.0f);
    }
}

TEST_F(EffectsTest, ColoursScrollFadeAndRetirement) {
    struct Case {
        float colour;
        float r, g, b;
    };
    const Case colours[] = {{1, 255, 25.5f, 25.5f},    {3, 255, 255, 25.5f},     {7, 127.5f, 25.5f, 255},
                            {9, 255, 255, 255},        {0, 76.5f, 76.5f, 76.5f}, {12, 76.5f, 76.5f, 76.5f},
                            {8.7f, 255, 25.5f, 127.5f}};
    // Indices 0 and 12 fall back to grey, and 8.7 takes colour 8's look.
    for (const Case& c : colours) {
        bb_kivo_ResetParticles();
        bb_kivo_Sprtup = 0;
        // Particle 17 draws frame 17 mod 16 = 1.
        float* r = Part(16 + 1);
        r[PART_TYPE] = PARTICLE_STILL;
        r[PART_X] = 100.0f;
        r[PART_Y] = 100.0f;
        r[PART_LIFE] = 2.0f;  // alpha is clamped to 1
        r[PART_COLOUR] = c.colour;
        bb_kivo_DoParticles();
        ASSERT_EQ(bb_kivo_Sprtup, 1);
        EXPECT_EQ(Record(0)[REC_RED], c.r) << c.colour;
        EXPECT_EQ(Record(0)[REC_GREEN], c.g) << c.colour;
        EXPECT_EQ(Record(0)[REC_BLUE], c.b) << c.colour;
        EXPECT_EQ(Record(0)[REC_ALPHA], 1.0f);
        EXPECT_EQ(Record(0)[REC_ARG + 2], 1.0f);  // frame: index mod 16
    }

    // The camera scroll shifts the drawing; a particle beyond the margin is retired after its draw.
    bb_kivo_ResetParticles();
    bb_kivo_Sprtup = 0;
    // A scroll of (300, -50) maps world (400, 100) to screen (100, 150).
    bb_kivo_scrx = 300.0f;
    bb_kivo_scry = -50.0f;
    Part(0)[PART_TYPE] = PARTICLE_STILL;
    Part(0)[PART_X] = 400.0f;
    Part(0)[PART_Y] = 100.0f;
    Part(0)[PART_LIFE] = 1.0f;
    Part(1)[PART_TYPE] = PARTICLE_STILL;
    Part(1)[PART_X] = 171.0f;  // screen x -129
    Part(1)[PART_LIFE] = 1.0f;
    Part(2)[PART_TYPE] = PARTICLE_STILL;
    Part(2)[PART_X] = 172.0f;  // screen x -128: still on
    Part(2)[PART_LIFE] = 1.0f;
    bb_kivo_DoParticles();
    // All three are drawn, including the one retired after its draw.
    ASSERT_EQ(bb_kivo_Sprtup, 3);
    EXPECT_EQ(Record(0)[REC_ARG], 100.0f);
    EXPECT_EQ(Record(0)[REC_ARG + 1], 150.0f);
    EXPECT_EQ(Part(0)[PART_TYPE], PARTICLE_STILL);
    EXPECT_EQ(Part(1)[PART_TYPE], 0.0f);
    EXPECT_EQ(Part(2)[PART_TYPE], PARTICLE_STILL);

    // A still particle fades by 0.015 per update and is freed when its life runs out.
    bb_kivo_scrx = bb_kivo_scry = 0.0f;
    // A life of 0.02 fades to 0.005 and survives one update; the next fade takes it below zero, so
    // it is freed with its life set to 0.
    Part(0)[PART_LIFE] = 0.02f;
    bb_kivo_DoParticles();
    EXPECT_EQ(Part(0)[PART_TYPE], PARTICLE_STILL);
    bb_kivo_DoParticles();
    EXPECT_EQ(Part(0)[PART_TYPE], 0.0f);
    EXPECT_EQ(Part(0)[PART_LIFE], 0.0f);
}

TEST_F(EffectsTest, ResetStarsReseedsFromTheClockAndScatters) {
    bb_kivo_jscrw = 800;
    bb_kivo_jscrh = 600;
    SetMillisecs(4500);
    // Seeds from the clock reading of 4500.
    bb_kivo_SeedRnd(bb_app_Millisecs());
    float u[6];
    Peek(u, 6);
    // This is the seed after SeedRnd; Peek left it unmoved.
    uint32_t start = bb_random_Seed;

    // The seed is overwritten with 7 to show that ResetStars reseeds from the clock itself.
    bb_random_Seed = 7;
    bb_kivo_ResetStars();
    // Each star takes six values: frame, x, y, depth, rotation and spin.
    EXPECT_EQ(bb_random_Seed, Steps(start, 6 * kStars));
    const float* s0 = Star(0);
    // 15.99 keeps the floored frame within 0..15.
    EXPECT_EQ(s0[STAR_FRAME], std::floor(u[0] * 15.99f));
    // x spans 1056 units from -128, which is the 800-wide screen plus 128 on each side; y does the
    // same over 600 + 256.
    EXPECT_NEAR(s0[STAR_X], u[1] * 1056.0f - 128.0f, 1e-3f);
    EXPECT_NEAR(s0[STAR_Y], u[2] * 856.0f - 128.0f, 1e-3f);
    EXPECT_NEAR(s0[STAR_DEPTH], u[3] * 0.65f + 0.25f, 1e-6f);
    EXPECT_NEAR(s0[STAR_ROTATION], u[4] * 360.0f, 1e-3f);
    EXPECT_NEAR(s0[STAR_SPIN], u[5] * 4.0f - 2.0f, 1e-6f);
    for (int s = 0; s < kStars; ++s) {
        const float* st = Star(s);
        EXPECT_EQ(st[STAR_FRAME], std::floor(st[STAR_FRAME]));
        EXPECT_GE(st[STAR_FRAME], 0.0f);
        EXPECT_LE(st[STAR_FRAME], 15.0f);
        EXPECT_GE(st[STAR_X], -128.0f);
        EXPECT_LT(st[STAR_X], 928.0f);
        EXPECT_GE(st[STAR_Y], -128.0f);
        EXPECT_LT(st[STAR_Y], 728.0f);
        EXPECT_GE(st[STAR_DEPTH], 0.25f);
        EXPECT_LT(st[STAR_DEPTH], 0.9f);
        EXPECT_GE(st[STAR_SPIN], -2.0f);
        EXPECT_LT(st[STAR_SPIN], 2.0f);
    }
}

TEST_F(EffectsTest, StarFramesAreFlooredBeforeRounding) {
    // At these clock readings one star's frame draw lands just below a whole number (8.99999994,
    // 12.9999998) that single precision would round up: the frame stays the lower one.
    struct Case {
        int ms, star;
        float frame;
    } cases[] = {{30883, 172, 8.0f}, {12462, 210, 12.0f}};
    SetMillisecs(0);
    // This first reading starts the clock, so later readings count from 0.
    bb_app_Millisecs();  // starts the clock at 0
    for (const Case& c : cases) {
        // The extra half millisecond makes each reading land exactly on c.ms.
        backend.now = (c.ms + 0.5) / 1000.0;
        ASSERT_EQ(bb_app_Millisecs(), c.ms);
        bb_kivo_ResetStars();
        EXPECT_EQ(Star(c.star)[STAR_FRAME], c.frame) << c.ms;
    }
}

TEST_F(EffectsTest, StarsOnlySpinWithoutDriftAndDrawEachStar) {
    CalmStars();
    bb_kivo_KIVO_ScrollX = 50.0f;  // ignored with factor 0
    Star(3)[STAR_SPIN] = -2.0f;
    Star(3)[STAR_ROTATION] = 1.0f;
    bb_random_Seed = 555;
    // Arguments are drift x, drift y, scroll factor, scale and alpha. Record alpha is the alpha
    // times depth: 0.8 * 0.5 = 0.4.
    bb_kivo_DoStars(0.0f, 0.0f, 0.0f, 0.3f, 0.8f);
    // No star reaches an edge, so nothing is drawn from the generator.
    EXPECT_EQ(bb_random_Seed, 555u);
    // 359.5 + 1 wraps to 0.5.
    EXPECT_FLOAT_EQ(Star(0)[STAR_ROTATION], 0.5f);   // wraps past 360
    EXPECT_FLOAT_EQ(Star(3)[STAR_ROTATION], -1.0f);  // a negative spin goes below 0
    EXPECT_EQ(Star(0)[STAR_X], 400.0f);
    ASSERT_EQ(bb_kivo_Sprtup, kStars);
    const float* rec = Record(3);
    EXPECT_EQ(rec[REC_SLOT], kStarImage);
    EXPECT_EQ(rec[REC_ARG + 2], 3.0f);
    EXPECT_FLOAT_EQ(rec[REC_ALPHA], 0.4f);
    EXPECT_FLOAT_EQ(rec[REC_SCALE_X], 0.3f);
    EXPECT_FLOAT_EQ(rec[REC_SCALE_Y], 0.3f);
    EXPECT_FLOAT_EQ(rec[REC_ROTATION], -1.0f);
    // The style is left reset.
    EXPECT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_SCALE_X], 1.0f);
    EXPECT_EQ(bb_kivo_KIVO_DrawStyle[STYLE_ROTATION], 0.0f);
}

TEST_F(EffectsTest, StarsDriftByDepthPlusTheScrollStep) {
    CalmStars();
    Star(1)[STAR_DEPTH] = 0.25f;
    bb_kivo_KIVO_ScrollX = 4.0f;
    bb_kivo_KIVO_ScrollY = -8.0f;
    // The drift is the scroll step (4, -8) times 0.5 plus (0, 0.25). Each star moves by the drift
    // times its depth: at depth 0.5, x gives 401 and y gives 300 - 1.875.
    bb_kivo_DoStars(0.0f, 0.25f, 0.5f, 1.0f, 1.0f);  // drift (2, -3.75)
    EXPECT_FLOAT_EQ(Star(0)[STAR_X], 401.0f);
    EXPECT_FLOAT_EQ(Star(0)[STAR_Y], 298.125f);
    EXPECT_FLOAT_EQ(Star(1)[STAR_X], 400.5f);
    EXPECT_FLOAT_EQ(Star(1)[STAR_Y], 299.0625f);
}

TEST_F(EffectsTest, StarWrapsDrawTwoValuesPerEdgeCrossed) {
    struct Case {
        const char* what;
        float x, y, dx, dy;
        int draws;
        float wantX, wantY;  // NAN: the drawn value
    };
    const float kDrawn = NAN;
    const Case cases[] = {
        {"left", -127.0f, 300.0f, -4.0f, 0.0f, 2, 928.0f, kDrawn},
        {"top", 300.0f, -127.0f, 0.0f, -4.0f, 2, kDrawn, 728.0f},
        {"right", 927.0f, 300.0f, 4.0f, 0.0f, 2, -128.0f, kDrawn},
        {"bottom", 300.0f, 727.0f, 0.0f, 4.0f, 2, kDrawn, -128.0f},
        {"on the margin", -126.0f, 300.0f, -4.0f, 0.0f, 0, -128.0f, 300.0f},
        // The left wrap draws a new height inside the screen, so the top test no longer fires.
        {"top-left corner", -127.0f, -127.0f, -4.0f, -4.0f, 2, 928.0f, kDrawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalmStars();
        float* st = Star(0);
        st[STAR_X] = c.x;
        st[STAR_Y] = c.y;
        // A fixed seed makes u hold the two values a wrap draws.
        bb_random_Seed = 2024;
        float u[2];
        Peek(u, 2);
        bb_kivo_Sprtup = 0;
        // Other stars move by at most 2 units from the middle: only star 0 can wrap.
        bb_kivo_DoStars(c.dx, c.dy, 0.0f, 1.0f, 1.0f);
        // Each edge crossed draws two values: the new position along that edge and a new depth. On
        // the margin, -126 - 4 * 0.5 = -128 does not pass it.
        EXPECT_EQ(bb_random_Seed, Steps(2024, c.draws));
        if (c.draws == 2) {
            bool horizontal = c.dx != 0.0f;
            float along = horizontal ? st[STAR_Y] : st[STAR_X];
            // The cross position is u[0] times the screen's height for a side wrap, or its width
            // for a top or bottom wrap.
            EXPECT_NEAR(along, u[0] * (horizontal ? 600.0f : 800.0f), 1e-3f);
            EXPECT_NEAR(st[STAR_DEPTH], 0.25f + 0.65f * u[1], 1e-6f);
        }
        if (!std::isnan(c.wantX)) {
            EXPECT_FLOAT_EQ(st[STAR_X], c.wantX);
        }
        if (!std::isnan(c.wantY)) {
            EXPECT_FLOAT_EQ(st[STAR_Y], c.wantY);
        }
        // The record shows the wrapped position with the alpha of the depth before the wrap.
        EXPECT_FLOAT_EQ(Record(0)[REC_ARG], st[STAR_X]);
        // Record alpha 0.5 is alpha 1 times the old depth of 0.5.
        EXPECT_FLOAT_EQ(Record(0)[REC_ALPHA], 0.5f);
    }
}

}  // namespace
