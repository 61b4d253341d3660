// endseq.cpp -- the end-of-game banner: two triangles slide in, a two-word caption flies in, the
// music stops, a jingle plays, the game returns to the menu and the banner slides out again
#include "shell/endseq.h"

#include <algorithm>

#include "shell/draw.h"
#include "shell/globals.h"
#include "shell/sound.h"
#include "shell/text.h"

namespace {

// Caption lines by end reason; reason 0 and anything unknown read "Game" / "Over".
struct Caption {
    String left;
    String right;
};

const Caption& CaptionFor(int reason) {
    static const Caption captions[] = {
        {"Game", "Over"},    {"Level", "Complete"}, {"Quit", "Game"},
        {"You Got", "Cuddled"}, {"Out Of", "Time"}, {"!Well", "Done!"},
    };
    if (reason < 1 || reason > 5) return captions[0];
    return captions[reason];
}

}  // namespace

int bb_kivo_GameOver() {
    bb_kivo_ResetDraw();
    const int e = bb_kivo_KIVO_EndofGame + 1;
    bb_kivo_KIVO_EndofGame = e;
    // Time runs forward to the middle of the sequence and back out again after it.
    const int t = e <= ENDSEQ_TO_MENU ? e - 1 : ENDSEQ_LAST - e;
    const int off = (t - 40) * 32;
    int o = 0;   // sideways shift of the triangles
    int d = 0;   // vertical shift of the caption words
    if (off <= 0) {
        o = std::min(0, 2 * off + 320);
        d = off;
    }

    const float w = static_cast<float>(bb_kivo_jscrw);
    const float h = static_cast<float>(bb_kivo_jscrh);
    const float fo = static_cast<float>(o);
    bb_kivo_SetCol(50, 50, 0, 0.75f);
    bb_kivo_Triangle(fo - 124, -128, w + 132 + fo, h + 128, fo - 124, h + 128);
    bb_kivo_SetCol(50, 25, 0, 0.75f);
    bb_kivo_Triangle(-128 - fo, -128, w + 132 - fo, -128, w + 132 - fo, h + 128);

    bb_kivo_ResetDraw();
    bb_kivo_SetCol(255, 255, 255, 1.0f);
    const bool portrait = bb_kivo_KIVO_Orientation == 1;
    bb_kivo_SetSize(portrait ? 1.5f : 2.0f, portrait ? 1.5f : 2.0f);
    const float xa = (portrait ? 0.4f : 0.35f) * w;
    const float xb = (portrait ? 0.6f : 0.65f) * w;
    const int mid = bb_kivo_jscrh / 2;
    const Caption& caption = CaptionFor(bb_kivo_KIVO_EndReason);
    bb_kivo_Text(xa, static_cast<float>(mid - d - 36), caption.left, 1, 1, 0, 0);
    bb_kivo_Text(xb, static_cast<float>(mid + d + 36), caption.right, 1, 1, 0, 0);

    if (e == ENDSEQ_MUSIC_STOP) {
        if (bb_kivo_KIVO_MusicPlaying != 0) bb_kivo_StopTune();
    }
    if (e == ENDSEQ_JINGLE) bb_kivo_PlaySFX(SFX_JINGLE, 1.0f, 1.0f, 0.0f);
    if (e == ENDSEQ_TO_MENU) bb_kivo_KIVO_GameMode = 1;
    if (e > ENDSEQ_LAST) {
        bb_kivo_KIVO_EndofGame = 0;
        bb_kivo_KIVO_EndReason = 0;
    }
    return 0;
}
