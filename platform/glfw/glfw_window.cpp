// glfw_window.cpp -- the GLFW window, its input callbacks, joypads, the clock and the exit
#include "platform/glfw/glfw_backend.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include "platform/app.h"
#include "platform/input.h"

namespace plat {
namespace {

constexpr int kFlagFullScreen = 1;
constexpr int kFlagResizable = 2;
constexpr int kFlagDecorated = 4;
constexpr int kMouseButtons = 3;          // left, right, middle: keys 1, 2, 3

// Joypad button numbers of the framework (the shell's control rows read them).
constexpr int kPadLeft = 8, kPadUp = 9, kPadRight = 10, kPadDown = 11;
constexpr int kPadLeftThumb = 12, kPadRightThumb = 13, kPadGuide = 14;

GlfwBackend* Owner(GLFWwindow* window) {
    return static_cast<GlfwBackend*>(glfwGetWindowUserPointer(window));
}

// A length in pixels as screen coordinates, for a window `screen` wide that is `pixels` wide.
int ToScreen(int length, int pixels, int screen) {
    if (pixels < 1 || screen < 1) return length;
    return static_cast<int>(static_cast<int64_t>(length) * screen / pixels);
}

}  // namespace

GlfwBackend::GlfwBackend()
    : vertices_(kMaxVertices), indices_(static_cast<size_t>(kMaxQuads) * 6) {
    // Two triangles per quad over corners 0-1-2 and 0-2-3; the array never changes.
    for (int q = 0; q < kMaxQuads; ++q) {
        uint16_t* i = &indices_[static_cast<size_t>(q) * 6];
        uint16_t v = static_cast<uint16_t>(q * 4);
        i[0] = v;
        i[1] = static_cast<uint16_t>(v + 1);
        i[2] = static_cast<uint16_t>(v + 2);
        i[3] = v;
        i[4] = static_cast<uint16_t>(v + 2);
        i[5] = static_cast<uint16_t>(v + 3);
    }
}

GlfwBackend::~GlfwBackend() {
    ShutDownAudio();
    if (glfwReady_) {
        if (window_) glfwDestroyWindow(window_);
        glfwTerminate();
    }
}

bool GlfwBackend::InitGlfw() {
    if (glfwReady_) return true;
    if (!glfwInit()) return false;
    glfwReady_ = true;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            desktopWidth_ = mode->width;
            desktopHeight_ = mode->height;
        }
    }
    return true;
}

// Top-left corner that centres a window of the given size on the primary monitor.
void GlfwBackend::Centre(int width, int height, int* x, int* y) {
    *x = *y = 0;
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr;
    if (!mode) return;
    glfwGetMonitorPos(primary, x, y);
    *x += (mode->width - width) / 2;
    *y += (mode->height - height) / 2;
}

bool GlfwBackend::MakeWindow(int width, int height, int flags, const char* title) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_RESIZABLE, (flags & kFlagResizable) ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, (flags & kFlagDecorated) ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);     // shown once it stands centred
    GLFWmonitor* monitor = (flags & kFlagFullScreen) ? glfwGetPrimaryMonitor() : nullptr;
    window_ = glfwCreateWindow(width, height, title ? title : "", monitor, nullptr);
    if (!window_) return false;
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    SetUpContext();
    // The GL draws no viewport and no colour buffer beyond these; a driver handed a larger window
    // can fail under the buffer swap. The window manager is asked to keep the window within
    // them (the limits are in screen coordinates, which may differ from pixels).
    GLint viewport[2] = {0, 0}, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    maxWindowSize_ = std::max(0, std::min({viewport[0], viewport[1], texture}));
    if (maxWindowSize_ > 0) {
        int fbW = 0, fbH = 0, winW = 0, winH = 0;
        glfwGetFramebufferSize(window_, &fbW, &fbH);
        glfwGetWindowSize(window_, &winW, &winH);
        glfwSetWindowSizeLimits(window_, GLFW_DONT_CARE, GLFW_DONT_CARE, ToScreen(maxWindowSize_, fbW, winW),
                                ToScreen(maxWindowSize_, fbH, winH));
    }
    InstallCallbacks();
    if (!monitor) {
        int x = 0, y = 0;
        Centre(width, height, &x, &y);
        glfwSetWindowPos(window_, x, y);
        glfwShowWindow(window_);
    }
    return true;
}

