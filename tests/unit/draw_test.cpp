// draw_test.cpp -- draw style setters, the recorders, the per-update limit and the commit rule
#include <cmath>

#include "fixture.h"
#include "shell/kivo.h"

// Every test starts from the headless setup with the draw state reset. The two helpers read the
// flat draw list and the live style array in place.
class DrawTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // ResetDraw puts the style back to its defaults, which the skew test checks: alpha 1,
        // white, unit scale, and no rotation or skew. Each test then begins from the same style
        // snapshot.
        bb_kivo_ResetDraw();
    }
    // Record k starts k * REC_SIZE floats into the flat draw list, so record 2 begins at 2 *
    // REC_SIZE.
    static const float* Rec(int k) { return &bb_kivo_KIVO_Draw[k * REC_SIZE]; }
    // The live style; a recorder copies its leading fields into each record it writes, which is
    // how the first test reads style back out of records.
    static const float* Style() { return bb_kivo_KIVO_DrawStyle; }
};

TEST_F(DrawTest, RecordsCarryAStyleSnapshotAndTheirOperands) {
    bb_kivo_SetCol(10, 20, 30, 0.5f);
    bb_kivo_SetSize(2, 3);
    bb_kivo_SetRot(45);
    // The image's frame count comes from KIVO_ImgD for its slot, and the frame operand is reduced
    // by it: frame 6 with a count of 4 records 2.
    bb_kivo_KIVO_ImgD[7] = 4;
    bb_kivo_DrawImg(7, 11, 12, 6);
    // A style change affects only records written after it, so record 0 keeps red 10 while record
    // 1 gets red 1.
    bb_kivo_SetCol(1, 2, 3, 1);
    bb_kivo_Triangle(1, 2, 3, 4, 5, 6);
    bb_kivo_Line(7, 8, 9, 10);
    // Sprtup counts the records written so far in this update; all three recorders add one each.
    ASSERT_EQ(bb_kivo_Sprtup, 3);

    const float* img = Rec(0);
    // The snapshot order is alpha, red, green, blue, scale x, scale y, rotation, then the two skew
    // fields, which are still zero here.
    const float expectStyle[9] = {0.5f, 10, 20, 30, 2, 3, 45, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(img[i], expectStyle[i]) << "field " << i;
    EXPECT_EQ(img[REC_OPCODE], OP_IMAGE);
    EXPECT_EQ(img[REC_SLOT], 7);
    EXPECT_EQ(img[REC_ARG], 11);
    EXPECT_EQ(img[REC_ARG + 1], 12);
    EXPECT_EQ(img[REC_ARG + 2], 2);   // 6 mod 4

    const float* tri = Rec(1);
    EXPECT_EQ(tri[REC_RED], 1);
    EXPECT_EQ(tri[REC_OPCODE], OP_TRIANGLE);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tri[REC_ARG + i], i + 1);
    const float* line = Rec(2);
    EXPECT_EQ(line[REC_OPCODE], OP_LINE);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(line[REC_ARG + i], i + 7);
}

TEST_F(DrawTest, RecordsBeyondTheLimitAreDropped) {
    // 5000 rectangles do not reach the limit: the recorder accepts one more, so the list ends with
    // indices 0 to 5000.
    for (int k = 0; k < 5000; ++k) bb_kivo_Rect(k, 0, 1, 1, 0, 0);
    EXPECT_EQ(bb_kivo_Sprtup, 5000);
    bb_kivo_Line(1, 2, 3, 4);   // the 5001st is recorded
    EXPECT_EQ(bb_kivo_Sprtup, 5001);
    EXPECT_EQ(Rec(5000)[REC_OPCODE], OP_LINE);
    // From here every recorder is refused, including SetSkew, which would otherwise write a skew
    // record.
    bb_kivo_Line(5, 6, 7, 8);
    bb_kivo_Triangle(0, 0, 0, 0, 0, 0);
    bb_kivo_KIVO_ImgD[1] = 1;
    bb_kivo_DrawImg(1, 0, 0, 0);
    bb_kivo_SetSkew(1, 1);
    // With a skew set, a reset would add a zero-skew record; at the limit that record is dropped
    // as well.
    bb_kivo_ResetDraw();
    EXPECT_EQ(bb_kivo_Sprtup, 5001);
    // Record 5000 still holds the first line's x of 1, so the later line did not overwrite the
    // last slot.
    EXPECT_EQ(Rec(5000)[REC_ARG], 1);
    EXPECT_EQ(Rec(5001)[REC_OPCODE], 0.0f);   // nothing written past the limit
}

