// app.cpp -- application lifecycle, the main loop, timing, window, state file and data paths
#include "platform/app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/asyncevent.h"
#include "platform/audio.h"
#include "platform/file.h"
#include "platform/graphics.h"
#include "platform/http.h"
#include "platform/input.h"

namespace plat {
namespace {

Backend* g_backend = nullptr;
c_App* g_app = nullptr;
std::string g_exeDir = ".";
std::string g_dataDir;
int g_updateRate = 0;
double g_clockStart = 0.0;
bool g_clockStarted = false;
int g_width = 0, g_height = 0;
c_DisplayMode g_desktop;
bool g_focused = true;
bool g_hadFocus = false;
bool g_suspended = false;       // lost focus after having had it: no updates, channels paused
double g_nextUpdate = 0.0;

constexpr int kMaxCatchUp = 4;  // updates per pass of the main loop; a larger backlog is dropped

}  // namespace

void SetBackend(Backend* backend) { g_backend = backend; }

Backend& GetBackend() { return *g_backend; }

void SetExecutablePath(const char* argv0) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0 ? argv0 : "");
    size_t slash = path.rfind('/');
    g_exeDir = slash == std::string::npos ? "." : path.substr(0, slash);
}

void SetDataDir(const std::string& dir) { g_dataDir = dir; }

const std::string& DataDir() {
    if (g_dataDir.empty()) g_dataDir = g_exeDir + "/data";
    return g_dataDir;
}

c_App* Application() { return g_app; }

int UpdateRate() { return g_updateRate; }

static void RestartUpdateClock() { g_nextUpdate = g_backend->Seconds(); }

static void RefreshDeviceSize() { g_backend->WindowSize(&g_width, &g_height); }

