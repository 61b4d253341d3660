// window_test.cpp -- the real backend in a real window under Xvfb: the window as the desktop sees
// it, a scene drawn through the framework's drawing operations and read back, batching, full
// screen and back, and keyboard and mouse input sent by xdotool
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <X11/Xlib.h>

// GLFW's connection to the X server (declared by glfw3native.h, which also wants the RandR
// headers).
extern "C" Display* glfwGetX11Display(void);

#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "tests/e2e/pixels.h"

namespace {

plat::GlfwBackend* g_backend = nullptr;
c_Image* g_image = nullptr;             // frame 0: red left half, green right; frame 1: white
                                        // top half, half-transparent blue bottom half

class SceneApp : public c_App {
public:
    std::function<void()> draw;
    int resumed = 0;
    int p_OnResume() override {
        ++resumed;
        return 0;
    }
    int p_OnRender() override {
        if (draw) draw();
        return 0;
    }
};
SceneApp* g_app = nullptr;

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// The window named "Zorb 4k" as the X server sees it.
struct XWindow {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
};

XWindow QueryWindow() {
    XWindow w;
    std::string text = Shell("xwininfo -name 'Zorb 4k' 2>/dev/null");
    auto field = [&](const char* name, int* out) {
        size_t at = text.find(name);
        if (at == std::string::npos) return false;
        *out = std::atoi(text.c_str() + at + std::string(name).size());
        return true;
    };
    w.found = field("Absolute upper-left X:", &w.x) && field("Absolute upper-left Y:", &w.y) &&
              field("Width:", &w.width) && field("Height:", &w.height);
    return w;
}

// Handles window events until the condition holds, or for at most 30 s: far longer than the X
// server takes even on a machine loaded with builds and tests.
bool PumpUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        g_backend->PollEvents(false);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The window once the X server shows it at (x, y) with the given size, or as it stands when that
// does not come: the server applies a change of window mode in its own time.
XWindow AwaitWindow(int x, int y, int width, int height) {
    XWindow w;
    PumpUntil([&] {
        w = QueryWindow();
        return w.found && w.x == x && w.y == y && w.width == width && w.height == height;
    });
    return w;
}

// Turns the X server's key repeat off while it lives: a key held longer than the repeat delay
// (660 ms) counts further hits, and a loaded machine may take that long between two xdotool runs.
class NoKeyRepeat {
public:
    NoKeyRepeat() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        XAutoRepeatOff(display_);
        XSync(display_, False);
    }
    ~NoKeyRepeat() {
        if (!display_) return;
        XAutoRepeatOn(display_);
        XCloseDisplay(display_);
    }
    NoKeyRepeat(const NoKeyRepeat&) = delete;
    NoKeyRepeat& operator=(const NoKeyRepeat&) = delete;

private:
    Display* display_;
};

void RenderScene(const std::function<void()>& draw) {
    g_app->draw = draw;
    plat::Render();
    g_app->draw = nullptr;
}

// A 64x32 test image of two 32x32 frames, written as PNG and loaded like the game's images.
c_Image* LoadTestImage() {
    std::vector<uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[(y * 64 + x) * 4];
            if (x < 16) { p[0] = 255; p[1] = 0; p[2] = 0; p[3] = 255; }
            else if (x < 32) { p[0] = 0; p[1] = 255; p[2] = 0; p[3] = 255; }
            else if (y < 16) { p[0] = 255; p[1] = 255; p[2] = 255; p[3] = 255; }
            else { p[0] = 0; p[1] = 0; p[2] = 255; p[3] = 128; }
        }
    }
    char path[] = "/tmp/zorb_e2e_imageXXXXXX.png";
    int fd = mkstemps(path, 4);
    if (fd < 0) return nullptr;
    close(fd);
    stbi_write_png(path, 64, 32, 4, px.data(), 64 * 4);
    c_Image* image = bb_graphics_LoadImage2(String(path), 32, 32, 2, 1);
    std::remove(path);
    return image;
}