// Buffer copies the update's list into KIVO_Buffer only when it holds more than 15 records.
// Otherwise the previous picture stays and the pending records are kept.
TEST_F(DrawTest, FifteenRecordsKeepThePictureSixteenReplaceIt) {
    struct Case {
        int records;
        bool commits;
    } cases[] = {{0, false}, {15, false}, {16, true}, {5001, true}};
    for (const Case& c : cases) {
        // A committed picture of 20 lines at x = -1.
        bb_kivo_Sprtup = 0;
        for (int k = 0; k < 20; ++k) bb_kivo_Line(-1, 0, 0, 0);
        // 20 lines are over the threshold, so they commit and become the old picture with Bufferup
        // 20.
        bb_kivo_Buffer();
        ASSERT_EQ(bb_kivo_Bufferup, 20);

        bb_kivo_Sprtup = 0;
        for (int k = 0; k < c.records; ++k) bb_kivo_Rect(k, 0, 1, 1, 0, 0);
        bb_kivo_Buffer();
        if (c.commits) {
            EXPECT_EQ(bb_kivo_Bufferup, c.records) << c.records;
            // A commit also empties the update's list for the next update.
            EXPECT_EQ(bb_kivo_Sprtup, 0) << c.records;
            EXPECT_EQ(bb_kivo_KIVO_Buffer[REC_OPCODE], OP_RECT) << c.records;
            // The last committed rectangle is number records - 1, and its x equals its index: 15
            // for the 16-record case.
            EXPECT_EQ(bb_kivo_KIVO_Buffer[(c.records - 1) * REC_SIZE + REC_ARG], c.records - 1) << c.records;
        } else {
            EXPECT_EQ(bb_kivo_Bufferup, 20) << c.records;
            // Without a commit the records stay pending, and the old picture's first record is
            // still a line.
            EXPECT_EQ(bb_kivo_Sprtup, c.records) << c.records;
            EXPECT_EQ(bb_kivo_KIVO_Buffer[REC_OPCODE], OP_LINE) << c.records;
        }
    }
}

TEST_F(DrawTest, ImageSlotsOutsideTheDrawableRangeRecordNothing) {
    // Each of these slots is refused before anything is written, and none of them needed an image
    // count set.
    for (int slot : {0, 100, -1, 149, 150, 100000}) {
        bb_kivo_DrawImg(slot, 0, 0, 0);
        EXPECT_EQ(bb_kivo_Sprtup, 0) << slot;
    }
    // A count of 16 makes frame 17 record as 17 mod 16 = 1.
    bb_kivo_KIVO_ImgD[1] = 16;
    bb_kivo_DrawImg(1, 0, 0, 17);
    EXPECT_EQ(Rec(0)[REC_ARG + 2], 1);
    bb_kivo_DrawImg(99, 0, 0, 17);   // a count not yet raised by a render counts one frame
    // Slot 99's count is treated as one frame, so 17 mod 1 gives frame 0.
    EXPECT_EQ(Rec(1)[REC_ARG + 2], 0);
    EXPECT_EQ(bb_kivo_Sprtup, 2);
}

