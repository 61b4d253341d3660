// graphics.cpp -- images and drawing: corners are transformed here and handed to the backend
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/png.h"

namespace {

struct Matrix {
    float ix = 1, iy = 0, jx = 0, jy = 1, tx = 0, ty = 0;
};

struct State {
    Matrix m;
    float r = 255, g = 255, b = 255, a = 1;
    int blend = 0;
    uint32_t color = 0xFFFFFFFFu;   // premultiplied RGBA8
    bool colorStale = false;        // colour or alpha set since `color` was made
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

// Makes the premultiplied colour of the colour and alpha set last; the setters only mark it
// stale, so that setting both for each shape makes it once.
void UpdateColor() {
    if (!g_state.colorStale) return;
    g_state.colorStale = false;
    float a = g_state.a < 0.0f ? 0.0f : (g_state.a > 1.0f ? 1.0f : g_state.a);
    uint32_t r = ToByte(g_state.r * a), g = ToByte(g_state.g * a), b = ToByte(g_state.b * a);
    uint32_t al = ToByte(a * 255.0f);
    g_state.color = r | (g << 8) | (b << 16) | (al << 24);
}

// Which texels of a decoded picture have non-zero alpha, one bit each: all that narrowing the
// frames needs of the pixels, at a thirty-second of their size, filled as the rows go by.
class InkMap {
public:
    void Reset(int width, int height) {
        width_ = width;
        words_ = (static_cast<size_t>(width) + 63) / 64;
        bits_.assign(words_ * static_cast<size_t>(height), 0);
    }
    void AddRows(int y, int count, const uint8_t* rgba) {
        for (int r = 0; r < count; ++r, rgba += static_cast<size_t>(width_) * 4) {
            uint64_t* row = &bits_[words_ * static_cast<size_t>(y + r)];
            for (int x = 0; x < width_; ++x)
                if (rgba[x * 4 + 3] != 0) row[x >> 6] |= uint64_t{1} << (x & 63);
        }
    }
    bool Inked(int x, int y) const { return (bits_[words_ * static_cast<size_t>(y) + (x >> 6)] >> (x & 63)) & 1; }

private:
    int width_ = 0;
    size_t words_ = 0;
    std::vector<uint64_t> bits_;
};

// Decodes a picture file into a new texture, premultiplied once here: the backend blends with
// premultiplied alpha. Only PNG is read, and only a picture within the cap (png.h) for the
// backend's largest texture: anything else counts as missing. The common kind of PNG is decoded
// row by row as the texture takes it; any other, or one that reader stops on, is decoded whole,
// which then decides. `ink` learns which texels show.
bool DecodeToTexture(const std::string& file, Texture* t, InkMap* ink) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadFile(file, plat::kImageFileCap, &bytes) || bytes.empty()) return false;
    plat::Backend& backend = plat::GetBackend();
    const int textureSide = backend.MaxTextureSize();
    {   // the reader and its stream state are gone before a whole decode starts
        plat::PngRows png;
        if (png.Open(bytes.data(), bytes.size(), textureSide)) {
            const int w = png.Width(), h = png.Height();
            bool faulty = false;
            ink->Reset(w, h);
            t->handle = backend.CreateTexture(w, h, [&](int y, int count, uint8_t* rgba) {
                faulty = !png.Read(count, rgba);
                if (faulty) return false;
                plat::Premultiply(rgba, static_cast<size_t>(w) * static_cast<size_t>(count));
                ink->AddRows(y, count, rgba);
                return true;
            });
            if (!faulty) {
                t->width = w;
                t->height = h;
                return t->handle != 0;
            }
        }
    }
    plat::PngPicture picture;
    if (!plat::DecodePng(bytes.data(), bytes.size(), textureSide, &picture)) return false;
    bytes = std::vector<uint8_t>();   // the file is not needed beside the pixels
    const int w = picture.Width(), h = picture.Height();
    uint8_t* pixels = picture.Pixels();
    plat::Premultiply(pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
    ink->Reset(w, h);
    ink->AddRows(0, h, pixels);
    const size_t row = static_cast<size_t>(w) * 4;
    t->handle = backend.CreateTexture(w, h, [&](int y, int count, uint8_t* rgba) {
        std::memcpy(rgba, pixels + row * static_cast<size_t>(y), row * static_cast<size_t>(count));
        return true;
    });
    t->width = w;
    t->height = h;
    return t->handle != 0;
}

// The part of a cell that can show, narrowed from the whole cell {0, 0, cw, ch} in `part` (left,
// top, right, bottom, in texels from the cell's corner at cx, cy). A texel of alpha 0 is
// premultiplied to nothing and draws nothing in either blend mode, and a linear filter reads at
// most the texel on either side of a sample's own: the part is every texel of non-zero alpha in
// the cell or touching it (beyond the texture's edge the filter repeats the edge), and one texel
// more on each side, within the cell. Fragments outside it read only empty texels, so the part
// draws the same picture as the cell. A cell with nothing of non-zero alpha in reach gets an
// empty part.
void ShowingPart(const InkMap& ink, int width, int height, int cx, int cy, int cw, int ch, int part[4]) {
    int left = cw, top = ch, right = -1, bottom = -1;   // inked texels, relative to the cell
    const int x0 = std::max(cx - 1, 0), x1 = std::min(cx + cw, width - 1);
    const int y0 = std::max(cy - 1, 0), y1 = std::min(cy + ch, height - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!ink.Inked(x, y)) continue;
            left = std::min(left, x - cx);
            right = std::max(right, x - cx);
            top = std::min(top, y - cy);
            bottom = std::max(bottom, y - cy);
        }
    }
    if (right < left) {
        part[0] = part[2] = 0;
        part[1] = part[3] = 0;
        return;
    }
    part[0] = std::max(left - 1, 0);
    part[1] = std::max(top - 1, 0);
    part[2] = std::min(right + 2, cw);
    part[3] = std::min(bottom + 2, ch);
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
    // Which texels show, when the file is decoded now (not when its texture is shared).
    InkMap ink;
    bool decoded = false;
    if (it == g_textures.end()) {
        Texture t;
        if (!DecodeToTexture(file, &t, &ink)) return nullptr;
        decoded = true;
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
    img->m_FrameQuad.resize(static_cast<size_t>(frames) * 8);
    for (int f = 0; f < frames; ++f) {
        int cx = f % cols * cellw, cy = f / cols * cellh;
        int part[4] = {0, 0, cellw, cellh};
        if (decoded) ShowingPart(ink, t.width, t.height, cx, cy, cellw, cellh, part);
        float* q = &img->m_FrameQuad[static_cast<size_t>(f) * 8];
        for (int k = 0; k < 4; ++k) q[k] = static_cast<float>(part[k]);
        q[4] = static_cast<float>(cx + part[0]) / t.width;
        q[5] = static_cast<float>(cy + part[1]) / t.height;
        q[6] = static_cast<float>(cx + part[2]) / t.width;
        q[7] = static_cast<float>(cy + part[3]) / t.height;
    }
    g_images.push_back(std::move(img));
    return g_images.back().get();
}

