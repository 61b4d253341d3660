// loading_test.cpp -- the staged loading screen, driven through the program's updates
#include <string>
#include <vector>

#include "../unit/driver.h"
#include "game/mygame.h"
#include "shell/kivo.h"

namespace {

// What the stage table loads; sound 0: none.
struct Row {
    int stage;
    int slot;        // image slot, 0: none
    const char* path;
    int w, h, frames;
    int sound;
    const char* soundPath;
};

const Row kRows[] = {
    {1, 99, "common/bandwidth.png", 0, 0, 128, 96, "common/096.wav"},
    {2, 95, "common/KIVOLogo.png", 32, 32, 1024, 0, nullptr},
    {30, 96, "common/KIVOLogo.png", 1024, 1024, 1, 98, "common/098.wav"},
    {31, 70, "common/part-shapefull.png", 32, 32, 16, 99, "common/099.wav"},
    {32, 71, "common/parts_shape.png", 32, 32, 16, 95, "common/095.wav"},
    {33, 72, "common/parts_smoke.png", 32, 32, 16, 0, nullptr},
    {34, 73, "common/parts_cluster.png", 32, 32, 16, 0, nullptr},
    {35, 74, "common/parts_stars.png", 32, 32, 16, 0, nullptr},
    {36, 67, "541/BadgesA.png", 64, 64, 64, 0, nullptr},
    {37, 90, "common/icons.png", 128, 128, 16, 0, nullptr},
    {38, 91, "common/circle.png", 256, 256, 4, 0, nullptr},
    {39, 69, "541/logo.png", 1024, 512, 1, 0, nullptr},
    {40, 68, "541/menu.png", 1024, 1024, 4, 0, nullptr},
    {41, 81, "common/options.png", 68, 68, 49, 0, nullptr},
    {42, 82, "common/scoreboard.png", 256, 256, 1, 0, nullptr},
    {43, 1, "541/tiles.png", 64, 64, 64, 0, nullptr},
    {44, 2, "541/gfx.png", 36, 36, 49, 0, nullptr},
    {45, 0, nullptr, 0, 0, 0, 1, "541/sfx/001.wav"},
    {46, 0, nullptr, 0, 0, 0, 2, "541/sfx/002.wav"},
    {47, 0, nullptr, 0, 0, 0, 3, "541/sfx/003.wav"},
    {48, 0, nullptr, 0, 0, 0, 4, "541/sfx/004.wav"},
    {49, 0, nullptr, 0, 0, 0, 5, "541/sfx/005.wav"},
    {50, 0, nullptr, 0, 0, 0, 6, "541/sfx/006.wav"},
    {51, 0, nullptr, 0, 0, 0, 7, "541/sfx/007.wav"},
    {52, 0, nullptr, 0, 0, 0, 8, "541/sfx/008.wav"},
    {53, 0, nullptr, 0, 0, 0, 9, "541/sfx/009.wav"},
    {54, 0, nullptr, 0, 0, 0, 20, "541/sfx/020.wav"},
    {55, 0, nullptr, 0, 0, 0, 21, "541/sfx/021.wav"},
    {56, 0, nullptr, 0, 0, 0, 22, "541/sfx/022.wav"},
    {57, 0, nullptr, 0, 0, 0, 10, "541/sfx/010.wav"},
    {58, 3, "541/tile2.png", 64, 64, 64, 0, nullptr},
};

struct Glyphs {
    std::string text;
    float y;
};

}  // namespace

class LoadingTest : public DriverTest {
protected:
    c_MyGame game;

    void SetUp() override {
        DriverTest::SetUp();
        ASSERT_TRUE(Create(game));
    }

    // The records of the last update: committed, or left in the update's list when too few.
    const float* Records(int* count) const {
        if (bb_kivo_Sprtup > 0) {
            *count = bb_kivo_Sprtup;
            return bb_kivo_KIVO_Draw;
        }
        *count = bb_kivo_Bufferup;
        return bb_kivo_KIVO_Buffer;
    }