// A 128x32 sheet of four 32x32 frames with transparent margins, loaded twice: the first load is
// decoded and its frames narrowed to what can show; the second shares the texture and keeps
// whole cells. Frame 0 a soft disc in the middle, frame 1 a disc cut by its right edge, frame 2
// nothing of its own but frame 3's first column beside it, frame 3 that column.
bool LoadMarginImages(c_Image** narrowed, c_Image** whole) {
    std::vector<uint8_t> px(128 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            uint8_t* p = &px[(y * 128 + x) * 4];
            float d0 = std::hypot(x - 15.5f, y - 15.5f), d1 = std::hypot(x - 60.0f, y - 12.0f);
            float a = 0.0f;
            if (x < 32) a = d0 < 6 ? 1.0f : (d0 < 9 ? (9 - d0) / 3 : 0.0f);
            else if (x < 64) a = d1 < 7 ? 1.0f : 0.0f;
            else if (x == 96 && y >= 10 && y < 20) a = 0.8f;
            p[0] = static_cast<uint8_t>(x * 2);
            p[1] = static_cast<uint8_t>(255 - y * 8);
            p[2] = 200;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    }
    char path[] = "/tmp/zorb_e2e_marginsXXXXXX.png";
    int fd = mkstemps(path, 4);
    if (fd < 0) return false;
    close(fd);
    stbi_write_png(path, 128, 32, 4, px.data(), 128 * 4);
    *narrowed = bb_graphics_LoadImage2(String(path), 32, 32, 4, 1);
    *whole = bb_graphics_LoadImage2(String(path), 32, 32, 4, 1);
    std::remove(path);
    return *narrowed && *whole;
}

void Clear() {
    bb_graphics_SetColor(0, 0, 0);
    bb_graphics_SetAlpha(1);
    bb_graphics_DrawRect(0, 0, static_cast<float>(bb_app_DeviceWidth()), static_cast<float>(bb_app_DeviceHeight()));
}

// The reference scene: images turned and scaled, rectangles, a line, a triangle, alpha and
// additive blending, a tinted image.
void DrawScene() {
    Clear();
    bb_graphics_SetColor(255, 255, 255);
    // Frame 0 at twice its size: red left, green right, around (100, 100).
    bb_graphics_DrawImage2(g_image, 100, 100, 0, 2, 2, 0);
    // Frame 0 stretched to 64x32, then turned 90 degrees counter-clockwise: 32 wide, 64 high,
    // its right (green) half on top.
    bb_graphics_DrawImage2(g_image, 250, 100, 90, 2, 1, 0);
    // An opaque blue square, half covered by white at alpha 0.5.
    bb_graphics_SetColor(0, 0, 255);
    bb_graphics_DrawRect(400, 50, 50, 50);
    bb_graphics_SetColor(255, 255, 255);
    bb_graphics_SetAlpha(0.5f);
    bb_graphics_DrawRect(425, 50, 50, 50);
    bb_graphics_SetAlpha(1);
    // Additive: red added onto dark green.
    bb_graphics_SetColor(0, 128, 0);
    bb_graphics_DrawRect(400, 150, 50, 50);
    bb_graphics_SetBlend(1);
    bb_graphics_SetColor(255, 0, 0);
    bb_graphics_DrawRect(400, 150, 50, 50);
    bb_graphics_SetBlend(0);
    // A yellow line along row 300.
    bb_graphics_SetColor(255, 255, 0);
    bb_graphics_DrawLine(10, 300, 200, 300);
    // A magenta triangle.
    bb_graphics_SetColor(255, 0, 255);
    const float tri[6] = {300, 300, 400, 300, 300, 400};
    bb_graphics_DrawPoly(tri, 6);
    // Frame 1 over white, tinted green: the white half turns green, the half-transparent blue
    // half lets the white through.
    bb_graphics_SetColor(255, 255, 255);
    bb_graphics_DrawRect(468, 268, 64, 64);
    bb_graphics_SetColor(0, 255, 0);
    bb_graphics_DrawImage2(g_image, 500, 300, 0, 2, 2, 1);
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::GlfwBackend& backend = UseRealBackend();
        g_backend = &backend;
        static SceneApp app;
        g_app = &app;
        app.m_new();
        ASSERT_TRUE(plat::Create());
        backend.KeepFrames(true);
        g_image = LoadTestImage();
        ASSERT_NE(g_image, nullptr);
    }
};

