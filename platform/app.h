// app.h -- application lifecycle, the main loop, timing, window, state file and data paths
#pragma once
#include "platform/backend.h"
#include "platform/text.h"

class c_App {
public:
    virtual ~c_App() = default;
    // Registers this object as the program's one application.
    c_App* m_new();
    virtual int p_OnCreate() { return 0; }
    virtual int p_OnResume() { return 0; }
    virtual int p_OnUpdate() { return 0; }
    virtual int p_OnRender() { return 0; }
};

struct c_DisplayMode {
    int m_Width = 0;
    int m_Height = 0;
};

int bb_app_SetUpdateRate(int rate);
// Whole milliseconds since the framework started, as the low 32 bits of a 64-bit count: after 2^31 ms
// (24.8 days) the reading turns negative and after 2^32 ms it passes 0 again. Compare readings by
// plat::MillisecsBetween and take cycles from them by plat::MillisecsPhase, never by their order,
// their sign or a plain %.
int bb_app_Millisecs();
int bb_app_GetDate(int* date);                   // at least 7 entries
int bb_app_DeviceWidth();
int bb_app_DeviceHeight();
int bb_app_SetDeviceWindow(int width, int height, int flags);
int bb_app_ValidateDeviceWindow(bool notify);
c_DisplayMode bb_app_DesktopMode();
int bb_app_EndApp();
int bb_app_SaveState(const String& text);
String bb_app_LoadState();
[[noreturn]] void bbError(const String& message);   // "" is the quiet exit with code 0
int bbPrint(const String& text);
String bb_data_FixDataPath(const String& name);

namespace plat {

constexpr const char* kWindowTitle = "Zorb 4k";
constexpr const char* kStateFile = ".wexorastate";

// Data folder: "data" beside the executable, unless set explicitly (tests).
void SetExecutablePath(const char* argv0);
void SetDataDir(const std::string& dir);
const std::string& DataDir();

c_App* Application();

// Driving the application. Run() is the real main loop; tests call the steps directly.
bool Create();           // opens the window and calls p_OnCreate; false when no window could be made
void Update();           // one update: joypads polled, p_OnUpdate, hit counts cleared
void Render();           // one frame: begin, p_OnRender, end
int Run();               // Create, then loop until the program ends; returns the exit code

// Events a backend reports.
void OnFocus(bool focused);
void OnClose();
int UpdateRate();
// Seconds since the framework started (the clock behind bb_app_Millisecs).
double ClockSeconds();
// The 32 bits of a millisecond count as the signed reading bb_app_Millisecs hands out (wrapping).
int WrapMillisecs(uint32_t low);
// later - earlier for two clock readings, wrapping: right across the clock's wrap for readings less
// than 2^31 ms (24.8 days) apart.
int MillisecsBetween(int earlier, int later);
// Where a clock reading stands in a cycle of `period` ms (period > 0): 0 .. period - 1. The
// reading counts as unsigned, so the phase runs on evenly where the signed reading turns negative
// and never comes out negative; it jumps only where the 32-bit count wraps to 0 (every 49.7 days),
// unless period divides 2^32.
int MillisecsPhase(int ms, int period);
// A clock reading as an angle in degrees, 0 up to 360, turning a degree every msPerDegree ms: its
// phase in one whole turn (360 msPerDegree ms, a whole number) over msPerDegree.
double MillisecsDegrees(int ms, double msPerDegree);

// Clears everything the framework keeps between tests: application, input, clock base, channels.
void ResetForTests();

}  // namespace plat
