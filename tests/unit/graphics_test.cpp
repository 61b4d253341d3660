// graphics_test.cpp -- the quads the framework hands the backend for image frames: each covers
// only the part of its frame that can show
#include <algorithm>
#include <vector>

#include "files.h"
#include "fixture.h"
#include "platform/graphics.h"

namespace {

constexpr int kCell = 32;

// Four 32 x 32 frames side by side, transparent but for:
// frame 0 a block of texels 10..15 across and 20..23 down (its alpha as low as 1);
// frame 1 a row touching its bottom edge, texels 5..6 of row 31;
// frame 2 nothing, but frame 3's first column (texel 0 of row 8) is right beside it;
// frame 3 that single texel.
std::vector<uint8_t> Sheet() {
    std::vector<uint8_t> rgba(static_cast<size_t>(4 * kCell) * kCell * 4, 0);
    auto ink = [&](int frame, int x, int y, uint8_t alpha) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * 4 * kCell + frame * kCell + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    };
    for (int y = 20; y <= 23; ++y)
        for (int x = 10; x <= 15; ++x) ink(0, x, y, x == 10 ? 1 : 255);
    ink(1, 5, 31, 255);
    ink(1, 6, 31, 255);
    ink(3, 0, 8, 200);
    return rgba;
}

struct Quad {
    bool drawn;
    float left, top, right, bottom;   // window pixels
    float u0, v0, u1, v1;
};

}  // namespace

class GraphicsTest : public HeadlessTest {
protected:
    c_Image* image = nullptr;    // decoded here: its frames are narrowed
    c_Image* shared = nullptr;   // the same file again, sharing the texture: whole cells

    void SetUp() override {
        HeadlessTest::SetUp();
        std::string data = ScratchData();
        WritePng(data + "/sheet.png", 4 * kCell, kCell, Sheet());
        image = bb_graphics_LoadImage2(String("sheet.png"), kCell, kCell, 4, 1);
        shared = bb_graphics_LoadImage2(String("sheet.png"), kCell, kCell, 4, 1);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(shared, nullptr);
        ASSERT_EQ(image->m_Texture, shared->m_Texture);
    }

    // The quad of one frame drawn upright with its handle (the cell's centre) at (100, 100).
    Quad Draw(c_Image* img, int frame, float scale = 1.0f) {
        backend.calls.clear();
        bb_graphics_DrawImage2(img, 100, 100, 0, scale, scale, frame);
        Quad q{};
        q.drawn = !backend.calls.empty();
        if (!q.drawn) return q;
        const plat::Vertex* v = backend.calls[0].v;
        q.left = std::min(v[0].x, v[2].x);
        q.right = std::max(v[0].x, v[2].x);
        q.top = std::min(v[0].y, v[2].y);
        q.bottom = std::max(v[0].y, v[2].y);
        q.u0 = v[0].u;
        q.v0 = v[0].v;
        q.u1 = v[2].u;
        q.v1 = v[2].v;
        return q;
    }
};

// The part reaches one texel beyond the texels of non-zero alpha on each side (what a linear
// filter can still pull in), within the cell.
TEST_F(GraphicsTest, FramesAreNarrowedToWhatCanShow) {
    struct Case {
        int frame;
        float left, top, right, bottom;   // texels from the cell's top left corner
    } cases[] = {
        {0, 9, 19, 17, 25},     // texels 10..15 x 20..23, the faintest included
        {1, 4, 30, 8, 32},      // up to its bottom edge, not beyond
        {2, 31, 7, 32, 10},     // nothing of its own, but frame 3's texel beside it bleeds in
        {3, 0, 7, 2, 10},
    };
    for (const Case& c : cases) {
        Quad q = Draw(image, c.frame);
        ASSERT_TRUE(q.drawn) << c.frame;
        EXPECT_FLOAT_EQ(q.left, 100 - 16 + c.left) << c.frame;
        EXPECT_FLOAT_EQ(q.top, 100 - 16 + c.top) << c.frame;
        EXPECT_FLOAT_EQ(q.right, 100 - 16 + c.right) << c.frame;
        EXPECT_FLOAT_EQ(q.bottom, 100 - 16 + c.bottom) << c.frame;
        EXPECT_FLOAT_EQ(q.u0, (c.frame * kCell + c.left) / (4 * kCell)) << c.frame;
        EXPECT_FLOAT_EQ(q.v0, c.top / kCell) << c.frame;
        EXPECT_FLOAT_EQ(q.u1, (c.frame * kCell + c.right) / (4 * kCell)) << c.frame;
        EXPECT_FLOAT_EQ(q.v1, c.bottom / kCell) << c.frame;
    }
    // Scaled about the handle like the whole cell.
    Quad q = Draw(image, 0, 2.0f);
    EXPECT_FLOAT_EQ(q.left, 100 + 2 * (9 - 16));
    EXPECT_FLOAT_EQ(q.bottom, 100 + 2 * (25 - 16));
}

TEST_F(GraphicsTest, AFrameWithNothingInReachDrawsNoQuad) {
    std::string data = ScratchData();
    std::vector<uint8_t> empty(static_cast<size_t>(kCell) * kCell * 4, 0);
    WritePng(data + "/empty.png", kCell, kCell, empty);
    c_Image* img = bb_graphics_LoadImage2(String("empty.png"), kCell, kCell, 1, 1);
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(Draw(img, 0).drawn);
}

// A texture shared with an earlier load was not decoded again: its frames keep whole cells,
// drawn exactly as before.
TEST_F(GraphicsTest, ASharedTextureDrawsWholeCells) {
    for (int frame = 0; frame < 4; ++frame) {
        Quad q = Draw(shared, frame, 1.5f);
        ASSERT_TRUE(q.drawn) << frame;
        EXPECT_EQ(q.left, 100 - 16 * 1.5f) << frame;
        EXPECT_EQ(q.right, 100 - 16 * 1.5f + kCell * 1.5f) << frame;
        EXPECT_EQ(q.u0, static_cast<float>(frame * kCell) / (4 * kCell)) << frame;
        EXPECT_EQ(q.v1, 1.0f) << frame;
    }
}