TEST_F(WindowTest, OpensTitledCentredWindowOf640x480) {
    XWindow w = AwaitWindow((1280 - 640) / 2, (720 - 480) / 2, 640, 480);
    ASSERT_TRUE(w.found) << "no window named \"Zorb 4k\"";
    EXPECT_EQ(w.width, 640);
    EXPECT_EQ(w.height, 480);
    EXPECT_EQ(w.x, (1280 - 640) / 2);
    EXPECT_EQ(w.y, (720 - 480) / 2);
    EXPECT_EQ(bb_app_DeviceWidth(), 640);
    EXPECT_EQ(bb_app_DeviceHeight(), 480);
    EXPECT_EQ(bb_app_DesktopMode().m_Width, 1280);
    EXPECT_EQ(bb_app_DesktopMode().m_Height, 720);
}

// The picture loader caps sides at what the context can make a texture of.
TEST_F(WindowTest, TellsTheLargestTextureItsContextMakes) {
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    EXPECT_GE(side, 2048);
    EXPECT_EQ(g_backend->MaxTextureSize(), side);
}

TEST_F(WindowTest, DrawsTheSceneAsExpected) {
    RenderScene(DrawScene);
    // Upright image, scaled 2: 64x64 around (100, 100).
    EXPECT_PIXEL(75, 100, 255, 0, 0);
    EXPECT_PIXEL(125, 100, 0, 255, 0);
    EXPECT_PIXEL(90, 70, 255, 0, 0);
    EXPECT_PIXEL(100, 135, 0, 0, 0);
    EXPECT_PIXEL(65, 100, 0, 0, 0);
    // Turned image: green above the centre, red below, 32 wide and 64 high.
    EXPECT_PIXEL(250, 75, 0, 255, 0);
    EXPECT_PIXEL(250, 125, 255, 0, 0);
    EXPECT_PIXEL(262, 90, 0, 255, 0);
    EXPECT_PIXEL(270, 100, 0, 0, 0);
    EXPECT_PIXEL(250, 140, 0, 0, 0);
    // Alpha blending.
    EXPECT_PIXEL(410, 75, 0, 0, 255);
    EXPECT_PIXEL(437, 75, 128, 128, 255);
    EXPECT_PIXEL(460, 75, 128, 128, 128);
    EXPECT_PIXEL(480, 75, 0, 0, 0);
    // Additive blending.
    EXPECT_PIXEL(425, 175, 255, 128, 0);
    // The line covers exactly row 300 from x 10.
    EXPECT_PIXEL(10, 300, 255, 255, 0);
    EXPECT_PIXEL(100, 300, 255, 255, 0);
    EXPECT_PIXEL(100, 299, 0, 0, 0);
    EXPECT_PIXEL(100, 301, 0, 0, 0);
    EXPECT_PIXEL(205, 300, 0, 0, 0);
    // Triangle: inside near the right angle, outside beyond the long edge.
    EXPECT_PIXEL(320, 320, 255, 0, 255);
    EXPECT_PIXEL(345, 345, 255, 0, 255);
    EXPECT_PIXEL(360, 360, 0, 0, 0);
    // Tinted frame 1: top half green, bottom half white through half-transparent blue (the
    // tint takes the blue away).
    EXPECT_PIXEL(500, 285, 0, 255, 0);
    EXPECT_PIXEL(500, 315, 127, 127, 127);
}

