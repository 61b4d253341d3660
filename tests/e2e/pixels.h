// pixels.h -- pixels of the real window read back in the e2e tests
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/app.h"
#include "platform/glfw/glfw_backend.h"

// The real backend as the framework's, with the framework cleared as for a fresh program: one per
// test program, made at the first call and kept for the program's life (its window with it).
inline plat::GlfwBackend& UseRealBackend() {
    static plat::GlfwBackend backend;
    plat::SetBackend(&backend);
    plat::ResetForTests();
    return backend;
}

struct Rgb {
    int r, g, b;
};

// The pixel at (x, y) of the last presented frame, in window pixels from the top left.
inline Rgb ReadPixel(const plat::GlfwBackend& backend, int x, int y) {
    uint8_t p[4] = {};
    EXPECT_TRUE(backend.ReadPixels(x, y, 1, 1, p));
    return Rgb{p[0], p[1], p[2]};
}

// The whole last presented frame, RGBA rows top to bottom; empty when no frame was kept.
inline std::vector<uint8_t> ReadFrame(const plat::GlfwBackend& backend, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    if (!backend.ReadPixels(0, 0, width, height, rgba.data())) rgba.clear();
    return rgba;
}

// The largest difference of one colour channel between two frames of the same size (alpha not
// compared), or 256 when their sizes differ.
inline int MaxColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;
        int d = std::abs(a[i] - b[i]);
        most = d > most ? d : most;
    }
    return most;
}

// Every channel of the pixel at (x, y) within 3 of (R, G, B), read from the test program's
// backend `g_backend`.
#define EXPECT_PIXEL(x, y, R, G, B)                                                          \
    do {                                                                                     \
        Rgb got_ = ReadPixel(*g_backend, x, y);                                              \
        EXPECT_TRUE(std::abs(got_.r - (R)) <= 3 && std::abs(got_.g - (G)) <= 3 &&            \
                    std::abs(got_.b - (B)) <= 3)                                             \
            << "pixel (" << (x) << ", " << (y) << ") is " << got_.r << "," << got_.g << ","  \
            << got_.b << ", expected " << (R) << "," << (G) << "," << (B);                    \
    } while (0)
