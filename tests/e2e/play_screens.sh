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
xdotool windowfocus --sync "$wid" 2>/dev/null

# Loading takes about a second: picture it repeatedly and keep the last picture that still shows
# the loading backdrop (a tan corner) with the assembling logo over the middle, the one with the
# most of the logo in place. (The update that ends loading already draws the title menu over the
# backdrop, without the logo: that picture is not the loading screen.)
backdrop="180,160,120"
for i in $(seq -w 1 30); do
    shot "load_$i.png"
    sleep 0.05
done
loading=
for f in load_*.png; do
    near "$(pixel "$f" 4 4)" "$backdrop" 12 && ! near "$(pixel "$f" 320 240)" "$backdrop" 12 && loading=$f
done
if [ -n "$loading" ]; then
    cp "$loading" "$artifacts/loading.png"
else
    echo "FAIL: no picture of the loading screen (corner $(pixel load_01.png 4 4))"
    fail=1
fi

# "Start Game", then the preselected "Normal".
sleep 2
key Return
key Return
wait_for 50 grep -q '^1:' out.txt
check "no puzzle was made (standard output: $(head -c 200 out.txt))" grep -q '^1:' out.txt
sleep 1.5   # the tiles drop in

# Two moves by pointer on the board's first row (virtual tile centres 304 + 65 column, 112;
# the window shows 0.8 pixels per unit), then the cursor left on the centre tile.
click 243 89
click 295 89
xdotool mousemove --sync --window "$wid" 295 141
sleep 0.5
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
sleep 1
shot "$artifacts/play_portrait.png"
size=$(/usr/bin/convert "$artifacts/play_portrait.png" -format '%w %h' info:)
check "portrait window $size, expected 480 720" [ "$size" = "480 720" ]

stop_program
finish