TEST_F(WindowTest, BatchesImagesAndShapesIntoOneDrawCall) {
    RenderScene([] {
        Clear();
        for (int i = 0; i < 200; ++i) {
            bb_graphics_SetColor(255, 255, 255);
            bb_graphics_DrawImage2(g_image, 20.0f + i, 40, i * 3.0f, 1, 1, i % 2);
            bb_graphics_SetColor(0, 0, 255);
            bb_graphics_DrawRect(20.0f + i, 100, 2, 2);
            bb_graphics_DrawLine(0, 200, 20.0f + i, 210);
            const float tri[6] = {0, 0, 10, 0, 0, 10};
            bb_graphics_DrawPoly(tri, 6);
        }
    });
    EXPECT_EQ(g_backend->DrawCallsLastFrame(), 1);

    // A blend change ends a batch; switching back ends the next one. (The clear is no draw call.)
    RenderScene([] {
        Clear();
        bb_graphics_DrawRect(0, 0, 10, 10);
        bb_graphics_SetBlend(1);
        bb_graphics_DrawImage2(g_image, 100, 100, 0, 1, 1, 0);
        bb_graphics_SetBlend(0);
        bb_graphics_DrawImage2(g_image, 200, 100, 0, 1, 1, 0);
    });
    EXPECT_EQ(g_backend->DrawCallsLastFrame(), 3);
}

struct ClearCase {
    const char* what;
    bool cleared;                   // the frame begins with a clear instead of the rectangle
    std::function<void()> draw;
};

// A frame's first rectangle turns into a clear only when it is opaque, untextured, upright,
// drawn with alpha blending and covers every pixel; either way the picture is the one the
// rectangle draws. Each case is drawn over the reference scene of the frame before (the back
// buffer keeps it), so that what blends shows the scene through.
TEST_F(WindowTest, FirstCoveringOpaqueRectangleClearsWithTheSamePicture) {
    auto rect = [](float x, float y, float w, float h, float alpha) {
        return [=] {
            bb_graphics_SetColor(40, 90, 200);
            bb_graphics_SetAlpha(alpha);
            bb_graphics_DrawRect(x, y, w, h);
        };
    };
    const ClearCase cases[] = {
        {"the window exactly", true, rect(0, 0, 640, 480, 1)},
        {"beyond the window, as the shell draws it", true, rect(-128, -128, 896, 736, 1)},
        {"one pixel short on the right", false, rect(0, 0, 639, 480, 1)},
        {"one pixel short at the top", false, rect(0, 1, 640, 480, 1)},
        {"translucent", false, rect(-128, -128, 896, 736, 0.5f)},
        {"additive", false, [=] {
             bb_graphics_SetBlend(1);
             rect(-128, -128, 896, 736, 1)();
         }},
        {"turned by the matrix", false, [=] {
             bb_graphics_SetMatrix(0.7071f, 0.7071f, -0.7071f, 0.7071f, 320, -400);
             rect(-100, -100, 1200, 1200, 1)();
         }},
        {"skewed by the matrix", false, [=] {
             bb_graphics_SetMatrix(1, 0, 0.5f, 1, 0, 0);
             rect(-400, -128, 1400, 736, 1)();
         }},
        {"not the first thing drawn", false, [=] {
             rect(10, 10, 5, 5, 1)();
             rect(-128, -128, 896, 736, 1)();
         }},
        {"an image", false, [] { bb_graphics_DrawImage2(g_image, 320, 240, 0, 40, 40, 1); }},
    };
    for (const ClearCase& c : cases) {
        std::vector<uint8_t> frame[2];
        bool cleared[2] = {};
        for (int on = 0; on < 2; ++on) {
            g_backend->ClearForCoveringRect(on == 1);
            RenderScene(DrawScene);
            RenderScene(c.draw);
            cleared[on] = g_backend->ClearedLastFrame();
            frame[on] = ReadFrame(*g_backend, 640, 480);
        }
        g_backend->ClearForCoveringRect(true);
        ASSERT_FALSE(frame[1].empty()) << c.what;
        EXPECT_EQ(cleared[1], c.cleared) << c.what;
        EXPECT_FALSE(cleared[0]) << c.what;
        EXPECT_LE(MaxColourDifference(frame[0], frame[1]), 1) << c.what;
    }

    // A translucent full-window rectangle blends: the scene's red shows through the blue.
    RenderScene(DrawScene);
    RenderScene(rect(-128, -128, 896, 736, 0.5f));
    EXPECT_PIXEL(75, 100, 128 + 20, 45, 100);
}

