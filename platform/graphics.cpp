// graphics.cpp -- images and drawing: corners are transformed here and handed to the backend
#include "platform/graphics.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/png.h"
#include <stb_image.h>

namespace {

struct Matrix {
    float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;
};

struct State {
    Matrix m;
    float r = 255, g = 255, b = 255, a = 1;
    int blend = 0;
    uint32_t color = 0xFFFFFFFFu;   // premultiplied RGBA8
};

State g_state;

struct Texture {
    int handle = 0;
    int width = 0, height = 0;
};
// One texture per file: a file loaded into several slots is decoded and uploaded once.
std::map<std::string, Texture> g_textures;
std::vector<std::unique_ptr<c_Image>> g_images;

uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

void UpdateColor() {
    float a = g_state.a < 0.0f ? 0.0f : (g_state.a > 1.0f ? 1.0f : g_state.a);
    uint32_t r = ToByte(g_state.r * a), g = ToByte(g_state.g * a), b = ToByte(g_state.b * a);
    uint32_t al = ToByte(a * 255.0f);
    g_state.color = r | (g << 8) | (b << 16) | (al << 24);
}

// Decodes an image file into a new texture, premultiplied once here: the backend blends with
// premultiplied alpha. The common kind of PNG is decoded row by row as the texture takes it;
// any other file, or one that reader stops on, is decoded whole by stb_image, which then decides.
bool DecodeToTexture(const std::string& file, Texture* t) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(file, plat::kImageFileCap, &bytes) || bytes.empty()) return false;
    plat::Backend& backend = plat::GetBackend();
    {   // the reader and its stream state are gone before a whole decode starts
        plat::PngRows png;
        if (png.Open(bytes.data(), bytes.size())) {
            const int w = png.Width(), h = png.Height();
            bool faulty = false;
            t->handle = backend.CreateTexture(w, h, [&](int, int count, uint8_t* rgba) {
                faulty = !png.Read(count, rgba);
                if (!faulty) plat::Premultiply(rgba, static_cast<size_t>(w) * static_cast<size_t>(count));
                return !faulty;
            });
            if (!faulty) {
                t->width = w;
                t->height = h;
                return t->handle != 0;
            }
        }
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!pixels) return false;
    plat::Premultiply(pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
    const size_t row = static_cast<size_t>(w) * 4;
    t->handle = backend.CreateTexture(w, h, [&](int y, int count, uint8_t* rgba) {
        std::memcpy(rgba, pixels + row * static_cast<size_t>(y), row * static_cast<size_t>(count));
        return true;
    });
    t->width = w;
    t->height = h;
    stbi_image_free(pixels);
    return t->handle != 0;
}

inline plat::Vertex Point(float x, float y, float u, float v) {
    const Matrix& m = g_state.m;
    return plat::Vertex{m.ix * x + m.jx * y + m.tx, m.iy * x + m.jy * y + m.ty, u, v, g_state.color};
}

}  // namespace

namespace plat {
void ResetGraphicsState() {
    g_state = State();
    GetBackend().SetBlend(0);
}

void ResetImageCache() {
    g_textures.clear();
    g_images.clear();
}
}  // namespace plat

c_Image* bb_graphics_LoadImage2(const String& path, int cellw, int cellh, int frames, int flags) {
    if (cellw <= 0 || cellh <= 0 || frames <= 0) return nullptr;
    std::string file = bb_data_FixDataPath(path).ToUtf8();
    auto it = g_textures.find(file);
    if (it == g_textures.end()) {
        Texture t;
        if (!DecodeToTexture(file, &t)) return nullptr;
        it = g_textures.emplace(file, t).first;
    }
    const Texture& t = it->second;
    int cols = t.width / cellw, rows = t.height / cellh;
    if (cols < 1 || static_cast<long>(cols) * rows < frames) return nullptr;
    auto img = std::make_unique<c_Image>();
    img->m_Texture = t.handle;
    img->m_TexWidth = t.width;
    img->m_TexHeight = t.height;
    img->m_Width = cellw;
    img->m_Height = cellh;
    img->m_Frames = frames;
    if (flags & 1) {
        img->m_HandleX = cellw * 0.5f;
        img->m_HandleY = cellh * 0.5f;
    }
    img->m_FrameUV.resize(static_cast<size_t>(frames) * 4);
    for (int f = 0; f < frames; ++f) {
        int cx = f % cols, cy = f / cols;
        float* uv = &img->m_FrameUV[static_cast<size_t>(f) * 4];
        uv[0] = static_cast<float>(cx * cellw) / t.width;
        uv[1] = static_cast<float>(cy * cellh) / t.height;
        uv[2] = static_cast<float>((cx + 1) * cellw) / t.width;
        uv[3] = static_cast<float>((cy + 1) * cellh) / t.height;
    }
    g_images.push_back(std::move(img));
    return g_images.back().get();
}

