// pixels.h -- pixels of the real window read back in the e2e tests
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/glfw/glfw_backend.h"

struct Rgb {
    int r, g, b;
};

// The pixel at (x, y) of the last presented frame, in window pixels from the top left.
inline Rgb ReadPixel(const plat::GlfwBackend& backend, int x, int y) {
    uint8_t p[4] = {};
    EXPECT_TRUE(backend.ReadPixels(x, y, 1, 1, p));
    return Rgb{p[0], p[1], p[2]};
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
