// screen.h -- the virtual screen and the render pass that replays the committed draw records
#pragma once

int bb_kivo_RenderWorld(int width);
int bb_kivo_FullscreenFlip();
