// app_test.cpp -- the framework's main loop, focus, exit, state file and data paths
#include <sys/stat.h>

#include "files.h"
#include "fixture.h"
#include "platform/asyncevent.h"
#include "platform/audio.h"
#include "platform/file.h"

namespace {

// Counts the lifecycle calls; each render can move the clock, and the app ends itself.
class CountingApp : public c_App {
public:
    plat::HeadlessBackend* backend = nullptr;
    int creates = 0, updates = 0, renders = 0, resumes = 0;
    std::vector<double> renderSteps;   // seconds the clock jumps at each render
    int p_OnCreate() override {
        ++creates;
        bb_app_SetUpdateRate(60);
        return 0;
    }
    int p_OnUpdate() override {
        ++updates;
        return 0;
    }
    int p_OnRender() override {
        if (renders >= static_cast<int>(renderSteps.size())) bbError("");
        backend->now += renderSteps[static_cast<size_t>(renders)];
        ++renders;
        return 0;
    }
    int p_OnResume() override {
        ++resumes;
        return 0;
    }
};

}  // namespace

class AppTest : public HeadlessTest {
protected:
    CountingApp app;
    void SetUp() override {
        HeadlessTest::SetUp();
        app.backend = &backend;
        app.m_new();
    }
    int RunToExit() {
        try {
            plat::Run();
        } catch (const plat::ExitRequest& e) {
            return e.code;
        }
        return -1;
    }
};

TEST_F(AppTest, CreateOpensTheWindowThenCallsOnCreate) {
    ASSERT_TRUE(plat::Create());
    EXPECT_EQ(app.creates, 1);
    EXPECT_EQ(backend.title, "Zorb 4k");
    EXPECT_EQ(backend.windowFlags, 6);
    EXPECT_EQ(bb_app_DeviceWidth(), 640);
    EXPECT_EQ(bb_app_DeviceHeight(), 480);
    EXPECT_EQ(bb_app_DesktopMode().m_Width, 1920);
}

TEST_F(AppTest, MainLoopRunsOneUpdatePerPeriodCatchesUpFourAndDropsTheRest) {
    const double period = 1.0 / 60.0;
    // Renders that take no time: the loop sleeps to each update. Then a stall of ten periods:
    // four updates catch up and the rest of the backlog is dropped.
    app.renderSteps = {0.0, 0.0, 0.0, 10 * period + 0.001, 0.0, 0.0};
    EXPECT_EQ(RunToExit(), 0);
    EXPECT_EQ(app.renders, 6);
    EXPECT_EQ(app.updates, 1 + 1 + 1 + 4 + 1 + 1);
}