TEST_F(DrawTest, ColourAlphaAndScaleSetters) {
    // Channels clamp to 0..255 and alpha to 0..1: 300 becomes 255, -5 becomes 0, and 2 becomes 1.
    bb_kivo_SetCol(300, -5, 128, 2);
    EXPECT_EQ(Style()[STYLE_RED], 255);
    EXPECT_EQ(Style()[STYLE_GREEN], 0);
    EXPECT_EQ(Style()[STYLE_BLUE], 128);
    EXPECT_EQ(Style()[STYLE_ALPHA], 1);
    bb_kivo_Alpha(0.25f);
    // ALPHA_KEEP changes only the colour, so the 0.25 set by Alpha survives.
    bb_kivo_SetCol(10, 20, 30, ALPHA_KEEP);
    EXPECT_EQ(Style()[STYLE_ALPHA], 0.25f);
    EXPECT_EQ(Style()[STYLE_RED], 10);
    bb_kivo_SetCol(10, 20, 30, -0.5f);
    EXPECT_EQ(Style()[STYLE_ALPHA], 0);
    bb_kivo_Alpha(7);
    EXPECT_EQ(Style()[STYLE_ALPHA], 1);
    // A NaN alpha is stored as 0, not carried through.
    bb_kivo_Alpha(NAN);
    EXPECT_EQ(Style()[STYLE_ALPHA], 0);

    // SCALE_SAME copies the x scale into y.
    bb_kivo_SetSize(2, SCALE_SAME);
    EXPECT_EQ(Style()[STYLE_SCALE_X], 2);
    EXPECT_EQ(Style()[STYLE_SCALE_Y], 2);
    // Scales are not clamped; a negative y scale is stored as given.
    bb_kivo_SetSize(0.5f, -3);
    EXPECT_EQ(Style()[STYLE_SCALE_Y], -3);
    bb_kivo_SetRot(725);
    EXPECT_EQ(Style()[STYLE_ROTATION], 725);   // no wrapping
}

TEST_F(DrawTest, InkPalette) {
    struct Case {
        int colour;
        float brightness;
        float r, g, b;
    } cases[] = {
        {0, 1, 76.5f, 76.5f, 76.5f},   {1, 1, 255, 25.5f, 25.5f}, {2, 1, 255, 127.5f, 25.5f},
        {3, 1, 255, 255, 25.5f},       {4, 1, 25.5f, 255, 25.5f}, {5, 1, 25.5f, 255, 255},
        {6, 1, 25.5f, 25.5f, 255},     {7, 1, 127.5f, 25.5f, 255}, {8, 1, 255, 25.5f, 127.5f},
        {9, 2, 255, 255, 255},         {10, 1, 76.5f, 76.5f, 76.5f}, {-3, 1, 76.5f, 76.5f, 76.5f},
        {1, 0.5f, 127.5f, 12.75f, 12.75f}, {9, -1, 0, 0, 0},
    };
    // Ink scales a palette colour by brightness and keeps alpha. Indices 10 and -3 fall back to
    // index 0's grey, and brightness 2 on white clamps at 255. Brightness 0.5 halves each channel
    // (25.5 becomes 12.75), and a negative brightness gives black.
    for (const Case& c : cases) {
        bb_kivo_Alpha(0.3f);
        bb_kivo_Ink(c.colour, c.brightness);
        EXPECT_NEAR(Style()[STYLE_RED], c.r, 1e-3) << c.colour;
        EXPECT_NEAR(Style()[STYLE_GREEN], c.g, 1e-3) << c.colour;
        EXPECT_NEAR(Style()[STYLE_BLUE], c.b, 1e-3) << c.colour;
        EXPECT_EQ(Style()[STYLE_ALPHA], 0.3f);
    }
}

