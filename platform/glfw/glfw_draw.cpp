// glfw_draw.cpp -- fixed-function OpenGL drawing: one preallocated vertex array of quads, a static
// index array, one glDrawElements per texture or blend change
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include "platform/glfw/glfw_backend.h"

namespace plat {
namespace {

constexpr int kBlendAdditive = 1;
constexpr int kPadRows = 3;            // last row repeated, then two rows of white
constexpr size_t kStripBytes = 256 * 1024;   // rows handed to GL at a time when making a texture

}  // namespace

// State of a fresh context: premultiplied blending, GL_MODULATE so that the vertex colour tints
// the texel, an alpha test that skips fully transparent fragments, no depth, and the client arrays
// pointing into the one vertex array.
void GlfwBackend::SetUpContext() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    blend_ = 0;
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const Vertex* v = vertices_.data();
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->color);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    if (textures_.empty()) {
        // Texture 0: one white texel, for shapes without an image.
        const uint8_t white[4] = {255, 255, 255, 255};
        TextureInfo info;
        glGenTextures(1, &info.id);
        glBindTexture(GL_TEXTURE_2D, info.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        info.hasWhite = true;
        info.whiteU = info.whiteV = 0.5f;
        textures_.push_back(info);
    }
    glBound_ = textures_[0].id;
    glBindTexture(GL_TEXTURE_2D, glBound_);
    batchTexture_ = 0;
}

int GlfwBackend::CreateTexture(int width, int height, const TextureRows& rows) {
    if (width < 1 || height < 1 || !window_) return 0;
    Flush();
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    TextureInfo info;
    const bool pad = height + kPadRows <= maxTextureSize_;
    const int texHeight = pad ? height + kPadRows : height;
    if (pad) {
        info.vScale = static_cast<float>(height) / texHeight;
        info.hasWhite = true;
        info.whiteU = 0.5f;
        info.whiteV = (texHeight - 0.5f) / texHeight;
    }
    glGenTextures(1, &info.id);
    if (!info.id) return 0;
    glBindTexture(GL_TEXTURE_2D, info.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    bool ok = glGetError() == GL_NO_ERROR;
    // The image goes up a strip at a time, then its pad rows: the texture is the only whole copy.
    const size_t row = static_cast<size_t>(width) * 4;
    const int stripRows = static_cast<int>(row >= kStripBytes ? 1 : kStripBytes / row);
    std::vector<uint8_t> strip(row * static_cast<size_t>(stripRows < height ? stripRows : height));
    int count = 0;
    for (int y = 0; ok && y < height; y += count) {
        count = height - y < stripRows ? height - y : stripRows;
        ok = rows(y, count, strip.data());
        if (ok) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, count, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    }
    if (ok && pad) {
        std::vector<uint8_t> padRows(row * kPadRows, 0xFF);
        std::memcpy(padRows.data(), &strip[row * static_cast<size_t>(count - 1)], row);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height, width, kPadRows, GL_RGBA, GL_UNSIGNED_BYTE, padRows.data());
    }
    glBindTexture(GL_TEXTURE_2D, glBound_);
    if (!ok || glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &info.id);
        return 0;
    }
    textures_.push_back(info);
    return static_cast<int>(textures_.size()) - 1;
}

// GL_MAX_TEXTURE_SIZE, read when the context was set up.
int GlfwBackend::MaxTextureSize() { return window_ ? maxTextureSize_ : 0; }

