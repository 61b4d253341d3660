// art.h -- what every art module shares: the palette, tile symbols, arrows, output and preview
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "canvas.h"
#include "font.h"

namespace ag {

// The eight tile looks: one colour and one symbol per tile value.
enum Symbol { kHeart, kCircle, kStar, kTriangle, kDiamond, kSquare, kMoon, kPlus, kSymbolCount };
Col TileColour(int row);
// Signed distance of a symbol centred on (cx, cy) with radius r (it fits a circle of that radius).
float SdSymbol(int symbol, float px, float py, float cx, float cy, float r);

// A bold arrow from (ax, ay) to (bx, by): shaft half-width w, head half-width hw and length hl.
float SdArrow(float px, float py, float ax, float ay, float bx, float by, float w, float hw, float hl);

// A frame's worth of glossy round button: disc of radius r in colour c with a dark rim and shine.
void GlossyDisc(Canvas& c, float cx, float cy, float r, const Col& col);

// The shell's emblem, a round badge of radius r (the loading mosaic and a corner icon).
struct Context;
void DrawEmblem(Context& ctx, Canvas& c, float cx, float cy, float r);

// Shared state of one run: the output folder, the glyph fonts, and the sheets for the preview.
struct Context {
    std::string outDir;
    Font sans;  // DejaVu Sans Bold: glyph shapes for the font sheet, the logos and labels

    struct Preview {
        std::string name;  // path under data/
        int fw, fh, frames;
        Canvas image;
    };
    std::mutex lock;
    std::vector<Preview> previews;
    std::vector<std::string> errors;

    // Writes data/<rel>.png and keeps a copy for the contact sheet.
    void Save(const std::string& rel, const Sheet& s);
    void SaveImage(const std::string& rel, const Canvas& c, int fw, int fh, int frames);
    void Error(const std::string& what);
};

// Art modules.
void MakeTiles(Context& ctx);       // 541/tiles, 541/tile2, 541/gfx
void MakeFont(Context& ctx);        // common/bandwidth
void MakeIcons(Context& ctx);       // common/icons
void MakeRings(Context& ctx);       // common/circle
void MakeOptions(Context& ctx);     // common/options
void MakeScoreboard(Context& ctx);  // common/scoreboard
void MakeParticles(Context& ctx);   // common/part-shapefull, parts_shape, parts_smoke, parts_cluster, parts_stars
void MakeEmblem(Context& ctx);      // common/KIVOLogo
void MakeLogo(Context& ctx);        // 541/logo
void MakeMenu(Context& ctx);        // 541/menu
void MakeBadges(Context& ctx);      // 541/BadgesA
void MakeSounds(Context& ctx);      // 541/sfx/*.wav, common/09x.wav
void MakeTune(Context& ctx);        // 541/sfx/jollies.ogg
bool MakePreview(Context& ctx, const std::string& path);

// Advance width of a character code in the game's text layout (at scale 1).
int GlyphAdvance(int code);

// Draws text with the sans font centred on (cx, cy).
void DrawLabel(Context& ctx, Canvas& c, const std::string& s, float cx, float cy, float em, const Col& fill,
               float outline, float xScale = 1.0f);

}  // namespace ag