int bb_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scalex, float scaley, int frame) {
    if (!image || frame < 0 || frame >= image->m_Frames) return 0;
    UpdateColor();
    const float* part = &image->m_FrameQuad[static_cast<size_t>(frame) * 8];
    if (!(part[2] > part[0])) return 0;   // nothing of the frame can show
    const float* uv = part + 4;
    // The cell's corner relative to the handle, then the part that can show (the whole cell's
    // corners come out exactly as from the cell's size).
    const float cx = -image->m_HandleX * scalex, cy = -image->m_HandleY * scaley;
    float x0 = cx + part[0] * scalex, y0 = cy + part[1] * scaley;
    float x1 = cx + part[2] * scalex, y1 = cy + part[3] * scaley;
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
    UpdateColor();
    plat::Vertex q[4] = {Point(x, y, 0, 0), Point(x + w, y, 0, 0), Point(x + w, y + h, 0, 0), Point(x, y + h, 0, 0)};
    plat::GetBackend().DrawQuad(0, q);
    return 0;
}

int bb_graphics_DrawLine(float x1, float y1, float x2, float y2) {
    UpdateColor();
    plat::Vertex l[2] = {Point(x1, y1, 0, 0), Point(x2, y2, 0, 0)};
    plat::GetBackend().DrawLine(l);
    return 0;
}

int bb_graphics_DrawPoly(const float* xy, int count) {
    int corners = count / 2;
    if (corners < 3 || corners > 1024) return 0;
    UpdateColor();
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
    g_state.colorStale = true;
    return 0;
}

int bb_graphics_SetAlpha(float a) {
    g_state.a = a;
    g_state.colorStale = true;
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