// A new window mode on the window that stands. The window keeps its GL context, so everything
// loaded stays, and the mode changes without the cost of a new context.
void GlfwBackend::ChangeWindow(int width, int height, int flags, const char* title) {
    Flush();
    glfwSetWindowAttrib(window_, GLFW_RESIZABLE, (flags & kFlagResizable) ? GLFW_TRUE : GLFW_FALSE);
    glfwSetWindowAttrib(window_, GLFW_DECORATED, (flags & kFlagDecorated) ? GLFW_TRUE : GLFW_FALSE);
    if (flags & kFlagFullScreen) {
        glfwSetWindowMonitor(window_, glfwGetPrimaryMonitor(), 0, 0, width, height, GLFW_DONT_CARE);
    } else {
        int x = 0, y = 0;
        Centre(width, height, &x, &y);
        glfwSetWindowMonitor(window_, nullptr, x, y, width, height, GLFW_DONT_CARE);
    }
    glfwSetWindowTitle(window_, title ? title : "");
    InstallCallbacks();
    // Some drivers (Mesa's software one) take a window's new size only at a buffer swap: present
    // one black frame now, so that the next frame is drawn at the new size.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window_);
}

// The window in its new mode: the first call makes it, later calls change it in place (as if
// closed and made again: centred, with its title and input callbacks, no key held).
bool GlfwBackend::OpenWindow(int width, int height, int flags, const char* title) {
    if (!InitGlfw()) return false;
    if (width < 1 || height < 1) {
        width = 640;
        height = 480;
    }
    if (window_) {
        ReleaseAllKeys();
        ChangeWindow(width, height, flags, title);
    } else if (!MakeWindow(width, height, flags, title)) {
        return false;
    }
    glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
    glfwGetWindowSize(window_, &winWidth_, &winHeight_);
    EnsureAudio();
    return true;
}

// Never beyond the GL's limit, even while a window that outgrew it waits to be brought back.
void GlfwBackend::WindowSize(int* width, int* height) {
    *width = window_ ? fbWidth_ : 0;
    *height = window_ ? fbHeight_ : 0;
    if (maxWindowSize_ > 0) {
        *width = std::min(*width, maxWindowSize_);
        *height = std::min(*height, maxWindowSize_);
    }
}

// Brings a window larger than the GL draws back to the limit, before a frame is drawn into it.
// The size limits hold only where a window manager enforces them: without one, any client may
// resize the window directly, at any moment, so the size is asked of the server now rather than
// taken from the last resize event (which may not have been read yet). The server applies the
// resize before the driver's next look at the window's size, which comes on the same connection
// with the frame's first drawing.
void GlfwBackend::KeepWithinLimit() {
    if (!window_ || maxWindowSize_ < 1) return;
    int fbW = 0, fbH = 0;
    glfwGetFramebufferSize(window_, &fbW, &fbH);
    if (fbW <= maxWindowSize_ && fbH <= maxWindowSize_) return;
    int winW = 0, winH = 0;
    glfwGetWindowSize(window_, &winW, &winH);
    // Only a side beyond the limit changes.
    if (fbW > maxWindowSize_) winW = ToScreen(maxWindowSize_, fbW, winW);
    if (fbH > maxWindowSize_) winH = ToScreen(maxWindowSize_, fbH, winH);
    glfwSetWindowSize(window_, winW, winH);
}

void GlfwBackend::DesktopSize(int* width, int* height) {
    *width = desktopWidth_;
    *height = desktopHeight_;
}

bool GlfwBackend::HasFocus() { return window_ && glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE; }

void GlfwBackend::InstallCallbacks() {
    glfwSetKeyCallback(window_, OnKeyEvent);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursorPos);
    glfwSetWindowFocusCallback(window_, OnFocusEvent);
    glfwSetWindowCloseCallback(window_, OnCloseEvent);
    glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
    glfwSetWindowSizeCallback(window_, OnWindowSize);
}

