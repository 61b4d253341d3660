// globals.cpp -- the shell's globals, defined once, and the start-up initialiser
#include "shell/globals.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/app.h"
#include "platform/random.h"

// Game flow and shell options.
int bb_kivo_KIVO_GameMode;
// Every global here is zeroed by static initialisation before bbInit runs; bbInit then writes
// their starting values.
int bb_kivo_KIVO_GameType;
int bb_kivo_KIVO_Levels;
int bb_kivo_KIVO_Loader;
int bb_kivo_KIVO_OptCred;
int bb_kivo_KIVO_Paused;
int bb_kivo_KIVO_EndofGame;
int bb_kivo_KIVO_EndReason;
int bb_kivo_KIVO_LastPlay;
int bb_kivo_KIVO_LastRank;
int bb_kivo_KIVO_GameNum;
int bb_kivo_KIVO_GameVersion;
int bb_kivo_KIVO_AllowName;
int bb_kivo_HasQuit;
int bb_kivo_isOuya;
int bb_kivo_KIVO_AllowMouseControl;
int bb_kivo_KIVO_MixControls;
int bb_kivo_Joy_Disable[kJoyDisableSize];
int bb_kivo_KIVO_MenuPos[kMenuPosSize];
int bb_kivo_kdis[kLatchSize];
int bb_kivo_mdis[kLatchSize];

// Settings, identity, scores and the network.
int bb_kivo_KIVO_Set[kSetSize];
int bb_kivo_KIVO_DebugMode;
int bb_kivo_KIVO_ScreenshotMode;
int bb_kivo_KIVO_Score[kScoreSize];
int bb_kivo_KIVO_OnScore[kScoreSize];
String bb_kivo_KIVO_OnName[kScoreSize];
int bb_kivo_KIVO_OnlineBoard;
int bb_kivo_KIVO_Username[kUsernameSize];
int bb_kivo_KIVO_UserIDA;
int bb_kivo_KIVO_UserIDB;
String bb_kivo_KIVO_Keyword;
int bb_kivo_KIVO_Scramble[kScrambleSize];
int bb_kivo_KIVO_CanSend;
int bb_kivo_KIVO_ForceSend;

// Drawing, screen and camera.
float bb_kivo_KIVO_DrawStyle[kDrawStyleSize];
float bb_kivo_KIVO_Draw[kDrawListSize];
int bb_kivo_Sprtup;
float bb_kivo_KIVO_Buffer[kDrawListSize];
int bb_kivo_Bufferup;
float bb_kivo_KIVO_Data[kDataSize];
int kivo::g_updateTallyMark;
int kivo::g_renderTallyMark;
int bb_kivo_jscrw;
int bb_kivo_jscrh;
int bb_kivo_KIVO_TargetSize;
float bb_kivo_KIVO_Scale;
int bb_kivo_KIVO_Orientation;
int bb_kivo_RealW, bb_kivo_RealH;
int bb_kivo_KIVO_Fullscreen;
float bb_kivo_scrx, bb_kivo_scry;
float bb_kivo_aimx, bb_kivo_aimy;
float bb_kivo_KIVO_ScrollX, bb_kivo_KIVO_ScrollY;
float bb_kivo_KIVO_ScrollSpeedX, bb_kivo_KIVO_ScrollSpeedY;

// Assets, sound, input, random numbers, effects and credits.
c_Image* bb_kivo_KIVO_Img[kImgSlots];
float bb_kivo_KIVO_ImgW[kImgSlots];
float bb_kivo_KIVO_ImgH[kImgSlots];
int bb_kivo_KIVO_ImgD[kImgSlots];
int bb_kivo_KIVO_Font;
int bb_kivo_KIVO_FontKern[kFontKernSize];
c_Sound* bb_kivo_KIVO_SFX[kSfxSlots];
int bb_kivo_KIVO_LChan;
int bb_kivo_KIVO_MusicPlaying;
String bb_kivo_KIVO_LastTune;
float bb_kivo_KIVO_Control[kControlSize];
int bb_kivo_KeyPadMouse;
float bb_kivo_KIVO_Touch[kTouchSize];
int bb_kivo_mx, bb_kivo_my, bb_kivo_mdAll;
int bb_kivo_mwx, bb_kivo_mwy, bb_kivo_msx, bb_kivo_msy;
int bb_kivo_mPadcx, bb_kivo_mPadcy;
float bb_kivo_mPadx, bb_kivo_mPady;
int bb_kivo_KIVO_Seed;
float bb_kivo_grid[kGridSize];
float bb_kivo_plr[kPlrSize];
float bb_kivo_obj[kObjSize];
float bb_kivo_part[kPartSize];
int bb_kivo_KIVO_Partto;
float bb_kivo_astar[kStarSize];
float bb_kivo_paused[kPausedSize];
String bb_kivo_KIVO_Cred[kCredSize];
int bb_kivo_KIVO_Creds;
int bb_kivo_KIVO_CredTickA, bb_kivo_KIVO_CredTickB;