TEST_F(DrawTest, ColourWheelForInkAndBackground) {
    bb_kivo_Alpha(0.5f);
    // Hue 0 peaks red at 255 while the others sit at 63.75. Alpha stays 0.5 despite the fourth
    // argument of 99.
    bb_kivo_InkRot(0, 1, 1, 99);
    EXPECT_NEAR(Style()[STYLE_RED], 255, 1e-3);
    EXPECT_NEAR(Style()[STYLE_GREEN], 63.75, 1e-3);
    EXPECT_NEAR(Style()[STYLE_BLUE], 63.75, 1e-3);
    EXPECT_EQ(Style()[STYLE_ALPHA], 0.5f);
    bb_kivo_InkRot(240, 4, 0.5f, 0);   // green peaks (240 + 120 = 360), the others clamp
    EXPECT_EQ(Style()[STYLE_RED], 0);
    EXPECT_EQ(Style()[STYLE_GREEN], 255);
    EXPECT_EQ(Style()[STYLE_BLUE], 0);

    // The clear alpha is preset to 0.2 so the test can see BGRot raise it to 1.
    bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_ALPHA] = 0.2f;
    // BGRot writes only the target colour, with the same wheel as InkRot.
    bb_kivo_BGRot(120, 1, 1);   // blue peaks
    EXPECT_NEAR(Style()[STYLE_TARGET_RED], 63.75, 1e-3);
    EXPECT_NEAR(Style()[STYLE_TARGET_GREEN], 63.75, 1e-3);
    EXPECT_NEAR(Style()[STYLE_TARGET_BLUE], 255, 1e-3);
    EXPECT_EQ(Style()[STYLE_CLEAR_ALPHA], 1);
    EXPECT_EQ(Style()[STYLE_CLEAR_RED], 0);   // the current clear colour eases, not jumps
}

TEST_F(DrawTest, ClearColourTargetIsClamped) {
    // The current clear red is preset to 7 to show that SetCLSCol sets only the target.
    bb_kivo_KIVO_DrawStyle[STYLE_CLEAR_RED] = 7;
    // The target clamps like SetCol: 300 becomes 255 and -4 becomes 0.
    bb_kivo_SetCLSCol(300, 128, -4, 0.5f);
    EXPECT_EQ(Style()[STYLE_TARGET_RED], 255);
    EXPECT_EQ(Style()[STYLE_TARGET_GREEN], 128);
    EXPECT_EQ(Style()[STYLE_TARGET_BLUE], 0);
    EXPECT_EQ(Style()[STYLE_CLEAR_ALPHA], 0.5f);
    EXPECT_EQ(Style()[STYLE_CLEAR_RED], 7);
    // A clear alpha of 3 clamps to 1.
    bb_kivo_SetCLSCol(0, 0, 0, 3);
    EXPECT_EQ(Style()[STYLE_CLEAR_ALPHA], 1);
}

TEST_F(DrawTest, RectangleAlignment) {
    struct Case {
        float hx, hy, left, top;
    } cases[] = {{0, 0, 100, 100}, {1, 1, 80, 90}, {2, 2, 60, 80}, {0.5f, 0, 90, 100}};
    for (const Case& c : cases) {
        bb_kivo_Sprtup = 0;
        // The recorded corner is x - hx * w / 2 and y - hy * h / 2. With w 40 and h 20: hx 1 gives
        // 80, hy 1 gives 90, hx 2 gives 60, hy 2 gives 80, and hx 0.5 gives 90.
        bb_kivo_Rect(100, 100, 40, 20, c.hx, c.hy);
        EXPECT_EQ(Rec(0)[REC_OPCODE], OP_RECT);
        EXPECT_EQ(Rec(0)[REC_ARG], c.left) << c.hx;
        EXPECT_EQ(Rec(0)[REC_ARG + 1], c.top) << c.hy;
        EXPECT_EQ(Rec(0)[REC_ARG + 2], 40);
        EXPECT_EQ(Rec(0)[REC_ARG + 3], 20);
    }
}