TEST_F(WindowTest, ShapesOffTheWindowAreNotHandedToTheDriver) {
    // Beyond each edge, a turned image beyond the left one, a triangle below: nothing to draw.
    RenderScene([] {
        Clear();
        bb_graphics_SetColor(255, 0, 0);
        bb_graphics_DrawRect(-20, 100, 20, 20);
        bb_graphics_DrawRect(640, 100, 20, 20);
        bb_graphics_DrawRect(100, -20, 20, 20);
        bb_graphics_DrawRect(100, 480, 20, 20);
        bb_graphics_DrawImage2(g_image, -40, 240, 45, 1, 1, 0);
        const float tri[6] = {0, 490, 100, 490, 0, 600};
        bb_graphics_DrawPoly(tri, 6);
    });
    EXPECT_EQ(g_backend->DrawCallsLastFrame(), 0);
    // One pixel in is drawn.
    RenderScene([] {
        Clear();
        bb_graphics_SetColor(255, 0, 0);
        bb_graphics_DrawRect(-20, 100, 21, 20);
    });
    EXPECT_EQ(g_backend->DrawCallsLastFrame(), 1);
    EXPECT_PIXEL(0, 110, 255, 0, 0);
}

TEST_F(WindowTest, DrawsMoreQuadsThanOneBatchHolds) {
    // 20000 small rectangles, the last one red in the bottom right corner.
    RenderScene([] {
        Clear();
        bb_graphics_SetColor(0, 0, 255);
        for (int i = 0; i < 19999; ++i) bb_graphics_DrawRect(static_cast<float>(i % 600), 10, 1, 1);
        bb_graphics_SetColor(255, 0, 0);
        bb_graphics_DrawRect(630, 470, 10, 10);
    });
    EXPECT_EQ(g_backend->DrawCallsLastFrame(), 2);
    EXPECT_PIXEL(635, 475, 255, 0, 0);
    EXPECT_PIXEL(300, 10, 0, 0, 255);
}

// Frames narrowed to the part that can show draw the same picture as whole cells: scaled up and
// down, turned, tinted, translucent and additive, at fractional positions.
TEST_F(WindowTest, NarrowedFramesDrawTheSamePictureAsWholeCells) {
    c_Image* narrowed = nullptr;
    c_Image* whole = nullptr;
    ASSERT_TRUE(LoadMarginImages(&narrowed, &whole));
    std::vector<uint8_t> frame[2];
    for (int k = 0; k < 2; ++k) {
        c_Image* image = k == 0 ? narrowed : whole;
        RenderScene([image] {
            Clear();
            const float scales[] = {0.8f, 1.37f, 2.6f};
            const float turns[] = {0.0f, 33.0f, 90.0f, 180.0f};
            int n = 0;
            for (float scale : scales) {
                for (float turn : turns) {
                    for (int f = 0; f < 4; ++f, ++n) {
                        bb_graphics_SetBlend(n % 5 == 4 ? 1 : 0);
                        bb_graphics_SetColor(255, n % 3 == 0 ? 128 : 255, 255);
                        bb_graphics_SetAlpha(n % 2 == 0 ? 1.0f : 0.6f);
                        bb_graphics_DrawImage2(image, 30.3f + (n % 8) * 75.7f, 30.6f + (n / 8) * 72.2f, turn, scale,
                                               scale, f);
                    }
                }
            }
            bb_graphics_SetBlend(0);
        });
        frame[k] = ReadFrame(*g_backend, 640, 480);
    }
    ASSERT_FALSE(frame[0].empty());
    EXPECT_LE(MaxColourDifference(frame[0], frame[1]), 1);
    EXPECT_GT(MaxColourDifference(frame[0], std::vector<uint8_t>(frame[0].size(), 0)), 100);   // drawn at all
}