// Walks the range in chunks that end at each 4096-byte page boundary or at the end of the range.
// It compares each chunk with a static zero page and writes zeros only where some byte differs, so
// an all-zero range is only read. A byte count of zero does nothing.
void ZeroDirtyPages(void* data, size_t bytes) {
    // A page never written is still unmapped (or the kernel's shared zero page); reading it costs
    // no memory, writing it would make it resident.
    constexpr uintptr_t kPage = 4096;
    static const unsigned char kZeros[kPage] = {};
    auto* p = static_cast<unsigned char*>(data);
    unsigned char* const end = p + bytes;
    while (p < end) {
        // Rounds up to the start of the next page. For example, p ending in hex 1010 gives an
        // address ending in 2000, a chunk of 4080 bytes, while a page-aligned p gives a whole
        // 4096-byte chunk.
        auto* next = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) | (kPage - 1)) + 1);
        size_t n = static_cast<size_t>((next < end ? next : end) - p);
        if (std::memcmp(p, kZeros, n) != 0) std::memset(p, 0, n);
        p += n;
    }
}

namespace {

// Arrays of numbers and pointers are cleared page by page, only where written; the others (texts)
// entry by entry.
template <class T, int N>
void Clear(T (&a)[N]) {
    // Numbers and pointers are cleared as bytes, which takes all-zero bytes to read as 0, 0.0f and
    // null; texts are assigned a default-constructed value one by one.
    if constexpr (std::is_arithmetic_v<T> || std::is_pointer_v<T>) {
        ZeroDirtyPages(a, sizeof a);
    } else {
        std::fill(a, a + N, T());
    }
}

// Advance width of character codes 32..143 at scale 1: proportional, narrow punctuation.
void FillFontKern() {
    // Entry c - 32 holds the width of code c: space gets 24, other codes up to 126 get 22 unless
    // listed below, and codes 127..143 get 0. For example, '.' (46) goes to entry 14 as 9, and 'A'
    // (65) goes to entry 33 as 22.
    for (int c = 32; c < 144; ++c) {
        int w = c == 32 ? 24 : (c <= 126 ? 22 : 0);
        switch (c) {
            case 33: case 39: case 44: case 46: case 58: case 59: case 96: case 108: case 124: w = 9; break;
            case 105: w = 11; break;
            case 40: case 41: case 91: case 93: w = 15; break;
            case 34: w = 17; break;
            case 106: case 123: case 125: w = 18; break;
            case 42: w = 23; break;
            default: break;
        }
        bb_kivo_KIVO_FontKern[c - 32] = w;
    }
}

}  // namespace