    std::vector<const float*> ImagesOf(int slot) const {
        int n = 0;
        const float* list = Records(&n);
        std::vector<const float*> out;
        for (int i = 0; i < n; ++i) {
            const float* r = list + REC_SIZE * i;
            if (r[REC_OPCODE] == OP_IMAGE && r[REC_SLOT] == slot) out.push_back(r);
        }
        return out;
    }

    std::vector<Glyphs> Texts() const {
        std::vector<Glyphs> out;
        for (const float* r : ImagesOf(99)) {
            if (out.empty() || out.back().y != r[REC_ARG + 1]) out.push_back({"", r[REC_ARG + 1]});
            out.back().text += static_cast<char>(static_cast<int>(r[REC_ARG + 2]) + 32);
        }
        return out;
    }

    // The data file of a table path; "541/" stands for the game's folder as the program names it.
    static std::string Data(const char* rel) {
        std::string path(rel);
        if (path.rfind("541/", 0) == 0) path = std::to_string(bb_kivo_KIVO_GameNum) + path.substr(3);
        return std::string(ZORB_DATA_DIR) + "/" + path;
    }
};

TEST_F(LoadingTest, StagesLoadInTableOrderAndTheSixtyFirstUpdateShowsTheMenu) {
    const size_t audioBefore = backend.audioLog.size();
    for (int u = 1; u <= 61; ++u) {
        const size_t audio = backend.audioLog.size();
        Step();
        EXPECT_EQ(bb_kivo_KIVO_Loader, u <= 60 ? u + 1 : 0) << u;
        for (const Row& row : kRows) {
            const bool done = row.stage <= u;
            if (row.slot != 0) {
                // Frame data is recorded whether or not the file loads (the font records no size).
                if (done) {
                    EXPECT_EQ(bb_kivo_KIVO_ImgD[row.slot], row.frames) << "update " << u << " slot " << row.slot;
                }
                EXPECT_EQ(bb_kivo_KIVO_ImgW[row.slot], done ? static_cast<float>(row.w) : 0.0f) << u << " " << row.slot;
                EXPECT_EQ(bb_kivo_KIVO_ImgH[row.slot], done ? static_cast<float>(row.h) : 0.0f) << u << " " << row.slot;
                if (FileExists(Data(row.path))) {
                    EXPECT_EQ(bb_kivo_KIVO_Img[row.slot] != nullptr, done) << "update " << u << " " << row.path;
                }
            }
            if (row.sound != 0 && FileExists(Data(row.soundPath))) {
                EXPECT_EQ(bb_kivo_KIVO_SFX[row.sound] != nullptr, done) << "update " << u << " " << row.soundPath;
            }
        }
        if (u == 1) {
            EXPECT_EQ(bb_kivo_KIVO_Font, 99);
            EXPECT_EQ(bb_kivo_KIVO_Set[SET_LOADED], 1);
        }
        // The start jingle plays at stage 5 with a random pitch, and at no other stage.
        const c_Sound* jingle = bb_kivo_KIVO_SFX[96];
        for (size_t i = audio; jingle && i < backend.audioLog.size(); ++i) {
            const auto& call = backend.audioLog[i];
            if (call.op == plat::HeadlessBackend::kPlay) {
                EXPECT_EQ(u, 5);
                EXPECT_EQ(call.sample, jingle->m_Sample);
            }
            if (call.op == plat::HeadlessBackend::kRate) {
                EXPECT_GE(call.value, 0.7f);
                EXPECT_LT(call.value, 1.3f);
            }
        }
        EXPECT_EQ(bb_kivo_KIVO_MenuPos[MENU_SLIDE_IN] == -64, u <= 60) << u;   // the menu ran at 61
    }
    if (bb_kivo_KIVO_SFX[96]) {
        EXPECT_GT(backend.audioLog.size(), audioBefore);
    }
    Step();
    EXPECT_EQ(bb_kivo_KIVO_Loader, 0);   // loading never starts again
}

