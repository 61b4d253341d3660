// endseq_test.cpp -- the end-of-game banner: its timeline, captions and events
#include <string>
#include <vector>

#include "files.h"
#include "fixture.h"
#include "records.h"
#include "shell/kivo.h"

namespace {

constexpr int kFontSlot = 99;

struct Tri {
    float x1, y1, x2, y2, x3, y3;
    float r, g, b, a;
};

}  // namespace

class EndSequenceTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        bb_kivo_LoadFont(kFontSlot, "no-such-font");   // the slot counts as the font even when missing
    }

    // One step with an empty display list; returns the list's records.
    void Step() {
        bb_kivo_Sprtup = 0;
        bb_kivo_GameOver();
    }

    std::vector<Tri> Triangles() const {
        std::vector<Tri> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] != OP_TRIANGLE) continue;
            out.push_back({r[11], r[12], r[13], r[14], r[15], r[16], r[REC_RED], r[REC_GREEN], r[REC_BLUE],
                           r[REC_ALPHA]});
        }
        return out;
    }

    // The captions drawn, one entry per text run (glyphs sharing a y), spaces not being drawn.
    struct Line {
        std::string text;
        float y;
        float scale;
        float firstX;
    };
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (int i = 0; i < bb_kivo_Sprtup; ++i) {
            const float* r = bb_kivo_KIVO_Draw + REC_SIZE * i;
            if (r[REC_OPCODE] != OP_IMAGE || r[REC_SLOT] != kFontSlot) continue;
            const float y = r[REC_ARG + 1];
            if (out.empty() || out.back().y != y) out.push_back({"", y, r[REC_SCALE_X], r[REC_ARG]});
            out.back().text += static_cast<char>(static_cast<int>(r[REC_ARG + 2]) + 32);
        }
        return out;
    }
};

TEST_F(EndSequenceTest, TrianglesAndCaptionSlideInAndComeToRest) {
    bb_kivo_EndGame(0);
    const float w = static_cast<float>(bb_kivo_jscrw), h = static_cast<float>(bb_kivo_jscrh);

    // First step: everything far out; the caption words are beyond the screen and not drawn.
    Step();
    EXPECT_EQ(bb_kivo_KIVO_EndofGame, 2);
    std::vector<Tri> tris = Triangles();
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_FLOAT_EQ(tris[0].x1, -2176 - 124);
    EXPECT_FLOAT_EQ(tris[0].x2, w + 132 - 2176);
    EXPECT_FLOAT_EQ(tris[0].y3, h + 128);
    EXPECT_FLOAT_EQ(tris[0].r, 50);
    EXPECT_FLOAT_EQ(tris[0].g, 50);
    EXPECT_FLOAT_EQ(tris[0].a, 0.75f);
    EXPECT_FLOAT_EQ(tris[1].x1, -128 + 2176);
    EXPECT_FLOAT_EQ(tris[1].x3, w + 132 + 2176);
    EXPECT_FLOAT_EQ(tris[1].g, 25);
    EXPECT_TRUE(Lines().empty());

    // Step with e = 30: the words are on their way, line 1 below its place and line 2 above it.
    while (bb_kivo_KIVO_EndofGame < 29) Step();
    Step();
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const float mid = static_cast<float>(bb_kivo_jscrh / 2);
    EXPECT_FLOAT_EQ(lines[0].y, mid + 352 - 36);
    EXPECT_FLOAT_EQ(lines[1].y, mid - 352 + 36);

    // e = 36: triangles at rest; e = 41: the caption at rest.
    while (bb_kivo_KIVO_EndofGame < 36) Step();
    tris = Triangles();
    EXPECT_FLOAT_EQ(tris[0].x1, -124);
    EXPECT_FLOAT_EQ(tris[1].x1, -128);
    lines = Lines();
    EXPECT_NE(lines[0].y, mid - 36);
    while (bb_kivo_KIVO_EndofGame < 41) Step();
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Game");
    EXPECT_EQ(lines[1].text, "Over");
    EXPECT_FLOAT_EQ(lines[0].y, mid - 36);
    EXPECT_FLOAT_EQ(lines[1].y, mid + 36);
    EXPECT_FLOAT_EQ(lines[0].scale, 2.0f);
    // Centred on 35 % and 65 % of the width.
    EXPECT_FLOAT_EQ(lines[0].firstX, ReferenceX(0.35f * w, mid - 36, "Game", 2.0f));
    EXPECT_FLOAT_EQ(lines[1].firstX, ReferenceX(0.65f * w, mid + 36, "Over", 2.0f));
}

TEST_F(EndSequenceTest, CaptionByReason) {
    const struct {
        int reason;
        const char* left;
        const char* right;
    } cases[] = {{0, "Game", "Over"},       {1, "Level", "Complete"}, {2, "Quit", "Game"},
                 {3, "YouGot", "Cuddled"},  {4, "OutOf", "Time"},     {5, "!Well", "Done!"},
                 {7, "Game", "Over"},       {-1, "Game", "Over"}};
    for (const auto& c : cases) {
        bb_kivo_KIVO_EndofGame = 0;
        bb_kivo_EndGame(c.reason);
        while (bb_kivo_KIVO_EndofGame < 50) Step();
        std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), 2u) << c.reason;
        EXPECT_EQ(lines[0].text, c.left) << c.reason;
        EXPECT_EQ(lines[1].text, c.right) << c.reason;
    }
}