int bbInit() {
    bb_random_Seed = 1234;

    bb_kivo_KIVO_GameMode = 0;
    bb_kivo_KIVO_GameType = 0;
    bb_kivo_KIVO_Levels = 3;
    bb_kivo_KIVO_Loader = 1;
    bb_kivo_KIVO_OptCred = 0;
    bb_kivo_KIVO_Paused = 0;
    bb_kivo_KIVO_EndofGame = 0;
    bb_kivo_KIVO_EndReason = 0;
    bb_kivo_KIVO_LastPlay = 0;
    bb_kivo_KIVO_LastRank = 0;
    bb_kivo_KIVO_GameNum = 0;
    bb_kivo_KIVO_GameVersion = 1;
    bb_kivo_KIVO_AllowName = 0;
    bb_kivo_HasQuit = 0;
    bb_kivo_isOuya = 0;
    bb_kivo_KIVO_AllowMouseControl = 1;
    bb_kivo_KIVO_MixControls = 1;
    Clear(bb_kivo_Joy_Disable);
    Clear(bb_kivo_KIVO_MenuPos);
    Clear(bb_kivo_kdis);
    Clear(bb_kivo_mdis);

    Clear(bb_kivo_KIVO_Set);
    bb_kivo_KIVO_DebugMode = 0;
    bb_kivo_KIVO_ScreenshotMode = 0;
    Clear(bb_kivo_KIVO_Score);
    Clear(bb_kivo_KIVO_OnScore);
    Clear(bb_kivo_KIVO_OnName);
    bb_kivo_KIVO_OnlineBoard = 0;
    Clear(bb_kivo_KIVO_Username);
    bb_kivo_KIVO_UserIDA = 0;
    bb_kivo_KIVO_UserIDB = 0;
    bb_kivo_KIVO_Keyword = String("Lantern");
    Clear(bb_kivo_KIVO_Scramble);
    bb_kivo_KIVO_CanSend = 1;
    bb_kivo_KIVO_ForceSend = 0;

    Clear(bb_kivo_KIVO_DrawStyle);
    Clear(bb_kivo_KIVO_Draw);
    bb_kivo_Sprtup = 0;
    Clear(bb_kivo_KIVO_Buffer);
    bb_kivo_Bufferup = 0;
    Clear(bb_kivo_KIVO_Data);
    kivo::g_updateTallyMark = kivo::g_renderTallyMark = 0;
    bb_kivo_jscrw = 800;
    bb_kivo_jscrh = 600;
    bb_kivo_KIVO_TargetSize = 800;
    bb_kivo_KIVO_Scale = 0.0f;
    bb_kivo_KIVO_Orientation = 0;
    bb_kivo_RealW = bb_kivo_RealH = 0;
    bb_kivo_KIVO_Fullscreen = 0;
    bb_kivo_scrx = bb_kivo_scry = 0.0f;
    bb_kivo_aimx = bb_kivo_aimy = 0.0f;
    bb_kivo_KIVO_ScrollX = bb_kivo_KIVO_ScrollY = 0.0f;
    bb_kivo_KIVO_ScrollSpeedX = bb_kivo_KIVO_ScrollSpeedY = 8.0f;

    Clear(bb_kivo_KIVO_Img);
    Clear(bb_kivo_KIVO_ImgW);
    Clear(bb_kivo_KIVO_ImgH);
    Clear(bb_kivo_KIVO_ImgD);
    bb_kivo_KIVO_Font = 0;
    // Only entries 0..111 are written. Any entry beyond keeps the zero of static initialisation,
    // since bb_kivo_KIVO_FontKern is not cleared here.
    FillFontKern();
    Clear(bb_kivo_KIVO_SFX);
    bb_kivo_KIVO_LChan = 0;
    bb_kivo_KIVO_MusicPlaying = 0;
    bb_kivo_KIVO_LastTune = String();
    Clear(bb_kivo_KIVO_Control);
    bb_kivo_KeyPadMouse = 0;
    Clear(bb_kivo_KIVO_Touch);
    bb_kivo_mx = bb_kivo_my = bb_kivo_mdAll = 0;
    bb_kivo_mwx = bb_kivo_mwy = bb_kivo_msx = bb_kivo_msy = 0;
    bb_kivo_mPadcx = bb_kivo_mPadcy = 0;
    bb_kivo_mPadx = bb_kivo_mPady = 0.0f;
    bb_kivo_KIVO_Seed = 123456;
    // At start-up this only reads the grid: static storage begins zeroed, so no page differs from
    // the zero page.
    Clear(bb_kivo_grid);
    Clear(bb_kivo_plr);
    Clear(bb_kivo_obj);
    Clear(bb_kivo_part);
    // bb_kivo_Gimme advances this index before writing, so the first pop-up goes to record 1.
    bb_kivo_KIVO_Partto = 0;
    Clear(bb_kivo_astar);
    Clear(bb_kivo_paused);
    Clear(bb_kivo_KIVO_Cred);
    bb_kivo_KIVO_Creds = 0;
    bb_kivo_KIVO_CredTickA = bb_kivo_KIVO_CredTickB = 0;
    return 0;
}

namespace kivo {

// Converts without overflow: NaN gives 0, values from 2^31 up give INT_MAX, values at or below
// -2^31 give INT_MIN, and the rest truncate toward zero. For example, 3e9f gives 2147483647 and
// -2.9f gives -2. The comparison uses 2147483648.0f because that float is exact, while INT_MAX has
// no exact float.
int WholeInt(float v) {
    // Only NaN compares unequal to itself.
    if (v != v) return 0;
    if (v >= 2147483648.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Returns false while the span plat::MillisecsBetween gives from *mark to now lies strictly
// between -1000 and 1000 ms, so a mark up to a second ahead also waits. Otherwise it moves *mark
// to a fresh clock reading, writes that reading's phase within 2^24 ms to *shown and returns true.
bool SecondPassed(int* mark, float* shown) {
    constexpr int kTallyMillis = 1000;
    constexpr int kShownSpan = 1 << 24;   // a float's whole numbers are exact below 2^24
    const int since = plat::MillisecsBetween(*mark, bb_app_Millisecs());
    // A span of exactly 1000 already counts as a second passed.
    if (since > -kTallyMillis && since < kTallyMillis) return false;
    *mark = bb_app_Millisecs();
    *shown = static_cast<float>(plat::MillisecsPhase(*mark, kShownSpan));
    return true;
}

}  // namespace kivo