int GlfwBackend::MapKey(int k) {
    if ((k >= GLFW_KEY_A && k <= GLFW_KEY_Z) || (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)) return k;
    if (k >= GLFW_KEY_KP_0 && k <= GLFW_KEY_KP_9) return 96 + (k - GLFW_KEY_KP_0);
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return 112 + (k - GLFW_KEY_F1);
    switch (k) {
    case GLFW_KEY_BACKSPACE: return 8;
    case GLFW_KEY_TAB: return 9;
    case GLFW_KEY_ENTER: case GLFW_KEY_KP_ENTER: return 13;
    case GLFW_KEY_LEFT_SHIFT: case GLFW_KEY_RIGHT_SHIFT: return 16;
    case GLFW_KEY_LEFT_CONTROL: case GLFW_KEY_RIGHT_CONTROL: return 17;
    case GLFW_KEY_LEFT_ALT: case GLFW_KEY_RIGHT_ALT: return 18;
    case GLFW_KEY_PAUSE: return 19;
    case GLFW_KEY_CAPS_LOCK: return 20;
    case GLFW_KEY_ESCAPE: return 27;
    case GLFW_KEY_SPACE: return 32;
    case GLFW_KEY_PAGE_UP: return 33;
    case GLFW_KEY_PAGE_DOWN: return 34;
    case GLFW_KEY_END: return 35;
    case GLFW_KEY_HOME: return 36;
    case GLFW_KEY_LEFT: return 37;
    case GLFW_KEY_UP: return 38;
    case GLFW_KEY_RIGHT: return 39;
    case GLFW_KEY_DOWN: return 40;
    case GLFW_KEY_INSERT: return 45;
    case GLFW_KEY_DELETE: return 46;
    case GLFW_KEY_KP_MULTIPLY: return 106;
    case GLFW_KEY_KP_ADD: return 107;
    case GLFW_KEY_KP_SUBTRACT: return 109;
    case GLFW_KEY_KP_DECIMAL: return 110;
    case GLFW_KEY_KP_DIVIDE: return 111;
    case GLFW_KEY_SEMICOLON: return 186;
    case GLFW_KEY_EQUAL: return 187;
    case GLFW_KEY_COMMA: return 188;
    case GLFW_KEY_MINUS: return 189;
    case GLFW_KEY_PERIOD: return 190;
    case GLFW_KEY_SLASH: return 191;
    case GLFW_KEY_GRAVE_ACCENT: return 192;
    case GLFW_KEY_LEFT_BRACKET: return 219;
    case GLFW_KEY_BACKSLASH: return 220;
    case GLFW_KEY_RIGHT_BRACKET: return 221;
    case GLFW_KEY_APOSTROPHE: return 222;
    default: return 0;
    }
}

void GlfwBackend::OnKeyEvent(GLFWwindow*, int key, int, int action, int) {
    int k = MapKey(key);
    if (!k) return;
    // A repeat is one more key-down: it counts as a further hit.
    OnKey(k, action != GLFW_RELEASE);
}

void GlfwBackend::OnMouseButton(GLFWwindow*, int button, int action, int) {
    if (button < 0 || button >= kMouseButtons) return;
    OnKey(key::kMouseLeft + button, action == GLFW_PRESS);
}

void GlfwBackend::OnCursorPos(GLFWwindow* window, double x, double y) {
    // Cursor positions come in screen coordinates; the game works in drawable pixels.
    GlfwBackend* self = Owner(window);
    double sx = self->winWidth_ > 0 && self->fbWidth_ > 0 ? static_cast<double>(self->fbWidth_) / self->winWidth_ : 1.0;
    double sy = self->winHeight_ > 0 && self->fbHeight_ > 0 ? static_cast<double>(self->fbHeight_) / self->winHeight_ : 1.0;
    OnMouseMove(static_cast<float>(x * sx), static_cast<float>(y * sy));
}

void GlfwBackend::OnFocusEvent(GLFWwindow*, int focused) { OnFocus(focused == GLFW_TRUE); }

