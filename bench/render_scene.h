// render_scene.h -- a full display list (4999 records, the replay limit) over two generated
// sheets and a font, for the render replay benchmarks of the headless and the real backend
#pragma once
#include <stb_image_write.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/random.h"
#include "shell/kivo.h"

namespace scene {

constexpr int kSheetA = 1;    // game folder, 512 x 512 cut 32 x 32: 256 frames
constexpr int kSheetB = 70;   // common folder, the same cut
constexpr int kFont = 99;

struct RenderApp : c_App {
    int p_OnRender() override { return bb_kivo_RenderWorld(0); }
};

// A picture of a byte pattern set by `seed`; with `opaque`, every pixel fully opaque.
inline void WriteSheet(const std::string& path, int w, int h, int seed, bool opaque) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>((i * 31 + seed) & 255);
    if (opaque) {
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
}

// A scratch data folder /tmp/<name>-XXXXXX with the game's sheet, the common sheet and the font.
inline std::string MakeData(const std::string& name, bool opaque) {
    std::string templ = "/tmp/" + name + "-XXXXXX";
    std::string dir = mkdtemp(&templ[0]);
    mkdir((dir + "/541").c_str(), 0755);
    mkdir((dir + "/common").c_str(), 0755);
    WriteSheet(dir + "/541/sheet.png", 512, 512, 1, opaque);
    WriteSheet(dir + "/common/sheet.png", 512, 512, 2, opaque);
    WriteSheet(dir + "/common/font.png", 1024, 512, 3, opaque);
    return dir;
}

inline void RemoveData(const std::string& dir) {
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
}

// Loads both sheets and the font of game 541 from the data folder; false when any is missing.
inline bool LoadSheets() {
    bb_kivo_KIVO_GameNum = 541;
    bb_kivo_LoadImg(kSheetA, String("sheet"), 32, 32, 256);
    bb_kivo_LoadImg(kSheetB, String("sheet"), 32, 32, 256);
    bb_kivo_LoadFont(kFont, String("font"));
    return bb_kivo_KIVO_Img[kSheetA] && bb_kivo_KIVO_Img[kSheetB] && bb_kivo_KIVO_Img[kFont];
}

inline float Rnd(float lo, float hi) { return bb_random_Rnd2(lo, hi); }

// One update's worth of records: mostly image frames from the two sheets (in runs of ten, each
// with its own rotation, scale, tint and alpha), with text, rectangles, lines, triangles and a
// skewed part mixed in; recorded until the update's limit drops the rest.
inline void RecordFullList() {
    static const String score("Score 123456");   // made once: the game's texts are built at load
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    for (int i = 0; bb_kivo_Sprtup <= kMaxRecordIndex; ++i) {
        int kind = i % 100;
        if (kind < 80) {
            bb_kivo_SetCol(Rnd(128, 255), Rnd(128, 255), Rnd(128, 255), Rnd(0.5f, 1));
            bb_kivo_SetSize(Rnd(0.5f, 2), SCALE_SAME);
            bb_kivo_SetRot(Rnd(0, 360));
            int slot = (i / 10) % 2 == 0 ? kSheetA : kSheetB;
            bb_kivo_DrawImg(slot, Rnd(0, 800), Rnd(0, 600), i & 255);
        } else if (kind == 80) {
            bb_kivo_ResetDraw();
            bb_kivo_SetSize(0.5f, SCALE_SAME);
            bb_kivo_Text(Rnd(0, 600), Rnd(0, 600), score, 0, 1, 0, 0);
        } else if (kind < 88) {
            bb_kivo_Ink(kind % 10, 1);
            bb_kivo_Rect(Rnd(0, 800), Rnd(0, 600), 40, 20, 1, 1);
        } else if (kind < 93) {
            bb_kivo_Line(Rnd(0, 800), Rnd(0, 600), Rnd(0, 800), Rnd(0, 600));
        } else if (kind < 98) {
            bb_kivo_Triangle(Rnd(0, 800), Rnd(0, 600), Rnd(0, 800), Rnd(0, 600), Rnd(0, 800), Rnd(0, 600));
        } else if (kind == 98) {
            bb_kivo_SetSkew(0.2f, 0.1f);
        } else {
            bb_kivo_ResetDraw();
        }
    }
}

// The load of the reference measurements: frames of one sheet at natural size up to the limit,
// each with its own rotation, tint and alpha.
inline void RecordOneSheetList() {
    bb_kivo_Sprtup = 0;
    bb_kivo_ResetDraw();
    for (int i = 0; bb_kivo_Sprtup <= kMaxRecordIndex; ++i) {
        bb_kivo_SetCol(Rnd(128, 255), Rnd(128, 255), Rnd(128, 255), Rnd(0.5f, 1));
        bb_kivo_SetRot(Rnd(0, 360));
        bb_kivo_DrawImg(kSheetA, Rnd(0, 800), Rnd(0, 600), i & 255);
    }
}

}  // namespace scene