struct KeyCase {
    const char* keysym;
    int key;
    int hits = 1;   // xdotool presses the left Shift and Control with the right ones
};

TEST_F(WindowTest, ReportsKeysByTheirFrameworkNumbers) {
    const KeyCase cases[] = {
        {"a", 65}, {"z", 90}, {"0", 48}, {"9", 57}, {"BackSpace", 8}, {"Tab", 9}, {"Return", 13},
        {"KP_Enter", 13}, {"Shift_L", 16}, {"Shift_R", 16, 2}, {"Control_L", 17}, {"Control_R", 17, 2},
        {"Escape", 27}, {"space", 32}, {"Prior", 33}, {"Next", 34}, {"End", 35}, {"Home", 36},
        {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40}, {"Insert", 45}, {"Delete", 46},
        {"KP_Insert", 96}, {"KP_Home", 103}, {"KP_Prior", 105}, {"F1", 112}, {"F4", 115},
        {"F11", 122}, {"F12", 123}, {"semicolon", 186}, {"equal", 187}, {"comma", 188},
        {"minus", 189}, {"period", 190}, {"slash", 191}, {"grave", 192}, {"bracketleft", 219},
        {"backslash", 220}, {"bracketright", 221}, {"apostrophe", 222},
    };
    NoKeyRepeat noRepeat;
    for (const KeyCase& c : cases) {
        plat::ClearHits();
        Shell(std::string("xdotool keydown ") + c.keysym);
        EXPECT_TRUE(PumpUntil([&] { return bb_input_KeyDown(c.key) == 1; })) << c.keysym << " not held";
        Shell(std::string("xdotool keyup ") + c.keysym);
        EXPECT_TRUE(PumpUntil([&] { return bb_input_KeyDown(c.key) == 0; })) << c.keysym << " not released";
        EXPECT_EQ(bb_input_KeyHit(c.key), c.hits) << c.keysym;
    }
}

TEST_F(WindowTest, KeyRepeatCountsFurtherHits) {
    plat::ClearHits();
    Shell("xdotool keydown b");
    // The server repeats a held key after its delay (660 ms by default).
    bool repeated = PumpUntil([] { return bb_input_KeyHit(66) >= 2; });
    Shell("xdotool keyup b");
    PumpUntil([] { return bb_input_KeyDown(66) == 0; });
    EXPECT_TRUE(repeated) << "hits: " << bb_input_KeyHit(66);
}

TEST_F(WindowTest, ReportsMousePositionAndButtons) {
    XWindow w = QueryWindow();
    ASSERT_TRUE(w.found);
    plat::ClearHits();
    Shell("xdotool mousemove " + std::to_string(w.x + 123) + " " + std::to_string(w.y + 45));
    EXPECT_TRUE(PumpUntil([] { return bb_input_MouseX() == 123.0f && bb_input_MouseY() == 45.0f; }))
        << bb_input_MouseX() << ", " << bb_input_MouseY();
    Shell("xdotool mousedown 1");
    EXPECT_TRUE(PumpUntil([] { return bb_input_MouseDown(0) == 1 && bb_input_TouchDown(0) == 1; }));
    Shell("xdotool mouseup 1");
    EXPECT_TRUE(PumpUntil([] { return bb_input_MouseDown(0) == 0; }));
    EXPECT_EQ(bb_input_KeyHit(1), 1);
    Shell("xdotool click 3");
    EXPECT_TRUE(PumpUntil([] { return bb_input_KeyHit(2) == 1 && bb_input_KeyDown(2) == 0; }));
}