void GlfwBackend::OnCloseEvent(GLFWwindow*) { OnClose(); }

void GlfwBackend::OnFramebufferSize(GLFWwindow* window, int width, int height) {
    GlfwBackend* self = Owner(window);
    self->fbWidth_ = width;
    self->fbHeight_ = height;
}

void GlfwBackend::OnWindowSize(GLFWwindow* window, int width, int height) {
    GlfwBackend* self = Owner(window);
    self->winWidth_ = width;
    self->winHeight_ = height;
}

void GlfwBackend::PollEvents(bool wait) {
    if (!window_) return;
    ++inEvents_;
    if (wait) glfwWaitEvents();
    else glfwPollEvents();
    --inEvents_;
}

bool GlfwBackend::PollJoypad(int pad, uint8_t buttons[32], float axes[4]) {
    if (!glfwReady_ || pad < 0 || pad > GLFW_JOYSTICK_LAST) return false;
    int jid = GLFW_JOYSTICK_1 + pad;
    if (!glfwJoystickPresent(jid)) return false;
    for (int b = 0; b < 32; ++b) buttons[b] = 0;
    GLFWgamepadstate state;
    if (glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &state)) {
        // Face, shoulder, back and start buttons keep their order; the d-pad is 8 left, 9 up,
        // 10 right, 11 down, then the thumb-stick presses and the guide button.
        for (int b = GLFW_GAMEPAD_BUTTON_A; b <= GLFW_GAMEPAD_BUTTON_START; ++b) buttons[b] = state.buttons[b];
        buttons[kPadLeft] = state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT];
        buttons[kPadUp] = state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_UP];
        buttons[kPadRight] = state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT];
        buttons[kPadDown] = state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_DOWN];
        buttons[kPadLeftThumb] = state.buttons[GLFW_GAMEPAD_BUTTON_LEFT_THUMB];
        buttons[kPadRightThumb] = state.buttons[GLFW_GAMEPAD_BUTTON_RIGHT_THUMB];
        buttons[kPadGuide] = state.buttons[GLFW_GAMEPAD_BUTTON_GUIDE];
        // Stick y grows upwards for the framework; GLFW's grows downwards.
        axes[0] = state.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
        axes[1] = -state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
        axes[2] = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X];
        axes[3] = -state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
        return true;
    }
    // A pad without a known layout: its buttons in the order the device gives them, its first
    // two pairs of axes as the sticks.
    int count = 0;
    const unsigned char* raw = glfwGetJoystickButtons(jid, &count);
    for (int b = 0; raw && b < count && b < 32; ++b) buttons[b] = raw[b] == GLFW_PRESS;
    const float* a = glfwGetJoystickAxes(jid, &count);
    for (int i = 0; i < 4; ++i) {
        float value = a && i < count ? a[i] : 0.0f;
        axes[i] = (i % 2) ? -value : value;
    }
    return true;
}

double GlfwBackend::Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void GlfwBackend::SleepUntil(double seconds) {
    using namespace std::chrono;
    double now = Seconds();
    if (seconds <= now) return;
    // Sleep to a fixed point of the same steady clock, so the wake-up does not drift.
    auto when = steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds)));
    std::this_thread::sleep_until(when);
}

void GlfwBackend::LocalDate(int date[7]) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    date[0] = local.tm_year + 1900;
    date[1] = local.tm_mon + 1;
    date[2] = local.tm_mday;
    date[3] = local.tm_hour;
    date[4] = local.tm_min;
    date[5] = local.tm_sec;
    date[6] = 0;
}

void GlfwBackend::Exit(int code) {
    std::fflush(nullptr);
    // Closing the audio device lets a file-writing device finish its file.
    ShutDownAudio();
    // GLFW may not be torn down from inside one of its callbacks (the close button); the
    // process end takes the window with it then.
    if (glfwReady_ && inEvents_ == 0) {
        if (window_) glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
        glfwReady_ = false;
    }
    // Other threads (network requests) may still run: end the process without running
    // static destructors under them.
    _exit(code);
}

}  // namespace plat
