// screen.h -- the virtual screen and the render pass that replays the committed draw records
#pragma once

constexpr int kMaxReplayed = 4999;       // records replayed per frame (an update may record 5001)
constexpr int kNarrowExtra = 128;        // extra virtual units on the long side of a narrow window
constexpr int kOptionsTargetSize = 800;  // the options screen always uses 800 units

// Render counters in bb_kivo_KIVO_Data (elements 1, 6, 8 and 48 belong to the world update).
constexpr int DATA_RENDERS_PER_SECOND = 2;    // renders in the last completed second
constexpr int DATA_RECORDS_REPLAYED = 3;      // records replayed by the last render ("sprites")
constexpr int DATA_RENDER_SECOND_START = 7;   // clock (ms, low 24 bits) when the current second began
constexpr int DATA_RENDERS_THIS_SECOND = 9;
constexpr int DATA_RENDERS_TOTAL = 49;

// The whole render: fits the virtual screen to the window (width > 0 fixes the scale to window
// width / width), clears, replays the committed records, eases the scroll. Called once per frame.
int bb_kivo_RenderWorld(int width);
// Switches between full screen at the desktop's size and the 640 x 480 window.
int bb_kivo_FullscreenFlip();