TEST_F(WindowTest, ReportsFocusLostAndRegained) {
    // Another window takes the focus and gives it back: the game is suspended and resumed.
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    GLFWwindow* other = glfwCreateWindow(100, 100, "other", nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    GLFWwindow* ours = g_backend->Window();
    for (int round = 0; round < 2; ++round) {
        int resumed = g_app->resumed;
        glfwFocusWindow(other);
        EXPECT_TRUE(PumpUntil([&] { return glfwGetWindowAttrib(ours, GLFW_FOCUSED) == GLFW_FALSE; }));
        glfwFocusWindow(ours);
        EXPECT_TRUE(PumpUntil([&] { return g_app->resumed == resumed + 1; })) << "round " << round;
    }
    glfwDestroyWindow(other);
    glfwMakeContextCurrent(ours);
    // Whatever the destruction does to the focus is in our queue once the server has answered a
    // round trip made after it.
    XSync(glfwGetX11Display(), False);
    g_backend->PollEvents(false);
    EXPECT_TRUE(g_backend->HasFocus());
}

TEST_F(WindowTest, SwitchesToFullScreenAndBack) {
    // A key still held when the window changes is released.
    Shell("xdotool keydown q");
    ASSERT_TRUE(PumpUntil([] { return bb_input_KeyDown(81) == 1; }));

    c_DisplayMode desktop = bb_app_DesktopMode();
    bb_app_SetDeviceWindow(desktop.m_Width, desktop.m_Height, 1);
    EXPECT_EQ(bb_input_KeyDown(81), 0);
    Shell("xdotool keyup q");
    EXPECT_EQ(bb_app_DeviceWidth(), 1280);
    EXPECT_EQ(bb_app_DeviceHeight(), 720);
    XWindow w = AwaitWindow(0, 0, 1280, 720);
    ASSERT_TRUE(w.found);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.width, 1280);
    EXPECT_EQ(w.height, 720);
    // The whole screen is drawn, and images loaded before the switch still draw.
    RenderScene([] {
        Clear();
        bb_graphics_SetColor(255, 255, 255);
        bb_graphics_DrawImage2(g_image, 1200, 650, 0, 2, 2, 0);
        bb_graphics_SetColor(0, 0, 255);
        bb_graphics_DrawRect(1270, 710, 10, 10);
    });
    EXPECT_PIXEL(1175, 650, 255, 0, 0);
    EXPECT_PIXEL(1225, 650, 0, 255, 0);
    EXPECT_PIXEL(1275, 715, 0, 0, 255);
    // Input reaches the new window.
    plat::ClearHits();
    Shell("xdotool key x");
    EXPECT_TRUE(PumpUntil([] { return bb_input_KeyHit(88) == 1; }));

    bb_app_SetDeviceWindow(640, 480, 6);
    EXPECT_EQ(bb_app_DeviceWidth(), 640);
    EXPECT_EQ(bb_app_DeviceHeight(), 480);
    w = AwaitWindow(320, 120, 640, 480);
    ASSERT_TRUE(w.found);
    EXPECT_EQ(w.width, 640);
    EXPECT_EQ(w.height, 480);
    EXPECT_EQ(w.x, 320);
    EXPECT_EQ(w.y, 120);
    RenderScene(DrawScene);
    EXPECT_PIXEL(75, 100, 255, 0, 0);
    EXPECT_PIXEL(437, 75, 128, 128, 255);
    plat::ClearHits();
    Shell("xdotool key y");
    EXPECT_TRUE(PumpUntil([] { return bb_input_KeyHit(89) == 1; }));
}

}  // namespace
