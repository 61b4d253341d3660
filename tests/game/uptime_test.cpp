// uptime_test.cpp -- the whole game after weeks of uptime: the millisecond clock passes the point
// where its 32-bit reading turns negative, or wraps to 0, while the screens run
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "../unit/driver.h"
#include "game/mygame.h"
#include "shell/kivo.h"

namespace {

constexpr int kImgCursor = 3;   // the play screen's tile cursor, frames 1 to 4
constexpr int kImgCircle = 91;  // the pause screen's rings
constexpr int kSegment = 180;   // updates each screen runs (3 s)
constexpr int kSettle = 90;     // updates after the jump before the frame tallies are judged

// What the clock drives on one screen, over the updates after the wrap.
struct Seen {
    std::set<std::tuple<float, float, float>> clearTargets;  // background colour the screen aims at
    std::set<float> ringTurns;                               // rotation of the pause screen's first ring
    std::set<int> cursorFrames;
};

}  // namespace

// The parameter: where the count wraps, in ms (2^31: the reading turns negative; 2^32: it passes 0).
class UptimeTest : public DriverTest, public ::testing::WithParamInterface<int64_t> {
protected:
    c_MyGame game;
    int64_t wrapMs = 0;
    int afterWrap = 0;  // updates run since the clock passed the wrap
    int sinceJump = 0;
    int badFrames = 0;                          // image records whose frame lies outside the image
    std::set<std::pair<float, float>> tallies;  // updates and renders of the last second
    float counting = 0.0f;                      // the most counted toward a tally

    void SetUp() override {
        DriverTest::SetUp();
        if (!HaveAsset("common/bandwidth.png")) GTEST_SKIP() << "generated assets missing";
        ASSERT_TRUE(Create(game));  // the clock counts from here: now = 0
        FinishLoading();
        wrapMs = GetParam();
        backend.now = (wrapMs - 3000) / 1000.0;
    }

    bool PastWrap() const { return backend.now * 1000.0 >= static_cast<double>(wrapMs) + 1.0; }

    // Runs the whole program for a number of updates, noting what the clock drives.
    void Run(int updates, Seen* seen) {
        for (int i = 0; i < updates; ++i) {
            Step();
            ++sinceJump;
            const float* data = bb_kivo_KIVO_Data;
            if (sinceJump > kSettle) {
                // The last tallies, and the counts toward the next: a stopped tally counts on.
                tallies.insert({data[DATA_UPDATES_PER_SECOND], data[DATA_RENDERS_PER_SECOND]});
                counting = std::max({counting, data[DATA_UPDATES_SINCE_TALLY], data[DATA_RENDERS_THIS_SECOND]});
            }
            if (!PastWrap()) continue;
            ++afterWrap;
            const float* style = bb_kivo_KIVO_DrawStyle;
            seen->clearTargets.insert({style[STYLE_TARGET_RED], style[STYLE_TARGET_GREEN], style[STYLE_TARGET_BLUE]});
            bool ring = false;
            for (int k = 0; k < bb_kivo_Bufferup; ++k) {  // the committed list
                const float* r = bb_kivo_KIVO_Buffer + REC_SIZE * k;
                if (r[REC_OPCODE] != OP_IMAGE) continue;
                const int slot = static_cast<int>(r[REC_SLOT]);
                const int frame = static_cast<int>(r[REC_ARG + 2]);
                if (frame < 0 || frame >= bb_kivo_KIVO_ImgD[slot]) ++badFrames;
                if (slot == kImgCursor) seen->cursorFrames.insert(frame);
                if (slot == kImgCircle && !ring) {
                    seen->ringTurns.insert(r[REC_ROTATION]);
                    ring = true;
                }
            }
        }
    }
};

TEST_P(UptimeTest, ScreensTalliesAndSeedsGoOnAcrossTheWrap) {
    std::set<uint32_t> seeds;
    auto seedFromClock = [&seeds] {
        bb_kivo_SeedRnd(SEED_FROM_CLOCK);
        seeds.insert(bb_random_Seed);
    };

    // A game, the pointer over its first tile; the clock passes the wrap halfway through.
    StartGame(1);
    PointAt(304, 112);
    Seen play;
    Run(2 * kSegment, &play);
    seedFromClock();

    bb_kivo_KIVO_Paused = 1;
    Seen pause;
    Run(kSegment, &pause);
    seedFromClock();

    bb_kivo_KIVO_OptCred = 1;  // options, opened from the pause menu
    Seen options;
    Run(kSegment, &options);
    seedFromClock();

    bb_kivo_KIVO_OptCred = 2;
    Seen credits;
    Run(kSegment, &credits);
    seedFromClock();

    bb_kivo_KIVO_OptCred = 0;
    bb_kivo_KIVO_Paused = 0;
    bb_kivo_Goto(0, -1);
    Seen title;
    Run(kSegment, &title);
    seedFromClock();

    // Updates and renders each tally about 60 a second, before and after the wrap.
    EXPECT_LE(counting, 61.0f) << "a tally stopped";
    for (const auto& t : tallies) {
        EXPECT_TRUE(t.first >= 59.0f && t.first <= 61.0f) << "updates " << t.first;
        EXPECT_TRUE(t.second >= 59.0f && t.second <= 61.0f) << "renders " << t.second;
    }
    ASSERT_GT(afterWrap, 4 * kSegment);

    // Animations keep moving, and every frame drawn lies within its image.
    EXPECT_EQ(play.cursorFrames, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GT(play.clearTargets.size(), 10u);
    EXPECT_GT(pause.ringTurns.size(), static_cast<size_t>(kSegment / 2));
    EXPECT_GT(options.clearTargets.size(), 10u);
    EXPECT_GT(credits.clearTargets.size(), 10u);
    EXPECT_GT(title.clearTargets.size(), 10u);
    EXPECT_EQ(badFrames, 0);

    // Every seed taken from the clock is a new one.
    EXPECT_EQ(seeds.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Wraps, UptimeTest, ::testing::Values(int64_t{1} << 31, int64_t{1} << 32),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                             return info.param == (int64_t{1} << 31) ? std::string("TurnsNegative")
                                                                     : std::string("PassesZero");
                         });
