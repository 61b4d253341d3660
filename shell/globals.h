// globals.h -- every global of the game shell, with its size, and the start-up initialiser
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/text.h"

// Sizes of the shell's arrays.
constexpr int kMenuPosSize = 50;
constexpr int kLatchSize = 50;
constexpr int kSetSize = 256;
constexpr int kScoreSize = 10000;
constexpr int kUsernameSize = 16;
constexpr int kScrambleSize = 64;
constexpr int kDrawStyleSize = 50;
constexpr int kDrawListSize = 150000;         // floats: room for 7500 records of 20
constexpr int kDataSize = 50;
constexpr int kImgSlots = 150;
constexpr int kFontKernSize = 112;            // character codes 32..143
constexpr int kSfxSlots = 100;
constexpr int kControlSize = 500;             // five rows of 100 slots
constexpr int kTouchSize = 128;
constexpr int kGridSize = 5500000;
constexpr int kPlrSize = 1024;
constexpr int kObjSize = 10240;
constexpr int kPartSize = 2600;
constexpr int kStarSize = 2600;
constexpr int kPausedSize = 5200;
constexpr int kCredSize = 1024;
constexpr int kJoyDisableSize = 10;

// Settings slots of bb_kivo_KIVO_Set.
constexpr int SET_MUSIC_VOLUME = 0;       // 0..10
constexpr int SET_SFX_VOLUME = 1;         // 0..10
constexpr int SET_GAMES_PLAYED = 5;       // games finished
constexpr int SET_GAME_NUMBER = 6;        // game number of the saved state
constexpr int SET_INVERT_LEFT_Y = 11;     // 0..1
constexpr int SET_INVERT_RIGHT_Y = 12;    // 0..1
constexpr int SET_OVERSCAN = 21;          // 0..10 steps
constexpr int SET_FRAMERATE = 22;         // 0..1, F1
constexpr int SET_SCREENSHOT = 23;        // 0..1, F2
constexpr int SET_PLACEHOLDER = 99;       // options rows that hold no setting
constexpr int SET_LOADED = 100;           // loading marker
constexpr int SET_READ = -3717;           // bb_kivo_SetSet value that reads instead of writing

// Cells of bb_kivo_KIVO_MenuPos.
constexpr int MENU_PAGE = 0;              // title menu page: 1 main list, 2 difficulty list
constexpr int MENU_MAIN_ROW = 1;
constexpr int MENU_TYPE_ROW = 2;          // 0-based; the board shown is that of type index + 1
constexpr int MENU_TRIANGLES = 5;
constexpr int MENU_SLIDE_IN = 10;         // -64 outside the title menu
constexpr int MENU_TYPE_ROWS = 12;
constexpr int MENU_PAUSE_FOCUS = 40;
constexpr int MENU_PAUSE_X = 41;
constexpr int MENU_PAUSE_IDLE = 42;
constexpr int MENU_PAUSE_ANGLE = 43;
constexpr int MENU_OPT_DRAG = 46;
constexpr int MENU_OPT_SCROLL = 47;       // also the name-entry cursor
constexpr int MENU_OPT_SHOWN = 48;
constexpr int MENU_OPT_FOCUS = 49;

// Score tables: game type g (1..3) owns the block of 20 entries at 20g.
constexpr int SCORE_BLOCK = 20;
constexpr int SCORE_TOP = 0;              // top five, best first
constexpr int SCORE_LAST = 5;             // last five, newest first
constexpr int SCORE_COMPANION = 10;       // companion of each top-five score

// Player records: 100 floats per player, player p at 100(p - 1).
constexpr int PLR_STRIDE = 100;
constexpr int PLR_SCORE = 50;
constexpr int PLR_LIVES = 51;
constexpr int PLR_AWARDS = 52;
constexpr int PLR_SHOWN_SCORE = 53;       // displayed score, eased toward the score

// Game flow and shell options.
extern int bb_kivo_KIVO_GameMode;         // 0 title, 1 end of game, 10 playing, 11 start of a game
extern int bb_kivo_KIVO_GameType;         // 1..3
extern int bb_kivo_KIVO_Levels;
extern int bb_kivo_KIVO_Loader;           // loading stage; 0 once loading is over
extern int bb_kivo_KIVO_OptCred;          // overlay: 0 none, 1 options, 2 credits, 3 name entry
extern int bb_kivo_KIVO_Paused;
extern int bb_kivo_KIVO_EndofGame;        // 0, or updates into the end sequence
extern int bb_kivo_KIVO_EndReason;
extern int bb_kivo_KIVO_LastPlay;
extern int bb_kivo_KIVO_LastRank;         // 0..4, -1 none
extern int bb_kivo_KIVO_GameNum;
extern int bb_kivo_KIVO_GameVersion;
extern int bb_kivo_KIVO_AllowName;
extern int bb_kivo_HasQuit;
extern int bb_kivo_isOuya;
extern int bb_kivo_KIVO_AllowMouseControl;
extern int bb_kivo_KIVO_MixControls;
extern int bb_kivo_Joy_Disable[kJoyDisableSize];
extern int bb_kivo_KIVO_MenuPos[kMenuPosSize];
extern int bb_kivo_kdis[kLatchSize];
extern int bb_kivo_mdis[kLatchSize];

