// canvas.cpp -- compositing, distance functions, distance fields of masks and PNG output
#include "canvas.h"

#include <stb_image_write.h>

#include <limits>

namespace ag {

const Col kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Col kInk{0.13f, 0.09f, 0.20f, 1.0f};

// Unpacks 0xRRGGBB into channels 0..1 with the given alpha. For example, 0xFF8000 gives r 1, g
// 128/255 ≈ 0.502 and b 0.
Col Hex(uint32_t rgb, float a) {
    return Col{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Interpolates all four channels, alpha included: t 0 gives x and t 1 gives y. Nothing clamps t,
// so values outside 0..1 extrapolate.
Col Mix(const Col& x, const Col& y, float t) {
    return Col{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Both canvases are premultiplied, so the source colour is scaled by alpha alone and the
// destination by one minus the scaled source alpha. Pixels landing outside this canvas are
// skipped, so any offset is accepted, negative ones included.
void Canvas::Draw(const Canvas& src, int dx, int dy, float alpha) {
    for (int y = 0; y < src.H(); ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.W(); ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.At(x, y);
            float a = s[3] * alpha;
            // Zero coverage leaves the destination untouched instead of rescaling it.
            if (a <= 0.0f) continue;
            float* d = At(tx, ty);
            float k = 1.0f - a;
            for (int i = 0; i < 3; ++i) d[i] = s[i] * alpha + d[i] * k;
            d[3] = a + d[3] * k;
        }
    }
}

// Pixel centres sit at half-integers, so after the 0.5 shift the point (3.5, 2.5) returns pixel
// (3, 2) exactly. Taps outside the canvas add nothing, which fades samples toward transparent near
// the border.
void Canvas::Sample(float x, float y, float out[4]) const {
    float fx = x - 0.5f, fy = y - 0.5f;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    for (int i = 0; i < 4; ++i) out[i] = 0.0f;
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
            int sx = ix + k, sy = iy + j;
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            float wgt = (k ? tx : 1.0f - tx) * (j ? ty : 1.0f - ty);
            const float* s = At(sx, sy);
            for (int i = 0; i < 4; ++i) out[i] += s[i] * wgt;
        }
}

// Clamps to 0..1 and rounds to the nearest of 256 levels, so 0.5 becomes 128.
static uint8_t Byte(float v) {
    v = Clamp01(v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Turns premultiplied floats into the straight 8-bit RGBA that PNG stores, by dividing colour by
// alpha.
void Canvas::ToRgba8(std::vector<uint8_t>* out) const {
    out->assign(static_cast<size_t>(w_) * h_ * 4, 0);
    for (size_t i = 0, n = static_cast<size_t>(w_) * h_; i < n; ++i) {
        const float* s = &p_[i * 4];
        uint8_t a = Byte(s[3]);
        if (a == 0) continue;  // fully transparent pixels are stored as 0, 0, 0, 0
        // This division is only reached when the rounded alpha is at least 1, so s[3] is at least
        // about 0.002 here. For example, premultiplied (0.25, 0, 0, 0.5) is stored as 128, 0, 0,
        // 128.
        float inv = 1.0f / s[3];
        (*out)[i * 4 + 0] = Byte(s[0] * inv);
        (*out)[i * 4 + 1] = Byte(s[1] * inv);
        (*out)[i * 4 + 2] = Byte(s[2] * inv);
        (*out)[i * 4 + 3] = a;
    }
}

bool Canvas::SavePng(const std::string& path) const {
    std::vector<uint8_t> rgba;
    ToRgba8(&rgba);
    return stbi_write_png(path.c_str(), w_, h_, 4, rgba.data(), w_ * 4) != 0;
}

// The corner radius r is taken off the half-sizes and added back as an offset, so the outer extent
// stays hw by hh. With hw = hh = 10 and r = 4, a point 10 right of centre gives qx 4, qy -6, and a
// distance of 4 + 0 - 4 = 0, right on the edge.
float SdBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return Len(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Unsigned distance: the point is projected onto the segment and clamped to its ends. A
// zero-length segment gives the distance to a.
float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float l2 = bax * bax + bay * bay;
    float h = l2 > 0.0f ? Clamp01((pax * bax + pay * bay) / l2) : 0.0f;
    return Len(pax - bax * h, pay - bay * h);
}

// The magnitude is the nearest distance over all edges, pairing each vertex i with its predecessor
// j, starting from the last vertex. The sign flips once for every edge that a horizontal ray from
// the point crosses, so an odd count leaves it negative, whichever way the vertices wind.
float SdPoly(float px, float py, const std::vector<V2>& v) {
    size_t n = v.size();
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SdHeart(float px, float py, float cx, float cy, float s) {
    // The classic two-arc heart: point at the origin, lobes up to a height of about 1.1.
    float k = 2.0f * s / 1.1f;
    // The point is mapped into a unit frame and mirrored in x, so only the right half is solved.
    // There the point of the heart is at y 0 and the lobes reach about 1.1, and the centre lands
    // at y 0.55. At the centre itself the result is -sqrt(0.15125) ≈ -0.39 units, inside.
    float x = std::fabs((px - cx) / k), y = -(py - cy) / k + 0.55f;
    float d;
    // Above the line x + y = 1 the nearest feature is the lobe, a circle at (0.25, 0.75) of radius
    // √2/4. Below it the nearest feature is the cleft point (0, 1) or the diagonal edge at (m, m).
    // The side of x = y gives the sign.
    if (y + x > 1.0f) {
        d = Len(x - 0.25f, y - 0.75f) - std::sqrt(2.0f) / 4.0f;
    } else {
        float a = x * x + (y - 1.0f) * (y - 1.0f);
        float m = 0.5f * std::max(x + y, 0.0f);
        float b = (x - m) * (x - m) + (y - m) * (y - m);
        d = std::sqrt(std::min(a, b)) * (x - y > 0.0f ? 1.0f : -1.0f);
    }
    return d * k;
}

// Vertices sit at (sin a, -cos a) with y down, so angle 0 points up and they run clockwise on
// screen. For n = 4 and rot 0 the corners are up, right, down and left.
std::vector<V2> RegularPoly(float cx, float cy, float r, int n, float rot) {
    std::vector<V2> v;
    for (int i = 0; i < n; ++i) {
        float a = rot + 2.0f * kPi * i / n;
        v.push_back(V2{cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return v;
}

// Steps by half of 2π/n, alternating outer and inner radius and starting with an outer point, so n
// points give 2n vertices.
std::vector<V2> StarPoly(float cx, float cy, float ro, float ri, int n, float rot) {
    std::vector<V2> v;
    for (int i = 0; i < 2 * n; ++i) {
        float a = rot + kPi * i / n;
        float r = (i % 2) ? ri : ro;
        v.push_back(V2{cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return v;
}

// Squared distance transform of one line (Felzenszwalb and Huttenlocher).
static void Dt1(const double* f, int n, double* d, int* v, double* z) {
    // Builds the lower envelope of parabolas rooted at each sample. v holds each envelope
    // parabola's sample index and z the boundaries between them, so z needs n + 1 slots.
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s;
        for (;;) {
            int p = v[k];
            // s is where the parabola of q meets the envelope's last parabola p. If s is at or
            // left of p's own boundary, p is hidden and dropped.
            s = ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * q - 2.0 * p);
            if (s > z[k]) break;
            --k;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    // The second pass walks the envelope, giving each q its squared distance to the nearest sample
    // plus that sample's value.
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        double t = q - v[k];
        d[q] = t * t + f[v[k]];
    }
}

// The transform is separable: a pass down every column, then one along every row of the column
// results, yields exact squared Euclidean distances to the nearest zero cell. Scratch buffers are
// sized for the longer side so both passes share them.
static void Edt(std::vector<double>& g, int w, int h) {
    int n = std::max(w, h);
    std::vector<double> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = g[static_cast<size_t>(y) * w + x];
        Dt1(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) g[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[x] = g[static_cast<size_t>(y) * w + x];
        Dt1(f.data(), w, d.data(), v.data(), z.data());
        for (int x = 0; x < w; ++x) g[static_cast<size_t>(y) * w + x] = d[x];
    }
}

void Mask::ComputeDistance() {
    // The value marks cells with no feature and exceeds any squared distance that fits in the
    // mask.
    const double kFar = 1e12;
    size_t n = static_cast<size_t>(w_) * h_;
    std::vector<double> out(n), in(n);
    for (size_t i = 0; i < n; ++i) {
        // Coverage of 0.5 or more counts as inside. The two transforms measure each pixel's
        // distance to the nearest inside pixel and to the nearest outside pixel.
        bool inside = a_[i] >= 0.5f;
        out[i] = inside ? 0.0 : kFar;  // distance to the inside set
        in[i] = inside ? kFar : 0.0;   // distance to the outside set
    }
    Edt(out, w_, h_);
    Edt(in, w_, h_);
    d_.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        bool inside = a_[i] >= 0.5f;
        // Inside pixels take minus their distance to the outside set, and outside pixels take
        // their distance to the inside set. Subtracting 0.5 puts pixels next to the border at
        // ±0.5.
        float sd = inside ? -static_cast<float>(std::sqrt(in[i]) - 0.5) : static_cast<float>(std::sqrt(out[i]) - 0.5);
        // On anti-aliased edge pixels the coverage gives a finer position: 0.75 gives -0.25 and
        // 0.25 gives 0.25, matching Fill's rule that coverage is 0.5 minus distance.
        if (a_[i] > 0.0f && a_[i] < 1.0f && std::fabs(sd) <= 1.0f) sd = 0.5f - a_[i];
        d_[i] = sd;
    }
}

// Interpolates bilinearly with centres at half-integers. Points off the grid are clamped onto it
// and their distance to the clamp point is added, so the field keeps growing beyond the mask.
float Mask::Dist(float x, float y) const {
    float fx = x - 0.5f, fy = y - 0.5f;
    float cx = std::min(std::max(fx, 0.0f), static_cast<float>(w_ - 1));
    float cy = std::min(std::max(fy, 0.0f), static_cast<float>(h_ - 1));
    float extra = Len(fx - cx, fy - cy);
    // Capping at w - 2 keeps ix + 1 in range. The min inside D covers masks only one pixel wide or
    // tall.
    int ix = std::min(static_cast<int>(cx), w_ - 2), iy = std::min(static_cast<int>(cy), h_ - 2);
    ix = std::max(ix, 0);
    iy = std::max(iy, 0);
    float tx = cx - ix, ty = cy - iy;
    auto D = [&](int xx, int yy) { return d_[static_cast<size_t>(std::min(yy, h_ - 1)) * w_ + std::min(xx, w_ - 1)]; };
    float a = D(ix, iy) + (D(ix + 1, iy) - D(ix, iy)) * tx;
    float b = D(ix, iy + 1) + (D(ix + 1, iy + 1) - D(ix, iy + 1)) * tx;
    return a + (b - a) * ty + extra;
}

// The box is half-open: x1 and y1 are one past the last inked column and row. With no pixel above
// the threshold it stays inverted (x0 = w, x1 = -1) and the result is false.
bool Mask::InkBounds(float threshold, int* x0, int* y0, int* x1, int* y1) const {
    *x0 = w_;
    *y0 = h_;
    *x1 = -1;
    *y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (A(x, y) > threshold) {
                *x0 = std::min(*x0, x);
                *y0 = std::min(*y0, y);
                *x1 = std::max(*x1, x + 1);
                *y1 = std::max(*y1, y + 1);
            }
    return *x1 >= 0;
}

}  // namespace ag
