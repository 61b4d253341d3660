// graphics.h -- images and drawing in window pixels through the current matrix, colour and blend
#pragma once
#include <vector>
#include "platform/text.h"

// An image cut into equal frames, left to right and continuing on the next row of cells.
class c_Image {
public:
    int m_Texture = 0;           // backend texture handle
    int m_TexWidth = 0, m_TexHeight = 0;
    int m_Width = 0, m_Height = 0;   // frame size
    int m_Frames = 0;
    float m_HandleX = 0, m_HandleY = 0;
    // Per frame, the part of its cell that can show: left, top, right, bottom in pixels from the
    // cell's top left corner, then the texture coordinates u0, v0, u1, v1 of that part. Empty
    // (right at left) when nothing of the frame can show.
    std::vector<float> m_FrameQuad;
    int p_Width() const { return m_Width; }
    int p_Height() const { return m_Height; }
    int p_Frames() const { return m_Frames; }
};

// Loads the file and cuts it into `frames` cells of cellw x cellh; flags 1 centres each handle.
// Returns null when the file cannot be read or decoded, or holds fewer cells than asked for.
c_Image* bb_graphics_LoadImage2(const String& path, int cellw, int cellh, int frames, int flags);
int bb_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scalex, float scaley, int frame);
int bb_graphics_DrawRect(float x, float y, float w, float h);
int bb_graphics_DrawLine(float x1, float y1, float x2, float y2);
int bb_graphics_DrawOval(float x, float y, float w, float h);
int bb_graphics_DrawPoly(const float* xy, int count);   // count floats: x0, y0, x1, y1, ...
int bb_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
int bb_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty);
int bb_graphics_SetColor(float r, float g, float b);
int bb_graphics_SetAlpha(float a);
int bb_graphics_SetBlend(int mode);

namespace plat {
// Frame start of the render hook: identity matrix, white, alpha 1, blend 0.
void ResetGraphicsState();
// Forget every loaded image (tests).
void ResetImageCache();
}  // namespace plat
