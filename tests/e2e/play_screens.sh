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
dir=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"

fail=0
check() {   # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        fail=1
    fi
}

key() {   # held long enough for an update to see it
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.25
}
click() {   # window pixels
    xdotool mousemove --sync --window "$wid" "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}
shot() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- "$1"; }
# The colour of one pixel as "r,g,b" (0..255).
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
near() {   # near "r,g,b" "r,g,b": every channel within 12
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, ","); split(b, y, ",");
        for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -12 || d > 12) exit 1 } }'
}

ALSOFT_DRIVERS=none "$program" >out.txt 2>err.txt &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Zorb 4k$' | head -n1)
if [ -z "$wid" ]; then
    echo "FAIL: no window titled \"Zorb 4k\" appeared"
    cat err.txt
    exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null

# Loading takes about a second: picture it repeatedly and keep the last picture that still shows
# the loading backdrop (a tan corner), the one with the most of the logo in place.
backdrop="180,160,120"
for i in $(seq -w 1 30); do
    shot "load_$i.png"
    sleep 0.05
done
loading=
for f in load_*.png; do
    near "$(pixel "$f" 4 4)" "$backdrop" && loading=$f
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
for _ in $(seq 50); do
    grep -q '^1:' out.txt && break
    sleep 0.1
done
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
if near "$corner" "$backdrop"; then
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

check "the program ended early" kill -0 "$pid"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
[ -s err.txt ] && { echo "standard error:"; cat err.txt; }
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