TEST_F(EndSequenceTest, PortraitCaptionIsSmallerAndCloserToTheMiddle) {
    bb_kivo_jscrw = 600;
    bb_kivo_jscrh = 800;
    bb_kivo_KIVO_Orientation = 1;
    bb_kivo_EndGame(1);
    while (bb_kivo_KIVO_EndofGame < 50) Step();
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].scale, 1.5f);
    EXPECT_FLOAT_EQ(lines[0].y, 400 - 36);
    // Centred on 40 % and 60 % of the width.
    EXPECT_FLOAT_EQ(lines[0].firstX, ReferenceX(240.0f, 400 - 36, "Level", 1.5f));
    EXPECT_FLOAT_EQ(lines[1].firstX, ReferenceX(360.0f, 400 + 36, "Complete", 1.5f));
}

TEST_F(EndSequenceTest, EventsAlongTheTimeline) {
    // A jingle in the data folder, so that its playing shows in the audio log.
    const std::string data = ScratchData({"common"});
    WriteWav(data + "/common/096.wav", 200);
    bb_kivo_LoadSFX(SFX_JINGLE, SFX_FILE_FROM_ID);
    ASSERT_NE(bb_kivo_KIVO_SFX[SFX_JINGLE], nullptr);
    const int jingle = bb_kivo_KIVO_SFX[SFX_JINGLE]->m_Sample;

    bb_kivo_PlayTune("jollies", 1);
    ASSERT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
    bb_kivo_KIVO_GameMode = 10;
    bb_kivo_EndGame(0);
    const uint32_t seed = bb_random_Seed;
    int playedAt = -1;
    float rate = 0.0f;
    while (bb_kivo_KIVO_EndofGame != 0) {
        const size_t before = backend.audioLog.size();
        Step();
        const int e = bb_kivo_KIVO_EndofGame;
        for (size_t i = before; i < backend.audioLog.size(); ++i) {
            const auto& call = backend.audioLog[i];
            if (call.op == plat::HeadlessBackend::kPlay && call.sample == jingle) playedAt = e;
            if (call.op == plat::HeadlessBackend::kRate) rate = call.value;
        }
        if (e == 59) {
            EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_PLAYING);
        }
        if (e == 60) {
            EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_STOPPED);
        }
        if (e == 89) {
            EXPECT_EQ(bb_kivo_KIVO_GameMode, 10);
        }
        if (e == 90) {
            EXPECT_EQ(bb_kivo_KIVO_GameMode, 1);
        }
        if (e == 160) {
            EXPECT_EQ(bb_kivo_KIVO_EndofGame, 160);
        }
        if (e != 0) {
            bb_kivo_EndGame(3);   // a second end while one runs changes nothing
            EXPECT_EQ(bb_kivo_KIVO_EndReason, 0);
            EXPECT_EQ(bb_kivo_KIVO_EndofGame, e);
        }
        ASSERT_LT(e, 200);
    }
    EXPECT_EQ(playedAt, 70);
    EXPECT_FLOAT_EQ(rate, 1.0f);             // the jingle plays at its own pitch ...
    EXPECT_EQ(bb_random_Seed, seed);          // ... without a draw from the generator
    EXPECT_EQ(bb_kivo_KIVO_EndReason, 0);
}

TEST_F(EndSequenceTest, WithoutATuneStepSixtyStopsNothing) {
    bb_kivo_EndGame(0);
    const size_t before = backend.audioLog.size();
    while (bb_kivo_KIVO_EndofGame < 65) Step();
    for (size_t i = before; i < backend.audioLog.size(); ++i) {
        EXPECT_NE(backend.audioLog[i].op, plat::HeadlessBackend::kStop);
    }
    EXPECT_EQ(bb_kivo_KIVO_MusicPlaying, MUSIC_STOPPED);
}

TEST_F(EndSequenceTest, TheBannerSlidesOutAfterTheMenuIsBack) {
    bb_kivo_EndGame(0);
    while (bb_kivo_KIVO_EndofGame < 119) Step();
    EXPECT_FLOAT_EQ(Triangles()[0].x1, -124);
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].y, static_cast<float>(bb_kivo_jscrh / 2 - 36));
    Step();   // e = 121, t = 39: the words start to leave
    Step();
    EXPECT_NE(Lines()[0].y, static_cast<float>(bb_kivo_jscrh / 2 - 36));
    while (bb_kivo_KIVO_EndofGame < 126) Step();
    EXPECT_LT(Triangles()[0].x1, -124);       // e = 126: the triangles start to leave
    while (bb_kivo_KIVO_EndofGame != 0) Step();
    EXPECT_LT(Triangles()[0].x1, -2000);      // the last step is drawn off screen
}
