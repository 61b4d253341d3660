// images_test.cpp -- image slots and their folders, the font sheet, image buttons, and files that
// are missing, damaged or not what the slot asks for
#include <vector>

#include "files.h"
#include "fixture.h"
#include "shell/kivo.h"
#include "shell/world.h"

namespace {

struct RenderApp : c_App {
    // Its render pass draws the recorded world, used here to see which recorded images reach the
    // backend.
    int p_OnRender() override { return bb_kivo_RenderWorld(0); }
};

}  // namespace

class ImagesTest : public HeadlessTest {
protected:
    std::string data;

    void SetUp() override {
        HeadlessTest::SetUp();
        // Scratch data with a folder for game 541 and a common folder; the game number picks the
        // first.
        data = ScratchData({"541", "common"});
        bb_kivo_KIVO_GameNum = 541;
        // pic exists in both folders at different widths (64 and 32), so the loaded texture's
        // width tells which folder served a slot.
        Png("541/pic", 64, 32);
        Png("common/pic", 32, 32);
        Png("541/tiles", 64, 64 * 2);
        Png("common/options", 68 * 7, 68 * 7);
    }

    void Png(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        // Fills the image with the byte pattern i * 7 modulo 256, so it is not blank.
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
        WritePng(data + "/" + name + ".png", w, h, rgba);
    }

    static void Touch(float x, float y) {
        bb_kivo_KIVO_Touch[TOUCH_HELD] = 1;
        bb_kivo_KIVO_Touch[TOUCH_X] = x;
        bb_kivo_KIVO_Touch[TOUCH_Y] = y;
    }
};

TEST_F(ImagesTest, SlotsBelowSeventyLoadFromTheGameFolderTheOthersFromCommon) {
    struct Case {
        int slot;
        const char* name;
        int w, h, frames;
        int texWidth;
    } cases[] = {
        {1, "tiles", 64, 64, 2, 64},
        {81, "options", 68, 68, 49, 68 * 7},
        {69, "pic", 32, 32, 2, 64},
        {70, "pic", 32, 32, 1, 32},
        {99, "pic", 16, 16, 4, 32},
    };
    // Slot 69 takes pic from the game folder (texture 64 wide, two 32 x 32 frames) and slot 70
    // from common (32 wide). Slot 99 cuts common's 32 x 32 into four 16 x 16 frames. The recorded
    // counts and sizes are the requested ones.
    for (const Case& c : cases) {
        bb_kivo_LoadImg(c.slot, String(c.name), c.w, c.h, c.frames);
        c_Image* img = bb_kivo_KIVO_Img[c.slot];
        ASSERT_NE(img, nullptr) << c.slot;
        EXPECT_EQ(img->m_TexWidth, c.texWidth) << c.slot;
        EXPECT_EQ(img->p_Frames(), c.frames);
        EXPECT_EQ(img->m_HandleX, c.w * 0.5f);   // centred handles
        EXPECT_EQ(img->m_HandleY, c.h * 0.5f);
        EXPECT_EQ(bb_kivo_KIVO_ImgD[c.slot], c.frames);
        EXPECT_EQ(bb_kivo_KIVO_ImgW[c.slot], c.w);
        EXPECT_EQ(bb_kivo_KIVO_ImgH[c.slot], c.h);
    }
}

