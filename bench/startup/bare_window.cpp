// bare_window.cpp -- the yardstick of the game's CPU cost: a bare 640x480 GLFW window that only
// clears and presents, 60 times a second, paced the way the game's main loop paces itself (the
// swap interval is ignored under Xvfb). Runs until it is killed, or for the given seconds.
//
// Usage: glfw_bare_window [seconds]
#include <chrono>
#include <cstdlib>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (!glfwInit()) return 1;
    // The game's context: GL 2.1, no depth or stencil, a resizable decorated window.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window = glfwCreateWindow(640, 480, "bare window", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    const auto start = Clock::now();
    auto next = start;
    while (!glfwWindowShouldClose(window)) {
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        next += period;
        if (next < Clock::now() - period) next = Clock::now();   // drop a backlog, as the game does
        std::this_thread::sleep_until(next);
        glfwPollEvents();
        if (seconds > 0.0 && Clock::now() - start >= std::chrono::duration<double>(seconds)) break;
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
