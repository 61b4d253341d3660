// draw.h -- draw style, the update's display list of draw records, and its commit
#pragma once

// Draw record: 20 floats; record k at elements 20k..20k+19 of its list.
constexpr int REC_SIZE = 20;
constexpr int REC_ALPHA = 0;
constexpr int REC_RED = 1, REC_GREEN = 2, REC_BLUE = 3;
constexpr int REC_SCALE_X = 4, REC_SCALE_Y = 5;
constexpr int REC_ROTATION = 6;          // degrees, counter-clockwise on screen
constexpr int REC_SKEW_X = 7, REC_SKEW_Y = 8;
constexpr int REC_OPCODE = 9;
constexpr int REC_SLOT = 10;             // image slot (opcode 1)
constexpr int REC_ARG = 11;              // operands 11..16
constexpr int OP_IMAGE = 1, OP_RECT = 2, OP_TRIANGLE = 4, OP_LINE = 5, OP_SKEW = 101;
constexpr int kMaxRecordIndex = 5000;    // records 0..5000 may be recorded per update
constexpr int kCommitMinimum = 16;       // fewer records keep the previous picture

// Draw style elements of bb_kivo_KIVO_DrawStyle.
constexpr int STYLE_ALPHA = 0;
constexpr int STYLE_RED = 1, STYLE_GREEN = 2, STYLE_BLUE = 3;
constexpr int STYLE_SCALE_X = 4, STYLE_SCALE_Y = 5;
constexpr int STYLE_ROTATION = 6;
constexpr int STYLE_SKEW_X = 7, STYLE_SKEW_Y = 8;
constexpr int STYLE_CLEAR_RED = 11, STYLE_CLEAR_GREEN = 12, STYLE_CLEAR_BLUE = 13;   // eased each update
constexpr int STYLE_CLEAR_ALPHA = 14;
constexpr int STYLE_TARGET_RED = 15, STYLE_TARGET_GREEN = 16, STYLE_TARGET_BLUE = 17;

constexpr float ALPHA_KEEP = -100.0f;    // bb_kivo_SetCol: keep the current alpha
constexpr float SCALE_SAME = -37171.0f;  // bb_kivo_SetSize: y the same as x

int bb_kivo_SetCol(float r, float g, float b, float alpha);
int bb_kivo_Alpha(float a);
int bb_kivo_SetSize(float x, float y);
int bb_kivo_SetRot(float degrees);
int bb_kivo_SetSkew(float x, float y);
int bb_kivo_ResetDraw();
int bb_kivo_Ink(int colour, float brightness);
int bb_kivo_InkRot(float angle, float amplitude, float middle, float unused);
int bb_kivo_BGRot(float angle, float amplitude, float middle);
int bb_kivo_SetCLSCol(int r, int g, int b, float alpha);
int bb_kivo_DrawImg(int slot, float x, float y, int frame);
int bb_kivo_Rect(float x, float y, float w, float h, float hx, float hy);
int bb_kivo_Triangle(float x1, float y1, float x2, float y2, float x3, float y3);
int bb_kivo_Line(float x1, float y1, float x2, float y2);
int bb_kivo_Buffer();