TEST_F(ImagesTest, FilesThatCannotServeTheSlotLeaveItEmptyAndTheGameRuns) {
    // The damaged files come from the good pic: the first half of its bytes, or every third byte
    // from byte 40 on flipped with 0x5A.
    std::vector<uint8_t> png = ReadBytes(data + "/541/pic.png");
    ASSERT_GT(png.size(), 100u);
    WriteBytes(data + "/541/truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
    std::vector<uint8_t> corrupt = png;
    for (size_t i = 40; i < corrupt.size(); i += 3) corrupt[i] ^= 0x5A;
    WriteBytes(data + "/541/corrupt.png", corrupt);
    WriteBytes(data + "/541/empty.png", {});
    WriteBytes(data + "/541/text.png", {'h', 'e', 'l', 'l', 'o'});
    std::vector<uint8_t> rgba(32 * 32 * 4, 200);
    ASSERT_TRUE(stbi_write_bmp((data + "/541/shot.bmp").c_str(), 32, 32, 4, rgba.data()));

    struct Case {
        const char* what;
        const char* name;
        int w, h, frames;
    } cases[] = {
        {"missing file", "nothing", 32, 32, 1},
        {"truncated", "truncated", 32, 32, 2},
        {"corrupt", "corrupt", 32, 32, 2},
        {"empty file", "empty", 32, 32, 1},
        {"not an image", "text", 32, 32, 1},
        {"only a .bmp of that name", "shot", 32, 32, 1},
        {"extension in the name", "pic.png", 32, 32, 1},
        {"more frames than the sheet holds", "pic", 32, 32, 3},
        {"frames larger than the sheet", "pic", 128, 32, 1},
        {"no frames", "pic", 32, 32, 0},
        {"negative frame size", "pic", -32, 32, 1},
    };
    // Each case gets its own slot, 1 to 11, so no result hides another. The game's pic holds two
    // 32 x 32 frames in 64 x 32, so asking for 3 frames, a 128-wide frame, zero frames or a
    // negative size all fail.
    int slot = 1;
    for (const Case& c : cases) {
        bb_kivo_LoadImg(slot, String(c.name), c.w, c.h, c.frames);
        EXPECT_EQ(bb_kivo_KIVO_Img[slot], nullptr) << c.what;
        EXPECT_EQ(bb_kivo_KIVO_ImgD[slot], c.frames) << c.what;   // frame data stands regardless
        EXPECT_EQ(bb_kivo_KIVO_ImgW[slot], c.w) << c.what;
        ++slot;
    }

    // The game draws those slots and renders on: nothing is drawn for them, the rest still is.
    RenderApp app;
    app.m_new();
    ASSERT_TRUE(plat::Create());
    plat::Render();
    bb_kivo_LoadImg(60, String("pic"), 32, 32, 2);
    bb_kivo_ResetDraw();
    // Each empty slot is drawn twice and slot 60 once: 2 * 11 + 1 = 23 records are buffered, empty
    // slots included.
    for (int s = 1; s < slot; ++s) bb_kivo_DrawImg(s, 100, 100, 5);
    bb_kivo_DrawImg(60, 100, 100, 1);
    for (int s = 1; s < slot; ++s) bb_kivo_DrawImg(s, 100, 100, 0);
    bb_kivo_Buffer();
    ASSERT_EQ(bb_kivo_Bufferup, 2 * (slot - 1) + 1);
    plat::Render();
    // Only the clear and slot 60 reach the backend; records of empty slots draw nothing.
    ASSERT_EQ(backend.calls.size(), 2u);   // the clear and slot 60's frame
    EXPECT_EQ(backend.calls[1].texture, bb_kivo_KIVO_Img[60]->m_Texture);
}

TEST_F(ImagesTest, EverySlotOfTheArraysLoadsAndNoOtherIsTouched) {
    // Slot 0 and slots 100..149 are never drawn but load like the others.
    Png("541/only", 32, 16);
    Png("common/only", 32, 16);
    struct Case {
        int slot, texWidth;
    } cases[] = {{0, 32}, {100, 32}, {149, 32}};
    for (const Case& c : cases) {
        bb_kivo_LoadImg(c.slot, String("only"), 16, 16, 2);
        ASSERT_NE(bb_kivo_KIVO_Img[c.slot], nullptr) << c.slot;
        EXPECT_EQ(bb_kivo_KIVO_Img[c.slot]->m_TexWidth, c.texWidth) << c.slot;
        EXPECT_EQ(bb_kivo_KIVO_ImgD[c.slot], 2) << c.slot;
        EXPECT_EQ(bb_kivo_KIVO_ImgW[c.slot], 16) << c.slot;
    }
    // A font slot is given 128 frames.
    bb_kivo_LoadFont(120, String("only"));
    EXPECT_EQ(bb_kivo_KIVO_Font, 120);
    EXPECT_EQ(bb_kivo_KIVO_ImgD[120], 128);

    // Slots beyond the arrays are ignored.
    size_t textures = backend.textures.size();
    // -1, 150 and 1 << 20 lie outside slots 0..149. Neither load changes the font slot or creates
    // a texture.
    for (int slot : {-1, 150, 1 << 20}) {
        bb_kivo_LoadImg(slot, String("pic"), 32, 32, 1);
        bb_kivo_LoadFont(slot, String("pic"));
    }
    EXPECT_EQ(bb_kivo_KIVO_Font, 120);
    EXPECT_EQ(backend.textures.size(), textures);
}

TEST_F(ImagesTest, FontSlotIsTheFontEvenWhenItsFileIsMissing) {
    bb_kivo_KIVO_ImgW[99] = 12;
    // With no file the slot stays empty, yet it becomes the font with 128 frames.
    bb_kivo_LoadFont(99, String("bandwidth"));
    EXPECT_EQ(bb_kivo_KIVO_Img[99], nullptr);
    EXPECT_EQ(bb_kivo_KIVO_ImgD[99], 128);
    EXPECT_EQ(bb_kivo_KIVO_Font, 99);
    EXPECT_EQ(bb_kivo_KIVO_ImgW[99], 12);   // the frame size is not touched
    bb_kivo_Sprtup = 0;
    bb_kivo_Text(100, 100, String("Hi"), 0, 1, 0, 0);
    // One record per character of "Hi".
    EXPECT_EQ(bb_kivo_Sprtup, 2);   // text still records

    Png("common/bandwidth", 64 * 16, 64 * 8);
    bb_kivo_LoadFont(99, String("bandwidth"));
    ASSERT_NE(bb_kivo_KIVO_Img[99], nullptr);
    // A 16 x 8 sheet of 64-pixel cells gives 128 frames of width 64, read from common for slot 99.
    EXPECT_EQ(bb_kivo_KIVO_Img[99]->p_Frames(), 128);
    EXPECT_EQ(bb_kivo_KIVO_Img[99]->p_Width(), 64);

    Png("541/gamefont", 64 * 16, 64 * 8);
    // Slot 12 is below 70, so gamefont comes from the game folder.
    bb_kivo_LoadFont(12, String("gamefont"));
    EXPECT_NE(bb_kivo_KIVO_Img[12], nullptr);
    EXPECT_EQ(bb_kivo_KIVO_Font, 12);
}

TEST_F(ImagesTest, ButtonDrawsAndHitsABoxOfTheFrameWidth) {
    bb_kivo_KIVO_ImgW[90] = 128;
    bb_kivo_KIVO_ImgH[90] = 999;   // the height plays no part
    bb_kivo_KIVO_ImgD[90] = 16;
    bb_kivo_ResetDraw();
    // The box is the frame width scaled both ways: 128 * 0.5 = 64 across and 128 * 0.25 = 32 down.
    // It spans x 168..232 and y 184..216 with the edges included, so 233, 217 and 167 miss, and a
    // case with no touch never hits.
    bb_kivo_SetSize(0.5f, 0.25f);   // box 64 x 32 centred on (200, 200)
    struct Case {
        bool held;
        float x, y;
        int hit;
    } cases[] = {
        {true, 200, 200, 1}, {true, 232, 216, 1}, {true, 168, 184, 1}, {true, 233, 200, 0},
        {true, 200, 217, 0}, {true, 167, 200, 0}, {false, 200, 200, 0},
    };
    for (const Case& c : cases) {
        bb_kivo_Sprtup = 0;
        bb_kivo_KIVO_Touch[TOUCH_HELD] = 0;
        if (c.held) Touch(c.x, c.y);
        EXPECT_EQ(bb_kivo_Button(90, 200, 200, 19), c.hit) << c.x << "," << c.y;
        // The button is recorded once whether or not it is hit, with its frame taken modulo the
        // slot's frame count.
        ASSERT_EQ(bb_kivo_Sprtup, 1);
        EXPECT_EQ(bb_kivo_KIVO_Draw[REC_SLOT], 90);
        EXPECT_EQ(bb_kivo_KIVO_Draw[REC_ARG + 2], 3);   // 19 mod 16
    }
    Touch(200, 200);
    bb_kivo_Sprtup = 0;
    // Slots 0 and 100 neither hit nor record, even with a touch at the centre.
    EXPECT_EQ(bb_kivo_Button(0, 200, 200, 0), 0);
    EXPECT_EQ(bb_kivo_Button(100, 200, 200, 0), 0);
    EXPECT_EQ(bb_kivo_Sprtup, 0);
}
