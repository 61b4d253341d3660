#!/usr/bin/env bash
# The real program under Xvfb, pictured at the two screens a player sees first: the loading
# screen (backdrop, the logo's pieces falling into place, the "Loading" caption) and the play
# screen of a Normal game (board, target, move icons with two moves made, time bar, score
# display), in the 640x480 window and in a portrait window. The pictures go to the artefact
# folder: loading.png, play.png, play_portrait.png.
# Usage (inside with_xvfb.sh): play_screens.sh PROGRAM ARTEFACT_DIR
set -u
program=$1
artifacts=$2
mkdir -p "$artifacts"
. "$(dirname "$0")/lib.sh"

start_program

# Loading lasts 61 updates, about a second. The program is held (SIGSTOP) while each picture is
# taken and let go for one frame between pictures (a few updates), so pictures of the whole
# loading screen come however slowly they are taken. The one kept is the last that still shows
# the loading backdrop (a tan corner) with the assembling logo over the middle, the one with the
# most of the logo in place. (The update that ends loading already draws the title menu over the
# backdrop, without the logo: that picture is not the loading screen.)
backdrop="180,160,120"
kill -STOP "$pid"
loading=
seen=0
for i in $(seq -w 1 200); do
    f=load_$i.png
    shot "$f"
    if near "$(pixel "$f" 4 4)" "$backdrop" 12; then
        seen=1
        near "$(pixel "$f" 320 240)" "$backdrop" 12 || loading=$f
    elif [ "$seen" = 1 ]; then
        break
    fi
    kill -CONT "$pid"
    wait_frames 1
    kill -STOP "$pid"
done
kill -CONT "$pid"
if [ -n "$loading" ]; then
    cp "$loading" "$artifacts/loading.png"
else
    echo "FAIL: no picture of the loading screen (corner $(pixel load_001.png 4 4))"
    fail=1
fi

# "Start Game", then the preselected "Normal".
wait_frames 120
key Return
key Return
wait_line '^1:'
wait_frames 90   # the tiles drop in

# Two moves by pointer on the board's first row (virtual tile centres 304 + 65 column, 112;
# the window shows 0.8 pixels per unit), then the cursor left on the centre tile.
click 243 89
click 295 89
xdotool mousemove --sync --window "$wid" 295 141
wait_frames 30
shot "$dir/play.png"
cp "$dir/play.png" "$artifacts/play.png"
corner=$(pixel play.png 4 4)
if near "$corner" "$backdrop" 12; then
    echo "FAIL: the play screen still shows the loading backdrop"
    fail=1
fi

# A portrait window: the same screen at twice the size, the target below the board.
# (Moved to the desktop's top first, so that the whole window fits on the 720-pixel screen.)
xdotool windowmove --sync "$wid" 0 0 2>/dev/null || xdotool windowmove "$wid" 0 0
xdotool windowsize --sync "$wid" 480 720 2>/dev/null || xdotool windowsize "$wid" 480 720
size_is() { [ "$(/usr/bin/convert "$1" -format '%w %h' info:)" = "$2" ]; }
wait_shot play_portrait.png "a 480 x 720 window" size_is play_portrait.png "480 720"
wait_frames 60   # drawn at the new size
shot "$artifacts/play_portrait.png"

stop_program
finish