TEST_F(AppTest, MainLoopWaitsForEventsWithoutUpdatingWhileFocusIsLost) {
    // Window events by poll: focus goes at the second poll and comes back at the fourth.
    struct FocusScript : plat::HeadlessBackend {
        int polls = 0;
        std::vector<bool> waits;
        void PollEvents(bool wait) override {
            waits.push_back(wait);
            if (polls == 1) plat::OnFocus(false);
            if (polls == 3) plat::OnFocus(true);
            ++polls;
        }
    } script;
    plat::SetBackend(&script);
    plat::ResetForTests();
    app.backend = &script;
    app.m_new();
    script.channels[5].state = plat::kPlaying;
    app.renderSteps = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int code = RunToExit();
    plat::ResetForTests();
    plat::SetBackend(&backend);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.renders, 6);
    // Passes 2 to 4 (focus lost) run no update; each wait for events is followed by a render.
    EXPECT_EQ(app.updates, 3);
    EXPECT_EQ(script.waits, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(app.resumes, 1);
    EXPECT_EQ(script.channels[5].state, plat::kPlaying);
    int pauses = 0, resumes = 0;
    for (const auto& a : script.audioLog) {
        if (a.channel != 5) continue;
        pauses += a.op == plat::HeadlessBackend::kPause;
        resumes += a.op == plat::HeadlessBackend::kResume;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(AppTest, NoUpdatesWhileFocusIsLostAndResumeAfterwards) {
    ASSERT_TRUE(plat::Create());
    backend.channels[3].state = plat::kPlaying;
    backend.channels[plat::kMusicChannel].state = plat::kPlaying;
    backend.channels[4].state = plat::kStopped;
    plat::OnFocus(false);
    EXPECT_EQ(backend.channels[3].state, plat::kPaused);
    EXPECT_EQ(backend.channels[plat::kMusicChannel].state, plat::kPaused);
    EXPECT_EQ(backend.channels[4].state, plat::kStopped);
    EXPECT_EQ(app.resumes, 0);
    plat::OnFocus(true);
    EXPECT_EQ(backend.channels[3].state, plat::kPlaying);
    EXPECT_EQ(backend.channels[plat::kMusicChannel].state, plat::kPlaying);
    EXPECT_EQ(app.resumes, 1);
}

TEST_F(AppTest, ExitsAndErrors) {
    // The quiet exit and the close button end with code 0.
    EXPECT_THROW(
        {
            try {
                bbError("");
            } catch (const plat::ExitRequest& e) {
                EXPECT_EQ(e.code, 0);
                throw;
            }
        },
        plat::ExitRequest);
    try {
        plat::OnClose();
        FAIL();
    } catch (const plat::ExitRequest& e) {
        EXPECT_EQ(e.code, 0);
    }
    // A second application is a fatal error.
    CountingApp second;
    try {
        second.m_new();
        FAIL();
    } catch (const plat::ExitRequest& e) {
        EXPECT_EQ(e.code, 1);
    }
}

TEST_F(AppTest, NoDisplayEndsWithAClearLineAndNonZeroExit) {
    backend.displayAvailable = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::Run(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot open a window"), std::string::npos);
    EXPECT_EQ(app.creates, 0);
}

TEST_F(AppTest, MillisecsCountsFromTheFirstReading) {
    backend.now = 100.0;
    EXPECT_EQ(bb_app_Millisecs(), 0);
    backend.now = 101.2345;
    EXPECT_EQ(bb_app_Millisecs(), 1234);
    int date[7] = {};
    bb_app_GetDate(date);
    EXPECT_EQ(date[0], 2026);
    EXPECT_EQ(date[6], 0);
}

TEST_F(AppTest, MillisecsWrapsAsTheLow32BitsOfItsCount) {
    // Seconds exact in binary, so each reading is an exact count of milliseconds.
    const struct {
        double seconds;
        int reading;
    } cases[] = {
        {2147483.5, 2147483500},                                  // 148 ms before 2^31
        {2147483.875, 2147483875 - 4294967296LL},                 // after 2^31 the reading turns negative
        {4294967.125, -171},                                      // 171 ms before 2^32
        {4294967.375, 79},                                        // after 2^32 it passes 0 again
        {4294967296.0 + 2147483.875, 2147483875 - 4294967296LL},  // a thousand wraps later
    };
    backend.now = 0.0;
    ASSERT_EQ(bb_app_Millisecs(), 0);
    for (const auto& c : cases) {
        backend.now = c.seconds;
        EXPECT_EQ(bb_app_Millisecs(), c.reading) << c.seconds;
    }

    // Readings compare by their wrapping difference, and a cycle taken from them runs on evenly
    // where the signed reading turns negative.
    const int before = 2147483647, after = -2147483647 - 1;
    EXPECT_EQ(plat::MillisecsBetween(before, after), 1);
    EXPECT_EQ(plat::MillisecsBetween(after, before), -1);
    EXPECT_EQ(plat::MillisecsBetween(-171, 79), 250);
    EXPECT_EQ(plat::MillisecsPhase(after, 288), (plat::MillisecsPhase(before, 288) + 1) % 288);
    EXPECT_EQ(plat::MillisecsPhase(-1, 500), 295);  // 2^32 - 1 ms: never a negative phase
}

TEST_F(AppTest, MillisecsCountsFromTheFrameworkStartNotFromCreation) {
    // A window that takes 0.25 s to open: the creation hook already sees that time, so a seed taken
    // from the clock there is not the same in every run.
    struct SlowWindow : plat::HeadlessBackend {
        bool OpenWindow(int w, int h, int flags, const char* t) override {
            now += 0.25;
            return HeadlessBackend::OpenWindow(w, h, flags, t);
        }
    } slow;
    struct ClockApp : c_App {
        int seen = -1;
        int p_OnCreate() override {
            seen = bb_app_Millisecs();
            return 0;
        }
    } clockApp;
    slow.now = 48.0;
    plat::SetBackend(&slow);
    plat::ResetForTests();
    clockApp.m_new();
    ASSERT_TRUE(plat::Create());
    EXPECT_EQ(clockApp.seen, 250);
    slow.now += 1.0;
    EXPECT_EQ(bb_app_Millisecs(), 1250);
    plat::ResetForTests();
    plat::SetBackend(&backend);
}

TEST_F(AppTest, StateFileRoundTripsAsUtf8WithoutByteOrderMark) {
    EXPECT_EQ(bb_app_LoadState(), String(""));
    String text("KIVO_v2.0|Zo\xC3\xABy|\xE2\x82\xAC");
    bb_app_SaveState(text);
    std::string bytes = ReadText(plat::kStateFile);
    EXPECT_EQ(bytes, text.ToUtf8());
    EXPECT_EQ(bb_app_LoadState(), text);
}

TEST_F(AppTest, StateFileInUtf16WithByteOrderMarkIsRead) {
    const unsigned char le[] = {0xFF, 0xFE, 'K', 0, '|', 0, 0xAC, 0x20};
    WriteBytes(plat::kStateFile, le, sizeof le);
    EXPECT_EQ(bb_app_LoadState().Units(), std::u16string(u"K|\u20AC"));
    const unsigned char be[] = {0xFE, 0xFF, 0, 'K', 0x20, 0xAC, 0};   // odd trailing byte ignored
    WriteBytes(plat::kStateFile, be, sizeof be);
    EXPECT_EQ(bb_app_LoadState().Units(), std::u16string(u"K\u20AC"));
}

TEST_F(AppTest, StateFileThatCannotBeWrittenLeavesTheOldOneWholeAndNoOtherFile) {
    const std::vector<std::string> justTheState{plat::kStateFile};
    bb_app_SaveState(String("old state"));
    {
        FileSizeLimit full(4);   // the disk fills up part-way through the new text
        bb_app_SaveState(String("new state"));
    }
    EXPECT_EQ(bb_app_LoadState(), String("old state"));
    EXPECT_EQ(FolderEntries("."), justTheState);

    // A folder in the state file's place: the rename fails, and the new file goes again.
    ASSERT_EQ(std::remove(plat::kStateFile), 0);
    ASSERT_EQ(mkdir(plat::kStateFile, 0755), 0);
    WriteText(std::string(plat::kStateFile) + "/inside", "x");
    bb_app_SaveState(String("new state"));
    EXPECT_EQ(FolderEntries("."), justTheState);
    EXPECT_EQ(FolderEntries(plat::kStateFile), std::vector<std::string>{"inside"});
}

TEST_F(AppTest, SavingNeverWritesThroughAPlantedSymlink) {
    // Names a save might write to before the rename, each a symlink to a file that must stay as it is.
    const std::string pid = std::to_string(getpid());
    const std::string state = plat::kStateFile;
    const std::vector<std::string> planted = {state + ".tmp", state + "~", state + ".new", state + ".bak",
                                              state + ".tmp." + pid, state + "." + pid + ".tmp", state + "." + pid + ".0.tmp"};
    WriteText("precious", "keep me");
    for (const std::string& name : planted) ASSERT_EQ(symlink("precious", name.c_str()), 0) << name;

    bb_app_SaveState(String("KIVO_v2.0|new|"));
    bb_app_SaveState(String("KIVO_v2.0|newer|"));

    EXPECT_EQ(ReadText("precious"), "keep me");
    struct stat st;
    ASSERT_EQ(lstat(plat::kStateFile, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadText(plat::kStateFile), "KIVO_v2.0|newer|");
    for (const std::string& name : planted) {
        char target[64] = {};
        EXPECT_EQ(readlink(name.c_str(), target, sizeof target - 1), 8) << name;
        EXPECT_STREQ(target, "precious") << name;
    }
    EXPECT_EQ(FolderEntries(".").size(), planted.size() + 2);   // the links, "precious" and the state
}

TEST_F(AppTest, TwoWritersSavingAtOnceNeverLeaveAMixedState) {
    // Two copies of the game save different states over and over while a third reads: every read
    // gives one whole save. The texts differ in length, so a mixture shows in the size too.
    std::string a, b;
    for (int i = 0; i < 6000; ++i) a += "KIVO_v2.0|" + std::to_string(i) + "|";
    for (int i = 0; i < 9000; ++i) b += "KIVO_v2.0|" + std::to_string(-i) + "|";
    bb_app_SaveState(String(a));
    auto writer = [](const std::string& text) {
        return [text] {
            const String state(text);
            for (int i = 0; i < 150; ++i) bb_app_SaveState(state);
            return std::string();
        };
    };
    Child first(writer(a)), second(writer(b));
    int reads = 0, mixed = 0;
    while (!first.Ended() || !second.Ended()) {
        std::string seen = bb_app_LoadState().ToUtf8();
        ++reads;
        if (seen != a && seen != b && mixed++ < 3) ADD_FAILURE() << "read " << reads << " gave " << seen.size() << " bytes of neither save";
    }
    EXPECT_EQ(first.Wait(), "");
    EXPECT_EQ(second.Wait(), "");
    std::string last = ReadText(plat::kStateFile);
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>{plat::kStateFile});
}

TEST_F(AppTest, ReadingAFileThatGrowsStopsAtTheCap) {
    // A file of the /proc folder says it is empty but has text: it is read to its end, and refused
    // once it runs past the cap, keeping nothing.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadFile("/proc/self/status", 1 << 20, &bytes));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Name:"), std::string::npos);
    EXPECT_FALSE(plat::ReadFile("/proc/self/status", 64, &bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_LE(bytes.capacity(), 64u);
}

TEST_F(AppTest, DataPathsResolveBesideTheProgram) {
    plat::SetDataDir("/opt/zorb/data");
    EXPECT_EQ(bb_data_FixDataPath("541/tiles.png"), String("/opt/zorb/data/541/tiles.png"));
    EXPECT_EQ(bb_data_FixDataPath("./x.png"), String("./x.png"));
    EXPECT_EQ(bb_data_FixDataPath("/abs/x.png"), String("/abs/x.png"));
    // No data folder: loaders fail quietly.
    EXPECT_EQ(bb_graphics_LoadImage2("541/tiles.png", 64, 64, 64, 1), nullptr);
    EXPECT_EQ(bb_audio_LoadSound("541/sfx/001.wav"), nullptr);
    EXPECT_EQ(bb_audio_PlayMusic("541/sfx/jollies.ogg", 1), -1);
    EXPECT_EQ(backend.channels[plat::kMusicChannel].state, plat::kStopped);
}

TEST_F(AppTest, AsyncEventsAreDeliveredInOrderAndNotReentered) {
    struct Source : c_AsyncEventSource {
        std::vector<int>* log;
        int id;
        void p_UpdateAsyncEvents() override {
            log->push_back(id);
            EXPECT_EQ(bb_asyncevent__current, this);
            bb_asyncevent_UpdateAsyncEvents();   // refused while a delivery is under way
        }
    };
    std::vector<int> log;
    Source a, b;
    a.log = b.log = &log;
    a.id = 1;
    b.id = 2;
    plat::PostAsyncEvent(&a);
    plat::PostAsyncEvent(&b);
    bb_asyncevent_UpdateAsyncEvents();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(bb_asyncevent__current, nullptr);
}