TEST_F(LoadingTest, BackdropMosaicAndCaption) {
    // Update 1: backdrop and caption, no mosaic; too few records to replace the picture.
    Step();
    int n = 0;
    const float* list = Records(&n);
    ASSERT_GT(n, 0);
    EXPECT_EQ(list[REC_OPCODE], OP_RECT);
    EXPECT_EQ(list[REC_ARG], -128);
    EXPECT_EQ(list[REC_ARG + 1], -128);
    EXPECT_EQ(list[REC_ARG + 2], bb_kivo_jscrw + 256);
    EXPECT_EQ(list[REC_ARG + 3], bb_kivo_jscrh + 256);
    EXPECT_EQ(list[REC_RED], 180);
    EXPECT_EQ(list[REC_GREEN], 160);
    EXPECT_EQ(list[REC_BLUE], 120);
    EXPECT_TRUE(ImagesOf(95).empty());
    std::vector<Glyphs> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "...Loading...");
    EXPECT_EQ(texts[0].y, bb_kivo_jscrh - 64);

    // The caption's dots cycle 3, 4, 1, 2 with the stage.
    const char* captions[] = {"....Loading....", ".Loading.", "..Loading..", "...Loading..."};
    for (int u = 2; u <= 5; ++u) {
        Step();
        texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, captions[u - 2]) << u;
    }

    // While the pieces fall, the mosaic has all 1024 of them, some still above their places.
    const float xb = static_cast<float>(bb_kivo_jscrw / 2) - 239.85f;
    const float yb = static_cast<float>(bb_kivo_jscrh / 2) - 239.85f;
    auto atRest = [&](const float* r) {
        const int frame = static_cast<int>(r[REC_ARG + 2]);
        const int a = frame % 32, b = frame / 32;
        return r[REC_ARG] == static_cast<float>(a) * 15.99f + xb && r[REC_ARG + 1] == static_cast<float>(b) * 15.99f + yb;
    };
    while (bb_kivo_KIVO_Loader < 25) Step();
    std::vector<const float*> pieces = ImagesOf(95);
    ASSERT_EQ(pieces.size(), 1024u);
    int resting = 0;
    for (const float* r : pieces) resting += atRest(r);
    EXPECT_GT(resting, 0);       // the bottom-left ones are down ...
    EXPECT_LT(resting, 1024);    // ... the top-right ones still fall
    EXPECT_EQ(pieces[0][REC_SCALE_X], 0.5f);
    // Column-major order from the top-left piece; a piece hangs 5 t^2 above its place, with
    // t = 30 - (row - 0.3 column) / 4 - stage: at stage 25 the top-left piece 125 units, the top
    // piece of column 20 211.25 units.
    EXPECT_EQ(pieces[0][REC_ARG + 2], 0);
    EXPECT_EQ(pieces[1][REC_ARG + 2], 32);
    EXPECT_NEAR(pieces[0][REC_ARG + 1], yb - 125.0f, 0.01f);
    EXPECT_NEAR(pieces[20 * 32][REC_ARG + 1], yb - 211.25f, 0.01f);
    EXPECT_NEAR(pieces[20 * 32][REC_ARG], 20 * 15.99f + xb, 0.01f);

    while (bb_kivo_KIVO_Loader < 33) Step();
    pieces = ImagesOf(95);
    ASSERT_EQ(pieces.size(), 1024u);
    for (const float* r : pieces) ASSERT_TRUE(atRest(r)) << r[REC_ARG + 2];

    // The update that ends loading draws no mosaic, and a caption with one dot on each side.
    while (bb_kivo_KIVO_Loader != 0) Step();
    EXPECT_TRUE(ImagesOf(95).empty());
    bool caption = false;
    for (const Glyphs& g : Texts()) caption = caption || g.text == ".Loading.";
    EXPECT_TRUE(caption);
}