void GlfwBackend::BeginFrame(int width, int height) {
    if (!window_) return;
    KeepWithinLimit();
    if (maxWindowSize_ > 0) {
        width = std::min(width, maxWindowSize_);
        height = std::min(height, maxWindowSize_);
    }
    quadCount_ = 0;
    drawCalls_ = 0;
    frameWidth_ = width;
    frameHeight_ = height;
    frameDrawn_ = false;
    cleared_ = false;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);   // window pixels, origin top left, y down
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlfwBackend::SetBlend(int mode) {
    int b = mode == kBlendAdditive ? kBlendAdditive : 0;
    if (b == blend_ || !window_) return;
    Flush();
    blend_ = b;
    if (b == kBlendAdditive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlfwBackend::Flush() {
    if (quadCount_ == 0 || !window_) {
        quadCount_ = 0;
        return;
    }
    const TextureInfo& t = textures_[batchTexture_];
    if (t.id != glBound_) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glBound_ = t.id;
    }
    glDrawElements(GL_TRIANGLES, quadCount_ * 6, GL_UNSIGNED_SHORT, indices_.data());
    ++drawCalls_;
    quadCount_ = 0;
}

// Room for one more quad of the given texture. Untextured shapes draw from the white rows of the
// pending batch's texture (their coordinates are returned), so shapes and images share one draw
// call; a batch of shapes alone moves over to the next image's texture the same way. Anything
// else draws the pending batch first. Null for an unknown texture.
Vertex* GlfwBackend::Reserve(int texture, float* whiteU, float* whiteV) {
    if (texture < 0 || texture >= static_cast<int>(textures_.size()) || !window_) return nullptr;
    if (texture == 0) {
        if (!textures_[batchTexture_].hasWhite) Flush();
        if (quadCount_ == 0) batchTexture_ = 0;
        *whiteU = textures_[batchTexture_].whiteU;
        *whiteV = textures_[batchTexture_].whiteV;
    } else if (texture != batchTexture_) {
        const TextureInfo& next = textures_[texture];
        if (batchTexture_ == 0 && quadCount_ > 0 && next.hasWhite) {
            for (int i = 0, n = quadCount_ * 4; i < n; ++i) {
                vertices_[i].u = next.whiteU;
                vertices_[i].v = next.whiteV;
            }
        } else {
            Flush();
        }
        batchTexture_ = texture;
    }
    if (quadCount_ == kMaxQuads) Flush();
    return &vertices_[static_cast<size_t>(quadCount_++) * 4];
}

// Whether the quad, as the first thing of the frame, may turn into a clear of the window: an
// untextured quad in one opaque colour under alpha blending (which then replaces what is below
// it; additive blending would add to it), an upright rectangle (corners in either turning order;
// turned or skewed quads never qualify) whose edges lie on or beyond the window's, so that it
// covers every pixel whatever the rasteriser's rule for pixels on an edge.
bool GlfwBackend::ClearsWindow(int texture, const Vertex v[4]) const {
    if (!window_ || frameDrawn_ || !clearForCoveringRect_ || texture != 0 || blend_ != 0) return false;
    const uint32_t color = v[0].color;
    if ((color >> 24) != 0xFFu || v[1].color != color || v[2].color != color || v[3].color != color) return false;
    const bool upright = (v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x) ||
                         (v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y);
    if (!upright) return false;
    // NaN corners fail every comparison and do not qualify.
    const float left = std::min(v[0].x, v[2].x), right = std::max(v[0].x, v[2].x);
    const float top = std::min(v[0].y, v[2].y), bottom = std::max(v[0].y, v[2].y);
    return left <= 0.0f && top <= 0.0f && right >= static_cast<float>(frameWidth_) &&
           bottom >= static_cast<float>(frameHeight_);
}

// Whether no pixel of the window can be touched by the corners' shape: all lie beyond one edge
// of the window (pixel centres lie half a pixel inside it).
bool GlfwBackend::OutsideWindow(const Vertex* v, int corners) const {
    bool left = true, right = true, above = true, below = true;
    const float w = static_cast<float>(frameWidth_), h = static_cast<float>(frameHeight_);
    for (int i = 0; i < corners; ++i) {
        left = left && v[i].x <= 0.0f;
        right = right && v[i].x >= w;
        above = above && v[i].y <= 0.0f;
        below = below && v[i].y >= h;
    }
    return left || right || above || below;
}

void GlfwBackend::DrawQuad(int texture, const Vertex v[4]) {
    // Shapes off the window (such as stars wrapping round beyond its edges) would cost the
    // driver their corners and triangles for nothing.
    if (OutsideWindow(v, 4)) return;
    if (ClearsWindow(texture, v)) {
        // Opaque over alpha blending gives exactly the colour: the clear draws the same picture
        // without shading, texturing and blending every pixel of the window.
        const uint32_t c = v[0].color;
        glClearColor((c & 0xFFu) / 255.0f, ((c >> 8) & 0xFFu) / 255.0f, ((c >> 16) & 0xFFu) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        frameDrawn_ = true;
        cleared_ = true;
        return;
    }
    frameDrawn_ = true;
    float u = 0.0f, w = 0.0f;
    Vertex* out = Reserve(texture, &u, &w);
    if (!out) return;
    std::memcpy(out, v, 4 * sizeof(Vertex));
    if (texture == 0) {
        for (int i = 0; i < 4; ++i) {
            out[i].u = u;
            out[i].v = w;
        }
    } else {
        // The image's v runs over its own rows, above the padding: scaled here once per corner
        // rather than by a texture matrix that would change with every texture.
        const float vScale = textures_[texture].vScale;
        for (int i = 0; i < 4; ++i) out[i].v *= vScale;
    }
}

// A triangle is a quad whose last two corners coincide: the second half has no area, and the
// triangle batches with everything else.
void GlfwBackend::DrawTriangle(const Vertex v[3]) {
    if (OutsideWindow(v, 3)) return;
    frameDrawn_ = true;
    float u = 0.0f, w = 0.0f;
    Vertex* out = Reserve(0, &u, &w);
    if (!out) return;
    std::memcpy(out, v, 3 * sizeof(Vertex));
    out[3] = v[2];
    for (int i = 0; i < 4; ++i) {
        out[i].u = u;
        out[i].v = w;
    }
}

// A line is a quad one pixel wide, centred on the pixel centres along the line, so that a line
// at whole coordinates covers exactly one row or column of pixels.
void GlfwBackend::DrawLine(const Vertex v[2]) {
    frameDrawn_ = true;
    float dx = v[1].x - v[0].x, dy = v[1].y - v[0].y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f)) return;
    float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
    float u = 0.0f, w = 0.0f;
    Vertex* out = Reserve(0, &u, &w);
    if (!out) return;
    const float cx = 0.5f, cy = 0.5f;
    out[0] = Vertex{v[0].x + cx + nx, v[0].y + cy + ny, u, w, v[0].color};
    out[1] = Vertex{v[1].x + cx + nx, v[1].y + cy + ny, u, w, v[1].color};
    out[2] = Vertex{v[1].x + cx - nx, v[1].y + cy - ny, u, w, v[1].color};
    out[3] = Vertex{v[0].x + cx - nx, v[0].y + cy - ny, u, w, v[0].color};
}

void GlfwBackend::EndFrame() {
    if (!window_) return;
    Flush();
    drawCallsLastFrame_ = drawCalls_;
    clearedLastFrame_ = cleared_;
    if (keepFrames_) {
        // The back buffer is undefined after the swap, and reading the front one is not
        // supported everywhere: copy the frame before presenting it.
        WindowSize(&keptWidth_, &keptHeight_);
        kept_.resize(static_cast<size_t>(keptWidth_) * keptHeight_ * 4);
        glReadPixels(0, 0, keptWidth_, keptHeight_, GL_RGBA, GL_UNSIGNED_BYTE, kept_.data());
    }
    glfwSwapBuffers(window_);
}

bool GlfwBackend::ReadPixels(int x, int y, int width, int height, uint8_t* rgba) const {
    if (kept_.empty() || x < 0 || y < 0 || width < 1 || height < 1 || x + width > keptWidth_ ||
        y + height > keptHeight_)
        return false;
    // Kept rows run bottom to top.
    size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = &kept_[(static_cast<size_t>(keptHeight_ - 1 - (y + r)) * keptWidth_ + x) * 4];
        std::memcpy(rgba + row * r, src, row);
    }
    return true;
}

}  // namespace plat