TEST_F(DrawTest, SkewRecordsMarkEachChange) {
    // No skew: reset records nothing.
    bb_kivo_Line(0, 0, 1, 1);
    // With no skew in the style, a reset adds nothing.
    bb_kivo_ResetDraw();
    EXPECT_EQ(bb_kivo_Sprtup, 1);

    // A skew set before anything else was recorded: its own record, but the reset adds none.
    bb_kivo_Sprtup = 0;
    // Written straight into the style, so no skew record exists for this skew.
    bb_kivo_KIVO_DrawStyle[STYLE_SKEW_X] = 0.5f;
    bb_kivo_ResetDraw();
    EXPECT_EQ(bb_kivo_Sprtup, 0);
    EXPECT_EQ(Style()[STYLE_SKEW_X], 0);

    // SetSkew writes an OP_SKEW marker carrying its two values.
    bb_kivo_SetSkew(0.5f, -0.25f);
    ASSERT_EQ(bb_kivo_Sprtup, 1);
    EXPECT_EQ(Rec(0)[REC_OPCODE], OP_SKEW);
    EXPECT_EQ(Rec(0)[REC_SKEW_X], 0.5f);
    EXPECT_EQ(Rec(0)[REC_SKEW_Y], -0.25f);
    bb_kivo_Rect(0, 0, 1, 1, 0, 0);
    // Later records also carry the skew in their style snapshot.
    EXPECT_EQ(Rec(1)[REC_SKEW_X], 0.5f);
    bb_kivo_SetCol(1, 2, 3, 0.5f);
    bb_kivo_ResetDraw();   // ends the skew with a record of zero skew
    ASSERT_EQ(bb_kivo_Sprtup, 3);
    EXPECT_EQ(Rec(2)[REC_OPCODE], OP_SKEW);
    EXPECT_EQ(Rec(2)[REC_SKEW_X], 0);
    EXPECT_EQ(Rec(2)[REC_SKEW_Y], 0);
    // The full default style: alpha 1, white, unit scale, and zero rotation and skew.
    const float reset[9] = {1, 255, 255, 255, 1, 1, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Style()[i], reset[i]) << i;
    // The skew is already zero, so a second reset records nothing.
    bb_kivo_ResetDraw();
    EXPECT_EQ(bb_kivo_Sprtup, 3);
}

TEST_F(DrawTest, FrameRateOverlayDrawsTheCountersAsText) {
    bb_kivo_KIVO_Data[DATA_UPDATES_PER_SECOND] = 60;
    bb_kivo_KIVO_Data[DATA_RENDERS_PER_SECOND] = 59.7f;
    bb_kivo_KIVO_Data[DATA_RECORDS_REPLAYED] = 4999;
    // The overlay's text sits 32 units above this screen height, at 418.
    bb_kivo_jscrh = 450;

    // Without a font nothing is drawn (and the few records do not commit).
    bb_kivo_KIVO_DebugMode = 1;
    bb_kivo_Buffer();
    EXPECT_EQ(bb_kivo_Sprtup, 0);

    // Font slot 99 is given a frame count of 128 so glyphs can be recorded.
    bb_kivo_KIVO_Font = 99;
    bb_kivo_KIVO_ImgD[99] = 128;
    bb_kivo_SetCol(1, 2, 3, 0.5f);
    bb_kivo_Buffer();
    int overlay = bb_kivo_Bufferup;
    ASSERT_GT(overlay, 16);   // committed: more than 16 glyphs
    EXPECT_EQ(Style()[STYLE_SCALE_X], 0.5f);   // the style is left at the overlay's scale
    // The copy has room for 40 records, which the overlay must fit within.
    float copy[40 * REC_SIZE];
    std::copy(bb_kivo_KIVO_Buffer, bb_kivo_KIVO_Buffer + overlay * REC_SIZE, copy);

    // The same records as the text drawn through bb_kivo_Text.
    bb_kivo_Sprtup = 0;
    // The same text is rebuilt by hand from a reset style at scale 0.5, starting at (16, 418).
    bb_kivo_ResetDraw();
    bb_kivo_SetSize(0.5f, 0.5f);
    // The render rate of 59.7 appears as 59 in the expected string.
    bb_kivo_Text(16, 450 - 32, String("Update 60 - Render 59 (4999 sprites)"), 0, 0, 0, 0);
    ASSERT_EQ(bb_kivo_Sprtup, overlay);
    for (int i = 0; i < overlay * REC_SIZE; ++i) ASSERT_EQ(bb_kivo_KIVO_Draw[i], copy[i]) << i;

    // With debug mode off, Buffer adds no overlay records.
    bb_kivo_KIVO_DebugMode = 0;
    bb_kivo_Sprtup = 0;
    bb_kivo_Buffer();
    EXPECT_EQ(bb_kivo_Sprtup, 0);
}