int bb_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scalex, float scaley, int frame) {
    if (!image || frame < 0 || frame >= image->m_Frames) return 0;
    const float* uv = &image->m_FrameUV[static_cast<size_t>(frame) * 4];
    float x0 = -image->m_HandleX * scalex, y0 = -image->m_HandleY * scaley;
    float x1 = x0 + image->m_Width * scalex, y1 = y0 + image->m_Height * scaley;
    // Positive rotation turns counter-clockwise on screen (y points down).
    float c = 1.0f, s = 0.0f;
    if (rotation != 0.0f) {
        float rad = rotation * 0.017453292519943295f;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    auto corner = [&](float px, float py, float u, float v) {
        return Point(x + px * c + py * s, y - px * s + py * c, u, v);
    };
    plat::Vertex q[4] = {corner(x0, y0, uv[0], uv[1]), corner(x1, y0, uv[2], uv[1]), corner(x1, y1, uv[2], uv[3]),
                         corner(x0, y1, uv[0], uv[3])};
    plat::GetBackend().DrawQuad(image->m_Texture, q);
    return 0;
}

int bb_graphics_DrawRect(float x, float y, float w, float h) {
    plat::Vertex q[4] = {Point(x, y, 0, 0), Point(x + w, y, 0, 0), Point(x + w, y + h, 0, 0), Point(x, y + h, 0, 0)};
    plat::GetBackend().DrawQuad(0, q);
    return 0;
}

int bb_graphics_DrawLine(float x1, float y1, float x2, float y2) {
    plat::Vertex l[2] = {Point(x1, y1, 0, 0), Point(x2, y2, 0, 0)};
    plat::GetBackend().DrawLine(l);
    return 0;
}

int bb_graphics_DrawPoly(const float* xy, int count) {
    int corners = count / 2;
    if (corners < 3 || corners > 1024) return 0;
    plat::Backend& backend = plat::GetBackend();
    plat::Vertex t[3] = {Point(xy[0], xy[1], 0, 0), {}, {}};
    for (int i = 1; i + 1 < corners; ++i) {
        t[1] = Point(xy[2 * i], xy[2 * i + 1], 0, 0);
        t[2] = Point(xy[2 * i + 2], xy[2 * i + 3], 0, 0);
        backend.DrawTriangle(t);
    }
    return 0;
}

int bb_graphics_DrawOval(float x, float y, float w, float h) {
    constexpr int kSegments = 48;
    float xy[kSegments * 2];
    float rx = w * 0.5f, ry = h * 0.5f;
    for (int i = 0; i < kSegments; ++i) {
        float a = 6.2831853f * i / kSegments;
        xy[2 * i] = x + rx + rx * std::cos(a);
        xy[2 * i + 1] = y + ry + ry * std::sin(a);
    }
    return bb_graphics_DrawPoly(xy, kSegments * 2);
}

int bb_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
    g_state.m = Matrix{ix, iy, jx, jy, tx, ty};
    return 0;
}

int bb_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty) {
    const Matrix c = g_state.m;
    g_state.m.ix = c.ix * ix + c.jx * iy;
    g_state.m.iy = c.iy * ix + c.jy * iy;
    g_state.m.jx = c.ix * jx + c.jx * jy;
    g_state.m.jy = c.iy * jx + c.jy * jy;
    g_state.m.tx = c.ix * tx + c.jx * ty + c.tx;
    g_state.m.ty = c.iy * tx + c.jy * ty + c.ty;
    return 0;
}

int bb_graphics_SetColor(float r, float g, float b) {
    g_state.r = r;
    g_state.g = g;
    g_state.b = b;
    UpdateColor();
    return 0;
}

int bb_graphics_SetAlpha(float a) {
    g_state.a = a;
    UpdateColor();
    return 0;
}

int bb_graphics_SetBlend(int mode) {
    int b = mode == 1 ? 1 : 0;
    if (b != g_state.blend) {
        g_state.blend = b;
        plat::GetBackend().SetBlend(b);
    }
    return 0;
}