// Without its data folder the program still runs, showing only coloured shapes, and every
// loader fails quietly; so one line at start-up names the folder that was looked for.
static void ReportMissingDataDir() {
    struct stat st;
    if (stat(DataDir().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    std::fprintf(stderr, "zorb4k: no data folder at %s: running without pictures, font and sounds\n",
                 DataDir().c_str());
    std::fflush(stderr);
}

bool Create() {
    // The framework starts here: bb_app_Millisecs counts from before the window is made, so a
    // clock seed taken in p_OnCreate carries the time the window took and differs from run to run.
    ClockSeconds();
    if (!g_backend->OpenWindow(640, 480, 6, kWindowTitle)) return false;
    int dw = 0, dh = 0;
    g_backend->DesktopSize(&dw, &dh);
    g_desktop.m_Width = dw;
    g_desktop.m_Height = dh;
    RefreshDeviceSize();
    g_focused = g_backend->HasFocus();
    g_hadFocus = g_focused;
    g_suspended = false;
    ReportMissingDataDir();
    if (g_app) g_app->p_OnCreate();
    RestartUpdateClock();
    return true;
}

void Update() {
    RefreshDeviceSize();
    PollJoypads();
    if (g_app) g_app->p_OnUpdate();
    ClearHits();
}

void Render() {
    RefreshDeviceSize();
    g_backend->BeginFrame(g_width, g_height);
    ResetGraphicsState();
    if (g_app) g_app->p_OnRender();
    g_backend->EndFrame();
}

void OnFocus(bool focused) {
    if (focused == g_focused) return;
    g_focused = focused;
    if (!focused) {
        if (!g_hadFocus) return;
        g_suspended = true;
        PauseAllChannels();
    } else {
        g_hadFocus = true;
        if (g_suspended) {
            g_suspended = false;
            ResumeAllChannels();
            RestartUpdateClock();
            if (g_app) g_app->p_OnResume();
        }
    }
}

void OnClose() { g_backend->Exit(0); }

int Run() {
    if (!g_backend || !Create()) {
        std::fprintf(stderr, "zorb4k: cannot open a window (no display?)\n");
        return 1;
    }
    for (;;) {
        Render();
        if (g_suspended) {
            g_backend->PollEvents(true);
            continue;
        }
        double period = g_updateRate > 0 ? 1.0 / g_updateRate : 0.0;
        if (period > 0.0) g_backend->SleepUntil(g_nextUpdate);
        g_backend->PollEvents(false);
        if (g_suspended) continue;
        if (period <= 0.0) {
            Update();
            continue;
        }
        double now = g_backend->Seconds();
        int done = 0;
        while (g_nextUpdate <= now && done < kMaxCatchUp) {
            Update();
            g_nextUpdate += period;
            ++done;
        }
        if (g_nextUpdate <= now) g_nextUpdate = now + period;   // drop the backlog
    }
}

void ResetForTests() {
    g_app = nullptr;
    g_updateRate = 0;
    g_clockStarted = false;
    g_focused = true;
    g_hadFocus = false;
    g_suspended = false;
    ResetInput();
    ResetImageCache();
    ResetAudioCache();
    ResetAsyncEvents();
    ResetHttpRequests();
}

int WrapMillisecs(uint32_t low) {
    // Two's complement spelled out: the conversion of a value above INT_MAX is not left to the compiler.
    return low <= 0x7FFFFFFFu ? static_cast<int>(low) : -static_cast<int>(~low) - 1;
}

int MillisecsBetween(int earlier, int later) {
    return WrapMillisecs(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

int MillisecsPhase(int ms, int period) {
    return static_cast<int>(static_cast<uint32_t>(ms) % static_cast<uint32_t>(period));
}

double MillisecsDegrees(int ms, double msPerDegree) {
    const int turn = static_cast<int>(360.0 * msPerDegree + 0.5);
    return MillisecsPhase(ms, turn) / msPerDegree;
}

double ClockSeconds() {
    double now = g_backend->Seconds();
    if (!g_clockStarted) {
        g_clockStarted = true;
        g_clockStart = now;
    }
    return now - g_clockStart;
}

}  // namespace plat

c_App* c_App::m_new() {
    if (plat::g_app && plat::g_app != this) bbError("App has already been created");
    plat::g_app = this;
    return this;
}

int bb_app_SetUpdateRate(int rate) {
    plat::g_updateRate = rate;
    if (plat::g_backend) plat::RestartUpdateClock();
    return 0;
}

// The count is kept in 64 bits and handed out as its low 32 bits, so the reading goes on counting
// (and wrapping) at any uptime; converting a reading beyond the int range directly would be
// undefined and, on x86, sticks at INT_MIN.
int bb_app_Millisecs() {
    const double ms = plat::ClockSeconds() * 1000.0;
    // 2^62 ms is a hundred million years: only a broken timer reads beyond it (or NaN).
    constexpr double kLimit = 4611686018427387904.0;
    const int64_t count = ms > -kLimit && ms < kLimit ? static_cast<int64_t>(ms) : 0;
    return plat::WrapMillisecs(static_cast<uint32_t>(count));
}

int bb_app_GetDate(int* date) {
    plat::g_backend->LocalDate(date);
    return 0;
}

int bb_app_DeviceWidth() { return plat::g_width; }
int bb_app_DeviceHeight() { return plat::g_height; }

int bb_app_SetDeviceWindow(int width, int height, int flags) {
    plat::ReleaseAllKeys();
    plat::g_backend->OpenWindow(width, height, flags, plat::kWindowTitle);
    plat::RefreshDeviceSize();
    return 0;
}

int bb_app_ValidateDeviceWindow(bool notify) {
    (void)notify;
    plat::RefreshDeviceSize();
    return 0;
}

c_DisplayMode bb_app_DesktopMode() { return plat::g_desktop; }

int bb_app_EndApp() { bbError(""); }

void bbError(const String& message) {
    if (!message.Empty()) {
        std::fprintf(stderr, "zorb4k: fatal error: %s\n", message.ToUtf8().c_str());
        std::fflush(stderr);
        if (plat::g_backend) plat::g_backend->Exit(1);
        std::exit(1);
    }
    std::fflush(stdout);
    if (plat::g_backend) plat::g_backend->Exit(0);
    std::exit(0);
}

int bbPrint(const String& text) {
    std::string s = text.ToUtf8();
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);   // one line per puzzle: readers of a pipe see it at once
    return 0;
}

// The state file is replaced whole: a crash, a full disk or a second copy of the game saving at the
// same time never leaves a half-written or mixed state, and a file planted where the new one is
// written is never written through.
int bb_app_SaveState(const String& text) {
    std::string bytes = text.ToUtf8();
    plat::ReplaceFile(plat::kStateFile, bytes.data(), bytes.size());
    return 0;
}

// Anything but a regular file of at most the cap reads as no state at all; a larger file cannot be
// a state this game wrote, so it counts as a foreign one, and both give the fresh defaults.
// The state is loaded once, at start-up: the new files of saves killed before their rename are
// cleared away then, or they would pile up beside the state for good.
String bb_app_LoadState() {
    plat::RemoveLeftovers(plat::kStateFile);
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(plat::kStateFile, plat::kStateFileCap, &bytes)) return String();
    size_t n = bytes.size();
    if (n >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bool little = bytes[0] == 0xFF;
        std::u16string units;
        units.reserve(n / 2);
        for (size_t i = 2; i + 1 < n; i += 2)
            units += static_cast<char16_t>(little ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1]);
        return String(std::move(units));
    }
    size_t skip = (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    return String::FromUtf8(reinterpret_cast<const char*>(bytes.data()) + skip, n - skip);
}

String bb_data_FixDataPath(const String& name) {
    if (name.StartsWith("./") || name.StartsWith("/") || name.Find("://") >= 0) return name;
    return String(plat::DataDir()) + "/" + name;
}