// Settings, identity, scores and the network.
extern int bb_kivo_KIVO_Set[kSetSize];
extern int bb_kivo_KIVO_DebugMode;
extern int bb_kivo_KIVO_ScreenshotMode;
extern int bb_kivo_KIVO_Score[kScoreSize];
extern int bb_kivo_KIVO_OnScore[kScoreSize];
extern String bb_kivo_KIVO_OnName[kScoreSize];
extern int bb_kivo_KIVO_OnlineBoard;
extern int bb_kivo_KIVO_Username[kUsernameSize];
extern int bb_kivo_KIVO_UserIDA;
extern int bb_kivo_KIVO_UserIDB;
extern String bb_kivo_KIVO_Keyword;
extern int bb_kivo_KIVO_Scramble[kScrambleSize];
extern int bb_kivo_KIVO_CanSend;
extern int bb_kivo_KIVO_ForceSend;

// Drawing, screen and camera.
extern float bb_kivo_KIVO_DrawStyle[kDrawStyleSize];
extern float bb_kivo_KIVO_Draw[kDrawListSize];
extern int bb_kivo_Sprtup;
extern float bb_kivo_KIVO_Buffer[kDrawListSize];
extern int bb_kivo_Bufferup;
extern float bb_kivo_KIVO_Data[kDataSize];
extern int bb_kivo_jscrw;
extern int bb_kivo_jscrh;
extern int bb_kivo_KIVO_TargetSize;
extern float bb_kivo_KIVO_Scale;
extern int bb_kivo_KIVO_Orientation;
extern int bb_kivo_RealW, bb_kivo_RealH;
extern int bb_kivo_KIVO_Fullscreen;
extern float bb_kivo_scrx, bb_kivo_scry;
extern float bb_kivo_aimx, bb_kivo_aimy;
extern float bb_kivo_KIVO_ScrollX, bb_kivo_KIVO_ScrollY;
extern float bb_kivo_KIVO_ScrollSpeedX, bb_kivo_KIVO_ScrollSpeedY;

// Assets, sound, input, random numbers, effects and credits.
extern c_Image* bb_kivo_KIVO_Img[kImgSlots];
extern float bb_kivo_KIVO_ImgW[kImgSlots];
extern float bb_kivo_KIVO_ImgH[kImgSlots];
extern int bb_kivo_KIVO_ImgD[kImgSlots];
extern int bb_kivo_KIVO_Font;
extern int bb_kivo_KIVO_FontKern[kFontKernSize];
extern c_Sound* bb_kivo_KIVO_SFX[kSfxSlots];
extern int bb_kivo_KIVO_LChan;
extern int bb_kivo_KIVO_MusicPlaying;     // 0 no tune, 1 playing, 2 paused
extern String bb_kivo_KIVO_LastTune;
extern float bb_kivo_KIVO_Control[kControlSize];
extern int bb_kivo_KeyPadMouse;           // 0 keys, 1 joypad, 2 pointer
extern float bb_kivo_KIVO_Touch[kTouchSize];
extern int bb_kivo_mx, bb_kivo_my, bb_kivo_mdAll;
extern int bb_kivo_mwx, bb_kivo_mwy, bb_kivo_msx, bb_kivo_msy;
extern int bb_kivo_mPadcx, bb_kivo_mPadcy;
extern float bb_kivo_mPadx, bb_kivo_mPady;
extern int bb_kivo_KIVO_Seed;
extern float bb_kivo_grid[kGridSize];
extern float bb_kivo_plr[kPlrSize];
extern float bb_kivo_obj[kObjSize];
extern float bb_kivo_part[kPartSize];
extern int bb_kivo_KIVO_Partto;
extern float bb_kivo_astar[kStarSize];
extern float bb_kivo_paused[kPausedSize];
extern String bb_kivo_KIVO_Cred[kCredSize];
extern int bb_kivo_KIVO_Creds;
extern int bb_kivo_KIVO_CredTickA, bb_kivo_KIVO_CredTickB;

namespace kivo {
// A number of the shared float arrays as an int: truncated toward zero, saturated at the int
// range, NaN as 0 (a float beyond the int range has no int conversion).
int WholeInt(float v);

// The once-a-second tallies of the frame statistics. Each keeps the clock reading of its last
// firing whole, beside the data slot that shows it: a float holds only the reading's low 24 bits
// exactly, and a comparison of those alone misses the second after a gap near a multiple of 2^24 ms.
extern int g_updateTallyMark;   // bb_app_Millisecs at the last update tally (shown in data slot 6)
extern int g_renderTallyMark;   // bb_app_Millisecs at the last render tally (shown in data slot 7)
// True when the clock stands 1000 ms or more from *mark, either way, by the wrapping difference of
// the two readings: the second stays a second at any uptime, after any gap and across the clock's
// wrap. *mark then takes a fresh reading and *shown its low 24 bits.
bool SecondPassed(int* mark, float* shown);
}  // namespace kivo

// Sets `bytes` bytes from `data` to zero, writing only the memory pages that hold a nonzero byte.
// The big arrays live in zero-initialised static storage: clearing them this way at start-up
// leaves their pages untouched, so they cost no memory until the game writes them.
void ZeroDirtyPages(void* data, size_t bytes);

// Gives every global its start-up value. Runs before the program entry; tests run it again
// so that each starts from the state of a fresh program.
int bbInit();
