#!/usr/bin/env bash
# The real program under Xvfb: a Normal game paused with Escape (the pause menu over a black
# screen: backdrop rings, the "Paused" title, the toy and the button column), unpaused and paused
# again, ended from the pause menu ("end game" is the top button), then the credits opened from
# the main list, closed with a fresh press, and "Quit" chosen, which only works once the credits
# have closed. Pictures of the pause menu and the credits go to the artefact folder: pause.png,
# credits.png.
# Usage (inside with_xvfb.sh): pause_screens.sh PROGRAM ARTEFACT_DIR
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
shot() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- "$1"; }
# The colour of one pixel as "r,g,b" (0..255).
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
brightness() { echo "$1" | awk -F, '{ print $1 + $2 + $3 }'; }
# Field f (0-based) of the state file.
field() { [ -f .wexorastate ] && awk -F'|' -v f="$1" '{ print $(f + 1) }' .wexorastate; }

ALSOFT_DRIVERS=none stdbuf -oL "$program" >out.txt 2>err.txt &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Zorb 4k$' | head -n1)
if [ -z "$wid" ]; then
    echo "FAIL: no window titled \"Zorb 4k\" appeared"
    cat err.txt
    exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 3   # loading and the title's slide-in

# "Start Game", then the preselected "Normal".
key Return
key Return
for _ in $(seq 50); do
    grep -q '^1:' out.txt && break
    sleep 0.1
done
check "no puzzle was made (standard output: $(head -c 200 out.txt))" grep -q '^1:' out.txt
sleep 1.5

# Pause: the screen turns black and the button column slides in from the left (16 updates).
key Escape
sleep 1
shot pause.png
cp pause.png "$artifacts/pause.png"
corner=$(pixel pause.png 4 4)
check "paused screen corner $corner, expected black" [ "$(brightness "$corner")" -le 30 ]
# The resume button: virtual (64, 300), 0.8 window pixels per unit.
button=$(pixel pause.png 51 240)
check "no resume button at (51, 240): $button" [ "$(brightness "$button")" -gt 150 ]

# Unpause and pause again; then up to "end game" and choose it: the end sequence runs, the game
# is ranked and the state saved with one game played.
key Escape
sleep 0.3
key Escape
sleep 0.3
key Up
key Return
for _ in $(seq 60); do
    [ "$(field 6)" = 1 ] && break
    sleep 0.1
done
check "games played $(field 6) after ending the game from the pause menu, expected 1" [ "$(field 6)" = 1 ]
sleep 2.5   # the banner slides out over the game-type list

# Back to the main list, down to "Credits" (Start Game, name, Options, Credits, Quit).
key Escape
for _ in 1 2 3; do key Down; done
key Return
sleep 2   # the first entry grows in
shot credits.png
cp credits.png "$artifacts/credits.png"
corner=$(pixel credits.png 4 4)
check "credits corner $corner, expected the cycling background colour" [ "$(brightness "$corner")" -gt 30 ]

# A fresh press closes the credits; then "Quit", one row down, ends the program.
key Return
sleep 0.3
key Down
key Return
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program still runs after closing the credits and choosing \"Quit\""
    shot stuck.png
    cp stuck.png "$artifacts/pause_stuck.png"
    fail=1
else
    wait "$pid"
    code=$?
    check "exit code $code after \"Quit\", expected 0" [ "$code" -eq 0 ]
fi
pid=

[ -s err.txt ] && { echo "standard error:"; cat err.txt; }
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
