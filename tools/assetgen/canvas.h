// canvas.h -- float RGBA canvases, anti-aliased shapes from signed distances, sheets of frames
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag {

constexpr float kPi = 3.14159265358979f;

// Straight (not premultiplied) colour, channels 0..1.
struct Col {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

Col Hex(uint32_t rgb, float a = 1.0f);
Col Mix(const Col& x, const Col& y, float t);
inline Col Lighten(const Col& c, float t) {
    return Mix(c, Col{1.0f, 1.0f, 1.0f, c.a}, t);
}
inline Col Darken(const Col& c, float t) {
    return Mix(c, Col{0.0f, 0.0f, 0.0f, c.a}, t);
}
inline Col WithAlpha(Col c, float a) {
    c.a = a;
    return c;
}
extern const Col kWhite;
extern const Col kInk;  // the dark outline colour shared by all art

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Premultiplied RGBA image.
class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h) : w_(w), h_(h), p_(static_cast<size_t>(w) * h * 4, 0.0f) {}
    int W() const { return w_; }
    int H() const { return h_; }
    float* At(int x, int y) { return &p_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    const float* At(int x, int y) const { return &p_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    // Source-over of a straight colour at coverage cov.
    void Blend(int x, int y, const Col& c, float cov) {
        float a = c.a * cov;
        if (a <= 0.0f) return;
        float* d = At(x, y);
        float k = 1.0f - a;
        d[0] = c.r * a + d[0] * k;
        d[1] = c.g * a + d[1] * k;
        d[2] = c.b * a + d[2] * k;
        d[3] = a + d[3] * k;
    }
    // Source-over of another canvas at an integer offset.
    void Draw(const Canvas& src, int dx, int dy, float alpha = 1.0f);
    // Bilinear sample, premultiplied, zero outside.
    void Sample(float x, float y, float out[4]) const;
    bool SavePng(const std::string& path) const;
    void ToRgba8(std::vector<uint8_t>* out) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> p_;
};

// Bounds of a fill, in pixels.
struct Box {
    float x0, y0, x1, y1;
};
inline Box Around(float cx, float cy, float r) {
    return Box{cx - r, cy - r, cx + r, cy + r};
}

// Fills where the signed distance sd(x, y) (pixels, negative inside) is below zero, with colour
// paint(x, y). soft > 0 widens the edge into a blur of that radius (shadows, glows).
template <class D, class P>
void Fill(Canvas& c, const Box& b, D sd, P paint, float soft = 0.0f) {
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    int x1 = std::min(c.W(), static_cast<int>(std::ceil(b.x1)) + 1);
    int y1 = std::min(c.H(), static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = sd(px, py);
            float cov = soft > 0.0f ? 1.0f - Smooth(-soft, soft, d) : Clamp01(0.5f - d);
            if (cov <= 0.0f) continue;
            c.Blend(x, y, paint(px, py), cov);
        }
}
template <class D>
void FillSolid(Canvas& c, const Box& b, D sd, const Col& col, float soft = 0.0f) {
    Fill(
        c, b, sd, [&](float, float) { return col; }, soft);
}

// Signed distances (pixels, negative inside).
struct V2 {
    float x, y;
};
inline float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}
inline float SdCircle(float px, float py, float cx, float cy, float r) {
    return Len(px - cx, py - cy) - r;
}
float SdBox(float px, float py, float cx, float cy, float hw, float hh, float r);
float SdSegment(float px, float py, float ax, float ay, float bx, float by);
float SdPoly(float px, float py, const std::vector<V2>& v);
// Heart of height about 2 * s centred on (cx, cy), point down.
float SdHeart(float px, float py, float cx, float cy, float s);
// Regular polygon and star outlines (rotation in radians, 0 = a corner straight up).
std::vector<V2> RegularPoly(float cx, float cy, float r, int n, float rot = 0.0f);
std::vector<V2> StarPoly(float cx, float cy, float ro, float ri, int n, float rot = 0.0f);
// Rotates (x, y) about (cx, cy) by -a, so a shape tested at the result appears turned by +a.
inline void Unrotate(float& x, float& y, float cx, float cy, float a) {
    float s = std::sin(-a), c = std::cos(-a);
    float dx = x - cx, dy = y - cy;
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

// A coverage mask (glyphs, text) with its signed distance field, for outlines and shadows.
class Mask {
public:
    Mask() = default;
    Mask(int w, int h) : w_(w), h_(h), a_(static_cast<size_t>(w) * h, 0.0f) {}
    int W() const { return w_; }
    int H() const { return h_; }
    float& A(int x, int y) { return a_[static_cast<size_t>(y) * w_ + x]; }
    float A(int x, int y) const { return a_[static_cast<size_t>(y) * w_ + x]; }
    // Builds the distance field; needed before Dist().
    void ComputeDistance();
    // Signed distance at a point (bilinear), large outside the mask's area.
    float Dist(float x, float y) const;
    // Extent of pixels with coverage above the threshold; false when empty.
    bool InkBounds(float threshold, int* x0, int* y0, int* x1, int* y1) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> a_, d_;
};

// Frames of equal size laid out left to right, continuing on the next row of cells.
class Sheet {
public:
    Sheet(int fw, int fh, int frames, int cols)
        : fw_(fw), fh_(fh), frames_(frames), cols_(cols), canvas_(fw * cols, fh * ((frames + cols - 1) / cols)) {}
    void Put(int frame, const Canvas& c) { canvas_.Draw(c, (frame % cols_) * fw_, (frame / cols_) * fh_); }
    int FrameW() const { return fw_; }
    int FrameH() const { return fh_; }
    int Frames() const { return frames_; }
    int Cols() const { return cols_; }
    const Canvas& Image() const { return canvas_; }
    Canvas& Image() { return canvas_; }

private:
    int fw_, fh_, frames_, cols_;
    Canvas canvas_;
};

// Small seeded generator: the same seed gives the same art on every run.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        s_ += 0x6D2B79F5u;
        uint32_t z = s_;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return z ^ (z >> 14);
    }
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t s_;
};

}  // namespace ag
